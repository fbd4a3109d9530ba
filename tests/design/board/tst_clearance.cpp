// The clearance pair test at distances just inside, on and just outside the
// clearance for every pair of primitives, and on shapes kept for many pairs.

#include <QtTest>
#include <cmath>
#include <limits>
#include <numeric>

#include "board_fixture.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_primitive.h"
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
    void kept_shapes_match_the_pair_test_data();
    void kept_shapes_match_the_pair_test();
    void many_sided_shapes_match_the_shape_measure();
    void small_coordinates_give_the_wide_products_answers();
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
    // Ends at the last coordinates whose differences the pair test takes
    // in 64-bit products, and a track one unit beyond them: a diagonal
    // from -2^30 to 2^30 - 1 has |B - A|^2 = 2^63 - 2^33 + 2.
    {"diagonal track within the narrow range and via", 9000,
     [](test_board &b, qint32 d) {
         b.track(b.node(-range_end, -range_end), b.node(range_end - 1, range_end - 1), 1000);
         b.via(d, -d, 1000);
     },
     7071},
    {"diagonal track one unit past the narrow range and via", 9000,
     [](test_board &b, qint32 d) {
         b.track(b.node(-range_end, -range_end + 1), b.node(range_end, range_end), 1000);
         b.via(d, -d, 1000);
     },
     7071},
    {"rounded pad at a corner of the range and a track across it", 9000,
     [](test_board &b, qint32 d) {
         b.track(b.node(-range_end, range_end - d), b.node(range_end, range_end - d), 1000);
         b.pad(range_end - 3000, range_end, 4000, 2000, pad_rounded_rectangle);
     },
     10500},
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
            // Kept shapes: a track, via or round or rounded pad is compared
            // without a primitive.
            const clearance_shape kept_p(p), kept_q(q);
            QVERIFY2(insulation_check_shapes(kept_p, kept_q) == far, qPrintable(where + QStringLiteral(" (kept)")));
            QVERIFY2(insulation_check_shapes(kept_q, kept_p) == far,
                     qPrintable(where + QStringLiteral(" (kept, reversed)")));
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

// The pair test takes the distances between points whose coordinates lie
// in [-2^30, 2^30) in 64-bit products, the others in 128 bits. Points,
// segments and filled triangles at the ends of both ranges (the squares of
// their differences up to 2^64), with squared clearances on each side of a
// distance between them and about 2^63: the answers are those of the
// 128-bit products throughout.
void tst_clearance::small_coordinates_give_the_wide_products_answers()
{
    using namespace clearance_geometry;
    QRandomGenerator random(23);
    const qint32 ends[] = {-range_end, range_end - 1, range_end, 0};
    const auto coordinate = [&]() {
        const qint32 end = ends[random.bounded(4)];
        const qint32 in = qint32(random.bounded(3));
        return end == range_end ? end - (random.bounded(2) ? 0 : in) : end < 0 ? end + in : end - in;
    };
    const auto point = [&]() { return QPoint(coordinate(), coordinate()); };
    const auto make = [&](primitive &p) {
        switch (random.bounded(3)) {
        case 0:
            p.points = {point()};
            p.reps = p.points;
            break;
        case 1:
            p.segments = {point(), point()};
            p.reps = {p.segments[0]};
            break;
        default: {
            const QPoint a = point(), b = point(), c = point();
            p.segments = {a, b, b, c, c, a};
            p.reps = {a};
            p.area = true;
            p.outline = QPolygon({a, b, c});
            break;
        }
        }
        note_range(p);
    };
    const auto squared = [](const QPoint &a, const QPoint &b) {
        const wide dx = wide(a.x()) - b.x(), dy = wide(a.y()) - b.y();
        return dx * dx + dy * dy;
    };
    int small_pairs = 0, wide_pairs = 0, close = 0, apart = 0;
    for (int round = 0; round < 4000; ++round) {
        primitive a, b;
        make(a);
        make(b);
        const QPoint pa = a.points.isEmpty() ? a.segments.at(0) : a.points.at(0);
        const QPoint pb = b.points.isEmpty() ? b.segments.at(0) : b.points.at(0);
        const wide limits[] = {squared(pa, pb) - 1, squared(pa, pb),
                               squared(pa, pb) + 1, wide(std::numeric_limits<qint64>::max()),
                               wide(1) << 63,       0};
        for (const wide c2 : limits) {
            if (c2 < 0)
                continue;
            const qint64 reach = qint64(std::sqrt(double(c2)));
            const bool exact = primitives_too_close_exact(a, b, c2, reach);
            QVERIFY2(primitives_too_close(a, b, c2, reach) == exact,
                     qPrintable(QStringLiteral("round %1, %2 and %3 small").arg(round).arg(a.small).arg(b.small)));
            (a.small && b.small ? small_pairs : wide_pairs) += 1;
            (exact ? close : apart) += 1;
        }
    }
    QVERIFY(small_pairs > 1000);
    QVERIFY(wide_pairs > 1000);
    QVERIFY(close > 1000);
    QVERIFY(apart > 1000);

    // A kept track's primitive, taken again in place after the track was
    // drawn out across the whole range, beside a small filled triangle.
    drc_line_line = drc_line_via = drc_via_via = 9000;
    int close_after = 0;
    for (const qint32 d : {5000, 6500, 6700, 6800, 7500}) {
        test_board b;
        object_data *track = b.track(b.node(0, 0), b.node(d, 0), 1000);
        const object_data *triangle = b.polygon({QPoint(d, -d), QPoint(d + 500, -d), QPoint(d, -d - 500)}, true);
        clearance_shape kept_track(track), kept_triangle(triangle);
        QVERIFY(!insulation_check_shapes(kept_track, kept_triangle));  // its primitive built
        track->node1->point = QPoint(-range_end, -range_end);
        track->node2->point = QPoint(range_end, range_end);
        track->point1 = track->node1->point;
        track->point2 = track->node2->point;
        track->update_geometry();
        kept_track.refresh();
        const bool far = insulation_check_pair(track, triangle);
        QCOMPARE(far, !shapes_too_close(track, triangle));
        QCOMPARE(insulation_check_shapes(kept_track, kept_triangle), far);
        QCOMPARE(insulation_check_shapes(kept_triangle, kept_track), far);
        close_after += !far;
    }
    QVERIFY(close_after >= 2 && close_after <= 3);
}

QTEST_GUILESS_MAIN(tst_clearance)
#include "tst_clearance.moc"
