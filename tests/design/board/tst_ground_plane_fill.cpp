// The ground-plane hatch on small boards built in code, and the fast fill
// against the literal one (every probe against the whole list, repeated
// passes over all segment pairs) on random boards and on a small generated
// dense board, its planes in every style and after edits.

#include <QtTest>

#include <limits>

#include "board_fixture.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/component_links.h"
#include "design/board/ground_plane_fill.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/node_data.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_sax_handler.h"
#include "reach_edge_copper.h"
#include "support/sanitized_build.h"
#include "support/test_support.h"
#include "tools/library_maker/dense_board.h"
#include "tools/library_maker/library_files.h"

namespace {
using segments = QVector<QPoint>;

object_data *add_plane(test_board &b, const QVector<QPoint> &outline, qint32 grid, double spacing, quint8 style,
                       quint8 layer = layer_copper_top)
{
    auto *o = new object_data(kind_groundplane);
    o->layer = o->layerto = layer;
    o->points = outline;
    o->width = grid;
    o->penwidth = spacing;
    o->shape = style;
    return b.add(o);
}

// A square outline whose inside grid points run from g to 10 g both ways.
QVector<QPoint> square_outline(qint32 g)
{
    const qint32 lo = g / 2, hi = 10 * g + g / 2;
    return {QPoint(lo, lo), QPoint(hi, lo), QPoint(hi, hi), QPoint(lo, hi)};
}

object_data *netted_pad(test_board &b, qint32 x, qint32 y, qint32 d, qint32 net)
{
    object_data *p = b.pad(x, y, d, d, pad_round);
    p->net = net;
    return p;
}

// The horizontal segments of a hatch on row y, in order.
segments row(const object_data *plane, qint32 y)
{
    segments out;
    for (int i = 0; i + 1 < plane->lines.size(); i += 2) {
        if (plane->lines.at(i).y() == y && plane->lines.at(i + 1).y() == y)
            out << plane->lines.at(i) << plane->lines.at(i + 1);
    }
    return out;
}

// The literal fill, with touching measured on the shapes.
bool touches_net(const object_data *probe, bool same_net)
{
    for (const object_data *q : qAsConst(current_scene_data->object_list)) {
        if ((q->net == probe->net) == same_net && is_copper(q) && shapes_touch(probe, q))
            return true;
    }
    return false;
}

bool probe_passes(object_data *probe, view_data &view, const QPoint &a, const QPoint &b)
{
    view.probe_node_a.point = a;
    view.probe_node_b.point = b;
    probe->update_geometry();
    return !touches_net(probe, false);
}

// The squared distance from p to the segment a b, as a fraction num / den.
void squared_distance(const QPoint &p, const QPoint &a, const QPoint &b, __int128 &num, __int128 &den)
{
    const __int128 abx = b.x() - qint64(a.x()), aby = b.y() - qint64(a.y());
    const __int128 apx = p.x() - qint64(a.x()), apy = p.y() - qint64(a.y());
    const __int128 bpx = p.x() - qint64(b.x()), bpy = p.y() - qint64(b.y());
    const __int128 dot = apx * abx + apy * aby, length2 = abx * abx + aby * aby;
    den = 1;
    if (dot <= 0 || length2 == 0) {
        num = apx * apx + apy * apy;
    } else if (dot >= length2) {
        num = bpx * bpx + bpy * bpy;
    } else {
        const __int128 cross = abx * apy - aby * apx;
        num = cross * cross;
        den = length2;
    }
}

// The copper of a hatch line from a to b, drawn with a round pen of the
// hatch width, lies inside the outline: a lies inside it, and no edge of
// it comes closer to the line than half the width.
bool copper_inside(const QPolygon &outline, const QPoint &a, const QPoint &b, qint32 width)
{
    if (!outline.containsPoint(a, Qt::OddEvenFill))
        return false;
    const QLineF line{QPointF(a), QPointF(b)};
    for (int i = 0; i < outline.size(); ++i) {
        const QPoint &e = outline.at(i), &f = outline.at((i + 1) % outline.size());
        if (line.intersects(QLineF(QPointF(e), QPointF(f)), nullptr) == QLineF::BoundedIntersection)
            return false;
        const QPoint *ends[][3] = {{&a, &e, &f}, {&b, &e, &f}, {&e, &a, &b}, {&f, &a, &b}};
        for (const auto &t : ends) {
            __int128 num, den;
            squared_distance(*t[0], *t[1], *t[2], num, den);
            if (4 * num < __int128(width) * width * den)
                return false;
        }
    }
    return true;
}

void literal_line(object_data *plane, view_data &view, const QPolygon &outline, bool horizontal, qint64 fixed,
                  qint64 from, qint64 to, qint64 step, qint32 width)
{
    const auto at = [&](qint64 v) { return horizontal ? QPoint(int(v), int(fixed)) : QPoint(int(fixed), int(v)); };
    object_data *probe = view.probe_wire;
    int state = 0;
    qint64 start = 0, last = 0;
    for (qint64 v = from; v <= to; v += step) {
        const QPoint p = at(v);
        if (state == 0) {
            if (copper_inside(outline, p, p, width) && probe_passes(probe, view, p, p)) {
                start = v;
                state = 1;
            }
        } else if (copper_inside(outline, at(start), p, width) && probe_passes(probe, view, at(start), p)) {
            last = v;
            state = 2;
        } else {
            if (state == 2)
                plane->lines << at(start) << at(last);
            state = 0;
        }
    }
    if (state == 2)
        plane->lines << at(start) << at(last);
}

void literal_fill(object_data *plane, qint32 net, view_data &view)
{
    plane->lines.clear();
    plane->update_geometry();
    const qint64 g = plane->width;
    const QRect &r = plane->rect;
    const qint64 x_from = (r.left() / g) * g, x_to = (r.right() / g + 1) * g;
    const qint64 y_from = (r.top() / g - 1) * g, y_to = (r.bottom() / g) * g;
    object_data *probe = view.probe_wire;
    probe->layer = plane->layer;
    probe->layerto = plane->layerto;
    probe->node1 = &view.probe_node_a;
    probe->node2 = &view.probe_node_b;
    const qint32 hatch = plane->shape == plane_full     ? plane->width
                         : plane->shape == plane_medium ? plane->width / 2
                                                        : plane->width / 4;
    probe->penwidth = hatch + 2 * plane->penwidth;
    probe->net = net;
    const QPolygon outline(plane->points);
    for (qint64 y = y_from; y <= y_to; y += g)
        literal_line(plane, view, outline, true, y, x_from, x_to, g, hatch);
    for (qint64 x = x_from; x <= x_to; x += g)
        literal_line(plane, view, outline, false, x, y_from, y_to, g, hatch);
    const int n = plane->lines.size() / 2;
    QVector<bool> keep(n);
    for (int i = 0; i < n; ++i) {
        view.probe_node_a.point = plane->lines.at(2 * i);
        view.probe_node_b.point = plane->lines.at(2 * i + 1);
        probe->update_geometry();
        keep[i] = touches_net(probe, true);
    }
    const auto line = [plane](int i) {
        return QLineF(QPointF(plane->lines.at(2 * i)), QPointF(plane->lines.at(2 * i + 1)));
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < n; ++i) {
            if (keep.at(i))
                continue;
            for (int j = 0; j < n && !keep.at(i); ++j) {
                if (keep.at(j) && line(i).intersects(line(j), nullptr) == QLineF::BoundedIntersection) {
                    keep[i] = true;
                    changed = true;
                }
            }
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        if (!keep.at(i))
            plane->lines.remove(2 * i, 2);
    }
}

struct named_net {
    QString name;
    qint32 net;
};
}  // namespace

class tst_ground_plane_fill : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_test_font(); }
    void empty_plane_gives_full_rows_and_columns_data();
    void empty_plane_gives_full_rows_and_columns();
    void plane_drawn_on_the_grid_lines_data();
    void plane_drawn_on_the_grid_lines();
    void hatch_copper_stays_inside_the_outline_data();
    void hatch_copper_stays_inside_the_outline();
    void gap_around_copper_of_another_net_data();
    void gap_around_copper_of_another_net();
    void only_hatch_joined_to_own_net_stays();
    void plane_net_from_its_name();
    void plane_of_net_zero();
    void planes_that_cannot_be_scanned_data();
    void planes_that_cannot_be_scanned();
    void random_boards_match_the_literal_fill();
    void copper_at_the_edge_of_its_reach_matches_the_literal_fill();
    void dense_board_matches_the_literal_fill();
};

void tst_ground_plane_fill::empty_plane_gives_full_rows_and_columns_data()
{
    QTest::addColumn<quint8>("style");
    QTest::addColumn<qint32>("grid");
    QTest::newRow("full 1000") << quint8(plane_full) << 1000;
    QTest::newRow("medium 2500") << quint8(plane_medium) << 2500;
    QTest::newRow("thin 5000") << quint8(plane_thin) << 5000;
}

// Nothing of another net inside: every row and column runs between the
// outline crossings, rows first, and all of it stays when copper of the
// plane's net touches it, all of it goes when none does.
void tst_ground_plane_fill::empty_plane_gives_full_rows_and_columns()
{
    QFETCH(quint8, style);
    QFETCH(qint32, grid);
    for (bool anchored : {true, false}) {
        test_board b;
        object_data *plane = add_plane(b, square_outline(grid), grid, 500, style);
        if (anchored)
            netted_pad(b, 7 * grid, 3 * grid, 200, 5);
        netted_pad(b, 60 * grid, 60 * grid, 200, 6);  // another net, far away
        ground_plane_fill(plane, 5);
        segments expected;
        if (anchored) {
            for (qint32 y = grid; y <= 10 * grid; y += grid)
                expected << QPoint(grid, y) << QPoint(10 * grid, y);
            for (qint32 x = grid; x <= 10 * grid; x += grid)
                expected << QPoint(x, grid) << QPoint(x, 10 * grid);
        }
        QCOMPARE(plane->lines, expected);
    }
}

void tst_ground_plane_fill::plane_drawn_on_the_grid_lines_data()
{
    QTest::addColumn<quint8>("style");
    QTest::newRow("full") << quint8(plane_full);
    QTest::newRow("medium") << quint8(plane_medium);
    QTest::newRow("thin") << quint8(plane_thin);
}

// A plane drawn on the board outline, its edges on grid lines: the grid
// points on the outline would put half a hatch line beyond it, so the
// hatch runs on the lines one step inside, on all four sides.
void tst_ground_plane_fill::plane_drawn_on_the_grid_lines()
{
    QFETCH(quint8, style);
    const qint32 g = 2500;
    test_board b;
    object_data *plane =
        add_plane(b, {QPoint(0, 0), QPoint(10 * g, 0), QPoint(10 * g, 8 * g), QPoint(0, 8 * g)}, g, 500, style);
    netted_pad(b, 4 * g, 4 * g, 200, 5);
    ground_plane_fill(plane, 5);
    segments expected;
    for (qint32 y = g; y <= 7 * g; y += g)
        expected << QPoint(g, y) << QPoint(9 * g, y);
    for (qint32 x = g; x <= 9 * g; x += g)
        expected << QPoint(x, g) << QPoint(x, 7 * g);
    QCOMPARE(plane->lines, expected);
}

void tst_ground_plane_fill::hatch_copper_stays_inside_the_outline_data()
{
    QTest::addColumn<QVector<QPoint>>("outline");
    QTest::addColumn<qint32>("grid");
    QTest::addColumn<QPoint>("anchor");
    // Just outside the grid lines on every side: the outer grid points lie
    // inside, closer to the outline than half a hatch line.
    QTest::newRow("rectangle off the grid")
        << QVector<QPoint>{{-100, -60}, {25100, -60}, {25100, 20070}, {-100, 20070}} << 2500 << QPoint(5000, 5000);
    QTest::newRow("triangle") << QVector<QPoint>{{300, 200}, {30000, 4100}, {9000, 26000}} << 1000
                              << QPoint(10000, 8000);
    // Beside the end of an edge across the rows, at a concave corner, a
    // row is near only the corner: a grid point closer to the edge's line
    // than half a hatch line is clear of the corner.
    QTest::newRow("concave corner") << QVector<QPoint>{{-100, -60},  {25100, -60},  {25100, 8500},
                                                       {6100, 8500}, {6100, 20070}, {-100, 20070}}
                                    << 2500 << QPoint(2500, 2500);
    // A notch whose tip lies between two grid points of a row.
    QTest::newRow("notched") << QVector<QPoint>{{0, 0},     {12000, 0},     {12500, 5300}, {13000, 0},
                                                {25000, 0}, {25000, 15000}, {0, 15000}}
                             << 2500 << QPoint(5000, 10000);
    // Long edges a few units off the rows, and a hole from a crossing
    // outline.
    QTest::newRow("shallow edges") << QVector<QPoint>{{1, 4998}, {40000, 5003}, {40000, 25002}, {3, 24997}} << 5000
                                   << QPoint(20000, 15000);
    QTest::newRow("crossing itself") << QVector<QPoint>{{0, 0},       {20000, 0},    {20000, 20000}, {5000, 20000},
                                                        {5000, 5000}, {15000, 5000}, {15000, 15000}, {0, 15000}}
                                     << 1000 << QPoint(17000, 10000);
}

// Every hatch line, with its round ends as a pen of the hatch width draws
// it, lies inside the outline in every style, and the fill gives the
// literal fill's segments.
void tst_ground_plane_fill::hatch_copper_stays_inside_the_outline()
{
    QFETCH(QVector<QPoint>, outline);
    QFETCH(qint32, grid);
    QFETCH(QPoint, anchor);
    for (const quint8 style : {quint8(plane_full), quint8(plane_medium), quint8(plane_thin)}) {
        test_board b;
        object_data *plane = add_plane(b, outline, grid, 300, style);
        netted_pad(b, anchor.x(), anchor.y(), 500, 5);
        // Copper of another net near the outline.
        netted_pad(b, outline.at(1).x() - 2000, outline.at(1).y() + 2500, 1500, 7);
        b.refresh();
        ground_plane_fill(plane, 5);
        const segments fast = plane->lines;
        const qint32 width = style == plane_full ? grid : style == plane_medium ? grid / 2 : grid / 4;
        const QPolygon polygon(outline);
        for (int i = 0; i + 1 < fast.size(); i += 2)
            QVERIFY2(copper_inside(polygon, fast.at(i), fast.at(i + 1), width),
                     qPrintable(QStringLiteral("style %1: %2,%3 to %4,%5")
                                    .arg(style)
                                    .arg(fast.at(i).x())
                                    .arg(fast.at(i).y())
                                    .arg(fast.at(i + 1).x())
                                    .arg(fast.at(i + 1).y())));
        QVERIFY(fast.size() > 8);
        literal_fill(plane, 5, b.view);
        QCOMPARE(fast, plane->lines);
    }
}

void tst_ground_plane_fill::gap_around_copper_of_another_net_data()
{
    QTest::addColumn<quint8>("style");
    QTest::addColumn<qint32>("grid");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<segments>("centre_row");
    // A pad of diameter 2000 at (5 g, 5 g). Probe 4000 + 2000 = 6000 wide:
    // the reach is 3000 + 1000 = 4000, exactly one grid step, which counts
    // as too close.
    QTest::newRow("full") << quint8(plane_full) << 4000 << 1000.0
                          << segments{{4000, 20000}, {12000, 20000}, {28000, 20000}, {40000, 20000}};
    // Probe 1000 + 2000 = 3000 wide: reach 2500.
    QTest::newRow("thin") << quint8(plane_thin) << 4000 << 1000.0
                          << segments{{4000, 20000}, {16000, 20000}, {24000, 20000}, {40000, 20000}};
    // Probe 2000 + 5000 = 7000 wide: reach 4500.
    QTest::newRow("medium") << quint8(plane_medium) << 4000 << 2500.0
                            << segments{{4000, 20000}, {12000, 20000}, {28000, 20000}, {40000, 20000}};
    // Grid 1000, thin: probe 250 + 600 = 850, reach 425 + 1000 = 1425.
    QTest::newRow("thin fine") << quint8(plane_thin) << 1000 << 300.0
                               << segments{{1000, 5000}, {3000, 5000}, {7000, 5000}, {10000, 5000}};
}

// A pad of another net inside the plane: rows and columns stop short of it
// by the spacing plus half the hatch width plus half the pad, and start
// again beyond it; the far rows run through.
void tst_ground_plane_fill::gap_around_copper_of_another_net()
{
    QFETCH(quint8, style);
    QFETCH(qint32, grid);
    QFETCH(double, spacing);
    QFETCH(segments, centre_row);
    test_board b;
    object_data *plane = add_plane(b, square_outline(grid), grid, spacing, style);
    netted_pad(b, 5 * grid, 5 * grid, 2000, 7);
    netted_pad(b, grid, grid, 100, 5);
    netted_pad(b, 10 * grid, 10 * grid, 100, 5);
    ground_plane_fill(plane, 5);
    QCOMPARE(row(plane, 5 * grid), centre_row);
    // The column through the pad is split the same way.
    segments column;
    for (int i = 0; i + 1 < plane->lines.size(); i += 2) {
        if (plane->lines.at(i).x() == 5 * grid && plane->lines.at(i + 1).x() == 5 * grid)
            column << plane->lines.at(i) << plane->lines.at(i + 1);
    }
    segments turned;
    for (const QPoint &p : qAsConst(centre_row))
        turned << QPoint(p.y(), p.x());
    QCOMPARE(column, turned);
    QCOMPARE(row(plane, grid), (segments{{grid, grid}, {10 * grid, grid}}));
    QCOMPARE(row(plane, 10 * grid), (segments{{grid, 10 * grid}, {10 * grid, 10 * grid}}));
}

// A track of another net cuts the plane in two: the half that touches a
// pad of the plane's net stays, joined through crossing lines; the other
// half is removed. Then a lone passing point between two obstacles makes
// no segment.
void tst_ground_plane_fill::only_hatch_joined_to_own_net_stays()
{
    test_board b;
    object_data *plane = add_plane(b, square_outline(1000), 1000, 200, plane_full);
    object_data *cut = b.track(b.node(5500, 0), b.node(5500, 11000), 200);
    cut->net = 7;
    netted_pad(b, 2000, 2000, 500, 5);
    ground_plane_fill(plane, 5);
    // Probe 1400 wide: reach 700 + 100 = 800 from the track's line.
    segments expected;
    for (qint32 y = 1000; y <= 10000; y += 1000)
        expected << QPoint(1000, y) << QPoint(4000, y);
    for (qint32 x = 1000; x <= 4000; x += 1000)
        expected << QPoint(x, 1000) << QPoint(x, 10000);
    QCOMPARE(plane->lines, expected);

    // Pads of net 7 around (8000, 8000) leave that point alone clear on
    // row 8000: it makes no segment, and the row keeps only its left part.
    netted_pad(b, 8000, 6700, 200, 7);
    netted_pad(b, 8000, 9300, 200, 7);
    netted_pad(b, 6500, 8000, 200, 7);
    netted_pad(b, 9500, 8000, 200, 7);
    netted_pad(b, 9000, 9000, 200, 5);
    ground_plane_fill(plane, 5);
    for (int i = 0; i + 1 < plane->lines.size(); i += 2)
        QVERIFY(plane->lines.at(i) != plane->lines.at(i + 1));
    QCOMPARE(row(plane, 8000), (segments{{1000, 8000}, {4000, 8000}}));
}

void tst_ground_plane_fill::plane_net_from_its_name()
{
    const QVector<named_net> entries = {{"GND", 2}, {"", 3}, {"VCC", 6}, {"GND", 4}, {"", 9}};
    QCOMPARE(ground_plane_net(QStringLiteral("GND"), entries), 4);
    QCOMPARE(ground_plane_net(QStringLiteral("VCC"), entries), 6);
    QCOMPARE(ground_plane_net(QStringLiteral("gnd"), entries), 0);
    QCOMPARE(ground_plane_net(QString(), entries), 0);  // not the last pin entry's net
    QCOMPARE(ground_plane_net(QStringLiteral("GND"), QVector<named_net>()), 0);
}

// A plane of net 0 keeps clear of every copper with a net and stays only
// where it touches copper without one.
void tst_ground_plane_fill::plane_of_net_zero()
{
    test_board b;
    object_data *plane = add_plane(b, square_outline(1000), 1000, 300, plane_full);
    netted_pad(b, 5000, 5000, 1000, 3);
    ground_plane_fill(plane, 0);
    QVERIFY(plane->lines.isEmpty());
    object_data *anchor = netted_pad(b, 2000, 2000, 500, 0);
    ground_plane_fill(plane, 0);
    // reach 800 + 500 = 1300: the centre row stops at 3000 and starts at 7000.
    QCOMPARE(row(plane, 5000), (segments{{1000, 5000}, {3000, 5000}, {7000, 5000}, {10000, 5000}}));
    anchor->layer = anchor->layerto = layer_copper_bottom;  // the plane is on the top layer
    ground_plane_fill(plane, 0);
    QVERIFY(plane->lines.isEmpty());
}

void tst_ground_plane_fill::planes_that_cannot_be_scanned_data()
{
    QTest::addColumn<qint32>("grid");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("outline_points");
    QTest::addColumn<qint32>("size");
    QTest::addColumn<bool>("hatched");
    QTest::newRow("grid 0") << 0 << 100.0 << 0 << 4 << 10000 << false;
    QTest::newRow("negative grid") << -1000 << 100.0 << 0 << 4 << 10000 << false;
    QTest::newRow("grid 1") << 1 << 100.0 << 0 << 4 << 10000 << false;
    QTest::newRow("grid below the range") << plane_grid_min - 1 << 100.0 << 0 << 4 << 10000 << false;
    QTest::newRow("grid above the range") << plane_grid_max + 1 << 100.0 << 0 << 4 << 100000 << false;
    QTest::newRow("huge grid") << std::numeric_limits<qint32>::max() << 100.0 << 0 << 4 << 10000 << false;
    QTest::newRow("smallest grid") << plane_grid_min << 100.0 << 0 << 4 << 10000 << true;
    QTest::newRow("largest grid") << plane_grid_max << 100.0 << 2 << 4 << 100000 << true;
    QTest::newRow("negative spacing") << 1000 << -1.0 << 0 << 4 << 10000 << false;
    QTest::newRow("spacing not a number")
        << 1000 << std::numeric_limits<double>::quiet_NaN() << 0 << 4 << 10000 << false;
    QTest::newRow("spacing above the range") << 1000 << double(plane_spacing_max) + 1 << 0 << 4 << 10000 << false;
    QTest::newRow("unknown style") << 1000 << 100.0 << 3 << 4 << 10000 << false;
    QTest::newRow("two outline points") << 1000 << 100.0 << 0 << 2 << 10000 << false;
    QTest::newRow("no outline") << 1000 << 100.0 << 0 << 0 << 10000 << false;
    QTest::newRow("outline beyond the canvas") << 1000 << 100.0 << 0 << 4 << qint32(stored_coordinate_limit) << false;
}

// Grids, spacings and styles outside what the plane dialog offers, outlines
// that enclose nothing and outlines far beyond the canvas return at once
// with an empty hatch instead of dividing by zero or scanning for ever.
void tst_ground_plane_fill::planes_that_cannot_be_scanned()
{
    QFETCH(qint32, grid);
    QFETCH(double, spacing);
    QFETCH(int, style);
    QFETCH(int, outline_points);
    QFETCH(qint32, size);
    QFETCH(bool, hatched);
    test_board b;
    QVector<QPoint> outline = {QPoint(-size, -size), QPoint(size, -size), QPoint(size, size), QPoint(-size, size)};
    outline.resize(outline_points);
    object_data *plane = add_plane(b, outline, grid, spacing, quint8(style));
    netted_pad(b, 0, 0, 200, 5);
    plane->lines = {QPoint(1, 1), QPoint(2, 2)};
    ground_plane_fill(plane, 5);
    QCOMPARE(!plane->lines.isEmpty(), hatched);
}

// Random boards: pads of every shape, vias, tracks, shapes and texts of a
// few nets on both copper layers, and planes of random outline, grid,
// spacing, style, layer and net. The indexed fill and the literal one give
// the same segments in the same order.
void tst_ground_plane_fill::random_boards_match_the_literal_fill()
{
    int hatched = 0;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator random(seed);
        auto coordinate = [&random] { return qint32(random.bounded(40000)) - 5000; };
        test_board b;
        const int count = 5 + int(random.bounded(25));
        for (int k = 0; k < count; ++k) {
            const quint8 layer = random.bounded(4) ? layer_copper_top : layer_copper_bottom;
            object_data *o = nullptr;
            switch (random.bounded(7)) {
            case 0:
            case 1:
                o = b.pad(coordinate(), coordinate(), 300 + qint32(random.bounded(3000)),
                          300 + qint32(random.bounded(3000)), quint8(random.bounded(3)));
                if (random.bounded(3) == 0)
                    o->layer = o->layerto = layer;
                break;
            case 2:
                o = b.via(coordinate(), coordinate(), 500 + qint32(random.bounded(2000)));
                break;
            case 3:
            case 4: {
                const QPoint a(coordinate(), coordinate());
                const QPoint e = random.bounded(2) ? QPoint(coordinate(), a.y()) : QPoint(coordinate(), coordinate());
                o = b.track(b.node(a.x(), a.y()), b.node(e.x(), e.y()), 100 + random.bounded(1500), layer);
                break;
            }
            case 5:
                o = b.polygon({QPoint(coordinate(), coordinate()), QPoint(coordinate(), coordinate()),
                               QPoint(coordinate(), coordinate())},
                              random.bounded(2), random.bounded(500), layer);
                break;
            default:
                o = b.text(coordinate(), coordinate(), QStringLiteral("I?I"), qint8(10 + random.bounded(40)), layer);
                break;
            }
            o->net = qint32(random.bounded(4));
        }
        const qint32 grids[] = {1000, 2500, 5000};
        QVector<QPoint> outline;
        const int corners = 3 + int(random.bounded(5));
        for (int k = 0; k < corners; ++k)
            outline << QPoint(coordinate(), coordinate());
        object_data *plane =
            add_plane(b, outline, grids[random.bounded(3)], random.bounded(1500), quint8(random.bounded(3)),
                      random.bounded(3) ? layer_copper_top : layer_copper_bottom);
        const qint32 net = qint32(random.bounded(3));
        // The last boards lie far out, near the ends of the coordinate range.
        if (seed > 32)
            b.move_far(seed % 2 ? 1 : -1, int(seed % 3) - 1);
        b.refresh();
        ground_plane_fill(plane, net);
        const segments fast = plane->lines;
        literal_fill(plane, net, b.view);
        QCOMPARE(fast, plane->lines);
        if (!fast.isEmpty())
            ++hatched;
    }
    QVERIFY(hatched >= 10);  // the boards exercise the joining, not only empty results
}

// Copper of both nets placed so that the edge of its reach from the probe
// passes within a few units of grid points and lines, where the rounding of
// the pair test decides: the fill gives the literal fill's segments, in
// every style, near the origin and near the ends of the coordinate range.
void tst_ground_plane_fill::copper_at_the_edge_of_its_reach_matches_the_literal_fill()
{
    int hatched = 0;
    for (quint32 seed = 1; seed <= 24; ++seed) {
        QRandomGenerator random(seed);
        const qint32 grids[] = {1000, 2500, 5000};
        const qint32 grid = grids[seed % 3];
        const quint8 style = quint8(random.bounded(3));
        const double spacing = 100 + random.bounded(1200);
        const double probe = (style == plane_full ? grid : style == plane_medium ? grid / 2 : grid / 4) + 2 * spacing;
        test_board b;
        object_data *plane = add_plane(b, square_outline(grid), grid, spacing, style);
        add_reach_edge_copper(b, random, QPoint(grid, grid), grid, 10, probe, 24, false);
        for (object_data *o : b.scene.object_list) {
            if (o != plane && random.bounded(4) == 0)
                o->net = 1;
        }
        netted_pad(b, grid, grid, 100, 1);
        if (seed > 16)
            b.move_far(seed % 2 ? 1 : -1, int(seed % 3) - 1);
        b.refresh();
        ground_plane_fill(plane, 1);
        const segments fast = plane->lines;
        literal_fill(plane, 1, b.view);
        QCOMPARE(fast, plane->lines);
        hatched += !fast.isEmpty();
    }
    QVERIFY(hatched >= 12);
}

// A small generated dense board, read through the program's reader: each
// plane, in each style and at a finer grid, then with tracks of other nets
// moved into it and one deleted, gives the literal fill's segments.
void tst_ground_plane_fill::dense_board_matches_the_literal_fill()
{
    test_environment env;
    prepare_library_writing();
    const QString path = env.path() + QStringLiteral("/dense.tvn");
    QString error;
    QVERIFY2(write_dense_board(source_dir() + QStringLiteral("/Library"), 3, 0.01, path, &error), qPrintable(error));
    close_all_documents();
    xml_sax_handler reader;
    QVERIFY(reader.parse_file(path, false));
    link_components_to_footprints();
    view_data *board = board_record();
    QVERIFY(board);
    scene_data *scene = nullptr;
    for (const document_record &d : open_documents())
        if (d.view == board)
            scene = d.scene;
    QVERIFY(scene);
    set_current_data(board, scene);
    compute_board_connectivity();
    QList<object_data *> planes, tracks;
    for (object_data *o : scene->object_list) {
        if (o->kind == kind_groundplane)
            planes.append(o);
        else if (o->kind == kind_wire && is_copper(o))
            tracks.append(o);
    }
    QCOMPARE(planes.size(), 4);
    // The ground net has the most pads; a signal net is another.
    QHash<qint32, int> pads_by_net;
    qint32 ground = 0, signal = 0;
    for (const object_data *o : scene->object_list) {
        if (o->kind == kind_pad && ++pads_by_net[o->net] > pads_by_net.value(ground))
            ground = o->net;
    }
    for (const object_data *o : qAsConst(tracks))
        if (o->net != ground && o->net > 0)
            signal = o->net;
    QVERIFY(ground > 0 && signal > 0);
    // Every plane in every round here; with the sanitizers, whose literal
    // fills take minutes, each plane in one round of the three.
    const auto compare_all = [&](const char *what, const QVector<int> &sanitized_planes) {
        int hatched = 0;
        for (int i = 0; i < planes.size(); ++i) {
            if (sanitized_build && !sanitized_planes.contains(i))
                continue;
            object_data *plane = planes.at(i);
            for (const qint32 net : {ground, signal}) {
                ground_plane_fill(plane, net);
                const segments fast = plane->lines;
                literal_fill(plane, net, *board);
                QVERIFY2(fast == plane->lines, what);
                hatched += !fast.isEmpty();
            }
        }
        QVERIFY2(hatched > 0, what);
    };
    compare_all("as written", {1, 3});
    for (object_data *plane : qAsConst(planes))
        plane->shape = plane_thin;
    planes.first()->width = 1000;
    compare_all("thin, one plane on a finer grid", {0});
    for (object_data *plane : qAsConst(planes))
        plane->shape = plane_full;
    QRandomGenerator random(7);
    for (int k = 0; k < 20 && !tracks.isEmpty(); ++k) {
        object_data *t = tracks.at(int(random.bounded(tracks.size())));
        const QPoint by(qint32(random.bounded(6000)) - 3000, qint32(random.bounded(6000)) - 3000);
        t->node1->point += by;
        t->node2->point += by;
    }
    for (object_data *o : scene->object_list)
        o->update_geometry();
    object_data *gone = tracks.takeLast();
    scene->object_list.removeOne(gone);
    compare_all("full, tracks moved, one deleted", {2});
    scene->object_list.append(gone);
    close_all_documents();
}

QTEST_MAIN(tst_ground_plane_fill)
#include "tst_ground_plane_fill.moc"
