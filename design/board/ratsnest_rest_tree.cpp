#include "design/board/ratsnest_rest_tree.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Beyond every coordinate: the sides of the whole plane.
constexpr qint64 beyond_every_coordinate = qint64(1) << 40;
// The root of no_distance, rounded up: a gap this wide is beyond every
// square compared.
constexpr qint64 beyond_every_square = 3000000000LL;
constexpr int no_pad = INT_MAX;
}  // namespace

// Unsigned, so that even the farthest points a node may hold give a
// defined square.
inline quint64 ratsnest_rest_tree::squared_distance(qint32 ax, qint32 ay, qint32 bx, qint32 by)
{
    const qint64 dx = qint64(ax) - bx;
    const qint64 dy = qint64(ay) - by;
    const quint64 ux = quint64(dx < 0 ? -dx : dx);
    const quint64 uy = quint64(dy < 0 ? -dy : dy);
    const quint64 sum = ux * ux + uy * uy;
    return sum < ux * ux ? no_distance : sum;
}

void ratsnest_rest_tree::build(const std::vector<QPoint> &points, const std::vector<int> &members)
{
    at = &points;
    order.resize(members.size());
    for (size_t k = 0; k < members.size(); ++k) {
        const QPoint &q = points[size_t(members[k])];
        order[k] = {q.x(), q.y(), members[k]};
    }
    cells.clear();
    // A leaf holds more than half a leaf's pads, unless it is the root.
    cells.reserve(4 * members.size() / leaf_size + 1);
    leaf_of.assign(points.size(), -1);
    place_of.resize(points.size());
    in_rest.assign(points.size(), 0);
    for (const int i : members)
        in_rest[size_t(i)] = 1;
    qint64 area[4] = {-beyond_every_coordinate, beyond_every_coordinate, -beyond_every_coordinate,
                      beyond_every_coordinate};
    qint32 bounds[4] = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    for (const entry &e : order) {
        bounds[0] = std::min(bounds[0], e.x);
        bounds[1] = std::max(bounds[1], e.x);
        bounds[2] = std::min(bounds[2], e.y);
        bounds[3] = std::max(bounds[3], e.y);
    }
    if (!order.empty())
        split(0, int(order.size()), -1, area, bounds);
}

// The cell of order[from, to) over the area (left, right, top, bottom),
// split at the median across the longer side of the bounds (a box that
// holds its pads: the area cut down to the box of all pads); its box and
// earliest pad taken from its children's.
int ratsnest_rest_tree::split(int from, int to, int parent, qint64 area[4], qint32 bounds[4])
{
    cell c{INT_MAX, INT_MIN, INT_MAX, INT_MIN, area[0], area[1],   area[2], area[3],
           from,    to,      -1,      -1,      parent,  to - from, no_pad};
    const int index = int(cells.size());
    if (to - from <= leaf_size) {
        for (int k = from; k < to; ++k) {
            const entry &e = order[size_t(k)];
            c.first = std::min(c.first, e.pad);
            c.left = std::min(c.left, e.x);
            c.right = std::max(c.right, e.x);
            c.top = std::min(c.top, e.y);
            c.bottom = std::max(c.bottom, e.y);
            leaf_of[size_t(e.pad)] = index;
            place_of[size_t(e.pad)] = k;
        }
        cells.push_back(c);
        return index;
    }
    cells.push_back(c);
    const bool by_x = qint64(bounds[1]) - bounds[0] >= qint64(bounds[3]) - bounds[2];
    const int middle = from + (to - from) / 2;
    const auto first = order.begin() + from, nth = order.begin() + middle, last = order.begin() + to;
    if (by_x)
        std::nth_element(first, nth, last, [](const entry &a, const entry &b) { return a.x < b.x; });
    else
        std::nth_element(first, nth, last, [](const entry &a, const entry &b) { return a.y < b.y; });
    // The pads before the median lie on or before it, those after on or
    // beyond it.
    const qint32 median = by_x ? nth->x : nth->y;
    const int side = by_x ? 1 : 3;
    const qint64 kept = area[side];
    const qint32 kept_bound = bounds[side];
    area[side] = median;
    bounds[side] = median;
    const int low = split(from, middle, index, area, bounds);
    area[side] = kept;
    bounds[side] = kept_bound;
    const qint64 kept_start = area[side - 1];
    const qint32 kept_start_bound = bounds[side - 1];
    area[side - 1] = median;
    bounds[side - 1] = median;
    const int high = split(middle, to, index, area, bounds);
    area[side - 1] = kept_start;
    bounds[side - 1] = kept_start_bound;
    cell &made = cells[size_t(index)];
    made.low = low;
    made.high = high;
    shrink(made);
    return index;
}

// The pad's entry changes places with the leaf's last pad left; the boxes
// above it shrink as long as one changes.
void ratsnest_rest_tree::remove(int i)
{
    in_rest[size_t(i)] = 0;
    const int leaf = leaf_of[size_t(i)];
    cell &c = cells[size_t(leaf)];
    const int last = c.from + --c.live;
    const int from = place_of[size_t(i)];
    const int moved = order[size_t(last)].pad;
    std::swap(order[size_t(from)], order[size_t(last)]);
    place_of[size_t(moved)] = from;
    place_of[size_t(i)] = last;
    for (int k = leaf; k >= 0 && shrink(cells[size_t(k)]); k = cells[size_t(k)].parent) {
    }
}

// The cell's box made the box of its pads left (of its children's boxes,
// an empty one adding nothing), and its earliest pad the earliest left;
// true when either changed.
inline bool ratsnest_rest_tree::shrink(cell &c)
{
    qint32 left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    int first = no_pad;
    const auto take = [&](qint32 l, qint32 r, qint32 t, qint32 b) {
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, t);
        bottom = std::max(bottom, b);
    };
    if (c.low < 0) {
        for (int k = c.from; k < c.from + c.live; ++k) {
            const entry &e = order[size_t(k)];
            take(e.x, e.x, e.y, e.y);
            first = std::min(first, e.pad);
        }
    } else {
        for (const int child : {c.low, c.high}) {
            const cell &d = cells[size_t(child)];
            take(d.left, d.right, d.top, d.bottom);
            first = std::min(first, d.first);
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

// The search starts in the leaf of the pad, or for a pad that never was in
// the rest in a leaf whose area holds its point, and takes in the cells
// around it, one level up at a time, until the best pad's distance lies
// within the area searched: every pad outside it is farther.
int ratsnest_rest_tree::nearest(int i, quint64 within, quint64 *distance)
{
    best = std::min(within, no_distance);
    best_index = no_pad;
    if (!cells.empty()) {
        const QPoint &p = (*at)[size_t(i)];
        reach_taken = false;
        int c = leaf_of[size_t(i)] >= 0 ? leaf_of[size_t(i)] : leaf_holding(p);
        if (!empty(cells[size_t(c)]) && !passed_by(cells[size_t(c)], box_distance(cells[size_t(c)], p.x(), p.y())))
            search(cells[size_t(c)], p.x(), p.y());
        while (cells[size_t(c)].parent >= 0 && !holds_the_best(cells[size_t(c)], p.x(), p.y())) {
            const cell &parent = cells[size_t(cells[size_t(c)].parent)];
            const cell &sibling = cells[size_t(parent.low == c ? parent.high : parent.low)];
            if (!empty(sibling) && !passed_by(sibling, box_distance(sibling, p.x(), p.y())))
                search(sibling, p.x(), p.y());
            c = cells[size_t(c)].parent;
        }
    }
    *distance = best;
    return best_index == no_pad ? -1 : best_index;
}

inline int ratsnest_rest_tree::leaf_holding(const QPoint &p) const
{
    int c = 0;
    while (cells[size_t(c)].low >= 0) {
        const cell &low = cells[size_t(cells[size_t(c)].low)];
        c = p.x() <= low.area_right && p.y() <= low.area_bottom ? cells[size_t(c)].low : cells[size_t(c)].high;
    }
    return c;
}

// The square around the point within which every pad nearer than the best
// found lies: of half side the root of the best rounded down, so that a
// side of an area beyond it lies farther than the best.
void ratsnest_rest_tree::take_the_best_reach(qint32 x, qint32 y)
{
    qint64 r = qint64(1) << 45;  // beyond every area: no pad found yet
    if (best < no_distance) {
        quint64 root = quint64(std::sqrt(double(best)));
        while (root * root > best)
            --root;
        while ((root + 1) * (root + 1) <= best)
            ++root;
        r = qint64(root);
    }
    reach_taken = true;
    reach_left = x - r;
    reach_right = x + r;
    reach_top = y - r;
    reach_bottom = y + r;
}

// Whether every pad outside the cell's area lies farther from the point
// than the best found (the point within the area): each side of the area
// lies beyond the square of the best's reach.
inline bool ratsnest_rest_tree::holds_the_best(const cell &c, qint32 x, qint32 y)
{
    if (!reach_taken)
        take_the_best_reach(x, y);
    return c.area_left < reach_left && reach_right < c.area_right && c.area_top < reach_top
           && reach_bottom < c.area_bottom;
}

// A cell lying reach from the point holds no pad to take: it is empty, or
// beyond the best found, or at the best's distance without an earlier pad.
inline bool ratsnest_rest_tree::passed_by(const cell &c, quint64 reach) const
{
    return empty(c) || reach >= no_distance || reach > best || (reach == best && c.first >= best_index);
}

inline void ratsnest_rest_tree::search_leaf(const cell &c, qint32 x, qint32 y)
{
    const quint64 was = best;
    for (int k = c.from; k < c.from + c.live; ++k) {
        const entry &e = order[size_t(k)];
        const quint64 d = squared_distance(x, y, e.x, e.y);
        if (d < best || (d == best && d < no_distance && e.pad < best_index)) {
            best = d;
            best_index = e.pad;
        }
    }
    reach_taken = reach_taken && best == was;
}

// Searches the cell, not passed by, the nearer child first.
void ratsnest_rest_tree::search(const cell &c, qint32 x, qint32 y)
{
    if (c.low < 0) {
        search_leaf(c, x, y);
        return;
    }
    const cell *near = &cells[size_t(c.low)], *far = &cells[size_t(c.high)];
    quint64 to_near = box_distance(*near, x, y), to_far = box_distance(*far, x, y);
    if (to_far < to_near) {
        std::swap(near, far);
        std::swap(to_near, to_far);
    }
    if (!passed_by(*near, to_near))
        search(*near, x, y);
    if (!passed_by(*far, to_far))
        search(*far, x, y);
}

// The squared distance from the point to the nearest point of the box.
inline quint64 ratsnest_rest_tree::box_distance(const cell &c, qint32 x, qint32 y)
{
    const qint32 nx = std::min(std::max(x, c.left), c.right);
    const qint32 ny = std::min(std::max(y, c.top), c.bottom);
    return squared_distance(x, y, nx, ny);
}
