#include "outputs/region_contours_geometry.h"

#include <map>
#include <set>
#include <utility>

namespace region_contours_detail {

bool on_segment(const pt &a, const pt &b, const pt &p)
{
    return turn(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y
           && p.y <= std::max(a.y, b.y);
}

bool cross_inside(const edge &s, const edge &t)
{
    const int d1 = sign_of(turn(t.a, t.b, s.a)), d2 = sign_of(turn(t.a, t.b, s.b));
    const int d3 = sign_of(turn(s.a, s.b, t.a)), d4 = sign_of(turn(s.a, s.b, t.b));
    return d1 * d2 < 0 && d3 * d4 < 0;
}

contact meeting(const edge &s, const edge &t, pt *shared)
{
    if (std::max(s.a.x, s.b.x) < std::min(t.a.x, t.b.x) || std::max(t.a.x, t.b.x) < std::min(s.a.x, s.b.x)
        || std::max(s.a.y, s.b.y) < std::min(t.a.y, t.b.y) || std::max(t.a.y, t.b.y) < std::min(s.a.y, s.b.y))
        return contact::none;
    if (cross_inside(s, t))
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

long double twice_area(const std::vector<pt> &loop)
{
    long double sum = 0;
    for (size_t i = 1; i + 1 < loop.size(); ++i)
        sum += static_cast<long double>(turn(loop[0], loop[i], loop[i + 1]));
    return sum;
}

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

namespace {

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

}  // namespace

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

// Straight on is allowed; the edges' x and y each change sign twice at most.
// The outlines of ellipses, oval pads and rectangles, most regions of a
// board, are told so at once.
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

bool before_in_turn(const pt &d, const pt &e)
{
    const auto upper = [](const pt &v) { return v.y > 0 || (v.y == 0 && v.x > 0); };
    if (upper(d) != upper(e))
        return upper(d);
    return d.x * e.y - d.y * e.x > 0;
}

std::vector<pt> doubled(const std::vector<pt> &loop)
{
    std::vector<pt> twice;
    twice.reserve(loop.size());
    for (const pt &p : loop)
        twice.push_back({2 * p.x, 2 * p.y});
    return twice;
}

QVector<QPoint> to_points(const std::vector<pt> &loop)
{
    QVector<QPoint> points;
    points.reserve(int(loop.size()));
    for (const pt &p : loop)
        points.append(QPoint(int(p.x), int(p.y)));
    return points;
}

}  // namespace region_contours_detail
