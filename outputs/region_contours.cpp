#include "outputs/region_contours.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

// Every test below is exact on integers: coordinates of the file stay
// within 10^8, so that products of two differences stay far inside 64 bits.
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

qint64 turn(const pt &o, const pt &a, const pt &b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int sign_of(qint64 v)
{
    return (v > 0) - (v < 0);
}

// p lies on the segment [a, b], ends included.
bool on_segment(const pt &a, const pt &b, const pt &p)
{
    return turn(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y
           && p.y <= std::max(a.y, b.y);
}

enum class contact { none, shared_end, other };

// How two segments of positive length meet: not at all, at one point that
// is an end of both, or otherwise (crossing, touching inside, overlapping).
contact meeting(const edge &s, const edge &t, pt *shared = nullptr)
{
    if (std::max(s.a.x, s.b.x) < std::min(t.a.x, t.b.x) || std::max(t.a.x, t.b.x) < std::min(s.a.x, s.b.x)
        || std::max(s.a.y, s.b.y) < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) < std::min(s.a.y, s.b.y))
        return contact::none;
    const int d1 = sign_of(turn(t.a, t.b, s.a)), d2 = sign_of(turn(t.a, t.b, s.b));
    const int d3 = sign_of(turn(s.a, s.b, t.a)), d4 = sign_of(turn(s.a, s.b, t.b));
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return contact::other;
    std::vector<pt> common;
    const auto note = [&common](const pt &p) {
        if (std::find(common.begin(), common.end(), p) == common.end())
            common.push_back(p);
    };
    if (on_segment(t.a, t.b, s.a))
        note(s.a);
    if (on_segment(t.a, t.b, s.b))
        note(s.b);
    if (on_segment(s.a, s.b, t.a))
        note(t.a);
    if (on_segment(s.a, s.b, t.b))
        note(t.b);
    if (common.empty())
        return contact::none;
    const pt &p = common.front();
    if (common.size() == 1 && (p == s.a || p == s.b) && (p == t.a || p == t.b)) {
        if (shared)
            *shared = p;
        return contact::shared_end;
    }
    return contact::other;
}

std::vector<pt> corners_of(const QVector<QPoint> &outline)
{
    std::vector<pt> corners;
    for (const QPoint &p : outline) {
        const pt q{p.x(), p.y()};
        if (corners.empty() || corners.back() != q)
            corners.push_back(q);
    }
    while (corners.size() > 1 && corners.back() == corners.front())
        corners.pop_back();
    return corners;
}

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

long double twice_area(const std::vector<pt> &loop);
bool encloses(const std::vector<pt> &loop, const pt &p);

// A contour with cut-ins bounds an area once only when the loops left
// without them are wound in turn: the outermost one way, a loop inside it
// the other way, a loop inside that one the first way again. A loop inside
// another wound the same way is an area wound twice: the contour crosses
// itself there, though no two of its edges cross. Loops that meet at a
// corner are not told apart here: false.
bool cut_ins_wind_once(const std::vector<edge> &edges, const std::map<std::pair<pt, pt>, int> &runs)
{
    std::map<pt, pt> next;
    for (const edge &e : edges) {
        if (runs.count({e.b, e.a}))
            continue;
        if (next.count(e.a))
            return false;
        next[e.a] = e.b;
    }
    std::vector<std::vector<pt>> loops;
    std::set<pt> seen;
    for (const auto &start : next) {
        if (seen.count(start.first))
            continue;
        std::vector<pt> loop;
        pt p = start.first;
        while (!seen.count(p)) {
            seen.insert(p);
            loop.push_back(p);
            const auto found = next.find(p);
            if (found == next.end())
                return false;
            p = found->second;
        }
        if (p != start.first)
            return false;
        loops.push_back(loop);
    }
    int outer_sign = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        int depth = 0;
        for (size_t j = 0; j < loops.size(); ++j)
            depth += j != i && encloses(loops[j], loops[i].front()) ? 1 : 0;
        const long double area = twice_area(loops[i]);
        const int sign = (area > 0) - (area < 0);
        const int expected = depth % 2 ? -1 : 1;
        if (outer_sign == 0)
            outer_sign = sign * expected;
        if (sign * expected != outer_sign)
            return false;
    }
    return true;
}

bool corners_simple(const std::vector<pt> &corners)
{
    const int n = int(corners.size());
    if (n < 2)
        return true;
    std::vector<edge> edges;
    for (int i = 0; i < n; ++i)
        edges.push_back({corners[size_t(i)], corners[size_t((i + 1) % n)]});
    // Cut-ins: an edge run back exactly. An edge run twice the same way is
    // an overlap.
    std::map<std::pair<pt, pt>, int> runs;
    for (const edge &e : edges)
        ++runs[{e.a, e.b}];
    std::set<pt> cut_in_ends;
    for (const edge &e : edges) {
        if (runs[{e.a, e.b}] > 1)
            return false;
        if (runs.count({e.b, e.a})) {
            cut_in_ends.insert(e.a);
            cut_in_ends.insert(e.b);
        }
    }
    bool simple = true;
    if (!cut_in_ends.empty() && !cut_ins_wind_once(edges, runs))
        return false;
    for_near_pairs(edges, [&](int i, int j) {
        const edge &s = edges[size_t(i)], &t = edges[size_t(j)];
        if (s.a == t.b && s.b == t.a)
            return true;
        const bool follows = j == i + 1 || (i == 0 && j == n - 1);
        if (follows) {
            // Neighbours meet at their common corner and nowhere else: not
            // when the second runs back over the first.
            const edge &first = j == i + 1 ? s : t;
            const edge &second = j == i + 1 ? t : s;
            const qint64 dot = (first.b.x - first.a.x) * (second.b.x - second.a.x)
                               + (first.b.y - first.a.y) * (second.b.y - second.a.y);
            if (n > 2 && turn(first.a, first.b, second.b) == 0 && dot < 0)
                simple = false;
            return simple;
        }
        pt shared;
        const contact c = meeting(s, t, &shared);
        if (c == contact::other || (c == contact::shared_end && !cut_in_ends.count(shared)))
            simple = false;
        return simple;
    });
    return simple;
}

// A coordinate of a crossing, rounded to the file's grid, which has no 0.
qint64 grid_value(long double exact)
{
    const qint64 v = qint64(std::llround(exact));
    if (v != 0)
        return v;
    return exact < 0 ? -1 : 1;
}

pt crossing_point(const edge &s, const edge &t)
{
    const qint64 den = (s.b.x - s.a.x) * (t.b.y - t.a.y) - (s.b.y - s.a.y) * (t.b.x - t.a.x);
    const qint64 num = (t.a.x - s.a.x) * (t.b.y - t.a.y) - (t.a.y - s.a.y) * (t.b.x - t.a.x);
    const long double f = static_cast<long double>(num) / static_cast<long double>(den);
    return {grid_value(static_cast<long double>(s.a.x) + f * static_cast<long double>(s.b.x - s.a.x)),
            grid_value(static_cast<long double>(s.a.y) + f * static_cast<long double>(s.b.y - s.a.y))};
}

using edge_key = std::pair<pt, pt>;

edge_key key_of(const pt &a, const pt &b)
{
    return a < b ? edge_key(a, b) : edge_key(b, a);
}

// The edges kept an odd number of times: an edge run twice, either way,
// changes no point's parity and is no border of the area.
std::vector<edge> odd_edges(const std::vector<edge> &edges)
{
    std::map<edge_key, int> count;
    for (const edge &e : edges) {
        if (e.a != e.b)
            ++count[key_of(e.a, e.b)];
    }
    std::vector<edge> kept;
    for (const auto &c : count) {
        if (c.second % 2)
            kept.push_back({c.first.first, c.first.second});
    }
    return kept;
}

// Splits the edges where they meet other than end to end; false when no
// edge needed it.
bool split_where_they_meet(std::vector<edge> &edges)
{
    std::vector<std::vector<pt>> cuts(edges.size());
    bool any = false;
    for_near_pairs(edges, [&](int i, int j) {
        const edge &s = edges[size_t(i)], &t = edges[size_t(j)];
        if (meeting(s, t) != contact::other)
            return true;
        any = true;
        const int d1 = sign_of(turn(t.a, t.b, s.a)), d2 = sign_of(turn(t.a, t.b, s.b));
        const int d3 = sign_of(turn(s.a, s.b, t.a)), d4 = sign_of(turn(s.a, s.b, t.b));
        if (d1 * d2 < 0 && d3 * d4 < 0) {
            const pt p = crossing_point(s, t);
            cuts[size_t(i)].push_back(p);
            cuts[size_t(j)].push_back(p);
            return true;
        }
        // Touching inside, or overlapping: each end that lies on the other
        // edge cuts it.
        for (const pt &p : {s.a, s.b})
            if (on_segment(t.a, t.b, p))
                cuts[size_t(j)].push_back(p);
        for (const pt &p : {t.a, t.b})
            if (on_segment(s.a, s.b, p))
                cuts[size_t(i)].push_back(p);
        return true;
    });
    if (!any)
        return false;
    std::vector<edge> pieces;
    for (size_t i = 0; i < edges.size(); ++i) {
        const edge &e = edges[i];
        std::vector<pt> points = cuts[i];
        points.push_back(e.a);
        points.push_back(e.b);
        const auto along = [&e](const pt &p) {
            return (p.x - e.a.x) * (e.b.x - e.a.x) + (p.y - e.a.y) * (e.b.y - e.a.y);
        };
        std::stable_sort(points.begin(), points.end(), [&along](const pt &p, const pt &q) {
            const qint64 a = along(p), b = along(q);
            return a != b ? a < b : p < q;
        });
        points.erase(std::unique(points.begin(), points.end()), points.end());
        for (size_t k = 0; k + 1 < points.size(); ++k)
            pieces.push_back({points[k], points[k + 1]});
    }
    edges = odd_edges(pieces);
    return true;
}

// Half-plane, then turn: the order of directions counter-clockwise from +x.
bool before_in_turn(const pt &d, const pt &e)
{
    const auto upper = [](const pt &v) { return v.y > 0 || (v.y == 0 && v.x > 0); };
    if (upper(d) != upper(e))
        return upper(d);
    return d.x * e.y - d.y * e.x > 0;
}

// Whether the area just left of the edge u -> v is inside: a ray to +x
// from a point beside the edge's middle crosses the edges an odd number of
// times. The edges meet only at their ends.
bool left_is_inside(const pt &u, const pt &v, const std::vector<edge> &edges)
{
    const pt m{u.x + v.x, u.y + v.y};  // twice the middle; all doubled below
    const qint64 normal_y = v.x - u.x;
    // The point lies just left of the edge, and a little higher still, so
    // that no corner stands level with it.
    const auto above = [&m, normal_y](const pt &p) { return p.y > m.y || (p.y == m.y && normal_y < 0); };
    int crossings = v.y > u.y ? 1 : 0;
    const edge_key own = key_of(u, v);
    for (const edge &e : edges) {
        if (key_of(e.a, e.b) == own)
            continue;
        const pt a{2 * e.a.x, 2 * e.a.y}, b{2 * e.b.x, 2 * e.b.y};
        if (above(a) == above(b))
            continue;
        // Where the edge crosses the point's level, against the point.
        const qint64 side = (a.x - m.x) * (b.y - a.y) + (m.y - a.y) * (b.x - a.x);
        if (sign_of(side) * sign_of(b.y - a.y) > 0)
            ++crossings;
    }
    return crossings % 2 == 1;
}

long double twice_area(const std::vector<pt> &loop)
{
    long double sum = 0;
    for (size_t i = 1; i + 1 < loop.size(); ++i)
        sum += static_cast<long double>(turn(loop[0], loop[i], loop[i + 1]));
    return sum;
}

// The closed walk cut into loops that each pass a corner once.
void split_at_repeats(const std::vector<pt> &walk, const std::set<pt> &keep, std::vector<std::vector<pt>> &loops)
{
    std::vector<pt> stack;
    std::map<pt, size_t> at;
    for (const pt &p : walk) {
        const auto found = at.find(p);
        if (found != at.end() && !keep.count(p)) {
            const size_t from = found->second;
            loops.emplace_back(stack.begin() + long(from), stack.end());
            for (size_t k = from + 1; k < stack.size(); ++k)
                at.erase(stack[k]);
            stack.resize(from + 1);
            continue;
        }
        if (found == at.end())
            at[p] = stack.size();
        stack.push_back(p);
    }
    if (stack.size() >= 3)
        loops.push_back(stack);
}

// The walks around the faces of the edges with the inside on their left.
std::vector<std::vector<pt>> inside_walks(const std::vector<edge> &edges)
{
    std::map<pt, std::vector<pt>> out;  // each corner's neighbours, counter-clockwise
    for (const edge &e : edges) {
        out[e.a].push_back(e.b);
        out[e.b].push_back(e.a);
    }
    for (auto &corner : out) {
        const pt c = corner.first;
        std::sort(corner.second.begin(), corner.second.end(), [&c](const pt &p, const pt &q) {
            return before_in_turn({p.x - c.x, p.y - c.y}, {q.x - c.x, q.y - c.y});
        });
    }
    std::set<edge_key> walked;  // directed: (from, to)
    std::vector<std::vector<pt>> walks;
    for (const edge &e : edges) {
        for (const edge_key &start : {edge_key(e.a, e.b), edge_key(e.b, e.a)}) {
            if (walked.count(start))
                continue;
            std::vector<pt> walk;
            edge_key h = start;
            while (!walked.count(h)) {
                walked.insert(h);
                walk.push_back(h.first);
                const std::vector<pt> &around = out[h.second];
                const size_t back = size_t(std::find(around.begin(), around.end(), h.first) - around.begin());
                h = edge_key(h.second, around[(back + around.size() - 1) % around.size()]);
            }
            if (left_is_inside(start.first, start.second, edges))
                walks.push_back(walk);
        }
    }
    return walks;
}

// Whether p, on no edge of the loop, lies inside it.
bool encloses(const std::vector<pt> &loop, const pt &p)
{
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const pt &a = loop[i], &b = loop[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const qint64 side = (a.x - p.x) * (b.y - a.y) + (p.y - a.y) * (b.x - a.x);
            if (sign_of(side) * sign_of(b.y - a.y) > 0)
                inside = !inside;
        }
    }
    return inside;
}

bool on_loop(const std::vector<pt> &loop, const pt &p)
{
    for (size_t i = 0; i < loop.size(); ++i) {
        if (on_segment(loop[i], loop[(i + 1) % loop.size()], p))
            return true;
    }
    return false;
}

// Whether the hole lies inside the outer loop, tested at a corner of the
// hole that is not on the outer loop. -1 when every corner is on it.
int holds(const std::vector<pt> &outer, const std::vector<pt> &hole)
{
    for (const pt &p : hole) {
        if (!on_loop(outer, p))
            return encloses(outer, p) ? 1 : 0;
    }
    return -1;
}

bool sees(const pt &from, const pt &to, const std::vector<std::vector<pt>> &loops)
{
    const edge bridge{from, to};
    for (const std::vector<pt> &loop : loops) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const edge e{loop[i], loop[(i + 1) % loop.size()]};
            pt shared;
            const contact c = meeting(bridge, e, &shared);
            if (c == contact::other || (c == contact::shared_end && shared != from && shared != to))
                return false;
        }
    }
    return true;
}

// Joins the hole to the outer loop by a cut-in from a corner of each that
// sees the other; false when no pair does.
bool join_hole(std::vector<pt> &outer, const std::vector<pt> &hole, const std::vector<std::vector<pt>> &holes,
               std::set<pt> &cut_in_ends)
{
    // Ends of a cut-in that no other loop touches, so that cutting the
    // loop where it touches itself never cuts a cut-in.
    std::map<pt, int> uses;
    for (const pt &p : outer)
        ++uses[p];
    for (const std::vector<pt> &h : holes)
        for (const pt &p : h)
            ++uses[p];
    std::vector<std::vector<pt>> everything = holes;
    everything.push_back(outer);
    struct candidate {
        qint64 distance;
        size_t h, o;
    };
    std::vector<candidate> candidates;
    for (size_t h = 0; h < hole.size(); ++h) {
        if (uses[hole[h]] != 1)
            continue;
        for (size_t o = 0; o < outer.size(); ++o) {
            if (uses[outer[o]] != 1 || cut_in_ends.count(outer[o]))
                continue;
            const qint64 dx = hole[h].x - outer[o].x, dy = hole[h].y - outer[o].y;
            candidates.push_back({dx * dx + dy * dy, h, o});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const candidate &a, const candidate &b) { return a.distance < b.distance; });
    for (const candidate &c : candidates) {
        if (!sees(hole[c.h], outer[c.o], everything))
            continue;
        std::vector<pt> joined(outer.begin(), outer.begin() + long(c.o) + 1);
        for (size_t k = 0; k <= hole.size(); ++k)
            joined.push_back(hole[(c.h + k) % hole.size()]);
        joined.insert(joined.end(), outer.begin() + long(c.o), outer.end());
        cut_in_ends.insert(hole[c.h]);
        cut_in_ends.insert(outer[c.o]);
        outer = joined;
        return true;
    }
    return false;
}

QVector<QPoint> to_points(const std::vector<pt> &loop)
{
    QVector<QPoint> points;
    points.reserve(int(loop.size()));
    for (const pt &p : loop)
        points.append(QPoint(int(p.x), int(p.y)));
    return points;
}

// The pieces of the area; false when they cannot be made exactly.
bool area_pieces(const std::vector<pt> &corners, QVector<QVector<QPoint>> &pieces)
{
    std::vector<edge> edges;
    for (size_t i = 0; i < corners.size(); ++i)
        edges.push_back({corners[i], corners[(i + 1) % corners.size()]});
    edges = odd_edges(edges);
    // A crossing rounded to the grid may make a new one: a few rounds.
    int rounds = 0;
    while (split_where_they_meet(edges)) {
        if (++rounds > 8)
            return false;
    }
    std::vector<std::vector<pt>> outers, holes;
    for (const std::vector<pt> &walk : inside_walks(edges)) {
        std::vector<std::vector<pt>> loops;
        split_at_repeats(walk, {}, loops);
        for (std::vector<pt> &loop : loops) {
            const long double area = twice_area(loop);
            if (area > 0)
                outers.push_back(std::move(loop));
            else if (area < 0)
                holes.push_back(std::move(loop));
        }
    }
    // Each hole belongs to the smallest outer loop around it.
    std::vector<std::vector<std::vector<pt>>> holes_of(outers.size());
    for (const std::vector<pt> &hole : holes) {
        int best = -1;
        for (size_t o = 0; o < outers.size(); ++o) {
            const int held = holds(outers[o], hole);
            if (held < 0)
                return false;
            if (held && (best < 0 || twice_area(outers[o]) < twice_area(outers[size_t(best)])))
                best = int(o);
        }
        if (best < 0)
            return false;
        holes_of[size_t(best)].push_back(hole);
    }
    for (size_t o = 0; o < outers.size(); ++o) {
        std::vector<pt> outer = outers[o];
        std::vector<std::vector<pt>> &own = holes_of[o];
        // The hole reaching farthest right first, as each joined hole
        // becomes part of the outer loop the next ones may join.
        const auto right = [](const std::vector<pt> &loop) {
            return std::max_element(loop.begin(), loop.end(), [](const pt &a, const pt &b) { return a.x < b.x; })->x;
        };
        std::stable_sort(own.begin(), own.end(),
                         [&right](const std::vector<pt> &a, const std::vector<pt> &b) { return right(a) > right(b); });
        std::set<pt> cut_in_ends;
        for (size_t h = 0; h < own.size(); ++h) {
            const std::vector<std::vector<pt>> rest(own.begin() + long(h), own.end());
            if (!join_hole(outer, own[h], rest, cut_in_ends))
                return false;
        }
        // Where a hole or another part touched the loop at a corner, the
        // loop is cut there: each part a contour of its own.
        std::vector<std::vector<pt>> parts;
        split_at_repeats(outer, cut_in_ends, parts);
        for (const std::vector<pt> &part : parts) {
            const QVector<QPoint> contour = to_points(part);
            if (twice_area(part) <= 0 || !region_contour_is_simple(contour))
                return false;
            pieces.append(contour);
        }
    }
    return true;
}

// An outline whose every turn goes one way (straight on allowed) and whose
// edges turn through one revolution, their x and their y each changing
// sign twice at most: a convex outline, which cannot meet itself. The
// outlines of ellipses, oval pads and rectangles, most regions of a board,
// are told so at once.
bool convex_once(const QVector<QPoint> &outline)
{
    const int n = outline.size();
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i) {
        if (outline.at(i) != outline.at((i + 1) % n))
            first = i;
    }
    if (first < 0)
        return false;
    int turn_sign = 0, x_changes = 0, y_changes = 0, x_sign = 0, y_sign = 0, first_x = 0, first_y = 0;
    qint64 px = 0, py = 0;
    bool have_previous = false;
    const auto count_change = [](int sign, int &last, int &first_sign, int &changes) {
        if (sign == 0)
            return;
        if (first_sign == 0)
            first_sign = sign;
        else if (sign != last)
            ++changes;
        last = sign;
    };
    for (int k = 0; k <= n; ++k) {
        const int i = (first + k) % n;
        const QPoint &a = outline.at(i), &b = outline.at((i + 1) % n);
        if (a == b)
            continue;
        const qint64 dx = qint64(b.x()) - a.x(), dy = qint64(b.y()) - a.y();
        if (have_previous) {
            const qint64 cross = px * dy - py * dx;
            if (cross == 0) {
                if (px * dx + py * dy < 0)
                    return false;
            } else {
                const int sign = cross > 0 ? 1 : -1;
                if (turn_sign != 0 && sign != turn_sign)
                    return false;
                turn_sign = sign;
            }
        }
        // The first edge comes again at the end only for its turn.
        if (k < n) {
            count_change((dx > 0) - (dx < 0), x_sign, first_x, x_changes);
            count_change((dy > 0) - (dy < 0), y_sign, first_y, y_changes);
        }
        px = dx;
        py = dy;
        have_previous = true;
    }
    // The change from the last edge back to the first.
    x_changes += x_sign != first_x ? 1 : 0;
    y_changes += y_sign != first_y ? 1 : 0;
    return turn_sign != 0 && x_changes <= 2 && y_changes <= 2;
}

}  // namespace region_contours_detail

bool region_contour_is_simple(const QVector<QPoint> &outline)
{
    if (region_contours_detail::convex_once(outline))
        return true;
    return region_contours_detail::corners_simple(region_contours_detail::corners_of(outline));
}

QVector<QVector<QPoint>> simple_region_contours(const QVector<QPoint> &outline)
{
    using namespace region_contours_detail;
    if (convex_once(outline))
        return {outline};
    const std::vector<pt> corners = corners_of(outline);
    if (corners_simple(corners))
        return {outline};
    QVector<QVector<QPoint>> pieces;
    if (!area_pieces(corners, pieces))
        return {outline};
    return pieces;
}
