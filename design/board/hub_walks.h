#pragma once
// The walks of copper_walks.h over a touch relation with hubs, of which
// every two members touch: a spread asks each hub for the next member it
// would not pass by, and a flood takes a hub's members at once.

#include <QtGlobal>
#include <algorithm>
#include <limits>
#include <vector>

#include "design/board/copper_walks.h"
#include "design/board/touch_graph.h"

namespace copper_walk {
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
}  // namespace copper_walk
