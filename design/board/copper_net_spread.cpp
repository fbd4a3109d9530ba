// The net spread over the touch graph: over its links, its hubs, or, where
// it holds components, over each component on its own.

#include "design/board/copper_net_spread.h"

#include <QList>
#include <algorithm>
#include <memory>
#include <vector>

#include "design/board/clearance.h"
#include "design/board/computed_field.h"
#include "design/board/touch_graph.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {
// The spreads over a graph that holds components rather than links. No
// link joins two components, so each is spread on its own: one in which
// a single positive net and no conflict meet takes that net whole, as the
// spreads from its objects of that net give it, and one without a positive
// net keeps its nets; the others are spread from their objects in list
// order, each object's candidates asked of a pool of its component's
// copper.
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
    // A pool of each component's copper: a spread stays in its component,
    // so that another component's copper is never a candidate.
    const working_clearance_scope zero(0, 0, 0);
    touch_pair_shapes pairs(graph.objects());
    std::vector<int> pool_of(size_t(count), -1);
    std::vector<std::vector<int>> parts;
    for (const int i : members) {
        int &p = pool_of[size_t(component[size_t(i)])];
        if (p < 0) {
            p = int(parts.size());
            parts.emplace_back();
        }
        parts[size_t(p)].push_back(i);
    }
    std::vector<std::unique_ptr<net_pool>> pools;
    pools.reserve(parts.size());
    std::vector<qint32> nets;
    for (const std::vector<int> &part : parts) {
        nets.clear();
        for (const int i : part)
            nets.push_back(state.nets.net(i));
        pools.push_back(std::make_unique<net_pool>(part, nets, pairs));
    }
    std::vector<quint8> begun(size_t(n), 0);
    for (const int i : members) {
        if (state.copper[size_t(i)] && state.nets.net(i) > 0 && !begun[size_t(i)])
            copper_walk::propagate_in_pool(*pools[size_t(pool_of[size_t(component[size_t(i)])])], pairs, state.nets, i,
                                           state.stack, begun);
    }
}
}  // namespace

spread_state &kept_spread()
{
    static spread_state state;
    return state;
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
        copper_walk::hub_tracked_nets<copper_walk::nets_at_hand> tracked(state.nets, state.hubs);
        for (int i = 0; i < n; ++i) {
            if (state.copper[size_t(i)] && nets[i] > 0)
                copper_walk::propagate_with_hubs(relation, hubs, state.hubs, tracked, i, state.hub_stack);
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
            copper_walk::propagate_in(relation, state.nets, i, state.stack);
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
        keep_computed(list.at(i)->net, nets[i]);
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
