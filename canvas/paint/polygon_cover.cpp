#include "canvas/paint/polygon_cover.h"

#include <QtGlobal>
#include <algorithm>

namespace {

// Pixels within this distance of an edge (in x and in y) are left to the
// raster engine: they may or may not be painted.
constexpr double margin = 2.0;

// floor and ceil of values within a few pixels of the int range, without
// a library call.
double floor_of(double v)
{
    const double t = double(qint64(v));
    return t > v ? t - 1 : t;
}
double ceil_of(double v)
{
    const double t = double(qint64(v));
    return t < v ? t + 1 : t;
}

// For every device row whose band of the margin about its centre line meets
// the edge from a to b: the row and the x range of the edge within the band.
template <typename F>
void near_rows(const QPoint &a, const QPoint &b, int height, F &&use)
{
    const double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    const double top = std::min(ay, by);
    const double bottom = std::max(ay, by);
    const double first = std::max(ceil_of(top - 0.5 - margin), 0.0);
    const double last = std::min(floor_of(bottom - 0.5 + margin), double(height) - 1);
    if (first > last)
        return;
    const double slope = ay == by ? 0 : (bx - ax) / (by - ay);
    const double x_min = std::min(ax, bx);
    const double x_max = std::max(ax, bx);
    for (int row = int(first); row <= int(last); ++row) {
        if (ay == by) {
            use(row, x_min, x_max);
            continue;
        }
        const double centre = row + 0.5;
        const double y1 = std::max(top, centre - margin);
        const double y2 = std::min(bottom, centre + margin);
        const double x1 = ax + (y1 - ay) * slope;
        const double x2 = ax + (y2 - ay) * slope;
        use(row, std::max(std::min(x1, x2), x_min), std::min(std::max(x1, x2), x_max));
    }
}

// The pixel columns whose centres lie within the margin of x from lo to hi.
double first_near_column(double lo)
{
    return ceil_of(lo - margin - 0.5);
}
double last_near_column(double hi)
{
    return floor_of(hi + margin - 0.5);
}

}  // namespace

polygon_cover::polygon_cover(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), rows_(size_t(height_)), crossings_(size_t(height_)),
      near_(size_t(height_))
{
}

bool polygon_cover::hides(const QPolygon &polygon) const
{
    if (width_ == 0 || height_ == 0)
        return true;
    // Every pixel of the polygon inside it lies in its row between two
    // edges that cross the row's centre line, each of whose near columns is
    // checked: with one run per row, checking the near columns of every
    // edge checks them all. Columns beyond the device are taken as its
    // border column, since the inside may reach the device from there.
    const double right = width_ - 1;
    const int n = polygon.size();
    auto run_hides = [&](int row, double lo, double hi) {
        const run &kept = rows_[size_t(row)];
        const double from = std::min(std::max(first_near_column(lo), 0.0), right);
        const double to = std::min(std::max(last_near_column(hi), 0.0), right);
        return from >= kept.left && to <= kept.right;
    };
    if (n == 0)
        return true;
    // The polygon's box first: when every row near it holds all its
    // columns, no edge needs a look.
    if (hides_box(polygon.boundingRect()))
        return true;
    for (int i = 0; i < n; ++i) {
        const QPoint &a = polygon.at(i);
        const QPoint &b = polygon.at(i + 1 < n ? i + 1 : 0);
        // A short edge as its box: every row near it must hold all its
        // columns (no fewer than the edge itself needs).
        const int top = std::min(a.y(), b.y());
        const int bottom = std::max(a.y(), b.y());
        if (qint64(bottom) - top <= 4) {
            // Rows whose centre lies within the margin of the edge's rows,
            // columns likewise (the margin is two pixels: integers stay so).
            const int first = int(std::max<qint64>(qint64(top) - 2, 0));
            const int last = int(std::min<qint64>(qint64(bottom) + 1, height_ - 1));
            const int from = int(std::min<qint64>(std::max<qint64>(qint64(std::min(a.x(), b.x())) - 2, 0), width_ - 1));
            const int to = int(std::min<qint64>(std::max<qint64>(qint64(std::max(a.x(), b.x())) + 1, 0), width_ - 1));
            for (int row = first; row <= last; ++row) {
                const run &kept = rows_[size_t(row)];
                if (from < kept.left || to > kept.right)
                    return false;
            }
            continue;
        }
        bool hidden = true;
        near_rows(a, b, height_, [&](int row, double lo, double hi) { hidden = hidden && run_hides(row, lo, hi); });
        if (!hidden)
            return false;
    }
    return true;
}

bool polygon_cover::hides_box(const QRect &box) const
{
    if (width_ == 0 || height_ == 0)
        return true;
    const qint64 first = std::max<qint64>(qint64(box.top()) - 2, 0);
    const qint64 last = std::min<qint64>(qint64(box.bottom()) + 1, height_ - 1);
    const qint64 from = std::min<qint64>(std::max<qint64>(qint64(box.left()) - 2, 0), width_ - 1);
    const qint64 to = std::min<qint64>(std::max<qint64>(qint64(box.right()) + 1, 0), width_ - 1);
    for (qint64 row = first; row <= last; ++row) {
        const run &kept = rows_[size_t(row)];
        if (from < kept.left || to > kept.right)
            return false;
    }
    return true;
}

void polygon_cover::add(const QPolygon &polygon)
{
    const int n = polygon.size();
    if (n < 3 || width_ == 0 || height_ == 0)
        return;
    for (int i = 0; i < n; ++i) {
        const QPoint &a = polygon.at(i);
        const QPoint &b = polygon.at(i + 1 < n ? i + 1 : 0);
        add_near_edge(a, b);
        add_crossings(a, b);
    }
    for (const int row : touched_)
        keep_row(row);
    touched_.clear();
}

void polygon_cover::add_near(int row, int from, int to)
{
    // Consecutive edges mostly give runs that meet, kept as one.
    std::vector<run> &near = near_[size_t(row)];
    if (near.empty() && crossings_[size_t(row)].empty())
        touched_.push_back(row);
    if (!near.empty() && from <= near.back().right + 1 && to >= near.back().left - 1) {
        near.back().left = std::min(near.back().left, from);
        near.back().right = std::max(near.back().right, to);
    } else {
        near.push_back({from, to});
    }
}

void polygon_cover::add_near_edge(const QPoint &a, const QPoint &b)
{
    const double right = width_ - 1;
    const int top = std::min(a.y(), b.y());
    const int bottom = std::max(a.y(), b.y());
    if (qint64(bottom) - top <= 4) {
        // A short edge as its box, as in hides (more columns near an
        // edge leave fewer surely painted).
        const qint64 from = qint64(std::min(a.x(), b.x())) - 2;
        const qint64 to = qint64(std::max(a.x(), b.x())) + 1;
        if (to >= 0 && from < width_) {
            const int first = int(std::max<qint64>(qint64(top) - 2, 0));
            const int last = int(std::min<qint64>(qint64(bottom) + 1, height_ - 1));
            for (int row = first; row <= last; ++row)
                add_near(row, int(std::max<qint64>(from, 0)), int(std::min<qint64>(to, width_ - 1)));
        }
        return;
    }
    near_rows(a, b, height_, [&](int row, double lo, double hi) {
        const double from = first_near_column(lo);
        const double to = last_near_column(hi);
        // Columns beyond the device change nothing that is surely
        // painted within it.
        if (to < 0 || from > right)
            return;
        add_near(row, int(std::max(from, 0.0)), int(std::min(to, right)));
    });
}

void polygon_cover::add_crossings(const QPoint &a, const QPoint &b)
{
    // The crossings of the centre lines, ends half open so that each
    // crossing counts once.
    if (a.y() == b.y())
        return;
    // The rows whose centres lie from the edge's top up to (not at)
    // its bottom.
    const int top = std::min(a.y(), b.y());
    const int bottom = std::max(a.y(), b.y());
    const double ay = a.y(), by = b.y();
    const int first = std::max(top, 0);
    const int last = int(std::min<qint64>(qint64(bottom) - 1, height_ - 1));
    const double slope = (double(b.x()) - a.x()) / (by - ay);
    for (int row = first; row <= last; ++row) {
        std::vector<double> &crossings = crossings_[size_t(row)];
        if (crossings.empty() && near_[size_t(row)].empty())
            touched_.push_back(row);
        crossings.push_back(a.x() + (row + 0.5 - ay) * slope);
    }
}

void polygon_cover::keep_row(int row)
{
    std::vector<double> &crossings = crossings_[size_t(row)];
    std::vector<run> &near = near_[size_t(row)];
    // Mostly two crossings and a few runs, often in order already.
    if (crossings.size() == 2) {
        if (crossings[1] < crossings[0])
            std::swap(crossings[0], crossings[1]);
    } else {
        std::sort(crossings.begin(), crossings.end());
    }
    const auto by_left = [](const run &p, const run &q) { return p.left < q.left; };
    if (!std::is_sorted(near.begin(), near.end(), by_left))
        std::sort(near.begin(), near.end(), by_left);
    // Inside runs of the centre line (odd-even), without the columns near
    // an edge.
    const double right = width_ - 1;
    run &kept = rows_[size_t(row)];
    size_t k = 0;
    for (size_t c = 0; c + 1 < crossings.size(); c += 2) {
        // Columns whose centres lie strictly between the two crossings.
        double from = floor_of(crossings[c] - 0.5) + 1;
        double to = ceil_of(crossings[c + 1] - 0.5) - 1;
        from = std::max(from, 0.0);
        to = std::min(to, right);
        if (from > to)
            continue;
        keep_inside(kept, int(from), int(to), near, k);
    }
    crossings.clear();
    near.clear();
}

void polygon_cover::keep_inside(run &kept, int at, int end, const std::vector<run> &near, size_t &k)
{
    while (k < near.size() && near[k].right < at)
        ++k;
    size_t j = k;
    while (at <= end) {
        int piece_end = end;
        if (j < near.size() && near[j].left <= end)
            piece_end = near[j].left - 1;
        if (piece_end >= at)
            keep_piece(kept, at, piece_end);
        if (j >= near.size() || near[j].left > end)
            break;
        // Past this near run and any that overlap it.
        int skip_to = near[j].right;
        ++j;
        while (j < near.size() && near[j].left <= skip_to + 1) {
            skip_to = std::max(skip_to, near[j].right);
            ++j;
        }
        at = std::max(at, skip_to + 1);
    }
}

void polygon_cover::keep_piece(run &kept, int from, int to)
{
    // The piece joins the kept run or replaces it when longer.
    if (kept.right < kept.left) {
        kept = {from, to};
    } else if (from <= kept.right + 1 && to >= kept.left - 1) {
        kept.left = std::min(kept.left, from);
        kept.right = std::max(kept.right, to);
    } else if (to - from > kept.right - kept.left) {
        kept = {from, to};
    }
}
