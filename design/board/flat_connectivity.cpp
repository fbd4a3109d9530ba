// The flat copies of compute_board_connectivity. The copy of the nodes is
// made in list order, so that the loads of its nodes and tracks do not wait
// on one another as a walk's do; its links and walks are kept and served
// again while their inputs stay the same.

#include "design/board/flat_connectivity.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "design/board/clearance.h"
#include "design/board/copper_net_spread.h"
#include "design/board/touch_graph.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {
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
}  // namespace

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
