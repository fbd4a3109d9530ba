#pragma once
// Depth-first walks over a flat touch relation: the net spread, which
// visits the objects as a recursion over the whole list in list order
// would, and the group flood; and the nets they read and write, the
// objects' own or a flat copy of them.

#include <QList>
#include <QtGlobal>
#include <vector>

#include "design/board/net_pool.h"
#include "design/board/touch_graph.h"
#include "design/board/touch_pair_shapes.h"
#include "design/records/object_data.h"

namespace copper_walk {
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

// The same spread over copper whose links are not held: each object's
// candidates come from the pool in list order (only those of another net,
// not a conflict, whose rectangle meets the object's) and are tested for
// touching as they come; frame::next holds the last position looked at.
// Every object whose walk began is marked in begun and taken out of the
// pool: while its walk lasts it holds the spread's net, and once its walk
// is over all that touches it holds its net or a conflict, for good, so
// that a later spread from it would change nothing and no object of
// another net can touch it.
template <class Nets>
void propagate_in_pool(net_pool &pool, touch_pair_shapes &pairs, Nets &nets, int start, std::vector<frame> &stack,
                       std::vector<quint8> &begun)
{
    if (nets.net(start) <= 0)
        return;
    const auto begin = [&](int i) {
        stack.push_back({i, -1});
        begun[size_t(i)] = 1;
        pool.take_out(i);
    };
    stack.clear();
    begin(start);
    while (!stack.empty()) {
        frame &f = stack.back();
        const int o = f.object;
        const qint32 own = nets.net(o);
        const int q = pool.next(o, f.next, own);
        if (q < 0) {
            stack.pop_back();
            continue;
        }
        f.next = q;
        if (!pairs.touch(o, q))
            continue;
        if (nets.net(q) == 0) {
            nets.set_net(q, own);
            begin(q);
        } else if (!nets.owned(q)) {
            nets.set_net(q, -1);
            pool.set_net(q, -1);
        } else {
            // Footprint copper of another net: this object is the conflict.
            nets.set_net(o, -1);
            if (nets.owned(o)) {
                nets.set_net(q, -1);
                pool.set_net(q, -1);
            }
            stack.pop_back();
        }
    }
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
}  // namespace copper_walk
