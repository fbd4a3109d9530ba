// The ground-plane fill. Every grid point inside the outline is tried with
// the probe wire, as wide as a hatch line plus the spacing on each side,
// running from the start of the current run to the point; the run ends at
// the last point up to which the whole straight line stays clear. The probe
// is compared only with the objects a grid index names as possibly touching
// it, and the pair test decides, so the answers are those of a scan of the
// whole object list. Joining spreads from the anchored segments to the
// perpendicular segments that may cross them, each crossing confirmed with
// QLineF::intersects; the set reached is the one repeated passes over all
// pairs would reach.

#include "design/ground_plane_fill.h"

#include <QBitArray>
#include <QLineF>
#include <QPolygon>
#include <QVector>
#include <algorithm>
#include <memory>

#include "design/clearance.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/stored_limits.h"
#include "design/view_data.h"

namespace {
qint32 hatch_width(const object_data *plane)
{
    const qint32 g = plane->width;
    switch (plane->shape) {
    case plane_medium:
        return g / 2;
    case plane_thin:
        return g / 4;
    default:
        return g;
    }
}

bool fillable(const object_data *plane)
{
    const double spacing = plane->penwidth;
    return plane->width >= plane_grid_min && plane->width <= plane_grid_max && spacing >= 0
           && spacing <= plane_spacing_max && plane->shape <= plane_style_max && plane->points.size() >= 3;
}

// The copper of a list that a probe on the plane's layers can meet,
// selected by net, with its index.
struct copper_set {
    QList<object_data *> objects;
    std::unique_ptr<clearance_index> index;
    QVector<int> near;

    // True when some object of the set touches the probe.
    bool touches(const object_data *probe)
    {
        index->candidates(probe, near);
        for (int j : qAsConst(near)) {
            if (!insulation_check_pair(probe, objects.at(j)))
                return true;
        }
        return false;
    }
};

// An object of another net as seen from one row or column: the range of
// run starts and ends along the line over which the probe's extent lies
// within the pair's clearance of the object's, which is where the pair
// test could find them too close. Outside it the test passes the pair.
struct reach_span {
    qint64 lo, hi;
    int shape;
};

// The objects of other nets by the rows (or columns) their reach covers,
// each line's spans sorted by their start.
struct line_spans {
    qint64 from = 0, step = 1, count = 0;
    QVector<QVector<reach_span>> lines;
};

struct plane_scan {
    object_data *plane = nullptr;
    object_data *probe = nullptr;
    node_data *end_a = nullptr;
    node_data *end_b = nullptr;
    QPolygon outline;
    copper_set others;                    // copper of other nets: the hatch keeps clear of it
    copper_set own;                       // copper of the plane's net: the hatch anchors to it
    std::vector<clearance_shape> shapes;  // of others.objects
    std::vector<qint64> clearance;        // each one's pair clearance with the probe, absolute
    clearance_shape probe_shape;
    QBitArray inside_points;  // row by row, found by the rows, read by the columns
    qint64 column_count = 0;

    void place_probe(const QPoint &a, const QPoint &b)
    {
        end_a->point = a;
        end_b->point = b;
        probe->update_geometry();
    }

    // The probe's ends for the pair tests of the scan, which read only
    // them; its rectangle is brought up to date after the scan.
    void move_probe(const QPoint &a, const QPoint &b)
    {
        end_a->point = probe->point1 = a;
        end_b->point = probe->point2 = b;
        probe_shape.refresh();
    }

    bool inside(const QPoint &p) const { return outline.containsPoint(p, Qt::OddEvenFill); }
};

// The spans of every row (horizontal) or column of the scan.
void collect_spans(const plane_scan &s, bool horizontal, line_spans &out)
{
    out.lines.resize(int(out.count));
    for (int k = 0; k < int(s.shapes.size()); ++k) {
        const clearance_shape &shape = s.shapes[size_t(k)];
        if (!shape.valid())
            continue;
        const clearance_extent &e = shape.extent();
        const qint64 c = s.clearance[size_t(k)];
        const qint64 across_lo = (horizontal ? e.top : e.left) - c;
        const qint64 across_hi = (horizontal ? e.bottom : e.right) + c;
        const qint64 along_lo = (horizontal ? e.left : e.top) - c;
        const qint64 along_hi = (horizontal ? e.right : e.bottom) + c;
        // The lines from + i step with across_lo <= line <= across_hi.
        const qint64 first =
            std::max<qint64>(0, across_lo <= out.from ? 0 : (across_lo - out.from + out.step - 1) / out.step);
        const qint64 last =
            std::min<qint64>(out.count - 1, across_hi < out.from ? -1 : (across_hi - out.from) / out.step);
        for (qint64 i = first; i <= last; ++i)
            out.lines[int(i)].append({along_lo, along_hi, k});
    }
    for (QVector<reach_span> &line : out.lines)
        std::sort(line.begin(), line.end(), [](const reach_span &a, const reach_span &b) { return a.lo < b.lo; });
}

// One row (horizontal) or column of the hatch: the points along it from
// `from` to `to`, `fixed` being the row's y or the column's x. A probe from
// the run's start to a point is compared with the objects whose span holds
// both ends' positions; the others pass the pair test before it measures
// anything. Run starts only move forward, so a span ending before the
// current start is dropped for the rest of the line.
void scan_line(plane_scan &s, const QVector<reach_span> &spans, bool horizontal, qint64 line, qint64 fixed, qint64 from,
               qint64 to, qint64 step)
{
    const auto at = [&](qint64 v) { return horizontal ? QPoint(int(v), int(fixed)) : QPoint(int(fixed), int(v)); };
    const auto inside = [&](qint64 v, const QPoint &p) {
        const qint64 k = (v - from) / step;
        if (!horizontal)
            return s.inside_points.testBit(int(k * s.column_count + line));
        const bool in = s.inside(p);
        if (in)
            s.inside_points.setBit(int(line * s.column_count + k));
        return in;
    };
    int next = 0;
    QVector<reach_span> open;
    const auto clear = [&](qint64 a, qint64 b) {
        while (next < spans.size() && spans.at(next).lo <= b) {
            if (spans.at(next).hi >= a)
                open.append(spans.at(next));
            ++next;
        }
        bool placed = false;
        int kept = 0;
        bool passes = true;
        for (int k = 0; k < open.size(); ++k) {
            const reach_span &o = open.at(k);
            if (o.hi < a)
                continue;
            open[kept++] = o;
            if (!passes)
                continue;
            if (!placed) {
                s.move_probe(at(a), at(b));
                placed = true;
            }
            if (!insulation_check_shapes(s.probe_shape, s.shapes[size_t(o.shape)]))
                passes = false;
        }
        open.resize(kept);
        return passes;
    };
    enum { no_run, one_point, run } state = no_run;
    qint64 start = 0, last = 0;
    for (qint64 v = from; v <= to; v += step) {
        const QPoint p = at(v);
        switch (state) {
        case no_run:
            if (inside(v, p) && clear(v, v)) {
                start = v;
                state = one_point;
            }
            break;
        case one_point:
            if (inside(v, p) && clear(start, v)) {
                last = v;
                state = run;
            } else {
                state = no_run;
            }
            break;
        case run:
            if (inside(v, p) && clear(start, v)) {
                last = v;
            } else {
                s.plane->lines.append(at(start));
                s.plane->lines.append(at(last));
                state = no_run;
            }
            break;
        }
    }
    if (state == run) {
        s.plane->lines.append(at(start));
        s.plane->lines.append(at(last));
    }
}

// A hatch segment as a line on a fixed row or column, from lo to hi.
struct span {
    qint64 fixed, lo, hi;
    int segment;
};

bool span_before(const span &a, const span &b)
{
    return a.fixed != b.fixed ? a.fixed < b.fixed : a.lo < b.lo;
}

QLineF segment_line(const QVector<QPoint> &lines, int i)
{
    return QLineF(QPointF(lines.at(2 * i)), QPointF(lines.at(2 * i + 1)));
}

// Spreads keep from the kept segments to every segment that crosses a kept
// one. Only perpendicular segments can cross; the candidates are those on a
// row or column within one grid step of the segment, whose range reaches
// within one step of it, and QLineF decides.
qint64 floor_div(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && a < 0);
}

// Hatch lines from `from`, one step apart: the first span of each, and the
// end of the last. The spans are sorted and lie on those lines.
QVector<int> line_starts(const QVector<span> &spans, qint64 from, qint64 step, qint64 count)
{
    QVector<int> starts(int(count) + 1, 0);
    int k = 0;
    for (qint64 i = 0; i <= count; ++i) {
        while (k < spans.size() && spans.at(k).fixed < from + i * step)
            ++k;
        starts[int(i)] = k;
    }
    starts[int(count)] = spans.size();
    return starts;
}

// The grid of the hatch: rows from y_from, columns from x_from.
struct hatch_grid {
    qint64 x_from, y_from, step, column_count, row_count;
};

void spread(const QVector<QPoint> &lines, int horizontal_count, const hatch_grid &grid, QVector<char> &keep)
{
    const qint64 step = grid.step;
    const int n = lines.size() / 2;
    QVector<span> rows, columns;
    for (int i = 0; i < n; ++i) {
        const QPoint &a = lines.at(2 * i);
        const QPoint &b = lines.at(2 * i + 1);
        if (i < horizontal_count)
            rows.append({a.y(), std::min(a.x(), b.x()), std::max(a.x(), b.x()), i});
        else
            columns.append({a.x(), std::min(a.y(), b.y()), std::max(a.y(), b.y()), i});
    }
    std::sort(rows.begin(), rows.end(), span_before);
    std::sort(columns.begin(), columns.end(), span_before);
    QVector<span> of(n);
    for (const span &r : qAsConst(rows))
        of[r.segment] = r;
    for (const span &c : qAsConst(columns))
        of[c.segment] = c;
    const QVector<int> row_starts = line_starts(rows, grid.y_from, step, grid.row_count);
    const QVector<int> column_starts = line_starts(columns, grid.x_from, step, grid.column_count);

    QVector<int> queue;
    for (int i = 0; i < n; ++i) {
        if (keep.at(i))
            queue.append(i);
    }
    for (int q = 0; q < queue.size(); ++q) {
        const int j = queue.at(q);
        const span &kept = of.at(j);
        const bool from_row = j < horizontal_count;
        const QVector<span> &across = from_row ? columns : rows;
        const QVector<int> &starts = from_row ? column_starts : row_starts;
        const qint64 from = from_row ? grid.x_from : grid.y_from;
        const qint64 count = from_row ? grid.column_count : grid.row_count;
        const QLineF kept_line = segment_line(lines, j);
        // The lines across at kept.lo - step up to kept.hi + step.
        const qint64 first = std::max<qint64>(0, -floor_div(from - (kept.lo - step), step));
        const qint64 last = std::min<qint64>(count - 1, floor_div(kept.hi + step - from, step));
        for (qint64 line = first; line <= last; ++line) {
            // Spans on this line are disjoint and sorted: skip those ending
            // before the kept segment's own line comes within reach.
            const auto begin = across.begin() + starts.at(int(line));
            const auto end = across.begin() + starts.at(int(line) + 1);
            auto c = std::lower_bound(begin, end, kept.fixed - step, [](const span &s, qint64 f) { return s.hi < f; });
            for (; c != end && c->lo <= kept.fixed + step; ++c) {
                const int i = c->segment;
                if (!keep.at(i)
                    && segment_line(lines, i).intersects(kept_line, nullptr) == QLineF::BoundedIntersection) {
                    keep[i] = 1;
                    queue.append(i);
                }
            }
        }
    }
}
}  // namespace

void ground_plane_fill(object_data *plane, qint32 plane_net)
{
    plane->lines.clear();
    view_data *view = current_view_data;
    if (!view || !current_scene_data || !view->probe_wire || !fillable(plane))
        return;
    plane->update_geometry();

    // Scan range: the grid lines over the plane's rectangle.
    const qint64 g = plane->width;
    const QRect &r = plane->rect;
    const qint64 x_from = (r.left() / g) * g;
    const qint64 x_to = (r.right() / g + 1) * g;
    const qint64 y_from = (r.top() / g - 1) * g;
    const qint64 y_to = (r.bottom() / g) * g;
    const qint64 column_count = (x_to - x_from) / g + 1;
    const qint64 row_count = (y_to - y_from) / g + 1;
    if (double(column_count) * double(row_count) > double(plane_scan_point_limit))
        return;

    // The probe: a hatch line widened by the spacing on each side, of the
    // plane's net, on the plane's layers.
    object_data *probe = view->probe_wire;
    probe->layer = plane->layer;
    probe->layerto = plane->layerto;
    probe->node1 = &view->probe_node_a;
    probe->node2 = &view->probe_node_b;
    probe->penwidth = double(hatch_width(plane)) + 2.0 * plane->penwidth;
    probe->net = plane_net;

    const working_clearance_scope touching(0, 0, 0);
    plane_scan s;
    s.plane = plane;
    s.probe = probe;
    s.end_a = &view->probe_node_a;
    s.end_b = &view->probe_node_b;
    s.outline = QPolygon(plane->points);
    for (object_data *q : qAsConst(current_scene_data->object_list)) {
        if (!is_copper(q) || !probe->on_layers(qint8(q->layer), qint8(q->layerto)))
            continue;
        (q->net == plane_net ? s.own : s.others).objects.append(q);
    }
    s.own.index.reset(new clearance_index(s.own.objects, 0));
    s.probe_shape = clearance_shape(probe);
    s.shapes.reserve(size_t(s.others.objects.size()));
    for (const object_data *q : qAsConst(s.others.objects)) {
        s.shapes.emplace_back(q);
        s.clearance.push_back(std::llabs(pair_clearance(probe, q)));
    }

    s.column_count = column_count;
    s.inside_points.resize(int(column_count * row_count));
    line_spans rows{y_from, g, row_count, {}};
    collect_spans(s, true, rows);
    for (int i = 0; i < int(row_count); ++i)
        scan_line(s, rows.lines.at(i), true, i, y_from + i * g, x_from, x_to, g);
    rows = line_spans();
    const int horizontal_count = plane->lines.size() / 2;
    line_spans columns{x_from, g, column_count, {}};
    collect_spans(s, false, columns);
    for (int i = 0; i < int(column_count); ++i)
        scan_line(s, columns.lines.at(i), false, i, x_from + i * g, y_from, y_to, g);

    probe->update_geometry();

    // Anchoring: the segments that touch copper of the plane's net.
    const int n = plane->lines.size() / 2;
    QVector<char> keep(n, 0);
    for (int i = 0; i < n; ++i) {
        s.place_probe(plane->lines.at(2 * i), plane->lines.at(2 * i + 1));
        keep[i] = s.own.touches(probe) ? 1 : 0;
    }
    spread(plane->lines, horizontal_count, {x_from, y_from, g, column_count, row_count}, keep);

    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (!keep.at(i))
            continue;
        plane->lines[2 * kept] = plane->lines.at(2 * i);
        plane->lines[2 * kept + 1] = plane->lines.at(2 * i + 1);
        ++kept;
    }
    plane->lines.resize(2 * kept);
}
