#pragma once
// The exact geometry of region contours, on the integers of the file's
// numbers: how two edges meet, whether a closed outline may be a region's
// contour as it stands.
//
// Coordinates of the file stay within 10^6, so that products of two
// differences stay far inside 64 bits; what needs more is computed in 128.

#include <QPoint>
#include <QVector>

#include <algorithm>
#include <utility>
#include <vector>

namespace region_contours_detail {

struct pt {
    qint64 x = 0;
    qint64 y = 0;
    bool operator==(const pt &o) const { return x == o.x && y == o.y; }
    bool operator!=(const pt &o) const { return !(*this == o); }
    bool operator<(const pt &o) const { return x != o.x ? x < o.x : y < o.y; }
};

struct edge {
    pt a, b;
};

using edge_key = std::pair<pt, pt>;

// An edge either way.
inline edge_key key_of(const pt &a, const pt &b)
{
    return a < b ? edge_key(a, b) : edge_key(b, a);
}

inline qint64 turn(const pt &o, const pt &a, const pt &b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline int sign_of(qint64 v)
{
    return (v > 0) - (v < 0);
}

// p lies on the segment [a, b], ends included.
bool on_segment(const pt &a, const pt &b, const pt &p);

enum class contact { none, shared_end, other };

// How two segments of positive length meet: not at all, at one point that
// is an end of both, or otherwise (crossing, touching inside, overlapping).
contact meeting(const edge &s, const edge &t, pt *shared = nullptr);

// The two segments cross at one point inside both.
bool cross_inside(const edge &s, const edge &t);

// The corners of the outline with repeated ones (edges of no length) left
// out, the last not equal to the first.
std::vector<pt> corners_of(const QVector<QPoint> &outline);

// Twice the area the loop bounds, positive when it runs counter-clockwise
// (y up).
long double twice_area(const std::vector<pt> &loop);

// Whether p, on no edge of the loop, lies inside it.
bool encloses(const std::vector<pt> &loop, const pt &p);

// Half-plane, then turn: the order of directions counter-clockwise from +x.
bool before_in_turn(const pt &d, const pt &e);

// The loop with every coordinate doubled, so that the middle of an edge
// between two of its points is a point of the same grid.
std::vector<pt> doubled(const std::vector<pt> &loop);

QVector<QPoint> to_points(const std::vector<pt> &loop);

// The closed outline of these corners may be a region's contour.
bool corners_simple(const std::vector<pt> &corners);

// An outline whose every turn goes one way and whose edges turn through one
// revolution: a convex outline, which cannot meet itself.
bool convex_once(const QVector<QPoint> &outline);

// The pairs of edges whose boxes overlap in x, each once, in a stable
// order; visit(i, j) answers false to stop.
template <typename visitor>
void for_near_pairs(const std::vector<edge> &edges, visitor visit)
{
    std::vector<int> order(edges.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    const auto low = [&edges](int i) { return std::min(edges[size_t(i)].a.x, edges[size_t(i)].b.x); };
    std::stable_sort(order.begin(), order.end(), [&low](int i, int j) { return low(i) < low(j); });
    for (size_t k = 0; k < order.size(); ++k) {
        const edge &s = edges[size_t(order[k])];
        const qint64 high = std::max(s.a.x, s.b.x);
        for (size_t l = k + 1; l < order.size() && low(order[l]) <= high; ++l) {
            if (!visit(std::min(order[k], order[l]), std::max(order[k], order[l])))
                return;
        }
    }
}

}  // namespace region_contours_detail
