/*
 * Splits an area whose holes touch its border or one another into contours that pass each corner
 * once. Diagonals are drawn greedily between corners, the resulting network is walked to collect
 * its faces, and faces are then joined again across diagonals they can do without. The map from
 * directed edges to faces links the last two stages, and each join rewrites it. The walk relies on
 * the given winding, which puts the area on the left of each side.
 */
#include "outputs/region_contours_diagonals.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace region_contours_detail {

void cut_along_diagonals(const std::vector<pt> &outer, const std::vector<std::vector<pt>> &holes,
                         QVector<QVector<QPoint>> &pieces)
{
    std::vector<std::vector<pt>> loops = holes;
    loops.push_back(outer);
    std::vector<edge> drawn;  // the sides, the area on their left, then the diagonals
    std::set<edge_key> known;
    std::vector<pt> corners;
    for (const std::vector<pt> &loop : loops) {
        for (size_t i = 0; i < loop.size(); ++i) {
            drawn.push_back({loop[i], loop[(i + 1) % loop.size()]});
            known.insert(key_of(loop[i], loop[(i + 1) % loop.size()]));
            corners.push_back(loop[i]);
        }
    }
    const size_t sides = drawn.size();
    // Loops that touch share corners; a corner kept twice would be paired with itself and give a
    // diagonal of no length.
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    std::vector<std::vector<pt>> twice_holes;
    for (const std::vector<pt> &hole : holes)
        twice_holes.push_back(doubled(hole));
    const std::vector<pt> twice_outer = doubled(outer);
    for (size_t i = 0; i < corners.size(); ++i) {
        for (size_t j = i + 1; j < corners.size(); ++j) {
            const edge d{corners[i], corners[j]};
            if (known.count(key_of(d.a, d.b)))
                continue;
            const bool clear = std::none_of(drawn.begin(), drawn.end(),
                                            [&d](const edge &e) { return meeting(d, e) == contact::other; });
            if (!clear)
                continue;
            // The sum of the ends is their midpoint on the doubled grid, free of halves: (0,0) and
            // (3,1) give (3,1), halfway to (6,2). It lies on no side, as encloses needs, because
            // the test above refused such a diagonal.
            const pt middle{d.a.x + d.b.x, d.a.y + d.b.y};
            if (!encloses(twice_outer, middle)
                || std::any_of(twice_holes.begin(), twice_holes.end(),
                               [&middle](const std::vector<pt> &h) { return encloses(h, middle); }))
                continue;
            drawn.push_back(d);
            known.insert(key_of(d.a, d.b));
        }
    }
    std::map<pt, std::vector<pt>> around;  // each corner's neighbours, counter-clockwise
    std::vector<edge_key> starts;
    for (size_t k = 0; k < drawn.size(); ++k) {
        const edge &e = drawn[k];
        around[e.a].push_back(e.b);
        around[e.b].push_back(e.a);
        starts.emplace_back(e.a, e.b);
        // A side has the area on its left only and is walked one way; a diagonal borders area on
        // both sides.
        if (k >= sides)
            starts.emplace_back(e.b, e.a);
    }
    for (auto &corner : around) {
        const pt c = corner.first;
        std::sort(corner.second.begin(), corner.second.end(), [&c](const pt &p, const pt &q) {
            return before_in_turn({p.x - c.x, p.y - c.y}, {q.x - c.x, q.y - c.y});
        });
    }
    std::vector<std::vector<pt>> faces;
    std::map<edge_key, size_t> face_of;  // directed: (from, to)
    for (const edge_key &start : starts) {
        if (face_of.count(start))
            continue;
        std::vector<pt> face;
        for (edge_key h = start; !face_of.count(h);) {
            face_of[h] = faces.size();
            face.push_back(h.first);
            const std::vector<pt> &next = around[h.second];
            const size_t back = size_t(std::find(next.begin(), next.end(), h.first) - next.begin());
            // The neighbour just before the one we came from, counter-clockwise, keeps the face on
            // the left. In the square (0,0), (2,0), (2,2), (0,2) cut from (0,0) to (2,2), arriving
            // at (2,2) from (2,0) leads on to (0,0), which closes a triangle.
            h = edge_key(h.second, next[(back + next.size() - 1) % next.size()]);
        }
        faces.push_back(std::move(face));
    }
    const auto from = [](const std::vector<pt> &loop, const pt &p) {
        std::vector<pt> turned(loop);
        std::rotate(turned.begin(), std::find(turned.begin(), turned.end(), p), turned.end());
        return turned;
    };
    std::vector<bool> joined(faces.size(), false);
    for (size_t k = sides; k < drawn.size(); ++k) {
        const pt u = drawn[k].a, w = drawn[k].b;
        const size_t f = face_of[{u, w}], g = face_of[{w, u}];
        const std::set<pt> of_f(faces[f].begin(), faces[f].end());
        // Both faces hold u and w, so a count of 2 means that they share no other corner.
        if (f == g
            || std::count_if(faces[g].begin(), faces[g].end(), [&of_f](const pt &p) { return of_f.count(p); }) != 2)
            continue;
        // f runs u -> w and g w -> u: f from w round to u, then g on from u
        // round to w.
        std::vector<pt> face = from(faces[f], w);
        const std::vector<pt> rest = from(faces[g], u);
        // Both ends of rest are in face already: w, a, u and u, b, w make w, a, u, b.
        face.insert(face.end(), rest.begin() + 1, rest.end() - 1);
        // Later diagonals look up their faces here, so the edges taken over from g must name f.
        for (size_t i = 0; i < face.size(); ++i)
            face_of[{face[i], face[(i + 1) % face.size()]}] = f;
        faces[f] = std::move(face);
        joined[g] = true;
    }
    for (size_t f = 0; f < faces.size(); ++f) {
        if (!joined[f] && faces[f].size() >= 3)
            pieces.append(to_points(faces[f]));
    }
}

}  // namespace region_contours_detail
