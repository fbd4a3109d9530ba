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

struct plane_scan {
    object_data *plane;
    object_data *probe;
    node_data *end_a;
    node_data *end_b;
    QPolygon outline;
    copper_set others;  // copper of other nets: the hatch keeps clear of it
    copper_set own;     // copper of the plane's net: the hatch anchors to it

    void place_probe(const QPoint &a, const QPoint &b)
    {
        end_a->point = a;
        end_b->point = b;
        probe->update_geometry();
    }

    bool inside(const QPoint &p) const { return outline.containsPoint(p, Qt::OddEvenFill); }

    bool clear(const QPoint &a, const QPoint &b)
    {
        place_probe(a, b);
        return !others.touches(probe);
    }
};

// One row (horizontal) or column of the hatch: the points along it from
// `from` to `to`, `fixed` being the row's y or the column's x.
void scan_line(plane_scan &s, bool horizontal, qint64 fixed, qint64 from, qint64 to, qint64 step)
{
    const auto at = [&](qint64 v) { return horizontal ? QPoint(int(v), int(fixed)) : QPoint(int(fixed), int(v)); };
    enum { no_run, one_point, run } state = no_run;
    qint64 start = 0, last = 0;
    for (qint64 v = from; v <= to; v += step) {
        const QPoint p = at(v);
        switch (state) {
        case no_run:
            if (s.inside(p) && s.clear(p, p)) {
                start = v;
                state = one_point;
            }
            break;
        case one_point:
            if (s.inside(p) && s.clear(at(start), p)) {
                last = v;
                state = run;
            } else {
                state = no_run;
            }
            break;
        case run:
            if (s.inside(p) && s.clear(at(start), p)) {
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

void ground_plane_scan_rows(plane_scan &s, qint64 y, qint64 x_from, qint64 x_to, qint64 step)
{
    scan_line(s, true, y, x_from, x_to, step);
}

void ground_plane_scan_columns(plane_scan &s, qint64 x, qint64 y_from, qint64 y_to, qint64 step)
{
    scan_line(s, false, x, y_from, y_to, step);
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
void spread(const QVector<QPoint> &lines, int horizontal_count, qint64 step, QVector<char> &keep)
{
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

    QVector<int> queue;
    for (int i = 0; i < n; ++i) {
        if (keep.at(i))
            queue.append(i);
    }
    for (int q = 0; q < queue.size(); ++q) {
        const int j = queue.at(q);
        const span &kept = of.at(j);
        const QVector<span> &across = j < horizontal_count ? columns : rows;
        const QLineF kept_line = segment_line(lines, j);
        // The first span on a line at or after kept.lo - step.
        auto it = std::lower_bound(across.begin(), across.end(), kept.lo - step,
                                   [](const span &s, qint64 f) { return s.fixed < f; });
        while (it != across.end() && it->fixed <= kept.hi + step) {
            const qint64 line = it->fixed;
            // Spans on this line are disjoint and sorted: skip those ending
            // before the kept segment's own line comes within reach.
            auto end =
                std::lower_bound(it, across.end(), line + 1, [](const span &s, qint64 f) { return s.fixed < f; });
            auto c = std::lower_bound(it, end, kept.fixed - step, [](const span &s, qint64 f) { return s.hi < f; });
            for (; c != end && c->lo <= kept.fixed + step; ++c) {
                const int i = c->segment;
                if (!keep.at(i)
                    && segment_line(lines, i).intersects(kept_line, nullptr) == QLineF::BoundedIntersection) {
                    keep[i] = 1;
                    queue.append(i);
                }
            }
            it = end;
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
    plane_scan s{plane, probe, &view->probe_node_a, &view->probe_node_b, QPolygon(plane->points), {}, {}};
    for (object_data *q : qAsConst(current_scene_data->object_list)) {
        if (!is_copper(q) || !probe->on_layers(qint8(q->layer), qint8(q->layerto)))
            continue;
        (q->net == plane_net ? s.own : s.others).objects.append(q);
    }
    s.others.index.reset(new clearance_index(s.others.objects, 0));
    s.own.index.reset(new clearance_index(s.own.objects, 0));

    for (qint64 y = y_from; y <= y_to; y += g)
        ground_plane_scan_rows(s, y, x_from, x_to, g);
    const int horizontal_count = plane->lines.size() / 2;
    for (qint64 x = x_from; x <= x_to; x += g)
        ground_plane_scan_columns(s, x, y_from, y_to, g);

    // Anchoring: the segments that touch copper of the plane's net.
    const int n = plane->lines.size() / 2;
    QVector<char> keep(n, 0);
    for (int i = 0; i < n; ++i) {
        s.place_probe(plane->lines.at(2 * i), plane->lines.at(2 * i + 1));
        keep[i] = s.own.touches(probe) ? 1 : 0;
    }
    spread(plane->lines, horizontal_count, g, keep);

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
