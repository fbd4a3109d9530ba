// The cells of a pass's lines near the outline. Each line meets the edges
// whose reach across the lines covers it, found by sweeping the lines in
// order. For each such edge the stretch of the line within half the hatch
// width of it is worked out in doubles; the cells well inside the stretch
// are near, and those at its ends, where the rounding of the doubles could
// decide, are measured exactly in integers.

#include "design/board/plane_fill_inset.h"

#include <algorithm>
#include <cmath>

#include "design/board/plane_fill_rows.h"

namespace {
using wide_int = __int128;

// Far above the rounding of the stretch's ends (well under one unit on the
// coordinate range of a board).
constexpr double rounding_room = 4;

wide_int squared_length(const QPoint &a, const QPoint &b)
{
    const wide_int dx = wide_int(a.x()) - b.x(), dy = wide_int(a.y()) - b.y();
    return dx * dx + dy * dy;
}

// The sign of the turn from a -> b to a -> c.
int turn(const QPoint &a, const QPoint &b, const QPoint &c)
{
    const wide_int v =
        (wide_int(b.x()) - a.x()) * (wide_int(c.y()) - a.y()) - (wide_int(b.y()) - a.y()) * (wide_int(c.x()) - a.x());
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// c lies on the segment from a to b, given the three on one line.
bool within_box(const QPoint &a, const QPoint &b, const QPoint &c)
{
    return std::min(a.x(), b.x()) <= c.x() && c.x() <= std::max(a.x(), b.x()) && std::min(a.y(), b.y()) <= c.y()
           && c.y() <= std::max(a.y(), b.y());
}

bool segments_meet(const QPoint &p, const QPoint &q, const QPoint &a, const QPoint &b)
{
    const int d1 = turn(a, b, p), d2 = turn(a, b, q), d3 = turn(p, q, a), d4 = turn(p, q, b);
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && within_box(a, b, p)) || (d2 == 0 && within_box(a, b, q)) || (d3 == 0 && within_box(p, q, a))
           || (d4 == 0 && within_box(p, q, b));
}
}  // namespace

bool point_near_segment_exact(const QPoint &p, const QPoint &a, const QPoint &b, qint32 width)
{
    // 4 d^2 < width^2, d the distance from p to the segment's nearest point.
    const wide_int w2 = wide_int(width) * width;
    const wide_int ex = wide_int(b.x()) - a.x(), ey = wide_int(b.y()) - a.y();
    const wide_int px = wide_int(p.x()) - a.x(), py = wide_int(p.y()) - a.y();
    const wide_int length2 = ex * ex + ey * ey;
    const wide_int along = px * ex + py * ey;
    if (length2 == 0 || along <= 0)
        return 4 * squared_length(p, a) < w2;
    if (along >= length2)
        return 4 * squared_length(p, b) < w2;
    // Across: d = |cross| / length. A cross this large is far beyond any
    // width times any length on the coordinate range, and its square would
    // not fit.
    const wide_int cross = ex * py - ey * px;
    if (cross > (wide_int(1) << 60) || cross < -(wide_int(1) << 60))
        return false;
    return 4 * cross * cross < w2 * length2;
}

bool segment_near_segment_exact(const QPoint &p, const QPoint &q, const QPoint &a, const QPoint &b, qint32 width)
{
    return segments_meet(p, q, a, b) || point_near_segment_exact(p, a, b, width)
           || point_near_segment_exact(q, a, b, width) || point_near_segment_exact(a, p, q, width)
           || point_near_segment_exact(b, p, q, width);
}

plane_fill_inset::plane_fill_inset(const QPolygon &outline, qint32 hatch_width) : outline_(outline), width_(hatch_width)
{
}

void plane_fill_inset::start(const plane_fill_grid &grid)
{
    grid_ = &grid;
    edges_.clear();
    active_.clear();
    kept_.clear();
    line_cells_.clear();
    next_ = 0;
    const int n = outline_.size();
    const qint64 reach = width_ / 2 + 1;
    reach_ = reach;
    for (int i = 0; i < n; ++i) {
        // Along and across the lines of the pass.
        const QPoint &p = outline_.at(i);
        const QPoint &q = outline_.at((i + 1) % n);
        const QPoint a = grid.horizontal ? p : QPoint(p.y(), p.x());
        const QPoint b = grid.horizontal ? q : QPoint(q.y(), q.x());
        edges_.push_back({a, b, qint64(std::min(a.y(), b.y())) - reach, qint64(std::max(a.y(), b.y())) + reach});
    }
    std::stable_sort(edges_.begin(), edges_.end(),
                     [](const edge &l, const edge &r) { return l.across_lo < r.across_lo; });
    cells_.assign(size_t(std::max(2 * grid.points - 1, 1)), 0);
}

template <bool skip_marked, class Near>
void plane_fill_inset::each_near_cell(const edge &e, qint64 across, Near &&near) const
{
    const plane_fill_grid &g = *grid_;
    const double rho = width_ / 2.0;
    const double step = double(g.step), from = double(g.along_from);
    const int last_cell = 2 * g.points - 2;
    const auto index = [&](double x) { return std::min(std::max((x - from) / step, -1.0), double(g.points)); };
    if constexpr (skip_marked) {
        // Nothing to do where every cell the edge's box can reach is near
        // already, as on an outline of many short edges.
        const int box_first = std::max(0, 2 * int(std::floor(index(std::min(e.a.x(), e.b.x()) - rho - rounding_room))));
        const int box_last =
            std::min(last_cell, 2 * int(std::ceil(index(std::max(e.a.x(), e.b.x()) + rho + rounding_room))));
        if (box_first > box_last
            || std::find(cells_.begin() + box_first, cells_.begin() + box_last + 1, quint8(0))
                   == cells_.begin() + box_last + 1)
            return;
    }
    // The stretch within the reach grown by the rounding_room holds every cell
    // that may be near; the one within the reach less the rounding_room only cells
    // that are.
    double lo, hi;
    if (!stretch_near_segment(e.a.x(), e.a.y(), e.b.x(), e.b.y(), double(across), rho + rounding_room, lo, hi))
        return;
    double sure_lo = 0, sure_hi = -1;
    if (!stretch_near_segment(e.a.x(), e.a.y(), e.b.x(), e.b.y(), double(across), rho - rounding_room, sure_lo,
                              sure_hi))
        sure_hi = sure_lo - 1;
    const int first = std::max(0, int(std::floor(index(lo - rounding_room))));
    const int last = std::min(g.points - 1, int(std::ceil(index(hi + rounding_room))));
    const auto point = [&](int k) { return QPoint(int(g.along_from + k * g.step), int(across)); };
    for (int c = 2 * first; c <= std::min(2 * last, last_cell); ++c) {
        if (skip_marked && cells_[size_t(c)])
            continue;
        // The cell's span along the line: a point, or the gap to the next.
        const int k = c / 2;
        const double start = from + double(k) * step;
        const double end = c % 2 ? start + step : start;
        if (std::max(start, sure_lo + rounding_room) <= std::min(end, sure_hi - rounding_room))
            near(c);
        else if (end >= lo - rounding_room && start <= hi + rounding_room
                 && (c % 2 ? segment_near_segment_exact(point(k), point(k + 1), e.a, e.b, width_)
                           : point_near_segment_exact(point(k), e.a, e.b, width_)))
            near(c);
    }
}

const quint8 *plane_fill_inset::cells(int line)
{
    const qint64 across = grid_->across_from + line * grid_->step;
    std::fill(cells_.begin(), cells_.end(), quint8(0));
    while (next_ < edges_.size() && edges_[next_].across_lo <= across)
        active_.push_back(next_++);
    active_.erase(
        std::remove_if(active_.begin(), active_.end(), [&](size_t i) { return edges_[i].across_hi < across; }),
        active_.end());
    for (const size_t i : active_) {
        const edge &e = edges_[i];
        // Farther than the reach from both ends: across_lo and across_hi lie
        // the reach beyond them.
        if (e.a.x() == e.b.x() && across >= e.across_lo + 2 * reach_ && across <= e.across_hi - 2 * reach_)
            mark_kept(i, across);
        else
            each_near_cell<true>(e, across, [this](int c) { cells_[size_t(c)] = 1; });
    }
    return cells_.data();
}

void plane_fill_inset::mark_kept(size_t i, qint64 across)
{
    const edge &e = edges_[i];
    if (kept_.empty())
        kept_.assign(edges_.size(), -1);
    if (kept_[i] < 0) {
        kept_[i] = int(line_cells_.size());
        line_cells_.push_back(0);
        each_near_cell<false>(e, across, [this](int c) { line_cells_.push_back(c); });
        line_cells_[size_t(kept_[i])] = int(line_cells_.size()) - kept_[i] - 1;
    }
    const int *kept = line_cells_.data() + kept_[i];
    for (int k = 1; k <= kept[0]; ++k)
        cells_[size_t(kept[k])] = 1;
}
