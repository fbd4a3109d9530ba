// Board connectivity. The spreads over copper visit the objects depth first
// in list order, as a recursion over the whole object list would, but walk
// an explicit stack (a large copper area is a long chain) and look only at
// the objects the touch graph links; the graph is the board's, kept between
// calls and brought up to date with the list on each, so nets, groups and
// the ratsnest find the touch relation once per change of the board.

#include "design/board/board_connectivity.h"

#include <QHash>
#include <QVector>
#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "design/board/clearance.h"
#include "design/board/reach_index.h"
#include "design/board/touch_graph.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

namespace {
const QList<object_data *> &board_objects()
{
    static const QList<object_data *> none;
    return current_scene_data ? current_scene_data->object_list : none;
}

struct frame {
    int object;
    int next;  // in the flat relation's targets
};

// The nets the spread reads and writes: the objects' own fields, or
// (nets_at_hand) a flat copy of them, so that a walk over a large board
// reads a neighbour's net from one small array rather than from its object.
class object_nets {
public:
    explicit object_nets(const QList<object_data *> &list) : list(list) {}
    qint32 net(int i) const { return list.at(i)->net; }
    void set_net(int i, qint32 net) { list.at(i)->net = net; }
    bool owned(int i) const { return list.at(i)->owner != nullptr; }

private:
    const QList<object_data *> &list;
};

class nets_at_hand {
public:
    std::vector<qint32> nets;
    std::vector<quint8> owners;
    std::vector<int> changed;  // positions whose net the spread changed, maybe twice
    qint32 net(int i) const { return nets[size_t(i)]; }
    void set_net(int i, qint32 net)
    {
        nets[size_t(i)] = net;
        changed.push_back(i);
    }
    bool owned(int i) const { return owners[size_t(i)] != 0; }
};

// What a walk does at a link o -> q it meets.
enum class walk_step { skip, enter, leave };

// Depth first over the relation from start: visit(o, q) for every link met
// says whether to go on into q, pass it by, or leave o.
template <class Visit>
void walk_from(const touch_graph::flat_relation &relation, int start, std::vector<frame> &stack, Visit &&visit)
{
    const int *first = relation.start.data();
    const int *targets = relation.targets.data();
    stack.clear();
    stack.push_back({start, first[start]});
    while (!stack.empty()) {
        frame &f = stack.back();
        const int o = f.object;
        if (f.next >= first[o + 1]) {
            stack.pop_back();
            continue;
        }
        const int q = targets[f.next++];
        switch (visit(o, q)) {
        case walk_step::enter:
            stack.push_back({q, first[q]});
            break;
        case walk_step::leave:
            stack.pop_back();
            break;
        case walk_step::skip:
            break;
        }
    }
}

template <class Nets>
void propagate_in(const touch_graph::flat_relation &relation, Nets &nets, int start, std::vector<frame> &stack)
{
    if (nets.net(start) <= 0)
        return;
    walk_from(relation, start, stack, [&nets](int o, int q) {
        const qint32 own = nets.net(o);
        const qint32 other = nets.net(q);
        if (other == own || other < 0)
            return walk_step::skip;
        if (other == 0) {
            nets.set_net(q, own);
            return walk_step::enter;
        }
        if (!nets.owned(q)) {
            nets.set_net(q, -1);
            return walk_step::skip;
        }
        // Footprint copper of another net: this object is the conflict.
        nets.set_net(o, -1);
        if (nets.owned(o))
            nets.set_net(q, -1);
        return walk_step::leave;
    });
}

// Gives the start's group to every object of group <= 0 it reaches;
// groups[i] is the group of position i.
template <class Groups>
void flood_in(const touch_graph::flat_relation &relation, Groups &&groups, int start, std::vector<frame> &stack)
{
    walk_from(relation, start, stack, [&groups](int o, int q) {
        qint32 &g = groups(q);
        if (g > 0)
            return walk_step::skip;
        g = groups(o);
        return walk_step::enter;
    });
}

// Where many objects meet at one point the graph holds them as a hub, of
// which every two members touch. A spread from a member would look at every
// other member, and each member it enters at all of them again; so each hub
// keeps, over its members in list order, what a spread stops at (members of
// net 0, and the least and greatest positive net), and a walk asks it for
// the next member that it would not pass by. The members it steps over
// are those the literal scan passes by, so the order of visits and every
// net come out as the scan's.
class hub_nets {
public:
    template <class Nets>
    void build(const touch_graph::hub_relation &relation, const Nets &nets)
    {
        hubs = &relation;
        trees.resize(relation.members.size());
        size_t nodes = 0;
        for (size_t h = 0; h < trees.size(); ++h) {
            int size = 1;
            while (size < int(relation.members[h].size()))
                size *= 2;
            trees[h] = {size, nodes};
            nodes += 2 * size_t(size);
        }
        zeros.assign(nodes, 0);
        low.assign(nodes, none_low);
        high.assign(nodes, none_high);
        for (size_t h = 0; h < trees.size(); ++h) {
            const tree &t = trees[h];
            const std::vector<int> &members = relation.members[h];
            for (size_t m = 0; m < members.size(); ++m)
                leaf(t.base + size_t(t.size) + m, nets.net(members[m]));
            for (size_t i = size_t(t.size) - 1; i >= 1; --i)
                combine(t.base, i);
        }
    }
    // The net of a position changed.
    void changed(int position, qint32 net)
    {
        for (int p = hubs->start[size_t(position)]; p < hubs->start[size_t(position) + 1]; ++p) {
            const tree &t = trees[size_t(hubs->hub[size_t(p)])];
            size_t i = size_t(t.size) + size_t(hubs->slot[size_t(p)]);
            leaf(t.base + i, net);
            for (i /= 2; i >= 1; i /= 2)
                combine(t.base, i);
        }
    }
    // The first member of the hub at or after list position from that a
    // spread of net own stops at (net 0, or another positive net), as a
    // list position; -1 for none.
    int next(int hub, int from, qint32 own) const
    {
        const std::vector<int> &members = hubs->members[size_t(hub)];
        const int slot = int(std::lower_bound(members.begin(), members.end(), from) - members.begin());
        if (slot >= int(members.size()))
            return -1;
        const tree &t = trees[size_t(hub)];
        const int found = first_from(t, 1, 0, t.size, slot, own);
        return found < 0 ? -1 : members[size_t(found)];
    }

private:
    struct tree {
        int size;
        size_t base;
    };
    static constexpr qint32 none_low = std::numeric_limits<qint32>::max();
    static constexpr qint32 none_high = std::numeric_limits<qint32>::min();
    void leaf(size_t i, qint32 net)
    {
        zeros[i] = net == 0;
        low[i] = net > 0 ? net : none_low;
        high[i] = net > 0 ? net : none_high;
    }
    void combine(size_t base, size_t i)
    {
        const size_t a = base + 2 * i, b = a + 1;
        zeros[base + i] = zeros[a] + zeros[b];
        low[base + i] = std::min(low[a], low[b]);
        high[base + i] = std::max(high[a], high[b]);
    }
    bool stops(size_t i, qint32 own) const
    {
        return zeros[i] > 0 || (low[i] <= high[i] && (low[i] != own || high[i] != own));
    }
    int first_from(const tree &t, size_t node, int l, int r, int from, qint32 own) const
    {
        if (r <= from || !stops(t.base + node, own))
            return -1;
        if (r - l == 1)
            return l;
        const int m = (l + r) / 2;
        const int left = first_from(t, 2 * node, l, m, from, own);
        return left >= 0 ? left : first_from(t, 2 * node + 1, m, r, from, own);
    }

    const touch_graph::hub_relation *hubs = nullptr;
    std::vector<tree> trees;
    std::vector<int> zeros;
    std::vector<qint32> low, high;
};

// The nets a spread over a graph with hubs reads and writes: those of Nets,
// each change told to the hubs.
template <class Nets>
class hub_tracked_nets {
public:
    hub_tracked_nets(Nets &nets, hub_nets &hubs) : nets(nets), hubs(hubs) {}
    qint32 net(int i) const { return nets.net(i); }
    void set_net(int i, qint32 net)
    {
        nets.set_net(i, net);
        hubs.changed(i, net);
    }
    bool owned(int i) const { return nets.owned(i); }

private:
    Nets &nets;
    hub_nets &hubs;
};

struct hub_frame {
    int object;
    int next;    // in the flat relation's targets
    int cursor;  // the list positions before it are done
};

// propagate_in over the links and the hubs: at each step the next position
// in list order among the object's links and the members its hubs name.
template <class Nets>
void propagate_with_hubs(const touch_graph::flat_relation &relation, const touch_graph::hub_relation &hubs,
                         const hub_nets &trees, Nets &nets, int start, std::vector<hub_frame> &stack)
{
    if (nets.net(start) <= 0)
        return;
    const int *first = relation.start.data();
    const int *targets = relation.targets.data();
    stack.clear();
    stack.push_back({start, first[start], 0});
    while (!stack.empty()) {
        hub_frame &f = stack.back();
        const int o = f.object;
        const qint32 own = nets.net(o);
        int q = f.next < first[o + 1] ? targets[f.next] : std::numeric_limits<int>::max();
        bool linked = q != std::numeric_limits<int>::max();
        for (int p = hubs.start[size_t(o)]; p < hubs.start[size_t(o) + 1]; ++p) {
            const int m = trees.next(hubs.hub[size_t(p)], f.cursor, own);
            if (m >= 0 && m < q) {
                q = m;
                linked = false;
            }
        }
        if (q == std::numeric_limits<int>::max()) {
            stack.pop_back();
            continue;
        }
        if (linked || (f.next < first[o + 1] && targets[f.next] == q))
            ++f.next;
        f.cursor = q + 1;
        const qint32 other = nets.net(q);
        if (other == own || other < 0)
            continue;
        if (other == 0) {
            nets.set_net(q, own);
            stack.push_back({q, first[q], 0});
            continue;
        }
        if (!nets.owned(q)) {
            nets.set_net(q, -1);
            continue;
        }
        // Footprint copper of another net: this object is the conflict.
        nets.set_net(o, -1);
        if (nets.owned(o))
            nets.set_net(q, -1);
        stack.pop_back();
    }
}

// flood_in over the links and the hubs: the objects reached do not depend
// on the order, and a hub's members are all reached from the first of them
// the flood enters (done marks the hubs seen).
template <class Groups>
void flood_with_hubs(const touch_graph::flat_relation &relation, const touch_graph::hub_relation &hubs, Groups &&groups,
                     int start, std::vector<quint8> &done, std::vector<int> &stack)
{
    const int *first = relation.start.data();
    const int *targets = relation.targets.data();
    stack.clear();
    stack.push_back(start);
    while (!stack.empty()) {
        const int o = stack.back();
        stack.pop_back();
        const qint32 g = groups(o);
        for (int e = first[o]; e < first[o + 1]; ++e) {
            qint32 &to = groups(targets[e]);
            if (to <= 0) {
                to = g;
                stack.push_back(targets[e]);
            }
        }
        if (hubs.empty())
            continue;
        for (int p = hubs.start[size_t(o)]; p < hubs.start[size_t(o) + 1]; ++p) {
            const int h = hubs.hub[size_t(p)];
            if (done[size_t(h)])
                continue;
            done[size_t(h)] = 1;
            for (const int m : hubs.members[size_t(h)]) {
                qint32 &to = groups(m);
                if (to <= 0) {
                    to = g;
                    stack.push_back(m);
                }
            }
        }
    }
}

bool is_via_node(const node_data *node)
{
    return node->owner && node->owner->kind == kind_via;
}

// Stores a computed field only when it changes, so that a run that finds
// what the last one found leaves the objects' memory clean.
inline void keep(qint32 &field, qint32 value)
{
    if (field != value)
        field = value;
}

// The nets the spread starts from and ends with, kept between calls: a
// board's nets are found after every edit.
struct spread_state {
    nets_at_hand nets;
    std::vector<qint32> stored;  // the objects' own nets, read with the rest
    std::vector<quint8> copper;
    std::vector<frame> stack;
    hub_nets hubs;
    std::vector<hub_frame> hub_stack;
    void resize(int n)
    {
        nets.nets.resize(size_t(n));
        nets.owners.resize(size_t(n));
        nets.changed.clear();
        stored.resize(size_t(n));
        copper.resize(size_t(n));
    }
};

spread_state &kept_spread()
{
    static spread_state state;
    return state;
}

// The spreads over a graph that holds components rather than links. No
// link joins two components, so each is spread on its own: one in which
// a single positive net and no conflict meet takes that net whole, as the
// spreads from its objects of that net give it, and one without a positive
// net keeps its nets; the others are spread over their links, found for
// them alone, from their objects in list order.
void spread_in_components(touch_graph &graph, spread_state &state)
{
    const std::vector<int> &component = graph.components();
    const int n = int(component.size());
    int count = 0;
    for (const int c : component)
        count = std::max(count, c + 1);
    std::vector<qint32> one(size_t(count), 0);
    std::vector<quint8> walked(size_t(count), 0), negative(size_t(count), 0);
    for (int i = 0; i < n; ++i) {
        const int c = component[size_t(i)];
        const qint32 net = state.nets.net(i);
        if (c < 0)
            continue;
        if (net < 0)
            negative[size_t(c)] = 1;
        else if (net > 0 && one[size_t(c)] == 0)
            one[size_t(c)] = net;
        else if (net > 0 && one[size_t(c)] != net)
            walked[size_t(c)] = 1;
    }
    std::vector<int> members;
    for (int i = 0; i < n; ++i) {
        const int c = component[size_t(i)];
        if (c < 0 || one[size_t(c)] == 0)
            continue;
        if (walked[size_t(c)] || negative[size_t(c)])
            members.push_back(i);
        else if (state.nets.net(i) == 0)
            state.nets.set_net(i, one[size_t(c)]);
    }
    if (members.empty())
        return;
    const touch_graph::flat_relation &relation = graph.links_among(members);
    for (const int i : members) {
        if (state.copper[size_t(i)] && state.nets.net(i) > 0)
            propagate_in(relation, state.nets, i, state.stack);
    }
}

// Every copper object with a net spreads it as it stands when its turn
// comes (one that an earlier spread gave a net spreads it again); then
// every object's net is stored.
void spread_and_store(touch_graph &graph, spread_state &state)
{
    const QList<object_data *> &list = graph.objects();
    const int n = list.size();
    const touch_graph::flat_relation &relation = graph.flat();
    const int *first = relation.start.data();
    const int *targets = relation.targets.data();
    const qint32 *nets = state.nets.nets.data();
    const touch_graph::hub_relation &hubs = graph.hubs();
    if (!graph.holds_links())
        spread_in_components(graph, state);
    if (!hubs.empty()) {
        state.hubs.build(hubs, state.nets);
        hub_tracked_nets<nets_at_hand> tracked(state.nets, state.hubs);
        for (int i = 0; i < n; ++i) {
            if (state.copper[size_t(i)] && nets[i] > 0)
                propagate_with_hubs(relation, hubs, state.hubs, tracked, i, state.hub_stack);
        }
    }
    for (int i = 0; i < n && hubs.empty(); ++i) {
        const qint32 own = nets[i];
        if (!state.copper[size_t(i)] || own <= 0)
            continue;
        // A spread that finds only its own net or conflicts beside its
        // start passes every link by: the walk is needed only where one
        // would not.
        int e = first[i];
        while (e < first[i + 1] && (nets[targets[e]] == own || nets[targets[e]] < 0))
            ++e;
        if (e < first[i + 1])
            propagate_in(relation, state.nets, i, state.stack);
    }
    // The objects hold the nets noted as they were read: when none of
    // those changes they are all stored already, else every one is stored
    // in list order (an object the list holds twice keeps the net of its
    // later place).
    const qint32 *stored = state.stored.data();
    int i = 0;
    while (i < n && nets[i] == stored[i])
        ++i;
    if (i == n)
        return;
    for (i = 0; i < n; ++i)
        keep(list.at(i)->net, nets[i]);
}

void assign_nets_in(touch_graph &graph)
{
    const QList<object_data *> &list = graph.objects();
    const int n = list.size();
    spread_state &state = kept_spread();
    state.resize(n);
    for (int i = 0; i < n; ++i) {
        const object_data *o = list.at(i);
        qint32 net = 0;
        if (o->kind == kind_wire) {
            const qint32 a = o->node1 ? o->node1->net : 0;
            const qint32 b = o->node2 ? o->node2->net : 0;
            net = a == b ? a : -1;
        } else if (o->kind == kind_pad || o->kind == kind_via) {
            net = o->node1 ? o->node1->net : 0;
        }
        state.nets.nets[size_t(i)] = net;
        state.nets.owners[size_t(i)] = o->owner != nullptr;
        state.stored[size_t(i)] = o->net;
        state.copper[size_t(i)] = is_copper(o);
    }
    spread_and_store(graph, state);
}

// The numbers of the groups as the last run left them, per list position;
// each group's first position.
struct group_numbers {
    QVector<qint32> group;
    QVector<int> first;  // first[g - 1] for group g
};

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

// The groups depend on nothing but the list and its touch relation, so the
// numbers of the last run serve while the graph stays as it was, and after
// a change of some objects only their groups are found again. The numbering
// goes in two halves: the pass that refreshes the graph, which notes the
// objects whose group differs from the numbers held, and the end that
// stores the groups; a caller may look at every object in that pass and
// decide in between whether the groups are wanted at all.
class group_numbering {
public:
    template <class Visit>
    void pass(touch_graph &graph, const QList<object_data *> &objects, Visit &&visit)
    {
        numbering_graph = &graph;
        held =
            numbered_graph == &graph && numbered_version == graph.version() && numbered.group.size() == objects.size();
        differing.clear();
        graph.refresh_visiting(objects, [this, &visit](int i, object_data *o) {
            if (held && o->group != numbered.group.at(i))
                differing.push_back(i);
            visit(i, o);
        });
        if (graph.visited_backward())
            std::reverse(differing.begin(), differing.end());
    }
    // Stores the groups after the pass, the list and its objects as the
    // pass found them.
    void finish()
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

private:
    void number_all(touch_graph &graph)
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
                keep(list.at(i)->group, group[i]);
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
                    flood_in(relation, group_of, i, stack);
                else
                    flood_with_hubs(relation, hubs, group_of, i, hubs_done, hub_stack);
            }
        }
        for (int i = 0; i < n; ++i)
            keep(list.at(i)->group, group[i]);
        numbered_version = graph.version();
        numbered_graph = &graph;
    }

    group_numbers numbered;
    quint64 numbered_version = 0;
    const touch_graph *numbered_graph = nullptr;
    touch_graph *numbering_graph = nullptr;
    bool held = false;
    std::vector<int> differing;
    std::vector<quint8> copper;
    std::vector<frame> stack;
    std::vector<quint8> hubs_done;
    std::vector<int> hub_stack;
};

group_numbering &kept_numbering()
{
    static group_numbering numbering;
    return numbering;
}

// The net a node starts from before the pads mark: kept by a pad of a
// linked footprint (and by any other owner but a via), else none.
qint32 unmarked_net(const node_data *node)
{
    const object_data *owner = node->owner;
    if (!owner || owner->kind == kind_via)
        return 0;
    if (owner->kind == kind_pad && (!owner->owner || !owner->owner->counterpart))
        return 0;
    return node->net;
}

// The block a list's items lie in, read without loading it, to ask for it
// ahead: the pointer a QList of Qt 5 is made of. Only a hint to the cache,
// which ignores any address.
const void *list_block(const QList<object_data *> &list)
{
    static_assert(sizeof list == sizeof(void *), "a QList is one pointer");
    const void *block;
    std::memcpy(&block, &list, sizeof block);
    return block;
}

// The node marks of compute_board_connectivity on a flat copy of the node
// graph: each node of the list by its position, the links mark_node_net
// may follow from it (the far node of each track in its track list, when
// that node is free or a via's) in one array, the marks in another. The
// walks are mark_node_net's, pad by pad in list order; the marks are stored
// back at the end. The copy is made in list order, so that the loads of
// its nodes and tracks do not wait on one another as a walk's do.
struct flat_nodes {
    const QList<node_data *> *nodes = nullptr;
    std::vector<qint32> marks;
    std::vector<qint32> stored;     // the nodes' own nets, read by the copy
    std::vector<quint8> enterable;  // free or a via's: a mark may go on through it
    std::vector<int> first, links, starts, queue;
    // The objects of every node's track list, node by node, and the list's
    // tracks ending at each node with their far ends.
    std::vector<int> held_first, expected_first, fill;
    std::vector<const object_data *> held;
    std::vector<std::pair<const object_data *, int>> expected;
    // What the last links were made from, when every node's track list
    // was the list's tracks ending there: from the same, link makes the
    // same links.
    struct link_inputs {
        bool valid = false;
        std::vector<int> held_first;
        std::vector<const object_data *> held, tracks;
        std::vector<std::pair<int, int>> ends;
        std::vector<quint8> enterable;
    } linked_from;
    quint64 links_made = 0;  // counts the links made afresh
    // What the last walk started from, over the links of which count, and
    // the marks it left.
    struct walk_inputs {
        bool valid = false;
        quint64 links = 0;
        std::vector<qint32> marks, result;
        std::vector<int> starts;
    } walked_from;

    // The node's position in the list, -1 when it is not there.
    int position(const node_data *node) const
    {
        const int k = node->list_position;
        return k >= 0 && k < nodes->size() && nodes->at(k) == node ? k : -1;
    }
    // The first step of the copy: each node's position, start mark and
    // whether a mark may pass it, and the objects of its track list. False
    // when the list holds a node twice.
    bool copy_nodes(const QList<node_data *> &list)
    {
        nodes = &list;
        const int n = list.size();
        marks.resize(size_t(n));
        stored.resize(size_t(n));
        enterable.resize(size_t(n));
        held_first.resize(size_t(n) + 1);
        held.clear();
        starts.clear();
        // The owners read once per node, in list order, with the tracks
        // each node holds.
        constexpr int ahead = 16;
        for (int k = 0; k < n; ++k) {
            // The node two steps on asked for (both ends: a node lies across
            // two cache lines more often than not), the track list and owner
            // of the one a step on, whose node has arrived by now, and the
            // footprint of a pad half a step on, whose owner has.
            if (k + 2 * ahead < n) {
                const node_data *far = list.at(k + 2 * ahead);
                __builtin_prefetch(far);
                __builtin_prefetch(&far->list_position);
            }
            if (k + ahead < n) {
                node_data *next = list.at(k + ahead);
                __builtin_prefetch(list_block(next->connected));
                if (next->owner)
                    __builtin_prefetch(next->owner);
            }
            if (k + ahead / 2 < n) {
                const object_data *owner = list.at(k + ahead / 2)->owner;
                if (owner && owner->kind == kind_pad && owner->owner)
                    __builtin_prefetch(&owner->owner->counterpart);
            }
            node_data *node = list.at(k);
            const int was = node->list_position;
            if (was != k) {
                if (was >= 0 && was < k && list.at(was) == node)
                    return false;
                node->list_position = k;
            }
            stored[size_t(k)] = node->net;
            marks[size_t(k)] = unmarked_net(node);
            enterable[size_t(k)] = !node->owner || is_via_node(node);
            held_first[size_t(k)] = int(held.size());
            held.insert(held.end(), node->connected.cbegin(), node->connected.cend());
        }
        held_first[size_t(n)] = int(held.size());
        return true;
    }
    // The links mark_node_net may follow, from the track lists held and the
    // tracks of the object list with the positions of their ends (-1 for
    // none). A node whose track list holds just the list's tracks ending
    // there, in list order, takes their far ends from those; any other is
    // walked through its tracks' own fields. False when a track leads to a
    // node that is not in the list. From the inputs of the last links, when
    // no node was walked so, the links are those.
    bool link(std::vector<const object_data *> &tracks, std::vector<std::pair<int, int>> &ends)
    {
        link_inputs &was = linked_from;
        if (was.valid && was.held_first == held_first && was.enterable == enterable && was.ends == ends
            && was.tracks == tracks && was.held == held)
            return true;
        was.valid = false;
        if (!link_afresh(tracks, ends))
            return false;
        // The inputs kept (the caller's buffers are filled again next time).
        was.held_first.swap(held_first);
        was.held.swap(held);
        was.tracks.swap(tracks);
        was.ends.swap(ends);
        was.enterable.swap(enterable);
        return true;
    }
    bool link_afresh(const std::vector<const object_data *> &tracks, const std::vector<std::pair<int, int>> &ends)
    {
        ++links_made;
        bool every_node_as_expected = true;
        const int n = nodes->size();
        // The tracks ending at each node, in list order, with their far ends.
        expected_first.assign(size_t(n) + 1, 0);
        for (const std::pair<int, int> &e : ends) {
            if (e.first >= 0)
                ++expected_first[size_t(e.first) + 1];
            if (e.second >= 0)
                ++expected_first[size_t(e.second) + 1];
        }
        for (int k = 0; k < n; ++k)
            expected_first[size_t(k) + 1] += expected_first[size_t(k)];
        expected.resize(size_t(expected_first[size_t(n)]));
        fill.assign(expected_first.begin(), expected_first.end() - 1);
        for (size_t t = 0; t < tracks.size(); ++t) {
            const int a = ends[t].first, b = ends[t].second;
            // The far end as the walk finds it: node2 from node1's side,
            // node1 from node2's (one node for a track on one node).
            if (a >= 0)
                expected[size_t(fill[size_t(a)]++)] = {tracks[t], b};
            if (b >= 0)
                expected[size_t(fill[size_t(b)]++)] = {tracks[t], a};
        }
        first.resize(size_t(n) + 1);
        links.clear();
        for (int k = 0; k < n; ++k) {
            first[size_t(k)] = int(links.size());
            const int h = held_first[size_t(k)], h_end = held_first[size_t(k) + 1];
            const int x = expected_first[size_t(k)];
            bool same = h_end - h == expected_first[size_t(k) + 1] - x;
            for (int e = 0; same && e < h_end - h; ++e)
                same = held[size_t(h + e)] == expected[size_t(x + e)].first;
            if (same) {
                for (int e = 0; e < h_end - h; ++e) {
                    const int at = expected[size_t(x + e)].second;
                    if (at >= 0 && enterable[size_t(at)])
                        links.push_back(at);
                }
                continue;
            }
            every_node_as_expected = false;
            const node_data *node = nodes->at(k);
            for (int e = h; e < h_end; ++e) {
                const object_data *track = held[size_t(e)];
                if (track->kind != kind_wire)
                    continue;
                const node_data *other = track->node1 == node ? track->node2 : track->node1;
                if (!other)
                    continue;
                const int at = position(other);
                if (at < 0) {
                    if (other->owner && !is_via_node(other))
                        continue;
                    return false;
                }
                if (enterable[size_t(at)])
                    links.push_back(at);
            }
        }
        first[size_t(n)] = int(links.size());
        linked_from.valid = every_node_as_expected;
        return true;
    }
    // The walks from the starts (the pads' nodes in list order); the marks
    // are those of the last walk when it started from the same marks and
    // starts over the same links.
    void walk()
    {
        walk_inputs &was = walked_from;
        if (was.valid && was.links == links_made && was.marks == marks && was.starts == starts) {
            marks = was.result;
            return;
        }
        was.valid = false;
        was.marks = marks;
        was.starts = starts;
        walk_afresh();
        was.result = marks;
        was.links = links_made;
        was.valid = true;
    }
    void walk_afresh()
    {
        for (const int start : starts) {
            const qint32 mark = marks[size_t(start)];
            if (mark == 0)
                continue;
            queue.clear();
            queue.push_back(start);
            for (size_t q = 0; q < queue.size(); ++q) {
                const int k = queue[q];
                for (int e = first[size_t(k)]; e < first[size_t(k) + 1]; ++e) {
                    const int other = links[size_t(e)];
                    if (marks[size_t(other)] != mark) {
                        marks[size_t(other)] = mark;
                        queue.push_back(other);
                    }
                }
            }
        }
    }
    // The marks into the nodes whose net, as read by the copy, differs
    // (the list holds each node once).
    void store() const
    {
        for (int k = 0; k < nodes->size(); ++k) {
            if (marks[size_t(k)] != stored[size_t(k)])
                nodes->at(k)->net = marks[size_t(k)];
        }
    }
};

// What the objects' nets need of an object: the positions of its nodes in
// the node list (-1 for none) and its kind.
struct object_nodes {
    int a = -1, b = -1;
    quint8 kind = 0;  // 0 neither, 1 track, 2 pad or via
};

// The nodes whose positions those are. The next run takes a node's
// position from there while the list holds that node at it, without
// reading the node.
struct nodes_seen {
    const node_data *node1 = nullptr, *node2 = nullptr;
};

// compute_board_connectivity on the flat copies: the objects taken in the
// pass that refreshes the touch graph, the marks walked, the objects' nets
// from the marks, then spread. False, with the node and object nets as
// they were, when a pad or track leads to a node outside the node list.
bool connectivity_flat(const QList<node_data *> &node_list, const QList<object_data *> &objects)
{
    static flat_nodes nodes;
    static std::vector<object_nodes> of_objects;
    static std::vector<nodes_seen> seen;
    static std::vector<const object_data *> tracks;
    static std::vector<std::pair<int, int>> track_ends;
    if (!nodes.copy_nodes(node_list))
        return false;
    tracks.clear();
    track_ends.clear();
    spread_state &state = kept_spread();
    state.resize(objects.size());
    of_objects.resize(size_t(objects.size()));
    seen.resize(size_t(objects.size()));
    bool inside = true;
    touch_graph &graph = kept_touch_graph();
    const int n = objects.size();
    graph.refresh_visiting(objects, [&](int i, const object_data *o) {
        // The nodes of an object a few places on, whose memory the refresh
        // has asked for ahead, unless their positions are at hand.
        const int ahead =
            graph.visited_backward() ? -touch_graph::prefetch_distance / 2 : touch_graph::prefetch_distance / 2;
        if (i + ahead >= 0 && i + ahead < n) {
            const object_data *next = objects.at(i + ahead);
            const nodes_seen &was = seen[size_t(i + ahead)];
            if (next->node1 && next->node1 != was.node1)
                __builtin_prefetch(&next->node1->list_position);
            if (next->node2 && next->node2 != was.node2)
                __builtin_prefetch(&next->node2->list_position);
        }
        object_nodes &on = of_objects[size_t(i)];
        // After copy_nodes, a node the list holds at a position has that
        // position (the list holds no node twice).
        const auto position = [](const node_data *node, const node_data *last, int was) {
            return node == last && was >= 0 && was < nodes.nodes->size() && nodes.nodes->at(was) == node
                       ? was
                       : nodes.position(node);
        };
        const object_nodes before = on;
        nodes_seen &had = seen[size_t(i)];
        const nodes_seen had_before = had;
        on = object_nodes();
        had.node1 = o->node1;
        had.node2 = o->node2;
        state.nets.owners[size_t(i)] = o->owner != nullptr;
        state.stored[size_t(i)] = o->net;
        state.copper[size_t(i)] = is_copper(o);
        if (o->kind == kind_wire) {
            on.kind = 1;
            if (o->node1 && (on.a = position(o->node1, had_before.node1, before.a)) < 0)
                inside = false;
            if (o->node2 && (on.b = position(o->node2, had_before.node2, before.b)) < 0)
                inside = false;
            tracks.push_back(o);
            track_ends.emplace_back(on.a, on.b);
        } else if (o->kind == kind_pad || o->kind == kind_via) {
            on.kind = 2;
            if (o->node1 && (on.a = position(o->node1, had_before.node1, before.a)) < 0)
                inside = false;
            else if (o->kind == kind_pad && o->node1)
                nodes.starts.push_back(on.a);
        }
    });
    if (graph.visited_backward()) {
        std::reverse(tracks.begin(), tracks.end());
        std::reverse(track_ends.begin(), track_ends.end());
        std::reverse(nodes.starts.begin(), nodes.starts.end());
    }
    if (!inside || !nodes.link(tracks, track_ends))
        return false;
    nodes.walk();
    nodes.store();
    const auto mark = [](int at) { return at >= 0 ? nodes.marks[size_t(at)] : 0; };
    for (size_t i = 0; i < of_objects.size(); ++i) {
        const object_nodes &on = of_objects[i];
        qint32 net = 0;
        if (on.kind == 1) {
            const qint32 a = mark(on.a);
            const qint32 b = mark(on.b);
            net = a == b ? a : -1;
        } else if (on.kind == 2) {
            net = mark(on.a);
        }
        state.nets.nets[i] = net;
    }
    spread_and_store(graph, state);
    return true;
}
}  // namespace

void compute_board_connectivity()
{
    if (!current_view_data)
        return;
    if (connectivity_flat(current_view_data->nodes, board_objects()))
        return;
    for (node_data *node : qAsConst(current_view_data->nodes))
        keep(node->net, unmarked_net(node));
    for (object_data *o : board_objects()) {
        if (o->kind == kind_pad && o->node1 && o->node1->net != 0)
            mark_node_net(o->node1, o->node1->net);
    }
    assign_copper_nets();
}

void mark_node_net(node_data *node, qint32 mark)
{
    // The nodes the mark reaches do not depend on the order they are met
    // in, so the walk goes breadth first: the nodes waiting in the queue are
    // known ahead, and their track lists are loaded while the earlier ones
    // are walked, rather than one node after another.
    constexpr size_t ahead = 4;
    // Kept between calls: a board marks every pad in turn.
    static std::vector<node_data *> queue;
    queue.clear();
    node->net = mark;
    queue.push_back(node);
    for (size_t k = 0; k < queue.size(); ++k) {
        if (k + ahead < queue.size()) {
            const node_data *next = queue[k + ahead];
            if (!next->connected.isEmpty())
                __builtin_prefetch(next->connected.first());
        }
        const node_data *n = queue[k];
        for (const object_data *track : n->connected) {
            if (track->kind != kind_wire)
                continue;
            node_data *other = track->node1 == n ? track->node2 : track->node1;
            if (other && other->net != mark && (!other->owner || is_via_node(other))) {
                other->net = mark;
                queue.push_back(other);
            }
        }
    }
}

void assign_copper_nets()
{
    const working_clearance_scope zero(0, 0, 0);
    touch_graph &graph = shared_touch_graph(board_objects());
    assign_nets_in(graph);
}

void propagate_net(object_data *object)
{
    const working_clearance_scope zero(0, 0, 0);
    touch_graph &graph = shared_touch_graph(board_objects());
    const int i = graph.position_of(object);
    if (i < 0)
        return;
    object_nets nets(graph.objects());
    if (!graph.holds_links()) {
        std::vector<int> members;
        const std::vector<int> &component = graph.components();
        for (int j = 0; j < int(component.size()); ++j) {
            if (component[size_t(j)] >= 0 && component[size_t(j)] == component[size_t(i)])
                members.push_back(j);
        }
        std::vector<frame> stack;
        propagate_in(graph.links_among(members), nets, i, stack);
        return;
    }
    const touch_graph::hub_relation &hubs = graph.hubs();
    if (hubs.empty()) {
        std::vector<frame> stack;
        propagate_in(graph.flat(), nets, i, stack);
        return;
    }
    hub_nets trees;
    trees.build(hubs, nets);
    hub_tracked_nets<object_nets> tracked(nets, trees);
    std::vector<hub_frame> stack;
    propagate_with_hubs(graph.flat(), hubs, trees, tracked, i, stack);
}

void number_copper_groups()
{
    const working_clearance_scope zero(0, 0, 0);
    group_numbering &numbering = kept_numbering();
    numbering.pass(kept_touch_graph(), board_objects(), [](int, const object_data *) {});
    numbering.finish();
}

void gather_pads_for_copper_groups(std::vector<std::pair<qint32, object_data *>> &pads)
{
    pads.clear();
    const working_clearance_scope zero(0, 0, 0);
    const QList<object_data *> &objects = board_objects();
    kept_numbering().pass(kept_touch_graph(), objects, [&pads](int, object_data *o) {
        if (o->kind == kind_pad && o->node1 && o->node1->net >= 1)
            pads.emplace_back(o->node1->net, o);
    });
    if (kept_touch_graph().visited_backward())
        std::reverse(pads.begin(), pads.end());
}

void finish_copper_groups()
{
    const working_clearance_scope zero(0, 0, 0);
    kept_numbering().finish();
}

void flood_group(object_data *object)
{
    const working_clearance_scope zero(0, 0, 0);
    touch_graph &graph = shared_touch_graph(board_objects());
    const int i = graph.position_of(object);
    if (i < 0)
        return;
    const QList<object_data *> &list = graph.objects();
    if (!graph.holds_links()) {
        flood_group_in_list(list, object);
        return;
    }
    const auto group_of = [&list](int j) -> qint32 & { return list.at(j)->group; };
    const touch_graph::hub_relation &hubs = graph.hubs();
    if (hubs.empty()) {
        std::vector<frame> stack;
        flood_in(graph.flat(), group_of, i, stack);
        return;
    }
    std::vector<quint8> done(hubs.members.size(), 0);
    std::vector<int> stack;
    flood_with_hubs(graph.flat(), hubs, group_of, i, done, stack);
}

void flood_group_in_list(const QList<object_data *> &list, object_data *object)
{
    // The objects reached do not depend on the order they are met in, so
    // the flood takes each object out of the index once it is reached or
    // found to be of a group already (it is then never entered): each
    // object looks only at those not yet reached.
    const working_clearance_scope zero(0, 0, 0);
    reach_index index(list);
    std::vector<int> shape_slots(size_t(list.size()), -1);
    std::deque<clearance_shape> shapes;
    const auto shape_at = [&](int j) -> const clearance_shape & {
        int &slot = shape_slots[size_t(j)];
        if (slot < 0) {
            slot = int(shapes.size());
            shapes.emplace_back(list.at(j));
        }
        return shapes[size_t(slot)];
    };
    std::vector<object_data *> stack{object};
    while (!stack.empty()) {
        object_data *o = stack.back();
        stack.pop_back();
        const clearance_shape own(o);
        index.visit_near(o, [&](int j) {
            object_data *q = list.at(j);
            if (q->group > 0)
                return true;
            if (insulation_check_shapes(own, shape_at(j)))
                return false;
            q->group = o->group;
            stack.push_back(q);
            return true;
        });
    }
}

bool touches_same_net(const object_data *object)
{
    const working_clearance_scope zero(0, 0, 0);
    for (const object_data *q : board_objects()) {
        if (q->net == object->net && is_copper(q) && !insulation_check_pair(object, q))
            return true;
    }
    return false;
}
