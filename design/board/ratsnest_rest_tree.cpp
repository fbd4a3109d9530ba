#include "design/board/ratsnest_rest_tree.h"

#include <algorithm>
#include <climits>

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
    order = members;
    cells.clear();
    leaf_of.assign(points.size(), -1);
    in_rest.assign(points.size(), 0);
    for (const int i : members)
        in_rest[size_t(i)] = 1;
    qint64 area[4] = {-beyond_every_coordinate, beyond_every_coordinate, -beyond_every_coordinate,
                      beyond_every_coordinate};
    if (!order.empty())
        split(0, int(order.size()), -1, area);
}

// The cell of order[from, to) over the area (left, right, top, bottom),
// split at the median across the longer side of its box.
int ratsnest_rest_tree::split(int from, int to, int parent, qint64 area[4])
{
    const std::vector<QPoint> &pt = *at;
    cell c{INT_MAX, INT_MIN, INT_MAX, INT_MIN, area[0], area[1],   area[2], area[3],
           from,    to,      -1,      -1,      parent,  to - from, no_pad};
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
    const bool by_x = qint64(c.right) - c.left >= qint64(c.bottom) - c.top;
    const int middle = from + (to - from) / 2;
    std::nth_element(order.begin() + from, order.begin() + middle, order.begin() + to, [&pt, by_x](int a, int b) {
        return by_x ? pt[size_t(a)].x() < pt[size_t(b)].x() : pt[size_t(a)].y() < pt[size_t(b)].y();
    });
    // The pads before the median lie on or before it, those after on or
    // beyond it.
    const QPoint &median = pt[size_t(order[size_t(middle)])];
    const int side = by_x ? 1 : 3;
    const qint64 kept = area[side];
    area[side] = by_x ? median.x() : median.y();
    const int low = split(from, middle, index, area);
    area[side] = kept;
    const qint64 kept_start = area[side - 1];
    area[side - 1] = by_x ? median.x() : median.y();
    const int high = split(middle, to, index, area);
    area[side - 1] = kept_start;
    cells[size_t(index)].low = low;
    cells[size_t(index)].high = high;
    return index;
}

void ratsnest_rest_tree::remove(int i)
{
    in_rest[size_t(i)] = 0;
    for (int c = leaf_of[size_t(i)]; c >= 0; c = cells[size_t(c)].parent)
        --cells[size_t(c)].count;
    for (int c = leaf_of[size_t(i)]; c >= 0 && shrink(cells[size_t(c)]); c = cells[size_t(c)].parent) {
    }
}

// The cell's box made the box of its pads left (of its children's boxes
// that hold any), and its earliest pad the earliest left; true when either
// changed. An empty cell keeps them: the searches pass it by its count.
inline bool ratsnest_rest_tree::shrink(cell &c)
{
    if (c.count == 0)
        return true;
    qint32 left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    int first = no_pad;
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
        int c = leaf_of[size_t(i)] >= 0 ? leaf_of[size_t(i)] : leaf_holding(p);
        search(c, p.x(), p.y(), box_distance(cells[size_t(c)], p.x(), p.y()));
        while (cells[size_t(c)].parent >= 0 && !holds_the_best(cells[size_t(c)], p.x(), p.y())) {
            const cell &parent = cells[size_t(cells[size_t(c)].parent)];
            const int sibling = parent.low == c ? parent.high : parent.low;
            search(sibling, p.x(), p.y(), box_distance(cells[size_t(sibling)], p.x(), p.y()));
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

// Whether every pad outside the cell's area lies farther from the point
// than the best found (the point within the area).
inline bool ratsnest_rest_tree::holds_the_best(const cell &c, qint32 x, qint32 y) const
{
    if (best >= no_distance)
        return false;
    for (const qint64 gap : {qint64(x) - c.area_left, c.area_right - x, qint64(y) - c.area_top, c.area_bottom - y}) {
        if (gap < beyond_every_square && (gap < 0 || quint64(gap) * quint64(gap) <= best))
            return false;
    }
    return true;
}

// A cell lying reach from the point holds no pad to take: it is empty, or
// beyond the best found, or at the best's distance without an earlier pad.
inline bool ratsnest_rest_tree::passed_by(const cell &c, quint64 reach) const
{
    return c.count == 0 || reach >= no_distance || reach > best || (reach == best && c.first >= best_index);
}

inline void ratsnest_rest_tree::search_leaf(const cell &c, qint32 x, qint32 y)
{
    const std::vector<QPoint> &pt = *at;
    for (int k = c.from; k < c.to; ++k) {
        const int i = order[size_t(k)];
        if (!in_rest[size_t(i)])
            continue;
        const quint64 d = squared_distance(x, y, pt[size_t(i)].x(), pt[size_t(i)].y());
        if (d < no_distance && (d < best || (d == best && i < best_index))) {
            best = d;
            best_index = i;
        }
    }
}

// Searches the cell whose box lies reach from the point, the nearer child
// first.
void ratsnest_rest_tree::search(int index, qint32 x, qint32 y, quint64 reach)
{
    const cell &c = cells[size_t(index)];
    if (passed_by(c, reach))
        return;
    if (c.low < 0) {
        search_leaf(c, x, y);
        return;
    }
    const quint64 to_low = box_distance(cells[size_t(c.low)], x, y);
    const quint64 to_high = box_distance(cells[size_t(c.high)], x, y);
    if (to_low <= to_high) {
        search(c.low, x, y, to_low);
        search(c.high, x, y, to_high);
    } else {
        search(c.high, x, y, to_high);
        search(c.low, x, y, to_low);
    }
}

// The squared distance from the point to the nearest point of the box.
inline quint64 ratsnest_rest_tree::box_distance(const cell &c, qint32 x, qint32 y) const
{
    const qint32 nx = std::min(std::max(x, c.left), c.right);
    const qint32 ny = std::min(std::max(y, c.top), c.bottom);
    return squared_distance(x, y, nx, ny);
}
