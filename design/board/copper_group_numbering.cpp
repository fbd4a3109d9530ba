// The copper groups: numbered afresh by floods over the touch graph, its
// components taken as they are, or renumbered after a partial refresh.

#include "design/board/copper_group_numbering.h"

#include "design/board/clearance.h"
#include "design/board/computed_field.h"
#include "design/board/hub_walks.h"
#include "design/records/object_data.h"

namespace {
// Labels the copper at the positions marked 1 in `part` group by group,
// each group from its first position on, with 2, 3, ... (the label less 2
// counts the groups); false when a group reaches past the part.
bool label_part(const touch_graph &graph, QVector<qint32> &part, QVector<int> &starts)
{
    const QList<object_data *> &list = graph.objects();
    QVector<int> stack;
    for (int i = 0; i < part.size(); ++i) {
        if (part.at(i) != 1 || !is_copper(list.at(i)))
            continue;
        const qint32 label = 2 + starts.size();
        starts.append(i);
        part[i] = label;
        stack.append(i);
        while (!stack.isEmpty()) {
            const int at = stack.takeLast();
            for (int j : graph.touching(at)) {
                if (part.at(j) == 0)
                    return false;
                if (part.at(j) == 1) {
                    part[j] = label;
                    stack.append(j);
                }
            }
        }
    }
    return true;
}

// The numbers after a refresh that tested only the changed positions again,
// from the numbers before it: only the groups that held a changed object
// before, or hold one now, are flooded again; the others keep their
// objects and are renumbered in order. False when that does not hold (the
// caller then numbers everything). With stored_known, every object's group
// field holds its number before except at the positions of differing, and
// only the fields whose number changes are written.
bool renumber_changed(const touch_graph &graph, group_numbers &numbers, bool stored_known,
                      const std::vector<int> &differing)
{
    const QList<object_data *> &list = graph.objects();
    const int n = list.size();
    QVector<qint32> &old = numbers.group;
    if (old.size() != n || !graph.hubs().empty() || !graph.holds_links())
        return false;
    const int old_count = numbers.first.size();
    // The groups taken apart: those of the changed objects, and those the
    // changed objects' copper reaches now.
    QVector<bool> reopened(old_count + 1, false);
    QVector<qint32> part(n, 0);  // 0: kept, 1: to label, >= 2: labelled
    QVector<int> stack;
    // Written through their data: the vectors are not shared.
    bool *const open = reopened.data();
    qint32 *const mark = part.data();
    for (int c : graph.last_changed()) {
        if (c < 0 || c >= n)
            return false;
        if (old.at(c) > 0)
            open[old.at(c)] = true;
        if (mark[c] == 0) {
            mark[c] = 1;
            stack.append(c);
        }
        while (!stack.isEmpty()) {
            const int at = stack.takeLast();
            for (int j : graph.touching(at)) {
                if (mark[j] == 0) {
                    mark[j] = 1;
                    if (old.at(j) > 0)
                        open[old.at(j)] = true;
                    stack.append(j);
                }
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (old.at(i) > 0 && open[old.at(i)])
            mark[i] = 1;
    }
    QVector<int> starts;
    if (!label_part(graph, part, starts))
        return false;
    // The kept groups and the new ones in the order of their first objects.
    QVector<qint32> kept_number(old_count + 1, -1);
    QVector<int> first;
    first.reserve(old_count + starts.size());
    QVector<qint32> new_number(starts.size());
    int k = 1, s = 0;
    while (k <= old_count || s < starts.size()) {
        while (k <= old_count && reopened.at(k))
            ++k;
        const bool take_kept = k <= old_count && (s >= starts.size() || numbers.first.at(k - 1) < starts.at(s));
        if (take_kept) {
            first.append(numbers.first.at(k - 1));
            kept_number[k++] = first.size();
        } else if (s < starts.size()) {
            first.append(starts.at(s));
            new_number[s++] = first.size();
        }
    }
    qint32 *const stored = old.data();
    for (int i = 0; i < n; ++i) {
        qint32 g = -1;
        if (part.at(i) >= 2)
            g = new_number.at(part.at(i) - 2);
        else if (part.at(i) == 0 && old.at(i) > 0)
            g = kept_number.at(old.at(i));
        if (!stored_known || g != stored[i])
            list.at(i)->group = g;
        stored[i] = g;
    }
    if (stored_known) {
        for (const int i : differing)
            list.at(i)->group = old.at(i);
    }
    numbers.first = first;
    return true;
}
}  // namespace

void group_numbering::finish()
{
    touch_graph &graph = *numbering_graph;
    if (held && numbered_version == graph.version()) {
        const QList<object_data *> &list = graph.objects();
        for (const int i : differing)
            list.at(i)->group = numbered.group.at(i);
        return;
    }
    number_all(graph);
}

void group_numbering::number_all(touch_graph &graph)
{
    const QList<object_data *> &list = graph.objects();
    if (numbered_graph == &graph && numbered.group.size() == list.size()) {
        if (numbered_version == graph.previous_version() && renumber_changed(graph, numbered, held, differing)) {
            numbered_version = graph.version();
            return;
        }
    }
    const int n = list.size();
    copper.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        copper[size_t(i)] = is_copper(list.at(i));
    numbered.group.fill(-1, n);
    numbered.first.clear();
    qint32 *const group = numbered.group.data();
    if (!graph.holds_links()) {
        // The components are numbered in the order of their first
        // objects, as the floods number the groups.
        const std::vector<int> &component = graph.components();
        for (int i = 0; i < n; ++i) {
            const int c = component[size_t(i)];
            if (c < 0)
                continue;
            group[i] = c + 1;
            if (c == numbered.first.size())
                numbered.first.append(i);
        }
        for (int i = 0; i < n; ++i)
            keep_computed(list.at(i)->group, group[i]);
        numbered_version = graph.version();
        numbered_graph = &graph;
        return;
    }
    const touch_graph::flat_relation &relation = graph.flat();
    const touch_graph::hub_relation &hubs = graph.hubs();
    hubs_done.assign(hubs.members.size(), 0);
    qint32 counter = 1;
    for (int i = 0; i < n; ++i) {
        if (group[i] <= 0 && copper[size_t(i)]) {
            group[i] = counter++;
            numbered.first.append(i);
            const auto group_of = [group](int j) -> qint32 & { return group[j]; };
            if (hubs.empty())
                copper_walk::flood_in(relation, group_of, i, stack);
            else
                copper_walk::flood_with_hubs(relation, hubs, group_of, i, hubs_done, hub_stack);
        }
    }
    for (int i = 0; i < n; ++i)
        keep_computed(list.at(i)->group, group[i]);
    numbered_version = graph.version();
    numbered_graph = &graph;
}

group_numbering &kept_numbering()
{
    static group_numbering numbering;
    return numbering;
}
