// Board connectivity. The spreads over copper visit the objects depth first
// in list order, as a recursion over the whole object list would, but walk
// an explicit stack (a large copper area is a long chain) and look only at
// the objects the touch graph links; the graph is the board's, kept between
// calls and brought up to date with the list on each, so nets, groups and
// the ratsnest find the touch relation once per change of the board.

#include "design/board/board_connectivity.h"

#include <QVector>
#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "design/board/clearance.h"
#include "design/board/computed_field.h"
#include "design/board/copper_group_numbering.h"
#include "design/board/copper_net_spread.h"
#include "design/board/copper_walks.h"
#include "design/board/flat_connectivity.h"
#include "design/board/hub_walks.h"
#include "design/board/reach_index.h"
#include "design/board/touch_graph.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

namespace {
const QList<object_data *> &board_objects()
{
    static const QList<object_data *> none;
    return current_scene_data ? current_scene_data->object_list : none;
}
}  // namespace

void compute_board_connectivity()
{
    if (!current_view_data)
        return;
    if (connectivity_flat(current_view_data->nodes, board_objects()))
        return;
    for (node_data *node : qAsConst(current_view_data->nodes))
        keep_computed(node->net, unmarked_net(node));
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
    copper_walk::object_nets nets(graph.objects());
    if (!graph.holds_links()) {
        std::vector<int> members;
        const std::vector<int> &component = graph.components();
        for (int j = 0; j < int(component.size()); ++j) {
            if (component[size_t(j)] >= 0 && component[size_t(j)] == component[size_t(i)])
                members.push_back(j);
        }
        touch_pair_shapes pairs(graph.objects());
        std::vector<qint32> start;
        for (const int j : members)
            start.push_back(nets.net(j));
        net_pool pool(members, start, pairs);
        std::vector<copper_walk::frame> stack;
        std::vector<quint8> begun(component.size(), 0);
        copper_walk::propagate_in_pool(pool, pairs, nets, i, stack, begun);
        return;
    }
    const touch_graph::hub_relation &hubs = graph.hubs();
    if (hubs.empty()) {
        std::vector<copper_walk::frame> stack;
        copper_walk::propagate_in(graph.flat(), nets, i, stack);
        return;
    }
    copper_walk::hub_nets trees;
    trees.build(hubs, nets);
    copper_walk::hub_tracked_nets<copper_walk::object_nets> tracked(nets, trees);
    std::vector<copper_walk::hub_frame> stack;
    copper_walk::propagate_with_hubs(graph.flat(), hubs, trees, tracked, i, stack);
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
        std::vector<copper_walk::frame> stack;
        copper_walk::flood_in(graph.flat(), group_of, i, stack);
        return;
    }
    std::vector<quint8> done(hubs.members.size(), 0);
    std::vector<int> stack;
    copper_walk::flood_with_hubs(graph.flat(), hubs, group_of, i, done, stack);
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
