#include "outputs/region_contours_snap.h"

#include <algorithm>
#include <utility>

namespace region_contours_detail {

namespace {

__extension__ typedef __int128 wide;

// n / d rounded down, d > 0.
wide floor_div(wide n, wide d)
{
    const wide q = n / d;
    return n % d != 0 && n < 0 ? q - 1 : q;
}

// The cells along one axis, in half units so that a side may lie between
// two grid points: cell k holds [lower + k * width, lower + (k + 1) * width).
struct axis_cells {
    qint64 lower = -1;
    qint64 width = 2;

    // The cell of n / d, d > 0.
    qint64 cell_of(wide n, wide d) const { return qint64(floor_div(2 * n - wide(lower) * d, wide(width) * d)); }
    qint64 cell_of(qint64 v) const { return cell_of(wide(v), 1); }
    qint64 side(qint64 k) const { return lower + k * width; }
    qint64 middle(qint64 k) const { return (side(k) + width / 2) / 2; }
};

// One-unit cells around each grid point where every end lies on one side
// of 0; else two-unit cells around the odd numbers, whose middles are never
// 0.
axis_cells cells_for(qint64 least, qint64 most)
{
    if (least >= 1 || most <= -1)
        return {-1, 2};
    return {0, 4};
}

using cell = std::pair<qint64, qint64>;

// A bound of the part of an edge, t from 0 to 1, that lies in a cell.
struct bound {
    qint64 n = 0, d = 1;  // t = n / d, d > 0
    bool closed = true;
};

int compare(const bound &p, const bound &q)
{
    const wide l = wide(p.n) * q.d, r = wide(q.n) * p.d;
    return (l > r) - (l < r);
}

// The stricter of two lower (or upper) bounds.
bound later(const bound &p, const bound &q)
{
    const int c = compare(p, q);
    return c > 0 ? p : c < 0 ? q : bound{p.n, p.d, p.closed && q.closed};
}

bound earlier(const bound &p, const bound &q)
{
    const int c = compare(p, q);
    return c < 0 ? p : c > 0 ? q : bound{p.n, p.d, p.closed && q.closed};
}

bound over(qint64 n, qint64 d, bool closed)
{
    return d < 0 ? bound{-n, -d, closed} : bound{n, d, closed};
}

// Where a + t * d along one axis lies in cell k: low <= t <= high, the
// ends open or closed. False when it never does.
bool axis_part(qint64 a, qint64 d, const axis_cells &cells, qint64 k, bound &low, bound &high)
{
    const qint64 from = cells.side(k) - 2 * a, to = cells.side(k + 1) - 2 * a;
    if (d == 0) {
        low = {0, 1, true};
        high = {1, 1, true};
        return from <= 0 && 0 < to;
    }
    // from <= 2td < to
    low = d > 0 ? over(from, 2 * d, true) : over(to, 2 * d, false);
    high = d > 0 ? over(to, 2 * d, false) : over(from, 2 * d, true);
    return true;
}

// The first t at which the edge lies in the cell; false when it never does.
bool entry(const edge &e, const axis_cells &x_cells, const axis_cells &y_cells, const cell &c, bound &first)
{
    bound x_low, x_high, y_low, y_high;
    if (!axis_part(e.a.x, e.b.x - e.a.x, x_cells, c.first, x_low, x_high)
        || !axis_part(e.a.y, e.b.y - e.a.y, y_cells, c.second, y_low, y_high))
        return false;
    const bound low = later(later(x_low, y_low), bound{0, 1, true});
    const bound high = earlier(earlier(x_high, y_high), bound{1, 1, true});
    const int order = compare(low, high);
    if (order > 0 || (order == 0 && !(low.closed && high.closed)))
        return false;
    first = low;
    return true;
}

// The rounding onto cells of these kinds, each holding its lower side.
std::vector<edge> rounded_onto(const std::vector<edge> &edges, const axis_cells &x_cells, const axis_cells &y_cells)
{

    // The hot cells: the ends' and the crossings'.
    std::vector<cell> hot;
    for (const edge &e : edges) {
        hot.emplace_back(x_cells.cell_of(e.a.x), y_cells.cell_of(e.a.y));
        hot.emplace_back(x_cells.cell_of(e.b.x), y_cells.cell_of(e.b.y));
    }
    for_near_pairs(edges, [&](int i, int j) {
        const edge &s = edges[size_t(i)], &t = edges[size_t(j)];
        if (!cross_inside(s, t))
            return true;
        // s.a + (num / den) (s.b - s.a), exactly.
        wide den = wide(s.b.x - s.a.x) * (t.b.y - t.a.y) - wide(s.b.y - s.a.y) * (t.b.x - t.a.x);
        wide num = wide(t.a.x - s.a.x) * (t.b.y - t.a.y) - wide(t.a.y - s.a.y) * (t.b.x - t.a.x);
        if (den < 0) {
            den = -den;
            num = -num;
        }
        hot.emplace_back(x_cells.cell_of(wide(s.a.x) * den + num * (s.b.x - s.a.x), den),
                         y_cells.cell_of(wide(s.a.y) * den + num * (s.b.y - s.a.y), den));
        return true;
    });
    std::sort(hot.begin(), hot.end());
    hot.erase(std::unique(hot.begin(), hot.end()), hot.end());

    // Each edge through the hot cells it passes, in order.
    std::vector<edge> pieces;
    std::vector<std::pair<bound, cell>> passed;
    for (const edge &e : edges) {
        const qint64 x0 = x_cells.cell_of(std::min(e.a.x, e.b.x)), x1 = x_cells.cell_of(std::max(e.a.x, e.b.x));
        const qint64 y0 = y_cells.cell_of(std::min(e.a.y, e.b.y)), y1 = y_cells.cell_of(std::max(e.a.y, e.b.y));
        passed.clear();
        for (auto c = std::lower_bound(hot.begin(), hot.end(), cell(x0, y0)); c != hot.end() && c->first <= x1; ++c) {
            bound first;
            if (c->second >= y0 && c->second <= y1 && entry(e, x_cells, y_cells, *c, first))
                passed.emplace_back(first, *c);
        }
        // The parts of the edge in different cells do not overlap: a cell
        // met at a single t comes before one entered just after it.
        std::sort(passed.begin(), passed.end(), [](const auto &p, const auto &q) {
            const int c = compare(p.first, q.first);
            return c != 0 ? c < 0 : p.first.closed && !q.first.closed;
        });
        for (size_t k = 0; k + 1 < passed.size(); ++k) {
            const cell &from = passed[k].second, &to = passed[k + 1].second;
            pieces.push_back({{x_cells.middle(from.first), y_cells.middle(from.second)},
                              {x_cells.middle(to.first), y_cells.middle(to.second)}});
        }
    }
    return pieces;
}

}  // namespace

std::vector<edge> snap_rounded(const std::vector<edge> &edges)
{
    if (edges.empty())
        return {};
    qint64 least_x = edges.front().a.x, most_x = least_x, least_y = edges.front().a.y, most_y = least_y;
    for (const edge &e : edges) {
        for (const pt &p : {e.a, e.b}) {
            least_x = std::min(least_x, p.x);
            most_x = std::max(most_x, p.x);
            least_y = std::min(least_y, p.y);
            most_y = std::max(most_y, p.y);
        }
    }
    // Along an axis below 0 (y on a board's files) the cells hold their
    // upper sides, so that a crossing half-way between two grid points goes
    // away from 0 on either side: the rounding of the axis mirrored.
    const qint64 mirror_x = most_x <= -1 ? -1 : 1, mirror_y = most_y <= -1 ? -1 : 1;
    std::vector<edge> mirrored(edges);
    for (edge &e : mirrored)
        e = {{e.a.x * mirror_x, e.a.y * mirror_y}, {e.b.x * mirror_x, e.b.y * mirror_y}};
    std::vector<edge> pieces = rounded_onto(mirrored, cells_for(least_x, most_x), cells_for(least_y, most_y));
    for (edge &e : pieces)
        e = {{e.a.x * mirror_x, e.a.y * mirror_y}, {e.b.x * mirror_x, e.b.y * mirror_y}};
    return pieces;
}

}  // namespace region_contours_detail
