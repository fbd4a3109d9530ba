// The touch graph of a list whose touching pairs are too many to hold: the
// components of its copper, found by floods over a grid that takes out what
// they reach, kept up to date on a change by flooding again only what the
// change reaches, and the links of one position when asked for.

#include <QList>
#include <QVector>
#include <algorithm>
#include <utility>
#include <vector>

#include "design/board/clearance.h"
#include "design/board/reach_index.h"
#include "design/board/touch_graph.h"
#include "design/board/touch_pair_shapes.h"
#include "design/records/object_data.h"

// Each copper object not yet in a component starts the next one, in list
// order, and a flood takes out of the grid every object it reaches.
void touch_graph::find_components(touch_pair_shapes &pairs)
{
    const int n = list.size();
    component.assign(size_t(n), -1);
    std::vector<int> copper;
    for (int i = 0; i < n; ++i) {
        if (shapes[size_t(i)].copper)
            copper.push_back(i);
    }
    flood_components(copper, 0, pairs);
}

// The components among the positions given (in increasing order, none of
// them in a component yet), labelled from first on in the order of their
// first positions; a flood over a grid of those objects alone takes out
// every object it reaches. The pair test is the caller's, on the whole
// list, so that a shape its pass made already is not made again.
void touch_graph::flood_components(const std::vector<int> &members, int first, touch_pair_shapes &pairs)
{
    QList<object_data *> part;
    part.reserve(int(members.size()));
    for (const int p : members)
        part.append(list.at(p));
    reach_index reach(part);
    std::vector<int> stack;
    int label = first;
    for (int m = 0; m < int(members.size()); ++m) {
        if (component[size_t(members[size_t(m)])] >= 0)
            continue;
        component[size_t(members[size_t(m)])] = label;
        stack.assign(1, m);
        while (!stack.empty()) {
            const int o = stack.back();
            stack.pop_back();
            reach.visit_near(part.at(o), [&](int j) {
                int &k = component[size_t(members[size_t(j)])];
                if (k >= 0)
                    return true;
                if (!pairs.touch(members[size_t(o)], members[size_t(j)]))
                    return false;
                k = label;
                stack.push_back(j);
                return true;
            });
        }
        ++label;
    }
}

// The links of one position, found from the index and the loose objects.
QVector<int> touch_graph::links_of(int i)
{
    QVector<int> out;
    if (!shapes[size_t(i)].copper)
        return out;
    const working_clearance_scope zero(0, 0, 0);
    touch_pair_shapes pairs(list);
    for (const int j : near_positions(i)) {
        if (j != i && pairs.touch(i, j))
            out.append(j);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The components the change may take apart: those that held an object
// that changed or went, as the components were before the change.
void touch_graph::open_components(const QVector<int> &changed, const QVector<int> &old_to_new, bool same_positions,
                                  std::vector<quint8> &open) const
{
    int count = 0;
    for (const int c : component)
        count = std::max(count, c + 1);
    open.assign(size_t(count), 0);
    if (same_positions) {
        for (const int c : changed) {
            if (component[size_t(c)] >= 0)
                open[size_t(component[size_t(c)])] = 1;
        }
        return;
    }
    for (int old = 0; old < old_to_new.size(); ++old) {
        if (old_to_new.at(old) < 0 && component[size_t(old)] >= 0)
            open[size_t(component[size_t(old)])] = 1;
    }
}

// The components after a change, from those before it (carried over to
// the positions now): the components that held a changed or gone object
// and those the changed objects touch now are flooded again, from their
// objects alone; the others stay as they were. No link joins two
// components, so nothing else can have joined or parted. The components
// are then numbered again in the order of their first positions.
bool touch_graph::update_components(const QVector<int> &changed, const QVector<bool> &is_changed,
                                    std::vector<quint8> &open)
{
    touch_pair_shapes pairs(list);
    for (const int c : changed) {
        if (!shapes[size_t(c)].copper)
            continue;
        for (const int q : near_positions(c)) {
            const int k = component[size_t(q)];
            if (!is_changed.at(q) && k >= 0 && !open[size_t(k)] && pairs.touch(c, q))
                open[size_t(k)] = 1;
        }
    }
    const int n = list.size();
    std::vector<int> members;
    for (int i = 0; i < n; ++i) {
        const int k = component[size_t(i)];
        if ((is_changed.at(i) || (k >= 0 && open[size_t(k)])) && shapes[size_t(i)].copper)
            members.push_back(i);
    }
    // The members flooded apart, labelled from count on.
    const int count = int(open.size());
    for (const int i : members)
        component[size_t(i)] = -1;
    for (int i = 0; i < n; ++i) {
        if (!shapes[size_t(i)].copper)
            component[size_t(i)] = -1;
    }
    flood_components(members, count, pairs);
    std::vector<int> number(size_t(count) + members.size(), -1);
    int next = 0;
    for (int i = 0; i < n; ++i) {
        int &k = component[size_t(i)];
        if (k < 0)
            continue;
        if (number[size_t(k)] < 0)
            number[size_t(k)] = next++;
        k = number[size_t(k)];
    }
    return true;
}
