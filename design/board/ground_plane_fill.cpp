// The ground-plane fill. Every grid point inside the outline, and far
// enough inside that the hatch line's round end stays within it, is tried
// with the probe wire, as wide as a hatch line plus the spacing on each side,
// running from the start of the current run to the point; the run ends at
// the last point up to which the whole straight line stays clear. Each row
// and column is measured once against the copper crossing it (see
// plane_fill_rows.h): the probe fails on a blocked stretch, and the pair
// test decides only for the objects whose reach the rounding of distances
// makes doubtful, so the answers are those of a pair test with every
// object. Joining finds the crossings by the grid points the segments
// share; the set kept is the one repeated passes over all pairs with
// QLineF::intersects would reach, which for these segments, on one row and
// one column, is exactly whether they share that point.

#include "design/board/ground_plane_fill.h"

#include <QCoreApplication>
#include <QHash>
#include <QPolygon>
#include <QVector>
#include <algorithm>
#include <cstring>
#include <memory>

#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/netlist.h"
#include "design/board/plane_fill_inset.h"
#include "design/board/plane_fill_outline.h"
#include "design/board/plane_fill_rows.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"
#include "design/stored/stored_limits.h"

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
// selected by net, measured along the rows or columns of one pass, each
// object's shape prepared when the pair test first needs it.
struct copper_set {
    QList<object_data *> objects;
    std::vector<clearance_shape> shapes;
    std::unique_ptr<plane_fill_rows> lines;

    void measure(const object_data *probe)
    {
        shapes.resize(size_t(objects.size()));
        lines.reset(new plane_fill_rows(objects, probe));
    }

    const clearance_shape &shape(int i)
    {
        clearance_shape &kept = shapes[size_t(i)];
        if (!kept.object())
            kept = clearance_shape(objects.at(i));
        return kept;
    }
};

struct plane_scan {
    QVector<QPoint> lines;  // the hatch: pairs of segment ends
    object_data *probe = nullptr;
    node_data *end_a = nullptr;
    node_data *end_b = nullptr;
    QPolygon outline;
    std::unique_ptr<plane_outline_rows> outline_rows;
    copper_set others;  // copper of other nets: the hatch keeps clear of it
    copper_set own;     // copper of the plane's net: the hatch anchors to it
    clearance_shape probe_shape;
    QVector<quint8> inside_points;  // row by row: 1 inside, 2 outside
    qint64 column_count = 0;
    QVector<const plane_fill_doubt *> open;
    // Each hatch segment's grid points: its row or column, and its first
    // and last point along it.
    struct run {
        qint64 line;
        int first, last;
    };
    QVector<run> runs;
    QVector<char> touching;  // by segment: it touches copper of the plane's net

    void add_segment(const QPoint &a, const QPoint &b, qint64 line, int first, int last)
    {
        lines.append(a);
        lines.append(b);
        runs.append({line, first, last});
    }

    void place_probe(const QPoint &a, const QPoint &b)
    {
        end_a->point = a;
        end_b->point = b;
        probe->update_geometry();
        probe_shape.refresh();
    }

    // The probe's ends for the pair tests of the scan, which read only
    // them; its rectangle is brought up to date after the scan.
    void move_probe(const QPoint &a, const QPoint &b)
    {
        end_a->point = probe->point1 = a;
        end_b->point = probe->point2 = b;
        probe_shape.refresh();
    }
};

// One row (horizontal) or column of the hatch. A probe from the run's start
// to a point fails where it covers a blocked cell; else the pair test
// decides for the doubts it covers, and it passes when there are none. A
// run never covers a point or gap near the outline (plane_fill_inset.h), so
// its copper stays inside. A blocked point fails whether or not the outline
// holds it, so the outline is asked only about the others. Run starts only move forward, so a doubt
// ending before the current start is dropped for the rest of the line.
void scan_line(plane_scan &s, const plane_fill_rows &rows, const plane_fill_grid &grid, int line,
               const quint8 *near_outline)
{
    const bool horizontal = grid.horizontal;
    const qint64 fixed = grid.across_from + line * grid.step;
    const auto at = [&](int k) {
        const qint64 v = grid.along_from + k * grid.step;
        return horizontal ? QPoint(int(v), int(fixed)) : QPoint(int(fixed), int(v));
    };
    // The outline's answers for the line's points, one step of `stride`
    // apart, found by the rows.
    const quint8 *inside_points = s.inside_points.constData() + (horizontal ? line * s.column_count : line);
    const qint64 stride = horizontal ? 1 : s.column_count;
    if (horizontal)
        s.outline_rows->row(fixed, grid.along_from, grid.step, grid.points,
                            s.inside_points.data() + line * s.column_count);
    const auto inside = [&](int k) { return inside_points[k * stride] == 1; };
    const quint8 *cells = rows.cells(line);
    const plane_fill_doubt *next = rows.doubts_begin(line);
    const plane_fill_doubt *const end = rows.doubts_end(line);
    s.open.clear();
    const auto passes = [&](int a, int b) {
        if (next == end && s.open.isEmpty())
            return true;
        while (next != end && next->first_cell <= 2 * b) {
            if (next->last_cell >= 2 * a)
                s.open.append(next);
            ++next;
        }
        bool placed = false;
        int kept = 0;
        bool pass = true;
        for (int k = 0; k < s.open.size(); ++k) {
            const plane_fill_doubt *o = s.open.at(k);
            if (o->last_cell < 2 * a)
                continue;
            s.open[kept++] = o;
            if (!pass)
                continue;
            if (!placed) {
                s.move_probe(at(a), at(b));
                placed = true;
            }
            if (!insulation_check_shapes(s.probe_shape, s.others.shape(o->object)))
                pass = false;
        }
        s.open.resize(kept);
        return pass;
    };
    // The gap before point k and the point leave the hatch line's copper
    // clear of other nets and inside the outline.
    const auto clear = [&](int k) {
        quint16 blocked, near;
        std::memcpy(&blocked, cells + 2 * k - 1, 2);
        std::memcpy(&near, near_outline + 2 * k - 1, 2);
        return !(blocked | near);
    };
    enum { no_run, one_point, run } state = no_run;
    int start = 0, last = 0;
    for (int k = 0; k < grid.points; ++k) {
        switch (state) {
        case no_run:
            if (!cells[2 * k] && !near_outline[2 * k] && inside(k) && passes(k, k)) {
                start = k;
                state = one_point;
            }
            break;
        case one_point:
            if (clear(k) && inside(k) && passes(start, k)) {
                last = k;
                state = run;
            } else {
                state = no_run;
            }
            break;
        case run:
            if (clear(k) && inside(k) && passes(start, k)) {
                last = k;
            } else {
                s.add_segment(at(start), at(last), line, start, last);
                state = no_run;
            }
            break;
        }
    }
    if (state == run)
        s.add_segment(at(start), at(last), line, start, last);
}

// The point k of a line of the pass.
QPoint grid_point(const plane_fill_grid &grid, qint64 line, int k)
{
    const qint64 along = grid.along_from + k * grid.step;
    const qint64 across = grid.across_from + line * grid.step;
    return grid.horizontal ? QPoint(int(along), int(across)) : QPoint(int(across), int(along));
}

// Whether each segment of the pass, from segment `from` on, touches copper
// of the plane's net: it covers a blocked cell of the plane's own copper,
// or the pair test finds it touching an object doubtful there.
void find_touching(plane_scan &s, const plane_fill_grid &grid, int from)
{
    const plane_fill_rows &own = *s.own.lines;
    for (int i = from; i < s.runs.size(); ++i) {
        const plane_scan::run &r = s.runs.at(i);
        const quint8 *cells = own.cells(int(r.line));
        bool touches = std::memchr(cells + 2 * r.first, 1, size_t(2 * (r.last - r.first) + 1)) != nullptr;
        bool placed = false;
        for (const plane_fill_doubt *d = own.doubts_begin(int(r.line));
             !touches && d != own.doubts_end(int(r.line)) && d->first_cell <= 2 * r.last; ++d) {
            if (d->last_cell < 2 * r.first)
                continue;
            if (!placed) {
                s.move_probe(grid_point(grid, r.line, r.first), grid_point(grid, r.line, r.last));
                placed = true;
            }
            touches = !insulation_check_shapes(s.probe_shape, s.own.shape(d->object));
        }
        s.touching.append(touches ? 1 : 0);
    }
}

// Hatch segments cross where they share a grid point: a row's segment and
// a column's meet at most once, at the grid point they both cover, and the
// segments of one line never meet. The groups of segments joined through
// crossings are found by the grid points; a group is kept when one of its
// segments touches copper of the plane's net.
QVector<char> joined_to_net(plane_scan &s, int horizontal_count, qint64 row_count)
{
    const int n = s.runs.size();
    std::vector<int> parent(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        parent[size_t(i)] = i;
    const auto find = [&parent](int i) {
        while (parent[size_t(i)] != i) {
            parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            i = parent[size_t(i)];
        }
        return i;
    };
    // The segments come line by line, each line's in order along it. For
    // each row, the first of its segments that may still reach the column
    // at hand: the columns come in order too.
    std::vector<int> next(static_cast<size_t>(row_count)), row_end(static_cast<size_t>(row_count));
    for (int r = 0, i = 0; r < row_count; ++r) {
        next[size_t(r)] = i;
        while (i < horizontal_count && s.runs.at(i).line == r)
            ++i;
        row_end[size_t(r)] = i;
    }
    const plane_scan::run *runs = s.runs.constData();
    for (int i = horizontal_count; i < n; ++i) {
        const plane_scan::run &c = runs[i];
        int group = find(i);
        for (qint64 k = c.first; k <= c.last; ++k) {
            int &j = next[size_t(k)];
            const int end = row_end[size_t(k)];
            while (j < end && runs[j].last < c.line)
                ++j;
            if (j == end || runs[j].first > c.line)
                continue;
            const int other = find(j);
            if (other != group) {
                parent[size_t(group)] = other;
                group = other;
            }
        }
    }
    QVector<char> anchored(n, 0);
    for (int i = 0; i < n; ++i) {
        if (s.touching.at(i))
            anchored[find(i)] = 1;
    }
    QVector<char> keep(n);
    for (int i = 0; i < n; ++i)
        keep[i] = anchored.at(find(i));
    return keep;
}
}  // namespace

QVector<QPoint> ground_plane_hatch(const object_data *plane, qint32 plane_net, plane_fill_result *result)
{
    plane_fill_result given = plane_fill_result::no_room;
    if (!result)
        result = &given;
    *result = plane_fill_result::no_room;
    view_data *view = current_view_data;
    if (!view || !current_scene_data || !view->probe_wire || !fillable(plane))
        return QVector<QPoint>();

    // Scan range: the grid lines over the plane's rectangle.
    const qint64 g = plane->width;
    const QRect &r = plane->rect;
    const qint64 x_from = (r.left() / g) * g;
    const qint64 x_to = (r.right() / g + 1) * g;
    const qint64 y_from = (r.top() / g - 1) * g;
    const qint64 y_to = (r.bottom() / g) * g;
    const qint64 column_count = (x_to - x_from) / g + 1;
    const qint64 row_count = (y_to - y_from) / g + 1;
    if (double(column_count) * double(row_count) > double(plane_scan_point_limit)) {
        *result = plane_fill_result::too_large;
        return QVector<QPoint>();
    }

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
    s.probe = probe;
    s.end_a = &view->probe_node_a;
    s.end_b = &view->probe_node_b;
    s.outline = QPolygon(plane->points);
    s.outline_rows = std::make_unique<plane_outline_rows>(s.outline);
    for (object_data *q : qAsConst(current_scene_data->object_list)) {
        if (!is_copper(q) || !probe->on_layers(qint8(q->layer), qint8(q->layerto)))
            continue;
        (q->net == plane_net ? s.own : s.others).objects.append(q);
    }
    s.probe_shape = clearance_shape(probe);
    s.others.measure(probe);
    s.own.measure(probe);

    s.column_count = column_count;
    s.inside_points.resize(int(column_count * row_count));
    const plane_fill_grid rows{true, x_from, y_from, g, int(column_count), int(row_count)};
    plane_fill_inset inset(s.outline, hatch_width(plane));
    s.others.lines->build(rows);
    inset.start(rows);
    for (int i = 0; i < int(row_count); ++i)
        scan_line(s, *s.others.lines, rows, i, inset.cells(i));
    const int horizontal_count = s.lines.size() / 2;
    s.own.lines->build(rows);
    find_touching(s, rows, 0);
    s.own.lines->release();
    const plane_fill_grid columns{false, y_from, x_from, g, int(row_count), int(column_count)};
    s.others.lines->build(columns);
    inset.start(columns);
    for (int i = 0; i < int(column_count); ++i)
        scan_line(s, *s.others.lines, columns, i, inset.cells(i));
    s.others.lines->release();
    s.own.lines->build(columns);
    find_touching(s, columns, horizontal_count);
    s.own.lines->release();

    probe->update_geometry();

    const QVector<char> keep = joined_to_net(s, horizontal_count, row_count);
    const int n = keep.size();
    // The probe is left where the test of every segment in turn leaves it.
    if (n > 0)
        s.place_probe(s.lines.at(2 * n - 2), s.lines.at(2 * n - 1));
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (!keep.at(i))
            continue;
        s.lines[2 * kept] = s.lines.at(2 * i);
        s.lines[2 * kept + 1] = s.lines.at(2 * i + 1);
        ++kept;
    }
    s.lines.resize(2 * kept);
    if (kept > 0)
        *result = plane_fill_result::copper;
    else if (n > 0)
        *result = plane_fill_result::not_joined;
    return s.lines;
}

plane_fill_result ground_plane_fill(object_data *plane, qint32 plane_net)
{
    plane->lines.clear();
    plane->update_geometry();
    plane_fill_result result = plane_fill_result::copper;
    plane->lines = ground_plane_hatch(plane, plane_net, &result);
    return result;
}

QString ground_plane_label(const object_data *plane)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("ground_plane_fill", text); };
    const QString layer = plane->layer < layer_count ? layer_table[plane->layer].name : QString::number(plane->layer);
    if (plane->text.isEmpty())
        return tr("Ground plane on %1").arg(layer);
    return tr("Ground plane %1 on %2").arg(plane->text, layer);
}

QString ground_plane_no_copper_text(const object_data *plane, plane_fill_result result, bool net_found)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("ground_plane_fill", text); };
    const char *why = nullptr;
    if (result == plane_fill_result::copper)
        return QString();
    if (result == plane_fill_result::too_large)
        why = QT_TRANSLATE_NOOP("ground_plane_fill", "%1 is too large to be filled: it has no hatch.");
    else if (!net_found)
        why = QT_TRANSLATE_NOOP("ground_plane_fill", "%1 names a net that no sheet has: it has no hatch.");
    else if (result == plane_fill_result::no_room)
        why = QT_TRANSLATE_NOOP("ground_plane_fill", "%1 has no room for a hatch line: it has no hatch.");
    else
        why = QT_TRANSLATE_NOOP("ground_plane_fill", "%1 touches no copper of its net: it has no hatch.");
    return tr(why).arg(ground_plane_label(plane));
}

namespace {
// The nets of nodes and objects as they were, given back when the scope
// ends.
class kept_nets {
public:
    kept_nets() = default;
    kept_nets(const kept_nets &) = delete;
    kept_nets &operator=(const kept_nets &) = delete;
    ~kept_nets()
    {
        for (const auto &n : qAsConst(nodes))
            n.first->net = n.second;
        for (const auto &o : qAsConst(objects))
            o.first->net = o.second;
    }
    void keep(const QList<node_data *> &list)
    {
        for (node_data *n : list)
            nodes.append({n, n->net});
    }
    void keep(const QList<object_data *> &list)
    {
        for (object_data *o : list)
            objects.append({o, o->net});
    }

private:
    QVector<QPair<node_data *, qint32>> nodes;
    QVector<QPair<object_data *, qint32>> objects;
};
}  // namespace

bool ground_plane_hatches_as_it_stands(const QList<view_data *> &sheets, const QList<object_data *> &planes,
                                       QVector<QVector<QPoint>> &hatches, QStringList *no_copper)
{
    hatches.clear();
    if (no_copper)
        no_copper->clear();
    view_data *board = current_view_data;
    if (!board || !current_scene_data)
        return false;
    const QList<object_data *> &objects = current_scene_data->object_list;
    kept_nets kept;
    for (view_data *sheet : sheets)
        kept.keep(sheet->nodes);
    kept.keep(board->nodes);
    kept.keep(objects);

    const QVector<netlist_entry> entries = build_netlist(sheets, board);
    // The net the update would give each pad's node (a later entry of a
    // node wins), against the one it holds once connectivity has cleared
    // the pads of footprints without a component.
    QHash<const node_data *, qint32> pad_nets;
    for (const netlist_entry &entry : entries) {
        if (entry.pad && entry.pad->node1)
            pad_nets.insert(entry.pad->node1, entry.net);
    }
    compute_board_connectivity();
    for (const object_data *o : objects) {
        if (o->kind == kind_pad && o->node1 && o->node1->net != pad_nets.value(o->node1, 0))
            return false;
    }
    for (object_data *plane : planes) {
        plane->update_geometry();
        plane_fill_result result = plane_fill_result::copper;
        hatches.append(ground_plane_hatch(plane, ground_plane_net(plane->text, entries), &result));
        if (result != plane_fill_result::copper && no_copper)
            no_copper->append(ground_plane_no_copper_text(plane, result, ground_plane_net_found(plane->text, entries)));
    }
    return true;
}
