// The blocked cells and doubts of a plane's hatch lines.
//
// Tracks, and pads and vias that are circles, rounded rectangles or
// rectangles, are measured: on each line the stretch of points within a
// distance of the object is found exactly (in doubles, on coordinates that
// are integers), once with the pair clearance less a margin and once with
// it plus the margin. The pair test measures squared distances in integers
// after truncating a nearest point to whole units, so it can be off by less
// than two units either way; the margin is well above that. The stretch
// within the smaller distance is blocked; where the larger one reaches
// cells the smaller does not, the object is a doubt over the larger one.
//
// A probe meeting a filled area's inside (a rectangular pad) starts inside
// it or crosses its edge, so the area with its edges is measured as the
// rectangle grown by the clearance. Everything else (oval pads, polygons,
// text, and objects too large or with too small a clearance to measure
// safely) is a doubt over the reach the pair test's early exit leaves it.

#include "design/board/plane_fill_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/board/clearance.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {
// Above the pair test's rounding of a distance (under two units).
constexpr double margin = 8;
// Objects with less clearance, or larger than this, go to the pair test.
constexpr qint64 least_measured_clearance = 4 * qint64(margin);
constexpr qint64 largest_measured_size = qint64(1) << 28;
// How far a stretch's ends are moved outwards (or inwards) before they are
// placed in cells, for the rounding of the doubles here.
constexpr double slack = 0.25;

struct stretch {
    double lo, hi;
};

// The x of the points (x, y) within rho of the box of centre (cx, cy) and
// half sizes hx, hy.
bool box_stretch(double cx, double cy, double hx, double hy, double y, double rho, stretch &out)
{
    const double dy = std::max(0.0, std::fabs(y - cy) - hy);
    if (dy > rho)
        return false;
    const double r = std::sqrt(rho * rho - dy * dy);
    out = {cx - hx - r, cx + hx + r};
    return true;
}

// The x of the points (x, y) within rho of the segment from (x1, y1) to
// (x2, y2): the union of what the end discs and the band between them
// give, one stretch since the set is convex.
bool segment_stretch(double x1, double y1, double x2, double y2, double y, double rho, stretch &out)
{
    bool any = false;
    const auto take = [&](double lo, double hi) {
        if (!(lo <= hi))
            return;
        out = any ? stretch{std::min(out.lo, lo), std::max(out.hi, hi)} : stretch{lo, hi};
        any = true;
    };
    stretch end;
    if (box_stretch(x1, y1, 0, 0, y, rho, end))
        take(end.lo, end.hi);
    if (box_stretch(x2, y2, 0, 0, y, rho, end))
        take(end.lo, end.hi);
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    if (length2 > 0) {
        // u = x - x1; along: 0 <= u dx + w dy <= length2; across:
        // |u dy - w dx| <= rho length.
        const double w = y - y1;
        const double length = std::sqrt(length2);
        double lo = -std::numeric_limits<double>::infinity();
        double hi = std::numeric_limits<double>::infinity();
        const auto limit = [&](double a, double b) {
            lo = std::max(lo, std::min(a, b));
            hi = std::min(hi, std::max(a, b));
        };
        if (dx != 0)
            limit(-w * dy / dx, (length2 - w * dy) / dx);
        else if (w * dy < 0 || w * dy > length2)
            return any;
        if (dy != 0)
            limit((w * dx - rho * length) / dy, (w * dx + rho * length) / dy);
        else if (std::fabs(w * dx) > rho * length)
            return any;
        take(x1 + lo, x1 + hi);
    }
    return any;
}
}  // namespace

bool stretch_near_segment(double x1, double y1, double x2, double y2, double y, double rho, double &lo, double &hi)
{
    stretch s;
    if (!segment_stretch(x1, y1, x2, y2, y, rho, s))
        return false;
    lo = s.lo;
    hi = s.hi;
    return true;
}

struct plane_fill_rows::form {
    enum { skipped, pair_test, box, segment } type = skipped;
    // Box: centre (ax, ay), half sizes bx, by. Segment: from (ax, ay) to
    // (bx, by). Pair test: the extent from (ax, ay) to (bx, by).
    double ax = 0, ay = 0, bx = 0, by = 0;
    double reach = 0;  // the pair clearance
    // Where a line must lie, and where its points, to meet the reach.
    double left = 0, top = 0, right = -1, bottom = -1;
};

namespace {
bool small_enough(qint64 a, qint64 b, qint64 c, qint64 d)
{
    return std::llabs(a - c) <= largest_measured_size && std::llabs(b - d) <= largest_measured_size;
}
}  // namespace

plane_fill_rows::plane_fill_rows(const QList<object_data *> &objects, const object_data *probe)
    : forms(size_t(objects.size()))
{
    for (size_t k = 0; k < forms.size(); ++k) {
        form &f = forms[k];
        const object_data *o = objects.at(int(k));
        const qint64 c = std::llabs(pair_clearance(probe, o));
        f.reach = double(c);
        if (c >= least_measured_clearance) {
            if (o->kind == kind_wire) {
                const QPoint &p = o->point1, &q = o->point2;
                if (small_enough(p.x(), p.y(), q.x(), q.y())) {
                    // A track along the grid is its box.
                    if (p.x() == q.x() || p.y() == q.y())
                        f = {form::box, (double(p.x()) + q.x()) / 2, (double(p.y()) + q.y()) / 2,
                             std::fabs(double(p.x()) - q.x()) / 2, std::fabs(double(p.y()) - q.y()) / 2};
                    else
                        f = {form::segment, double(p.x()), double(p.y()), double(q.x()), double(q.y())};
                }
            } else if ((o->kind == kind_pad || o->kind == kind_via) && o->node1) {
                // As the pair test's shapes of pads: a rectangle, a segment
                // between the centres of a rounded rectangle's end circles,
                // or a circle's centre; an oval is a polygon, left to it.
                const QPoint c = o->node1->point;
                const qint64 w = o->width, h = o->height;
                if (small_enough(w, h, 0, 0)) {
                    if (o->shape == pad_rectangle)
                        f = {form::box, double(c.x()), double(c.y()), double(std::llabs(w / 2)),
                             double(std::llabs(h / 2))};
                    else if (o->shape == pad_rounded_rectangle)
                        f = {form::box, double(c.x()), double(c.y()), double(w > h ? std::llabs(w - h) / 2 : 0),
                             double(h > w ? std::llabs(w - h) / 2 : 0)};
                    else if (w == h)
                        f = {form::box, double(c.x()), double(c.y()), 0, 0};
                }
            }
        }
        f.reach = double(c);
        if (f.type == form::skipped) {
            clearance_extent e;
            if (!clearance_extent_of(o, e))
                continue;
            f.type = form::pair_test;
            f.ax = double(e.left);
            f.ay = double(e.top);
            f.bx = double(e.right);
            f.by = double(e.bottom);
            f.left = f.ax - f.reach;
            f.top = f.ay - f.reach;
            f.right = f.bx + f.reach;
            f.bottom = f.by + f.reach;
            continue;
        }
        const double r = f.reach + margin + 1;
        if (f.type == form::box) {
            f.left = f.ax - f.bx - r;
            f.right = f.ax + f.bx + r;
            f.top = f.ay - f.by - r;
            f.bottom = f.ay + f.by + r;
        } else {
            f.left = std::min(f.ax, f.bx) - r;
            f.right = std::max(f.ax, f.bx) + r;
            f.top = std::min(f.ay, f.by) - r;
            f.bottom = std::max(f.ay, f.by) + r;
        }
    }
}

plane_fill_rows::~plane_fill_rows() = default;

int plane_fill_rows::measured_count() const
{
    return int(std::count_if(forms.begin(), forms.end(),
                             [](const form &f) { return f.type == form::box || f.type == form::segment; }));
}

void plane_fill_rows::release()
{
    blocked = QVector<quint8>();
    doubts = QVector<plane_fill_doubt>();
    doubt_starts = QVector<int>();
    found = std::vector<line_doubt>();
}

void plane_fill_rows::add_doubt(int line, int first, int last, int object)
{
    found.push_back({line, {first, last, object}});
}

void plane_fill_rows::build(const plane_fill_grid &g)
{
    grid = g;
    const int points = std::max(grid.points, 1);
    const int last_cell = 2 * points - 2;
    stride = last_cell + 1;
    blocked.fill(0, int(stride * std::max(grid.lines, 0)));
    found.clear();
    const double step = double(grid.step);
    const double per_step = 1 / step;
    const double along_from = double(grid.along_from);
    const double along_to = along_from + double(points - 1) * step;
    const double across_from = double(grid.across_from);

    // The cell holding position x along a line, -1 before the first point
    // and 2 points - 1 after the last. Multiplying by the reciprocal can
    // put a position a hair's breadth from a point into the gap beside it;
    // every position given here has been moved by the slack, outwards for
    // a reach and inwards for a blocked stretch, which is far more.
    const auto cell_at = [&](double x) {
        const double t = std::min(std::max((x - along_from) * per_step, -1.0), double(points));
        const double k = std::floor(t);
        return t == k ? 2 * int(k) : 2 * int(k) + 1;
    };
    // The lines at across positions lo to hi.
    const auto lines_of = [&](double lo, double hi, int &first, int &last) {
        first = int(std::max(0.0, std::ceil(std::max((lo - across_from) / step, -1.0))));
        last = int(std::min(double(grid.lines - 1), std::floor(std::min((hi - across_from) / step, 1e9))));
        return first <= last;
    };

    for (size_t k = 0; k < forms.size(); ++k) {
        const form &f = forms[k];
        if (f.type == form::skipped)
            continue;
        const double along_lo = grid.horizontal ? f.left : f.top;
        const double along_hi = grid.horizontal ? f.right : f.bottom;
        if (along_hi < along_from || along_lo > along_to)
            continue;
        int first_line, last_line;
        if (!lines_of(grid.horizontal ? f.top : f.left, grid.horizontal ? f.bottom : f.right, first_line, last_line))
            continue;
        const double c = f.reach;
        if (f.type == form::pair_test) {
            // The reach outside which the pair test's early exit passes the
            // pair, on the lines it crosses.
            const int first = std::max(0, cell_at(along_lo - slack));
            const int last = std::min(last_cell, cell_at(along_hi + slack));
            if (first > last)
                continue;
            for (int line = first_line; line <= last_line; ++line)
                add_doubt(line, first, last, int(k));
            continue;
        }
        // Along and across the lines.
        const double a_along = grid.horizontal ? f.ax : f.ay, a_across = grid.horizontal ? f.ay : f.ax;
        const double b_along = grid.horizontal ? f.bx : f.by, b_across = grid.horizontal ? f.by : f.bx;
        const bool is_box = f.type == form::box;
        const auto within = [&](double y, double rho, stretch &out) {
            return is_box ? box_stretch(a_along, a_across, b_along, b_across, y, rho, out)
                          : segment_stretch(a_along, a_across, b_along, b_across, y, rho, out);
        };
        for (int line = first_line; line <= last_line; ++line) {
            const double y = across_from + double(line) * step;
            stretch may;
            if (!within(y, c + margin, may))
                continue;
            const int first = std::max(0, cell_at(may.lo - slack));
            const int last = std::min(last_cell, cell_at(may.hi + slack));
            if (first > last)
                continue;
            int sure_first = 0, sure_last = -1;
            stretch sure;
            if (within(y, c - margin, sure) && sure.lo + slack <= sure.hi - slack) {
                sure_first = std::max(0, cell_at(sure.lo + slack));
                sure_last = std::min(last_cell, cell_at(sure.hi - slack));
                if (sure_first <= sure_last)
                    std::fill_n(blocked.data() + qint64(line) * stride + sure_first, sure_last - sure_first + 1,
                                quint8(1));
            }
            if (sure_first != first || sure_last != last)
                add_doubt(line, first, last, int(k));
        }
    }
    std::sort(found.begin(), found.end(), [](const line_doubt &a, const line_doubt &b) {
        return a.line != b.line ? a.line < b.line : a.doubt.first_cell < b.doubt.first_cell;
    });
    doubts.resize(int(found.size()));
    doubt_starts.fill(0, std::max(grid.lines, 0) + 1);
    for (size_t i = 0; i < found.size(); ++i) {
        doubts[int(i)] = found[i].doubt;
        ++doubt_starts[found[i].line + 1];
    }
    for (int i = 0; i < grid.lines; ++i)
        doubt_starts[i + 1] += doubt_starts[i];
}
