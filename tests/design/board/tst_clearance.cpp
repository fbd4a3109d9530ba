// The clearance pair test at distances just inside, on and just outside the
// clearance for every pair of primitives, and the board checks built on it.

#include <QtTest>
#include <cmath>
#include <limits>
#include <numeric>

#include "board_fixture.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/program/program_state.h"

class tst_clearance : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_test_font(); }
    void init() { drc_line_line = drc_line_via = drc_via_via = 5000; }
    void pair_boundaries();
    void base_clearance_by_kinds();
    void crossings_and_containment();
    void objects_without_primitive();
    void insulation_check_all_marks_pairs_of_other_nets();
    void object_and_crossing_checks();
    void realtime_check_data();
    void realtime_check();
    void board_routines_restore_the_clearances();
    void index_finds_every_too_close_pair();
    void fast_checks_match_the_literal_ones_data();
    void fast_checks_match_the_literal_ones();
    void kept_shapes_match_the_pair_test_data();
    void kept_shapes_match_the_pair_test();
    void many_sided_shapes_match_the_shape_measure();
};

namespace {
using builder = void (*)(test_board &, qint32 d);

struct boundary_case {
    const char *name;
    qint32 clearance;  // all three working clearances
    builder build;     // two objects, d apart by the case's measure
    qint32 limit;      // too close up to here, far enough above
};

constexpr qint32 range_end = 1 << 30;

const boundary_case boundary_cases[] = {
    {"via to via along x", 5000,
     [](test_board &b, qint32 d) {
         b.via(0, 0, 5000);
         b.via(d, 0, 5000);
     },
     10000},
    {"via to via along y", 5000,
     [](test_board &b, qint32 d) {
         b.via(0, 0, 5000);
         b.via(0, d, 5000);
     },
     10000},
    {"parallel tracks", 5000,
     [](test_board &b, qint32 d) {
         b.track(b.node(0, 0), b.node(20000, 0), 1000);
         b.track(b.node(0, d), b.node(20000, d), 1000);
     },
     6000},
    {"tracks end to end", 5000,
     [](test_board &b, qint32 d) {
         b.track(b.node(0, 0), b.node(20000, 0), 1000);
         b.track(b.node(20000 + d, 0), b.node(40000, 0), 1000);
     },
     6000},
    {"track odd pen widths", 5000,
     [](test_board &b, qint32 d) {
         b.track(b.node(0, 0), b.node(0, 20000), 1501);
         b.track(b.node(-d, 0), b.node(-d, 20000), 999);
     },
     5000 + 750 + 499},
    {"via beside a track", 5000,
     [](test_board &b, qint32 d) {
         b.track(b.node(0, 0), b.node(20000, 0), 1000);
         b.via(10000, d, 2000);
     },
     6500},
    {"via beyond a track's end", 5000,
     [](test_board &b, qint32 d) {
         b.track(b.node(0, 0), b.node(20000, 0), 1000);
         b.via(20000 + d, 0, 2000);
     },
     6500},
    {"rectangular pad and via", 5000,
     [](test_board &b, qint32 d) {
         b.pad(0, 0, 4000, 2000, pad_rectangle);
         b.via(d, 0, 1000);
     },
     2000 + 5500},
    {"rectangular pad below a via", 5000,
     [](test_board &b, qint32 d) {
         b.pad(0, 0, 4000, 2000, pad_rectangle);
         b.via(0, d, 1000);
     },
     1000 + 5500},
    {"rounded pad and via", 200,
     [](test_board &b, qint32 d) {
         b.pad(0, 0, 2000, 6000, pad_rounded_rectangle);
         b.via(d, 0, 500);
     },
     1450},
    {"rounded pad end and via", 200,
     [](test_board &b, qint32 d) {
         b.pad(0, 0, 2000, 6000, pad_rounded_rectangle);
         b.via(0, 2000 + d, 500);
     },
     1450},
    {"oval pad and via", 5000,
     [](test_board &b, qint32 d) {
         b.pad(0, 0, 4000, 2000, pad_round);
         b.via(d, 0, 1000);
     },
     2000 + 5500},
    {"filled polygon pen and via", 1000,
     [](test_board &b, qint32 d) {
         b.polygon({QPoint(0, 0), QPoint(10000, 0), QPoint(10000, 10000), QPoint(0, 10000)}, true, 2000);
         b.via(10000 + d, 5000, 1000);
     },
     1000 + 1000 + 500},
    {"copper rectangle and track", 1000,
     [](test_board &b, qint32 d) {
         b.rectangle(0, 0, 10000, 10000, false, 400);
         b.track(b.node(-5000, -d), b.node(15000, -d), 600);
     },
     1000 + 200 + 300},
    {"text stroke and via", 1000,
     [](test_board &b, qint32 d) {
         // "I" of height 10: a stroke at x = 1200 from y = 0 up to -6000.
         b.text(0, 0, QStringLiteral("I"), 10);
         b.via(1200 + d, -3000, 1000);
     },
     1000 + 420 + 500},
    {"text dot and via", 1000,
     [](test_board &b, qint32 d) {
         b.text(0, 0, QStringLiteral("I"), 10);
         b.via(1200, -7800 - d, 1000);
     },
     1000 + 420 + 500},
    {"long track and via (64-bit products)", 1000,
     [](test_board &b, qint32 d) {
         b.track(b.node(0, 0), b.node(200000, 0), 1500);
         b.via(100000, d, 1000);
     },
     2250},
    {"ellipse and via", 1000,
     [](test_board &b, qint32 d) {
         // Centre (2000, 1000); the outline's rightmost vertex is (4000, 1000).
         b.ellipse(0, 0, 4000, 2000, false);
         b.via(4000 + d, 1000, 1000);
     },
     1000 + 500},
    {"ellipse below a via", 1000,
     [](test_board &b, qint32 d) {
         b.ellipse(0, 0, 4000, 2000, true);
         b.via(2000, 2000 + d, 1000);
     },
     1000 + 500},
    {"oval pad end and via", 5000,
     [](test_board &b, qint32 d) {
         b.pad(0, 0, 2000, 4000, pad_round);
         b.via(0, 2000 + d, 1000);
     },
     5000 + 500},
    {"thin text stroke and via", 0,
     [](test_board &b, qint32 d) {
         // Height 3: a stroke at x = 360 from y = 0 up to -1800, half width
         // 60 x 3 x 0.7 = 126.
         b.text(0, 0, QStringLiteral("I"), 3);
         b.via(360 + d, -900, 1000);
     },
     126 + 500},
    {"long track and via near its far end", 1000,
     [](test_board &b, qint32 d) {
         b.track(b.node(0, 0), b.node(200000, 0), 1500);
         b.via(199000, -d, 1000);
     },
     2250},
};

// Objects reaching both ends of the coordinate range, measured where they
// are built. A diagonal across the whole range has |B - A|^2 = 2^63; a via
// beside its middle is measured to the point half way along, d from it
// along both axes: 2 d^2 <= c^2 up to d = 7071.
const boundary_case range_cases[] = {
    {"diagonal track across the range and via", 9000,
     [](test_board &b, qint32 d) {
         b.track(b.node(-range_end, -range_end), b.node(range_end, range_end), 1000);
         b.via(d, -d, 1000);
     },
     7071},
    {"other diagonal track across the range and via", 9000,
     [](test_board &b, qint32 d) {
         b.track(b.node(-range_end, range_end), b.node(range_end, -range_end), 1000);
         b.via(d, d, 1000);
     },
     7071},
    {"filled triangle on the range's diagonal and via", 9000,
     [](test_board &b, qint32 d) {
         b.polygon({QPoint(-range_end, -range_end), QPoint(range_end, range_end), QPoint(-range_end, range_end)}, true,
                   1000);
         b.via(d, -d, 1000);
     },
     7071},
    {"track along the range's upper end and via", 9000,
     [](test_board &b, qint32 d) {
         b.track(b.node(-range_end, range_end), b.node(range_end, range_end), 1000);
         b.via(range_end / 3, range_end - d, 1000);
     },
     10000},
    {"track along the range's lower end and via", 9000,
     [](test_board &b, qint32 d) {
         b.track(b.node(range_end, -range_end), b.node(-range_end, -range_end), 1000);
         b.via(-range_end / 3, -range_end + d, 1000);
     },
     10000},
    {"via at a corner of the range and a track's end", 9000,
     [](test_board &b, qint32 d) {
         b.track(b.node(range_end, -range_end), b.node(-range_end + d, -range_end), 1000);
         b.via(-range_end, -range_end, 1000);
     },
     10000},
};
}  // namespace

// A distance equal to the clearance is too close; one unit more is far
// enough; objects far apart pass. Both argument orders give one answer, near
// the origin and far out towards the ends of the stored coordinate range,
// where single precision no longer holds whole units, and for objects that
// reach across the whole range. The shape measure of the other tests agrees
// with every literal limit.
void tst_clearance::pair_boundaries()
{
    const QPoint offsets[] = {QPoint(0, 0), QPoint((1 << 24) + 1, (1 << 24) + 3), QPoint(-(1 << 27) - 3, (1 << 27) + 5),
                              QPoint((1 << 30) - 300033, -(1 << 30) + 300037),
                              QPoint(-(1 << 30) + 300041, -(1 << 30) + 300049)};
    const auto check = [](const boundary_case &c, const QPoint &offset) {
        for (qint32 d : {c.limit - 1, c.limit, c.limit + 1, c.limit * 3}) {
            test_board b;
            drc_line_line = drc_line_via = drc_via_via = c.clearance;
            c.build(b, d);
            b.translate(offset.x(), offset.y());
            const object_data *p = b.scene.object_list.at(0);
            const object_data *q = b.scene.object_list.at(1);
            const bool far = d > c.limit;
            const QString where = QStringLiteral("%1 at %2, offset %3 %4")
                                      .arg(QLatin1String(c.name))
                                      .arg(d)
                                      .arg(offset.x())
                                      .arg(offset.y());
            QVERIFY2(insulation_check_pair(p, q) == far, qPrintable(where));
            QVERIFY2(insulation_check_pair(q, p) == far, qPrintable(where + QStringLiteral(" reversed")));
            QVERIFY2(shapes_too_close(p, q) != far, qPrintable(where + QStringLiteral(" (shapes)")));
            QVERIFY2(shapes_too_close(q, p) != far, qPrintable(where + QStringLiteral(" (shapes reversed)")));
        }
    };
    for (const boundary_case &c : boundary_cases) {
        for (const QPoint &offset : offsets) {
            check(c, offset);
            if (QTest::currentTestFailed())
                return;
        }
    }
    for (const boundary_case &c : range_cases) {
        check(c, QPoint(0, 0));
        if (QTest::currentTestFailed())
            return;
    }
    // Diagonally too: vias 10000 apart on the diagonal with c = 10000.
    drc_line_line = drc_line_via = drc_via_via = 5000;
    test_board b;
    const object_data *v1 = b.via(0, 0, 5000);
    const object_data *v2 = b.via(6000, 8000, 5000);
    QVERIFY(!insulation_check_pair(v1, v2));
    b.via(6000, 8001, 5000);
    QVERIFY(insulation_check_pair(v1, b.scene.object_list.last()));
}

// The base clearance is via-via for two pads or vias, line-via for one,
// line-line for none.
void tst_clearance::base_clearance_by_kinds()
{
    test_board b;
    drc_line_line = 1000;
    drc_line_via = 2000;
    drc_via_via = 3000;
    const object_data *pad = b.pad(0, 0, 1000, 1000);
    const object_data *via_close = b.via(4000, 0, 1000);  // 3000 + 500 + 500
    const object_data *via_far = b.via(0, 4001, 1000);
    QVERIFY(!insulation_check_pair(pad, via_close));
    QVERIFY(insulation_check_pair(pad, via_far));
    const object_data *t1 = b.track(b.node(-10000, 20000), b.node(10000, 20000), 0);
    const object_data *t2 = b.track(b.node(-10000, 21000), b.node(10000, 21000), 0);
    const object_data *t3 = b.track(b.node(-10000, 22001), b.node(10000, 22001), 0);
    QVERIFY(!insulation_check_pair(t1, t2));
    QVERIFY(insulation_check_pair(t1, t3));
    const object_data *v = b.via(0, 20000 - 2500, 1000);  // 2000 + 500 from t1
    QVERIFY(!insulation_check_pair(t1, v));
    QVERIFY(insulation_check_pair(t2, v));
}

void tst_clearance::crossings_and_containment()
{
    drc_line_line = drc_line_via = drc_via_via = 0;
    {
        // Crossing tracks touch whatever the clearance; so do collinear
        // overlapping ones.
        test_board b;
        const object_data *a = b.track(b.node(0, 0), b.node(10000, 10000), 1500);
        const object_data *c = b.track(b.node(0, 10000), b.node(10000, 0), 1500);
        const object_data *e = b.track(b.node(5000, 5000), b.node(20000, 20000), 0);
        const object_data *f = b.track(b.node(50000, 0), b.node(60000, 0), 0);
        const object_data *g = b.track(b.node(55000, 0), b.node(70000, 0), 0);
        QVERIFY(!insulation_check_pair(a, c));
        QVERIFY(!insulation_check_pair(a, e));
        QVERIFY(!insulation_check_pair(f, g));
    }
    {
        // The diagonals of the whole coordinate range cross in its middle
        // (their cross product is 2^63); thin ones that only lie side by
        // side, 1000 apart at the middle, do not touch.
        test_board b;
        const object_data *a = b.track(b.node(-range_end, -range_end), b.node(range_end, range_end), 0);
        const object_data *c = b.track(b.node(-range_end, range_end), b.node(range_end, -range_end), 0);
        const object_data *beside =
            b.track(b.node(-range_end + 1000, -range_end), b.node(range_end, range_end - 1000), 0);
        QVERIFY(!insulation_check_pair(a, c));
        QVERIFY(!insulation_check_pair(c, a));
        QVERIFY(insulation_check_pair(a, beside));
        QVERIFY(!shapes_touch(a, beside));
        QVERIFY(!insulation_check_pair(c, beside));
    }
    {
        // The closing side of a rectangle (last corner back to the first,
        // the top side) is an edge like the others; an open polyline of
        // the same corners has no such side.
        test_board b;
        const object_data *r = b.rectangle(0, 0, 20000, 20000, false);
        const object_data *line = b.polygon({QPoint(0, 0), QPoint(0, 20000), QPoint(20000, 20000), QPoint(20000, 0)},
                                            false, 0, layer_copper_top, kind_polyline);
        const object_data *t = b.track(b.node(10000, -5000), b.node(10000, 5000), 0);
        QVERIFY(!insulation_check_pair(r, t));
        QVERIFY(insulation_check_pair(line, t));
    }
    {
        // A via well inside: far from an unfilled rectangle, too close to a
        // filled one, too close to an ellipse drawn unfilled (ellipses count
        // as filled), too close to a rectangular pad.
        drc_line_via = drc_via_via = 1000;
        test_board b;
        const object_data *open = b.rectangle(0, 0, 20000, 20000, false);
        const object_data *filled = b.rectangle(0, 0, 20000, 20000, true);
        const object_data *ring = b.ellipse(0, 0, 20000, 20000, false);
        const object_data *pad = b.pad(10000, 10000, 8000, 8000, pad_rectangle);
        const object_data *v = b.via(10000, 10000, 500);
        QVERIFY(insulation_check_pair(open, v));
        QVERIFY(!insulation_check_pair(filled, v));
        QVERIFY(!insulation_check_pair(ring, v));
        QVERIFY(!insulation_check_pair(v, ring));
        QVERIFY(!insulation_check_pair(pad, v));
        // Polygon against polygon: one wholly inside a filled other.
        const object_data *inner = b.polygon({QPoint(9000, 9000), QPoint(11000, 9000), QPoint(10000, 11000)}, false);
        QVERIFY(!insulation_check_pair(filled, inner));
        QVERIFY(!insulation_check_pair(inner, filled));
        QVERIFY(insulation_check_pair(open, inner));
    }
    {
        // A small via in the middle of a small ellipse and of an oval pad,
        // far out: touching, though single precision would move both
        // outlines off the via by more than their radii.
        drc_line_via = drc_via_via = 0;
        for (const QPoint &centre : {QPoint((1 << 30) - 32, -(1 << 30) + 32), QPoint(-(1 << 30) + 96, (1 << 30) - 96),
                                     QPoint((1 << 24) + 1, (1 << 24) + 1)}) {
            test_board b;
            const object_data *ellipse = b.ellipse(centre.x() - 20, centre.y() - 15, 40, 30, false);
            const object_data *pad = b.pad(centre.x(), centre.y(), 40, 30, pad_round);
            const object_data *v = b.via(centre.x(), centre.y(), 10);
            for (const object_data *o : {ellipse, pad}) {
                QVERIFY(shapes_touch(o, v));
                QVERIFY(!insulation_check_pair(o, v));
                QVERIFY(!insulation_check_pair(v, o));
            }
        }
    }
}

void tst_clearance::objects_without_primitive()
{
    test_board b;
    const object_data *v = b.via(0, 0, 5000);
    auto *ident = new object_data(kind_ident);
    ident->layer = ident->layerto = layer_copper_top;
    ident->text = QStringLiteral("I");
    b.add(ident);
    auto *plane = new object_data(kind_groundplane);
    plane->layer = plane->layerto = layer_copper_top;
    plane->points = {QPoint(-10000, -10000), QPoint(10000, -10000), QPoint(10000, 10000)};
    b.add(plane);
    const object_data *empty = b.polygon({}, true);
    const object_data *empty_line = b.polygon({}, true, 100, layer_copper_top, kind_polyline);
    const object_data *no_text = b.text(0, 0, QString(), 10);
    for (const object_data *o : {static_cast<const object_data *>(ident), static_cast<const object_data *>(plane),
                                 empty, empty_line, no_text}) {
        QVERIFY(insulation_check_pair(v, o));
        QVERIFY(insulation_check_pair(o, v));
    }
    // Layers that do not overlap are never compared.
    const object_data *top = b.pad(0, 0, 5000, 5000, pad_round, 0, nullptr, layer_copper_top, layer_copper_top);
    const object_data *bottom = b.track(b.node(-5000, 0), b.node(5000, 0), 1000, layer_copper_bottom);
    QVERIFY(insulation_check_pair(top, bottom));
    QVERIFY(!insulation_check_pair(v, bottom));
}

void tst_clearance::insulation_check_all_marks_pairs_of_other_nets()
{
    test_board b;
    object_data *a = b.via(0, 0, 2000);
    object_data *c = b.via(3000, 0, 2000);     // too close to a, other net
    object_data *same = b.via(0, 3000, 2000);  // too close to a, same net
    object_data *z1 = b.via(50000, 0, 2000);
    object_data *z2 = b.via(53000, 0, 2000);  // two of net 0
    object_data *m1 = b.via(0, 50000, 2000);
    object_data *m2 = b.via(3000, 50000, 2000);  // two of net -1
    object_data *lone = b.via(100000, 100000, 2000);
    a->net = same->net = 1;
    c->net = 2;
    m1->net = m2->net = -1;
    // Old marks go: on copper, on other layers and on the board's nodes.
    lone->highlight = 1;
    object_data *silk = b.track(b.node(0, 0), b.node(1000, 0), 1000, layer_silk_top);
    silk->highlight = 1;
    node_data *junction = b.node(70000, 70000);
    junction->highlight = 1;
    net_highlight_on = 0;
    insulation_check_all();
    QCOMPARE(int(net_highlight_on), 1);
    QCOMPARE(int(a->highlight), 1);
    QCOMPARE(int(c->highlight), 1);
    QCOMPARE(int(same->highlight), 1);  // it also meets c: 3000 x 3000 apart diagonally
    QCOMPARE(int(z1->highlight) + int(z2->highlight) + int(m1->highlight) + int(m2->highlight), 0);
    QCOMPARE(int(lone->highlight), 0);
    QCOMPARE(int(silk->highlight), 0);
    QCOMPARE(int(junction->highlight), 0);
    // Same nets are never compared, so a and same alone mark nothing.
    c->net = 1;
    insulation_check_all();
    for (const object_data *o : b.scene.object_list)
        QCOMPARE(int(o->highlight), 0);
}

void tst_clearance::object_and_crossing_checks()
{
    test_board b;
    object_data *pad = b.pad(10000, 0, 2000, 2000, pad_round, 5);
    pad->net = 5;
    auto *t = new object_data(kind_wire);  // a route segment, not in the list
    t->layer = t->layerto = layer_copper_top;
    t->point1 = QPoint(0, 0);
    t->point2 = QPoint(10000, 0);
    t->penwidth = 500;
    t->update_geometry();
    t->net = 3;
    QVERIFY(!crossing_check_object(t));
    QVERIFY(!insulation_check_object(t));
    QCOMPARE(drc_line_via, 5000);
    t->net = 5;
    QVERIFY(crossing_check_object(t));
    QVERIFY(insulation_check_object(t));
    // Clear of the pad by less than the working clearance but not touching.
    t->net = 3;
    t->point2 = QPoint(10000 - 1000 - 250 - 100, 0);
    t->update_geometry();
    QVERIFY(crossing_check_object(t));
    QVERIFY(!insulation_check_object(t));
    delete t;
}

// The realtime check of a route segment (pen 500, net 3, top copper, from
// (0, 0) to (10000, 0)) beside objects placed by the case: the via of net 5
// at x = 10000 + 250 + 1000 + d (diameter 2000) is touched up to d = 0 and
// too close up to d = 5000; a crossing found after a low insulation still
// counts.
void tst_clearance::realtime_check_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("net");
    QTest::addColumn<int>("via_from");
    QTest::addColumn<bool>("crossing_after");  // a track of net 7 across the segment, after the via
    QTest::addColumn<bool>("with_low");
    QTest::addColumn<int>("found");
    const int clear = int(realtime_finding::clear), crossing = int(realtime_finding::crossing),
              low = int(realtime_finding::low_insulation);
    QTest::newRow("touching") << 0 << 5 << int(layer_copper_top) << false << true << crossing;
    QTest::newRow("just clear of touching") << 1 << 5 << int(layer_copper_top) << false << true << low;
    QTest::newRow("exactly at the clearance") << 5000 << 5 << int(layer_copper_top) << false << true << low;
    QTest::newRow("just beyond the clearance") << 5001 << 5 << int(layer_copper_top) << false << true << clear;
    QTest::newRow("too close, low check off") << 1 << 5 << int(layer_copper_top) << false << false << clear;
    QTest::newRow("touching, low check off") << 0 << 5 << int(layer_copper_top) << false << false << crossing;
    QTest::newRow("same net") << 0 << 3 << int(layer_copper_top) << false << true << clear;
    QTest::newRow("other layer") << 0 << 5 << int(layer_copper_bottom) << false << true << clear;
    QTest::newRow("low, then a crossing") << 1 << 5 << int(layer_copper_top) << true << true << crossing;
    QTest::newRow("clear, then a crossing") << 6000 << 5 << int(layer_copper_top) << true << true << crossing;
}

void tst_clearance::realtime_check()
{
    QFETCH(int, d);
    QFETCH(int, net);
    QFETCH(int, via_from);
    QFETCH(bool, crossing_after);
    QFETCH(bool, with_low);
    QFETCH(int, found);
    test_board b;
    object_data *via = b.via(10000 + 250 + 1000 + d, 0, 2000, quint8(via_from), quint8(via_from));
    via->net = net;
    if (crossing_after)
        b.track(b.node(5000, -3000), b.node(5000, 3000), 500)->net = 7;
    object_data t(kind_wire);  // a route segment, not in the list
    t.layer = t.layerto = layer_copper_top;
    t.point1 = QPoint(0, 0);
    t.point2 = QPoint(10000, 0);
    t.penwidth = 500;
    t.net = 3;
    t.update_geometry();
    QCOMPARE(int(realtime_clearance_check(&t, with_low)), found);
    QCOMPARE(drc_line_via, 5000);
    QCOMPARE(drc_line_line, 5000);
}

void tst_clearance::board_routines_restore_the_clearances()
{
    test_board b;
    object_data *p = b.pad(0, 0, 2000, 2000, pad_round, 1, b.footprint());
    b.track(p->node1, b.node(10000, 0));
    drc_line_line = 4000;
    drc_line_via = 5000;
    drc_via_via = 6000;
    auto same = [] { return drc_line_line == 4000 && drc_line_via == 5000 && drc_via_via == 6000; };
    compute_board_connectivity();
    QVERIFY(same());
    number_copper_groups();
    QVERIFY(same());
    flood_group_in_list(b.scene.object_list, p);
    QVERIFY(same());
    touches_same_net(p);
    QVERIFY(same());
    crossing_check_object(p);
    QVERIFY(same());
    rebuild_ratsnest();
    QVERIFY(same());
}

namespace {
// Random copper of the first kinds of the switch below (vias, pads, short
// tracks, rectangles, ellipses, texts, polygons), each object on one of four
// nets; with long_ones, one object in twenty a slanted track across most of
// the board or, now and then, a copper frame about the whole board, too large
// for the index's cells among small objects.
void random_board(test_board &b, QRandomGenerator &random, int count, bool long_ones = false, int kinds = 7)
{
    auto coordinate = [&random] { return qint32(random.bounded(200000)) - 100000; };
    for (int i = 0; i < count; ++i) {
        object_data *o = nullptr;
        switch (long_ones && random.bounded(20) == 0 ? 7 : random.bounded(kinds)) {
        case 0:
            o = b.via(coordinate(), coordinate(), 1000 + qint32(random.bounded(4000)));
            break;
        case 1:
            o = b.pad(coordinate(), coordinate(), 1000 + qint32(random.bounded(6000)),
                      1000 + qint32(random.bounded(6000)), quint8(random.bounded(3)));
            break;
        case 2: {
            const qint32 x = coordinate(), y = coordinate();
            o = b.track(b.node(x, y),
                        b.node(x + qint32(random.bounded(40000)) - 20000, y + qint32(random.bounded(40000)) - 20000),
                        qint32(random.bounded(3000)), quint8(layer_copper_top + random.bounded(2)));
            break;
        }
        case 3:
            o = b.rectangle(coordinate(), coordinate(), qint32(random.bounded(30000)), qint32(random.bounded(30000)),
                            random.bounded(2), qint32(random.bounded(1000)));
            break;
        case 4:
            o = b.ellipse(coordinate(), coordinate(), 1000 + qint32(random.bounded(30000)),
                          1000 + qint32(random.bounded(30000)), false);
            break;
        case 5:
            o = b.text(coordinate(), coordinate(), QStringLiteral("II?"), qint8(5 + random.bounded(20)));
            break;
        case 6: {
            const qint32 x = coordinate(), y = coordinate();
            o = b.polygon({QPoint(x, y), QPoint(x + 20000, y + 3000), QPoint(x + 5000, y + 15000)}, random.bounded(2),
                          qint32(random.bounded(2000)));
            break;
        }
        default: {
            const qint32 y = coordinate();
            if (random.bounded(5) == 0)
                o = b.rectangle(-95000, y / 10 - 95000, 190000, 190000, false, qint32(random.bounded(1000)));
            else
                o = b.track(b.node(-90000, y), b.node(90000, qint32(random.bounded(20000)) - y),
                            qint32(random.bounded(3000)), quint8(layer_copper_top + random.bounded(2)));
            break;
        }
        }
        o->net = qint32(random.bounded(4));
    }
}
}  // namespace

// insulation_check_all finds its pairs through the grid index; on seeded
// random boards, near the origin, far out in every direction and with
// crowds of tracks of a few nets at points, it marks exactly what measuring
// every pair on the shapes marks.
void tst_clearance::index_finds_every_too_close_pair()
{
    for (quint32 seed = 1; seed <= 21; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        drc_line_line = drc_line_via = drc_via_via = qint32(random.bounded(3000));
        random_board(b, random, 400);
        if (seed > 18) {
            // Crowds of tracks of a few nets meeting at points: cells hold
            // long runs of one net among a few of others.
            for (int t = 0; t < 300; ++t) {
                const QPoint at(qint32(t % 3) * 40000, 0);
                const double angle = 0.1 * t;
                object_data *track = b.track(
                    b.node(at.x(), at.y()),
                    b.node(at.x() + qint32(30000 * std::cos(angle)), at.y() + qint32(30000 * std::sin(angle))), 300);
                track->net = t % 17 == 0 ? 2 + t % 3 : 1;
            }
        }
        if (seed > 12 && seed <= 18)
            b.move_far(seed % 2 ? 1 : -1, int(seed % 3) - 1);
        insulation_check_all();
        const QList<object_data *> &list = b.scene.object_list;
        const shape_list shapes(list);
        QVector<int> expected(list.size(), 0);
        for (int i = 0; i < list.size(); ++i) {
            for (int j = i + 1; j < list.size(); ++j) {
                if (list[i]->net != list[j]->net && is_copper(list[i]) && is_copper(list[j]) && shapes.too_close(i, j))
                    expected[i] = expected[j] = 1;
            }
        }
        int marked = 0;
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(int(list[i]->highlight), expected[i]);
            marked += expected[i];
        }
        QVERIFY(marked > 0);
    }
}

// The index, its pairs and the checks built on it against the literal
// checks, every object against every other: on random boards with three
// different clearances, with tracks too long for the cells, with the
// copper crowded into a small square, far out in the coordinate range, at
// the very edge of the range, where the rectangles of the wider vias and
// pads with the clearance pass its end, and with the clearances at 0.
// Every pair the pair test fails is named once by the index's pairs (and
// once by its pairs of two nets, when it is one) and among the candidates
// of either object; the
// insulation check marks what the literal one marks; the one-object and
// crossing checks answer as the literal loop, for the board's objects and
// for a track that is not in the list.
void tst_clearance::fast_checks_match_the_literal_ones_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("long_ones");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<int>("shrink");  // the board pulled together by this factor
    QTest::addColumn<int>("far");     // move_far along x and y, 0 for none; 2 or -2 on to the edge
    QTest::addColumn<bool>("zero");   // all clearances 0
    QTest::newRow("random") << 1u << 300 << false << 7 << 1 << 0 << false;
    QTest::newRow("random, other seed") << 2u << 300 << false << 7 << 1 << 0 << false;
    QTest::newRow("long tracks among small copper") << 3u << 600 << true << 3 << 1 << 0 << false;
    QTest::newRow("few, long tracks among them") << 8u << 80 << true << 3 << 6 << 0 << false;
    QTest::newRow("crowded") << 4u << 250 << true << 7 << 8 << 0 << false;
    QTest::newRow("far out") << 5u << 600 << true << 3 << 1 << 1 << false;
    QTest::newRow("far out, negative") << 6u << 300 << false << 7 << 1 << -1 << false;
    QTest::newRow("at the edge of the range") << 9u << 500 << false << 3 << 2 << 2 << false;
    QTest::newRow("at the edge of the range, negative") << 10u << 500 << false << 3 << 2 << -2 << false;
    QTest::newRow("touching only") << 7u << 600 << true << 3 << 2 << 0 << true;
}

void tst_clearance::fast_checks_match_the_literal_ones()
{
    QFETCH(quint32, seed);
    QFETCH(int, count);
    QFETCH(bool, long_ones);
    QFETCH(int, kinds);
    QFETCH(int, shrink);
    QFETCH(int, far);
    QFETCH(bool, zero);
    QRandomGenerator random(seed);
    test_board b;
    drc_line_line = zero ? 0 : qint32(random.bounded(3000));
    drc_line_via = zero ? 0 : qint32(random.bounded(3000));
    drc_via_via = zero ? 0 : qint32(random.bounded(3000));
    random_board(b, random, count, long_ones, kinds);
    if (shrink > 1) {
        for (node_data *n : b.view.nodes)
            n->point /= shrink;
        for (object_data *o : b.scene.object_list) {
            o->point1 /= shrink;
            o->point2 /= shrink;
            for (QPoint &p : o->points)
                p /= shrink;
        }
        b.refresh();
    }
    if (far)
        b.move_far(far, far);
    if (std::abs(far) > 1) {
        // The pads' centres as far out as their corners allow.
        const qint32 beyond = std::numeric_limits<qint32>::max() - 3500 - ((1 << 30) - (1 << 16) + 1);
        b.translate(far / 2 * beyond, far / 2 * beyond);
        // Rows of wide vias along the last column and the last row of the
        // range, some of them too close to the next one.
        const qint32 side = far / 2;
        const qint32 last = side * (std::numeric_limits<qint32>::max() - 2600);
        qint32 along = side * (std::numeric_limits<qint32>::max() - 300000);
        for (int k = 0; k < 80; ++k) {
            along += side * (2000 + qint32(random.bounded(2500)));
            object_data *v = k % 2 ? b.via(last, along, 5000) : b.via(along, last, 5000);
            v->net = k % 4 < 2 ? 1 : 2;
        }
    }
    const QList<object_data *> &list = b.scene.object_list;
    const qint64 reach = std::max({drc_line_line, drc_line_via, drc_via_via});

    QSet<QPair<int, int>> failing;  // every too-close pair of copper, nets aside
    for (int i = 0; i < list.size(); ++i) {
        for (int j = i + 1; j < list.size(); ++j) {
            if (is_copper(list[i]) && is_copper(list[j]) && !insulation_check_pair(list[i], list[j]))
                failing.insert({i, j});
        }
    }
    QVERIFY(failing.size() > 10);
    if (std::abs(far) > 1) {
        int past = 0;
        for (const object_data *o : list) {
            clearance_extent e;
            if (clearance_extent_of(o, e)) {
                const qint64 g = e.growth + reach;
                past +=
                    e.right + g > std::numeric_limits<qint32>::max() || e.left - g < std::numeric_limits<qint32>::min();
            }
        }
        QVERIFY(past > 5);
    }

    const clearance_index index(list, reach);
    QSet<QPair<int, int>> named;
    index.for_each_pair([&named](int i, int j) {
        QVERIFY(i < j);
        QVERIFY2(!named.contains({i, j}), "a pair named twice");
        named.insert({i, j});
    });
    for (const QPair<int, int> &p : qAsConst(failing))
        QVERIFY2(named.contains(p), qPrintable(QStringLiteral("pair %1, %2 missed").arg(p.first).arg(p.second)));
    // A pair function that answers true ends the pass there.
    QVERIFY(named.size() > 10);
    for (const int wanted : {1, 10, int(named.size())}) {
        int calls = 0;
        index.for_each_pair([&calls, wanted](int, int) { return ++calls == wanted; });
        QCOMPARE(calls, wanted);
    }
    // An index rebuilt over this list after a larger and a smaller one keeps
    // their storage and names exactly what the fresh one names.
    clearance_index reused(list + list, reach / 2 + 1);
    reused.rebuild(list.mid(0, list.size() / 3), reach * 2);
    reused.rebuild(list, reach);
    QSet<QPair<int, int>> named_again;
    reused.for_each_pair([&named_again](int i, int j) { named_again.insert({i, j}); });
    QCOMPARE(named_again, named);
    // Keyed by net: every object seen once, from the last to the first, and
    // the pairs of two nets are those of the named pairs.
    clearance_index keyed;
    QVector<int> seen;
    keyed.rebuild(list, reach, [&seen](int i, const object_data *o) {
        seen.append(i);
        return o->net;
    });
    QVector<int> every(list.size());
    std::iota(every.rbegin(), every.rend(), 0);
    QCOMPARE(seen, every);
    QSet<QPair<int, int>> of_two_nets, named_of_two_nets;
    keyed.for_each_pair_of_other_keys([&of_two_nets](int i, int j) {
        QVERIFY(i < j);
        QVERIFY2(!of_two_nets.contains({i, j}), "a pair named twice");
        of_two_nets.insert({i, j});
    });
    for (const QPair<int, int> &p : qAsConst(named)) {
        if (list[p.first]->net != list[p.second]->net)
            named_of_two_nets.insert(p);
    }
    QCOMPARE(of_two_nets, named_of_two_nets);
    // Grouped by net, the same pairs of two nets.
    clearance_index grouped;
    grouped.rebuild_grouped(list, reach, [](int, const object_data *o) { return o->net; });
    QSet<QPair<int, int>> of_two_nets_grouped;
    grouped.for_each_pair_of_other_keys([&of_two_nets_grouped](int i, int j) {
        QVERIFY2(!of_two_nets_grouped.contains({i, j}), "a pair named twice");
        of_two_nets_grouped.insert({i, j});
    });
    QCOMPARE(of_two_nets_grouped, named_of_two_nets);
    QCOMPARE(reused.indexed_count(), index.indexed_count());
    QVector<int> near_fresh, near_reused;
    for (const object_data *o : list) {
        index.candidates(o, near_fresh);
        reused.candidates(o, near_reused);
        QCOMPARE(near_reused, near_fresh);
    }
    QVector<int> near;
    for (int i = 0; i < list.size(); ++i) {
        index.candidates(list[i], near);
        QVERIFY(std::adjacent_find(near.begin(), near.end(), std::greater_equal<int>()) == near.end());
        for (int j = 0; j < list.size(); ++j) {
            if (failing.contains({std::min(i, j), std::max(i, j)}))
                QVERIFY2(std::binary_search(near.begin(), near.end(), j),
                         qPrintable(QStringLiteral("%1 not among the candidates of %2").arg(j).arg(i)));
        }
    }

    const QVector<int> expected = reference_insulation_marks(list);
    insulation_check_all();
    int marked = 0;
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(int(list[i]->highlight), expected[i]);
        marked += expected[i];
    }
    QVERIFY(marked > 0);

    object_data probe(kind_wire);
    probe.layer = probe.layerto = layer_copper_top;
    probe.penwidth = 800;
    probe.net = 1;
    QVector<const object_data *> probes(list.begin(), list.end());
    probes.append(&probe);
    int failed = 0;
    for (int k = 0; k < 60; ++k) {
        // The probe track about a random object's place, so that it meets some.
        // At the edge of the range, it runs inwards only.
        const QRect r = list.at(int(random.bounded(list.size())))->rect;
        const auto offset = [&random, far] {
            if (std::abs(far) > 1)
                return -far / 2 * qint32(random.bounded(10000));
            return qint32(random.bounded(20000)) - 10000;
        };
        probe.point1 = r.center();
        const qint32 dx = offset();
        probe.point2 = r.center() + QPoint(dx, offset());
        probe.update_geometry();
        for (const object_data *o : k == 0 ? probes : QVector<const object_data *>{&probe}) {
            const bool literal = reference_insulation_check_object(list, o);
            QCOMPARE(insulation_check_object(o), literal);
            failed += !literal;
            bool crossing_literal;
            {
                const working_clearance_scope touching(0, 0, 0);
                crossing_literal = reference_insulation_check_object(list, o);
            }
            QCOMPARE(crossing_check_object(o), crossing_literal);
            for (const bool with_low : {false, true}) {
                const realtime_finding expected = !crossing_literal      ? realtime_finding::crossing
                                                  : with_low && !literal ? realtime_finding::low_insulation
                                                                         : realtime_finding::clear;
                QCOMPARE(int(realtime_clearance_check(o, with_low)), int(expected));
            }
        }
    }
    QVERIFY(failed > 0);
}

// Polygons of many corners (the pair test sweeps over their edges rather
// than testing every two) and long texts, against one another at random
// places, near the origin and at the ends of the range, with random
// clearances: the answers are the shape measure's, pair by pair and through
// shapes kept for all the pairs.
void tst_clearance::many_sided_shapes_match_the_shape_measure()
{
    QRandomGenerator random(11);
    int close = 0, apart = 0;
    for (int round = 0; round < 60; ++round) {
        test_board b;
        const qint32 clearance = qint32(random.bounded(4)) * 700;
        drc_line_line = drc_line_via = drc_via_via = clearance;
        const qint32 base = round % 3 == 0 ? 0 : (round % 3 == 1 ? (1 << 30) - 400000 : -(1 << 30) + 400000);
        for (int k = 0; k < 3; ++k) {
            const int corners = 80 + int(random.bounded(150));
            const qint32 cx = base + qint32(random.bounded(60000)) - 30000, cy = qint32(random.bounded(60000)) - 30000;
            const double radius = 20000 + random.bounded(60000), wobble = random.bounded(0.4);
            QVector<QPoint> points;
            for (int c = 0; c < corners; ++c) {
                const double angle = 6.283185307179586 * c / corners;
                const double r = radius * (1 - wobble * random.generateDouble());
                points.append(QPoint(cx + qint32(r * std::cos(angle)), cy + qint32(r * std::sin(angle))));
            }
            const int kind = int(random.bounded(4));
            if (kind == 3)
                b.text(cx - 90000, cy, QStringLiteral("I?I?I?I?I?I?I?I?I?I?I?I?I?I?I?"), qint8(5 + random.bounded(20)));
            else
                b.polygon(points, kind == 0, double(random.bounded(1500)), layer_copper_top,
                          kind == 2 ? kind_polyline : kind_polygon);
        }
        // Each pair alone, and through kept shapes that meet every other
        // one in turn, either way round (a kept shape's segments are put in
        // order by its first sweep and serve the later ones so).
        const QList<object_data *> &list = b.scene.object_list;
        const clearance_shape kept[3] = {clearance_shape(list.at(0)), clearance_shape(list.at(1)),
                                         clearance_shape(list.at(2))};
        for (const auto &pair : {std::pair<int, int>(0, 1), {2, 0}, {1, 2}, {0, 2}, {1, 0}, {2, 1}}) {
            const object_data *p = list.at(pair.first);
            const object_data *q = list.at(pair.second);
            const bool too_close = shapes_too_close(p, q);
            QCOMPARE(!insulation_check_pair(p, q), too_close);
            QCOMPARE(!insulation_check_shapes(kept[pair.first], kept[pair.second]), too_close);
            (too_close ? close : apart) += 1;
        }
    }
    QVERIFY(close > 10);
    QVERIFY(apart > 5);
}

QTEST_GUILESS_MAIN(tst_clearance)
#include "tst_clearance.moc"

// The pair test on kept shapes (tracks, vias and round or rounded pads are
// compared without a primitive) against the literal pair test, both ways
// round, for every pair of a crowd of small copper of every kind of pad:
// round, oval, rounded either way or square, rectangular, tracks of odd
// pens and of no length, a polygon and a text among them; near the origin
// and far out, and again after every object moved and its shape was
// refreshed.
void tst_clearance::kept_shapes_match_the_pair_test_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qint32>("clearance");
    QTest::addColumn<int>("far");
    QTest::addColumn<qint32>("grid");  // positions and sizes in steps of this, so that many pairs meet exactly
    QTest::newRow("touching") << 1u << 0 << 0 << 1;
    QTest::newRow("small clearance") << 2u << 300 << 0 << 1;
    QTest::newRow("large clearance") << 3u << 4000 << 0 << 1;
    QTest::newRow("far out") << 4u << 500 << 1 << 1;
    QTest::newRow("far out, negative") << 5u << 0 << -1 << 1;
    QTest::newRow("on a grid, touching") << 6u << 0 << 0 << 500;
    QTest::newRow("on a grid, with a clearance") << 7u << 1000 << 0 << 500;
    QTest::newRow("on a grid, far out") << 8u << 500 << 1 << 250;
}

void tst_clearance::kept_shapes_match_the_pair_test()
{
    QFETCH(quint32, seed);
    QFETCH(qint32, clearance);
    QFETCH(int, far);
    QFETCH(qint32, grid);
    drc_line_line = drc_line_via = drc_via_via = clearance;
    QRandomGenerator random(seed);
    test_board b;
    // A value from 0 up to (not including) limit, on the grid.
    const auto up_to = [&random, grid](qint32 limit) { return qint32(random.bounded(limit / grid)) * grid; };
    const auto at = [&up_to]() { return up_to(20000); };
    // A size of at least least (or one grid step), on the grid.
    const auto size = [&up_to, grid](qint32 least, qint32 spread) { return (grid > 1 ? grid : least) + up_to(spread); };
    const quint8 shapes[] = {pad_round, pad_rectangle, pad_rounded_rectangle};
    for (int k = 0; k < 160; ++k) {
        switch (k % 5) {
        case 0: {
            node_data *from = b.node(at(), at());
            node_data *to =
                k % 15 == 0 ? from : b.node(from->point.x() + up_to(6000) - 3000, from->point.y() + up_to(6000) - 3000);
            b.track(from, to, size(200, 1600) + (k % 4 == 0 ? 1 : 0));
            break;
        }
        case 1:
            b.via(at(), at(), size(400, 3000));
            break;
        default: {
            const qint32 w = size(200, 4000);
            const qint32 h = k % 3 == 0 ? w : size(200, 4000);
            b.pad(at(), at(), w, h, shapes[k % 3]);
            break;
        }
        }
    }
    b.polygon({QPoint(5000, 5000), QPoint(9000, 5000), QPoint(7000, 9000)}, true, 300);
    b.text(10000, 10000, QStringLiteral("I"), 10);
    if (far)
        b.move_far(far, far);
    const QList<object_data *> &list = b.scene.object_list;
    for (int round = 0; round < 2; ++round) {
        std::vector<clearance_shape> kept;
        for (const object_data *o : list)
            kept.emplace_back(o);
        if (round == 1) {
            // Everything moved by a little; the shapes taken before, refreshed.
            for (node_data *n : b.view.nodes)
                n->point += QPoint(qint32(random.bounded(1000)), qint32(random.bounded(1000)));
            for (object_data *o : list) {
                if (o->kind == kind_wire) {
                    o->point1 = o->node1->point;
                    o->point2 = o->node2->point;
                }
            }
            b.refresh();
            for (clearance_shape &s : kept)
                s.refresh();
        }
        int too_close = 0;
        for (int i = 0; i < list.size(); ++i) {
            for (int j = i + 1; j < list.size(); ++j) {
                const bool pass = insulation_check_pair(list[i], list[j]);
                QCOMPARE(insulation_check_shapes(kept[size_t(i)], kept[size_t(j)]), pass);
                QCOMPARE(insulation_check_shapes(kept[size_t(j)], kept[size_t(i)]),
                         insulation_check_pair(list[j], list[i]));
                too_close += !pass;
            }
        }
        QVERIFY(too_close > 100);
    }
}
