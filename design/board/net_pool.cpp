/*
 * Finds, among a held set of list positions, the next one whose net differs from a given net and
 * whose rectangle meets that of a given object. The constructor takes grown rectangles from the
 * shapes, has the grid levels sort them into lists, and builds over each list a binary tree that
 * sums up nets and rectangles. A change of net must go through set_net, which renews the member's
 * leaf and its ancestors in each tree that holds it. A query walks those trees and takes the
 * lowest position found.
 */
#include "design/board/net_pool.h"

#include <algorithm>
#include <climits>

#include "design/board/touch_pair_shapes.h"

namespace {
// The neutral value of box_around: joined with another box it leaves that box as it was, so an
// empty leaf does not widen its parents.
const grid_box no_box{LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN};

grid_box box_around(const grid_box &a, const grid_box &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
}  // namespace

// The held positions must ascend without duplicates, because member_of searches them by halving;
// nets runs parallel to them, indexed by member and not by position.
net_pool::net_pool(const std::vector<int> &held, const std::vector<qint32> &nets, touch_pair_shapes &shapes)
    : positions(held)
{
    const int count = int(positions.size());
    boxes.resize(size_t(count));
    has_box.assign(size_t(count), 0);
    for (int m = 0; m < count; ++m) {
        const clearance_shape &s = shapes.shape(positions[size_t(m)]);
        if (!s.valid())
            continue;
        const clearance_extent &e = s.extent();
        // The growth widens the extent on all four sides: left 10, right 30 and growth 2 give 8 to
        // 32.
        boxes[size_t(m)] = {e.left - e.growth, e.top - e.growth, e.right + e.growth, e.bottom + e.growth};
        has_box[size_t(m)] = 1;
    }
    // The lists of the grids' cells and of each grid's members.
    std::vector<int> shaped_members;
    // A member without a valid shape enters no list, so no query returns it and set_net changes
    // nothing for it.
    for (int m = 0; m < count; ++m) {
        if (has_box[size_t(m)])
            shaped_members.push_back(m);
    }
    levels.place(boxes, std::move(shaped_members));
    std::vector<std::vector<int>> lists = std::move(levels.lists);
    // Each list in list order, as the cells' trees are.
    for (std::vector<int> &l : lists) {
        // Members are numbered by ascending position, so sorted lists make the leftmost matching
        // slot the lowest position, and first_other can search them by halving.
        if (!std::is_sorted(l.begin(), l.end()))
            std::sort(l.begin(), l.end());
    }
    lay_out(lists);
    for (int m = 0; m < count; ++m) {
        if (nets[size_t(m)] != 0)
            set_net(positions[size_t(m)], nets[size_t(m)]);
    }
}

// Every cell's members in list order, one after the other, and a tree over
// each with every member of net 0.
void net_pool::lay_out(const std::vector<std::vector<int>> &lists)
{
    size_t total = 0, nodes = 0;
    cells.resize(lists.size());
    for (size_t k = 0; k < lists.size(); ++k) {
        cell &c = cells[k];
        c.first = total;
        c.size = int(lists[k].size());
        // Leaves are rounded up to a power of two: 5 members get 8 leaves and 16 nodes, with the
        // root at 1 and the leaves from 8 on.
        c.leaves = 1;
        while (c.leaves < c.size)
            c.leaves *= 2;
        c.tree = nodes;
        total += lists[k].size();
        nodes += c.size > 0 ? size_t(2 * c.leaves) : 0;
    }
    order.reserve(total);
    std::vector<size_t> places_of(positions.size() + 1, 0);
    for (const std::vector<int> &s : lists) {
        order.insert(order.end(), s.begin(), s.end());
        for (const int m : s)
            ++places_of[size_t(m) + 1];
    }
    for (size_t m = 0; m < positions.size(); ++m)
        places_of[m + 1] += places_of[m];
    // The running sums are each member's first place: counts 2, 0, 1 give 0, 2, 2, 3. This copy
    // keeps them, while places_of moves on as the places are written.
    placed_from = places_of;
    places.resize(total);
    const nets_held empty{none, none, false}, zero{0, none, false};
    trees.assign(nodes, empty);
    tree_boxes.assign(nodes, no_box);
    for (size_t k = 0; k < lists.size(); ++k) {
        const cell &c = cells[k];
        if (c.size == 0)
            continue;
        nets_held *t = trees.data() + c.tree;
        for (int s = 0; s < c.size; ++s) {
            const int m = order[c.first + size_t(s)];
            places[places_of[size_t(m)]++] = {int(k), s};
            t[c.leaves + s] = zero;
            tree_boxes[c.tree + size_t(c.leaves + s)] = boxes[size_t(m)];
        }
        for (int node = c.leaves - 1; node >= 1; --node)
            join_node(c.tree, node);
    }
}

// Two different nets are enough to keep, since at least one of them differs from whatever net is
// asked about; a third only sets more. Joining {5} with {7, 5} gives 5 and 7.
net_pool::nets_held net_pool::join(const nets_held &x, const nets_held &y)
{
    if (x.more)
        return x;
    if (y.more)
        return y;
    nets_held out{none, none, false};
    for (const qint32 v : {x.a, x.b, y.a, y.b}) {
        if (v == none || v == out.a || v == out.b)
            continue;
        if (out.a == none)
            out.a = v;
        else if (out.b == none)
            out.b = v;
        else
            out.more = true;
    }
    return out;
}

void net_pool::join_node(size_t tree, int node)
{
    nets_held *t = trees.data() + tree;
    grid_box *b = tree_boxes.data() + tree;
    t[node] = join(t[2 * node], t[2 * node + 1]);
    b[node] = box_around(b[2 * node], b[2 * node + 1]);
}

void net_pool::update(const cell &c, int slot, int member, qint32 net)
{
    int node = c.leaves + slot;
    // A negative net empties the leaf and its box, which takes the member out of the search; a
    // later net of 0 or above puts both back.
    trees[c.tree + size_t(node)] = net < 0 ? nets_held{none, none, false} : nets_held{net, none, false};
    tree_boxes[c.tree + size_t(node)] = net < 0 ? no_box : boxes[size_t(member)];
    for (node /= 2; node >= 1; node /= 2)
        join_node(c.tree, node);
}

int net_pool::member_of(int position) const
{
    const auto at = std::lower_bound(positions.begin(), positions.end(), position);
    return at != positions.end() && *at == position ? int(at - positions.begin()) : -1;
}

void net_pool::set_net(int position, qint32 net)
{
    const int m = member_of(position);
    if (m < 0)
        return;
    for (size_t k = placed_from[size_t(m)]; k < placed_from[size_t(m) + 1]; ++k)
        update(cells[size_t(places[k].first)], places[k].second, m, net);
}

// The first slot of the cell past `after` in list order whose member holds
// a net other than own and not negative and whose rectangle meets near; -1
// when there is none.
int net_pool::first_other(const cell &c, int after, qint32 own, const grid_box &near) const
{
    if (c.size == 0)
        return -1;
    const int *members = order.data() + c.first;
    // The bound is strict, so a caller can pass the last answer to go on: with positions 3, 8, 12
    // and after 8, the search starts at slot 2.
    const int from = int(
        std::upper_bound(members, members + c.size, after, [this](int p, int m) { return p < positions[size_t(m)]; })
        - members);
    if (from >= c.size)
        return -1;
    const nets_held *t = trees.data() + c.tree;
    const grid_box *b = tree_boxes.data() + c.tree;
    // Down the tree from the root, leftmost first: the first leaf at or
    // after `from` whose net is another and whose rectangle meets near.
    struct span {
        int node, left, right;
    };
    // Each step takes one span and adds at most two, so the stack grows by one per tree level, far
    // below 64 for an int count of leaves.
    span stack[64];
    int top = 0;
    stack[top++] = {1, 0, c.leaves};
    while (top > 0) {
        const span s = stack[--top];
        ++looked;
        // In an inner node the net and the rectangle may come from different members, so passing
        // here is only a maybe; at a leaf both belong to one member.
        if (s.right <= from || !holds_other(t[s.node], own) || !b[s.node].meets(near))
            continue;
        if (s.right - s.left == 1)
            return s.left;
        const int middle = (s.left + s.right) / 2;
        // The right half goes in first so that the left is taken first.
        stack[top++] = {2 * s.node + 1, middle, s.right};
        stack[top++] = {2 * s.node, s.left, middle};
    }
    return -1;
}

int net_pool::next(int object, int after, qint32 own)
{
    const int m = member_of(object);
    if (m < 0 || !has_box[size_t(m)])
        return -1;
    const grid_box &q = boxes[size_t(m)];
    int best = INT_MAX;
    levels.for_each_list(q, [&](size_t k) {
        const cell &c = cells[k];
        const int slot = first_other(c, after, own, q);
        // Lists are searched separately, so the minimum restores list order across them, and a
        // member found in several counts once.
        if (slot >= 0)
            best = std::min(best, positions[size_t(order[c.first + size_t(slot)])]);
    });
    return best == INT_MAX ? -1 : best;
}
