#include "outputs/region_contours.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "outputs/region_contours_diagonals.h"
#include "outputs/region_contours_geometry.h"
#include "outputs/region_contours_snap.h"

// The area of an outline that crosses itself, as contours: its edges are
// rounded onto the file's grid so that they meet only at their ends, the
// edges run an even number of times dropped; the loops around the faces
// that hold the area, with the area on their left, are each the border of a
// piece (running counter-clockwise) or of a hole in one (clockwise), and
// each hole is joined to its piece by a cut-in. Where a piece cannot be so
// written as contours that a reader may take, it is cut along diagonals
// into triangles, which always can, and those are joined again where the
// piece they make still can.
namespace region_contours_detail {

namespace {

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
    std::map<edge_key, size_t> walk_of;  // directed: (from, to)
    std::vector<std::vector<pt>> walks;
    std::vector<edge_key> firsts;
    for (const edge &e : edges) {
        for (const edge_key &start : {edge_key(e.a, e.b), edge_key(e.b, e.a)}) {
            if (walk_of.count(start))
                continue;
            std::vector<pt> walk;
            edge_key h = start;
            while (!walk_of.count(h)) {
                walk_of[h] = walks.size();
                walk.push_back(h.first);
                const std::vector<pt> &around = out[h.second];
                const size_t back = size_t(std::find(around.begin(), around.end(), h.first) - around.begin());
                h = edge_key(h.second, around[(back + around.size() - 1) % around.size()]);
            }
            walks.push_back(std::move(walk));
            firsts.push_back(start);
        }
    }
    // Each edge borders the area on one side alone (it is run an odd number
    // of times), so of the two walks along it one has the inside on its
    // left and the other not: a ray is cast once for the walks that reach
    // each other so.
    std::vector<int> inside(walks.size(), -1);
    for (size_t w = 0; w < walks.size(); ++w) {
        if (inside[w] >= 0)
            continue;
        inside[w] = left_is_inside(firsts[w].first, firsts[w].second, edges) ? 1 : 0;
        std::vector<size_t> reached{w};
        while (!reached.empty()) {
            const size_t v = reached.back();
            reached.pop_back();
            const std::vector<pt> &walk = walks[v];
            for (size_t i = 0; i < walk.size(); ++i) {
                const size_t other = walk_of[edge_key(walk[(i + 1) % walk.size()], walk[i])];
                if (inside[other] < 0) {
                    inside[other] = 1 - inside[v];
                    reached.push_back(other);
                }
            }
        }
    }
    std::vector<std::vector<pt>> kept;
    for (size_t w = 0; w < walks.size(); ++w) {
        if (inside[w])
            kept.push_back(std::move(walks[w]));
    }
    return kept;
}

// Whether the hole lies inside the outer loop. The loops' edges meet only
// at their ends and no edge is in both, so the middle of the hole's first
// edge lies on no edge of the outer loop: it decides.
bool holds(const std::vector<pt> &outer, const std::vector<pt> &hole)
{
    return encloses(doubled(outer), {hole[0].x + hole[1].x, hole[0].y + hole[1].y});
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

// The piece, its holes joined to it by cut-ins, as contours a reader may
// take; false when a hole finds no cut-in or a contour made is not one.
bool joined_contours(std::vector<pt> outer, std::vector<std::vector<pt>> own, QVector<QVector<QPoint>> &pieces)
{
    // The hole reaching farthest right first, as each joined hole becomes
    // part of the outer loop the next ones may join.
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
    // Where a hole or another part touched the loop at a corner, the loop
    // is cut there: each part a contour of its own.
    std::vector<std::vector<pt>> parts;
    split_at_repeats(outer, cut_in_ends, parts);
    QVector<QVector<QPoint>> made;
    for (const std::vector<pt> &part : parts) {
        const QVector<QPoint> contour = to_points(part);
        if (twice_area(part) <= 0 || !region_contour_is_simple(contour))
            return false;
        made.append(contour);
    }
    pieces += made;
    return true;
}

// The pieces of the odd-even area of the closed outline of these corners.
QVector<QVector<QPoint>> area_pieces(const std::vector<pt> &corners)
{
    std::vector<edge> edges;
    for (size_t i = 0; i < corners.size(); ++i)
        edges.push_back({corners[i], corners[(i + 1) % corners.size()]});
    edges = odd_edges(snap_rounded(odd_edges(edges)));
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
    // Each hole belongs to the smallest outer loop around it (one always
    // is: the area beside a hole is bounded).
    std::vector<std::vector<std::vector<pt>>> holes_of(outers.size());
    for (const std::vector<pt> &hole : holes) {
        int best = -1;
        for (size_t o = 0; o < outers.size(); ++o) {
            if (holds(outers[o], hole) && (best < 0 || twice_area(outers[o]) < twice_area(outers[size_t(best)])))
                best = int(o);
        }
        if (best >= 0)
            holes_of[size_t(best)].push_back(hole);
    }
    QVector<QVector<QPoint>> pieces;
    for (size_t o = 0; o < outers.size(); ++o) {
        if (!joined_contours(outers[o], holes_of[o], pieces))
            cut_along_diagonals(outers[o], holes_of[o], pieces);
    }
    return pieces;
}

}  // namespace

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
    return area_pieces(corners);
}
