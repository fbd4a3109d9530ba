// The ratsnest. Per net, the pads of the net in list order form the rest;
// the first pad's copper group starts the tree; then, as long as pads are
// left, the shortest (rest pad, tree pad) pair joins the tree with all rest
// pads of its group. Ties go to the earlier rest pad, then to the tree pad
// that joined first.
//
// The pair is found without comparing every rest pad with every tree pad:
// each tree pad keeps its nearest rest pad (the earliest of equally near
// ones), found in a k-d tree of the rest, in a queue ordered by (distance,
// rest pad, tree pad). Leaving the rest only makes a tree pad's nearest
// farther, so a queued pair is never nearer than the tree pad's nearest is
// now; the first pair whose rest pad is still in the rest is therefore the
// shortest, with the same ties. A pair whose rest pad has joined the tree
// is replaced by the tree pad's new nearest when it comes up.

#include "design/board/ratsnest.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include <QHash>

#include "design/board/board_connectivity.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

QVector<ratsnest_line> ratsnest_lines;

namespace {
// No pair at this squared distance or farther is ever drawn.
constexpr quint64 no_distance = 9000000000000000000ULL;

// Unsigned, so that even the farthest points a node may hold give a
// defined square; a sum beyond 64 bits counts as no distance.
quint64 pad_distance(qint32 ax, qint32 ay, qint32 bx, qint32 by)
{
    const qint64 dx = qint64(ax) - bx;
    const qint64 dy = qint64(ay) - by;
    const quint64 ux = quint64(dx < 0 ? -dx : dx);
    const quint64 uy = quint64(dy < 0 ? -dy : dy);
    const quint64 sum = ux * ux + uy * uy;
    return sum < ux * ux ? no_distance : sum;
}

// The squared distance from a point to the nearest point of a box.
quint64 distance_to_box(qint32 x, qint32 y, qint32 left, qint32 right, qint32 top, qint32 bottom)
{
    const qint32 nx = std::min(std::max(x, left), right);
    const qint32 ny = std::min(std::max(y, top), bottom);
    return pad_distance(x, y, nx, ny);
}

// The pads of the rest of one net in a k-d tree, pads leaving it one by
// one; the nearest one to a point found with the earliest among equally
// near ones.
class rest_tree {
public:
    void build(const std::vector<QPoint> &points, const std::vector<int> &members)
    {
        at = &points;
        order = members;
        cells.clear();
        leaf_of.assign(points.size(), -1);
        in_rest.assign(points.size(), 0);
        for (const int i : members)
            in_rest[size_t(i)] = 1;
        if (!order.empty())
            split(0, int(order.size()), -1);
    }

    // The pad leaves the rest; the boxes above it shrink to the pads left,
    // so that a later search never walks cells whose pads have gone.
    void remove(int i)
    {
        in_rest[size_t(i)] = 0;
        for (int c = leaf_of[size_t(i)]; c >= 0; c = cells[size_t(c)].parent)
            --cells[size_t(c)].count;
        for (int c = leaf_of[size_t(i)]; c >= 0 && shrink(cells[size_t(c)]); c = cells[size_t(c)].parent) {
        }
    }

    bool contains(int i) const { return in_rest[size_t(i)] != 0; }

    // The rest pad nearest to the point at less than no_distance, the
    // earliest of equally near ones; -1 when there is none.
    int nearest(const QPoint &p, quint64 *distance)
    {
        best = no_distance;
        best_index = INT_MAX;
        if (!cells.empty())
            search(0, p.x(), p.y(), box_distance(0, p.x(), p.y()));
        *distance = best;
        return best_index == INT_MAX ? -1 : best_index;
    }

private:
    struct cell {
        qint32 left, right, top, bottom;
        int from, to;  // in order
        int low = -1, high = -1;
        int parent;
        int count;
        int first;  // the earliest pad of the rest in the cell
    };
    static constexpr int leaf_size = 8;
    const std::vector<QPoint> *at = nullptr;
    std::vector<int> order;
    std::vector<cell> cells;
    std::vector<int> leaf_of;
    std::vector<char> in_rest;
    quint64 best = no_distance;  // of the search running
    int best_index = INT_MAX;

    int split(int from, int to, int parent)
    {
        const std::vector<QPoint> &pt = *at;
        cell c{INT_MAX, INT_MIN, INT_MAX, INT_MIN, from, to, -1, -1, parent, to - from, INT_MAX};
        for (int k = from; k < to; ++k) {
            c.first = std::min(c.first, order[size_t(k)]);
            const QPoint &q = pt[size_t(order[size_t(k)])];
            c.left = std::min(c.left, q.x());
            c.right = std::max(c.right, q.x());
            c.top = std::min(c.top, q.y());
            c.bottom = std::max(c.bottom, q.y());
        }
        const int index = int(cells.size());
        cells.push_back(c);
        if (to - from <= leaf_size) {
            for (int k = from; k < to; ++k)
                leaf_of[size_t(order[size_t(k)])] = index;
            return index;
        }
        // Across the longer side of the box.
        const bool by_x = qint64(c.right) - c.left >= qint64(c.bottom) - c.top;
        const int middle = from + (to - from) / 2;
        std::nth_element(order.begin() + from, order.begin() + middle, order.begin() + to, [&pt, by_x](int a, int b) {
            return by_x ? pt[size_t(a)].x() < pt[size_t(b)].x() : pt[size_t(a)].y() < pt[size_t(b)].y();
        });
        const int low = split(from, middle, index);
        const int high = split(middle, to, index);
        cells[size_t(index)].low = low;
        cells[size_t(index)].high = high;
        return index;
    }

    // The cell's box made the box of its pads left (of its children's boxes
    // that hold any), and its earliest pad the earliest left; true when
    // either changed. An empty cell keeps them: the searches pass it by its
    // count.
    bool shrink(cell &c)
    {
        if (c.count == 0)
            return true;
        qint32 left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
        int first = INT_MAX;
        const auto take = [&](qint32 l, qint32 r, qint32 t, qint32 b) {
            left = std::min(left, l);
            right = std::max(right, r);
            top = std::min(top, t);
            bottom = std::max(bottom, b);
        };
        if (c.low < 0) {
            const std::vector<QPoint> &pt = *at;
            for (int k = c.from; k < c.to; ++k) {
                const int i = order[size_t(k)];
                if (in_rest[size_t(i)]) {
                    take(pt[size_t(i)].x(), pt[size_t(i)].x(), pt[size_t(i)].y(), pt[size_t(i)].y());
                    first = std::min(first, i);
                }
            }
        } else {
            for (const int child : {c.low, c.high}) {
                const cell &d = cells[size_t(child)];
                if (d.count > 0) {
                    take(d.left, d.right, d.top, d.bottom);
                    first = std::min(first, d.first);
                }
            }
        }
        if (left == c.left && right == c.right && top == c.top && bottom == c.bottom && first == c.first)
            return false;
        c.first = first;
        c.left = left;
        c.right = right;
        c.top = top;
        c.bottom = bottom;
        return true;
    }

    // Searches the cell whose box lies reach from the point.
    void search(int index, qint32 x, qint32 y, quint64 reach)
    {
        const cell &c = cells[size_t(index)];
        // A box at the best distance may still hold an earlier pad.
        if (c.count == 0 || reach >= no_distance || reach > best || (reach == best && c.first >= best_index))
            return;
        if (c.low < 0) {
            const std::vector<QPoint> &pt = *at;
            for (int k = c.from; k < c.to; ++k) {
                const int i = order[size_t(k)];
                if (!in_rest[size_t(i)])
                    continue;
                const quint64 d = pad_distance(x, y, pt[size_t(i)].x(), pt[size_t(i)].y());
                if (d < no_distance && (d < best || (d == best && i < best_index))) {
                    best = d;
                    best_index = i;
                }
            }
            return;
        }
        const quint64 to_low = box_distance(c.low, x, y);
        const quint64 to_high = box_distance(c.high, x, y);
        if (to_low <= to_high) {
            search(c.low, x, y, to_low);
            search(c.high, x, y, to_high);
        } else {
            search(c.high, x, y, to_high);
            search(c.low, x, y, to_low);
        }
    }

    quint64 box_distance(int index, qint32 x, qint32 y) const
    {
        const cell &c = cells[size_t(index)];
        return distance_to_box(x, y, c.left, c.right, c.top, c.bottom);
    }
};

void build_lines(qint32 net, const QVector<object_data *> &pads)
{
    if (pads.isEmpty())
        return;
    const qint32 first_group = pads.first()->group;
    // A net whose copper joins all its pads has no line.
    if (std::all_of(pads.begin(), pads.end(), [first_group](const object_data *p) { return p->group == first_group; }))
        return;
    const int k = pads.size();
    // The pads by group, each group's in list order.
    static std::vector<QPoint> points;
    static std::vector<std::pair<qint32, int>> by_group;
    static std::vector<int> group_of, group_start, members, rest;
    points.resize(size_t(k));
    by_group.resize(size_t(k));
    for (int i = 0; i < k; ++i) {
        points[size_t(i)] = pads.at(i)->node1->point;
        by_group[size_t(i)] = {pads.at(i)->group, i};
    }
    std::sort(by_group.begin(), by_group.end());
    group_of.resize(size_t(k));
    members.resize(size_t(k));
    group_start.clear();
    for (int m = 0; m < k; ++m) {
        if (m == 0 || by_group[size_t(m)].first != by_group[size_t(m) - 1].first)
            group_start.push_back(m);
        members[size_t(m)] = by_group[size_t(m)].second;
        group_of[size_t(members[size_t(m)])] = int(group_start.size()) - 1;
    }
    group_start.push_back(k);
    const int start = group_of[0];
    rest.clear();
    for (int m = 0; m < k; ++m) {
        if (group_of[size_t(members[size_t(m)])] != start)
            rest.push_back(members[size_t(m)]);
    }
    static rest_tree tree;
    tree.build(points, rest);

    // (distance, rest pad, tree pad's place in the tree, tree pad).
    struct queued_pair {
        quint64 distance;
        int rest_pad;
        int joined;
        int tree_pad;
        bool operator>(const queued_pair &o) const
        {
            if (distance != o.distance)
                return distance > o.distance;
            if (rest_pad != o.rest_pad)
                return rest_pad > o.rest_pad;
            return joined > o.joined;
        }
    };
    static std::vector<queued_pair> queue;  // a heap, the least pair on top
    queue.clear();
    const auto later = std::greater<queued_pair>();
    int joined = 0;
    auto join = [&](int g) {
        const int from = group_start[size_t(g)], to = group_start[size_t(g) + 1];
        for (int m = from; m < to; ++m) {
            if (g != start)
                tree.remove(members[size_t(m)]);
        }
        for (int m = from; m < to; ++m) {
            const int s = members[size_t(m)];
            quint64 d = 0;
            const int p = tree.nearest(points[size_t(s)], &d);
            if (p >= 0) {
                queue.push_back({d, p, joined, s});
                std::push_heap(queue.begin(), queue.end(), later);
            }
            ++joined;
        }
    };
    join(start);
    int left = int(rest.size());
    int first_left = 0;  // in list order
    while (left > 0) {
        int p = -1, s = -1;
        while (!queue.empty()) {
            const queued_pair top = queue.front();
            if (tree.contains(top.rest_pad)) {
                p = top.rest_pad;
                s = top.tree_pad;
                break;
            }
            std::pop_heap(queue.begin(), queue.end(), later);
            queue.pop_back();
            quint64 d = 0;
            const int again = tree.nearest(points[size_t(top.tree_pad)], &d);
            if (again >= 0) {
                queue.push_back({d, again, top.joined, top.tree_pad});
                std::push_heap(queue.begin(), queue.end(), later);
            }
        }
        if (p < 0) {
            // Only where every pad left lies 3 x 10^9 units or more from
            // every tree pad, beyond the squares compared: the first of them
            // in list order joins with no tree pad (a line not drawn), which
            // keeps the loop finite.
            while (!tree.contains(first_left))
                ++first_left;
            p = first_left;
        }
        ratsnest_lines.append({net, pads.at(p)->node1, s >= 0 ? pads.at(s)->node1 : nullptr});
        const int g = group_of[size_t(p)];
        left -= group_start[size_t(g) + 1] - group_start[size_t(g)];
        join(g);
    }
}

// The pads of the current document whose node's net lies in [lowest,
// highest], by net and within a net in list order.
void pads_by_net(qint32 lowest, qint32 highest, std::vector<std::pair<qint32, object_data *>> &pads)
{
    pads.clear();
    if (!current_scene_data)
        return;
    for (object_data *o : qAsConst(current_scene_data->object_list)) {
        if (o->kind == kind_pad && o->node1 && o->node1->net >= lowest && o->node1->net <= highest)
            pads.emplace_back(o->node1->net, o);
    }
    std::stable_sort(pads.begin(), pads.end(),
                     [](const std::pair<qint32, object_data *> &a, const std::pair<qint32, object_data *> &b) {
                         return a.first < b.first;
                     });
}

// The lines are those of the nets up to the highest net of a pad node of
// the document's node list. When the pad of the highest net gathered has
// its own node and that node is in the list, no pad is above it; else the
// nodes are looked at.
void drop_nets_above_the_pad_nodes(std::vector<std::pair<qint32, object_data *>> &pads)
{
    if (pads.empty())
        return;
    const auto top = std::max_element(pads.begin(), pads.end(),
                                      [](const std::pair<qint32, object_data *> &a,
                                         const std::pair<qint32, object_data *> &b) { return a.first < b.first; });
    const node_data *node = top->second->node1;
    const QList<node_data *> &nodes = current_view_data->nodes;
    const int at = node->list_position;
    if (node->owner == top->second && at >= 0 && at < nodes.size() && nodes.at(at) == node)
        return;
    qint32 highest = 0;
    for (const node_data *n : nodes) {
        if (n->owner && n->owner->kind == kind_pad)
            highest = std::max(highest, n->net);
    }
    pads.erase(std::remove_if(pads.begin(), pads.end(),
                              [highest](const std::pair<qint32, object_data *> &p) { return p.first > highest; }),
               pads.end());
}

// By net, keeping the list order within a net: counted when the nets are
// not far more than the pads.
void sort_by_net(std::vector<std::pair<qint32, object_data *>> &pads)
{
    if (pads.empty())
        return;
    qint32 highest = 0;
    for (const auto &p : pads)
        highest = std::max(highest, p.first);
    if (size_t(highest) > 4 * pads.size() + 4096) {
        std::stable_sort(pads.begin(), pads.end(),
                         [](const std::pair<qint32, object_data *> &a, const std::pair<qint32, object_data *> &b) {
                             return a.first < b.first;
                         });
        return;
    }
    static std::vector<int> first;
    static std::vector<std::pair<qint32, object_data *>> sorted;
    first.assign(size_t(highest) + 2, 0);
    for (const auto &p : pads)
        ++first[size_t(p.first) + 1];
    for (size_t k = 1; k < first.size(); ++k)
        first[k] += first[k - 1];
    sorted.resize(pads.size());
    for (const auto &p : pads)
        sorted[size_t(first[size_t(p.first)]++)] = p;
    pads.swap(sorted);
}

// Whether two pads of the board's list carry one net (of 1 or more): only
// then may a line be drawn. Looked for before the copper groups are brought
// up to date, since their relation costs time that grows with the tracks
// touching one another, which a board of tracks without pads may have in
// the millions. On a board of parts the first few pads answer it.
// The two pads found last time answer at once while they still qualify
// (the board is looked at after every edit, and most edits leave them).
bool two_pads_of_one_net()
{
    static const object_data *seen_first = nullptr, *seen_second = nullptr;
    static int first_at = -1, second_at = -1;
    const QList<object_data *> &list = current_scene_data->object_list;
    const auto pad_net = [](const object_data *o) {
        return o->kind == kind_pad && o->node1 && o->node1->net >= 1 ? o->node1->net : 0;
    };
    if (first_at >= 0 && first_at != second_at && second_at < list.size() && list.at(first_at) == seen_first
        && list.at(second_at) == seen_second) {
        const qint32 net = pad_net(seen_first);
        if (net >= 1 && pad_net(seen_second) == net)
            return true;
    }
    QHash<qint32, int> nets;
    for (int i = 0; i < list.size(); ++i) {
        const qint32 net = pad_net(list.at(i));
        if (net < 1)
            continue;
        const auto found = nets.constFind(net);
        if (found != nets.constEnd()) {
            first_at = found.value();
            second_at = i;
            seen_first = list.at(first_at);
            seen_second = list.at(i);
            return true;
        }
        nets.insert(net, i);
    }
    return false;
}

// Calls net_pads(net, pads) for each net of the sorted pads in turn.
template <class F>
void for_each_net(const std::vector<std::pair<qint32, object_data *>> &pads, F &&net_pads)
{
    QVector<object_data *> of_net;
    for (size_t k = 0; k < pads.size();) {
        const qint32 net = pads[k].first;
        of_net.clear();
        for (; k < pads.size() && pads[k].first == net; ++k)
            of_net.append(pads[k].second);
        net_pads(net, of_net);
    }
}
}  // namespace

void rebuild_ratsnest()
{
    ratsnest_lines.clear();
    if (!current_view_data || !current_scene_data)
        return;
    // The pads with a net, gathered in the pass that brings the copper
    // groups up to date; the groups, whose cost grows with the tracks that
    // touch one another, are stored only when a net of two pads or more
    // may have a line.
    if (!two_pads_of_one_net())
        return;
    static std::vector<std::pair<qint32, object_data *>> pads;
    gather_pads_for_copper_groups(pads);
    drop_nets_above_the_pad_nodes(pads);
    sort_by_net(pads);
    bool any_line = false;
    for (size_t k = 1; k < pads.size() && !any_line; ++k)
        any_line = pads[k].first == pads[k - 1].first;
    if (!any_line)
        return;
    finish_copper_groups();
    for_each_net(pads, build_lines);
}

void build_net_ratsnest(qint32 net)
{
    std::vector<std::pair<qint32, object_data *>> pads;
    pads_by_net(net, net, pads);
    QVector<object_data *> of_net;
    for (const auto &p : pads)
        of_net.append(p.second);
    build_lines(net, of_net);
}
