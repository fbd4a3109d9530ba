// Painting stays bounded by what reaches the device: what cannot reach it
// is left out without changing a pixel, huge ellipses follow their curve,
// and a board of long crossing tracks paints in moments.

#include <QPainter>
#include <QtTest>

#include <cmath>

#include "canvas/paint/object_painter.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/zoom_and_pan.h"
#include "canvas_fixture.h"
#include "design/board/ratsnest.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

static const QColor white(255, 255, 255);
static const QColor black(0, 0, 0);

// One object in white on black, scene (0, 0) at the image's pixel origin.
static QImage picture(const object_data *o, const QTransform &m, int size = 120)
{
    return paint_image(size, size, black, [&](QPainter &p) {
        default_pen.setColor(white);
        default_brush.setColor(white);
        paint_object(o, &p, m);
    });
}

static int white_pixels(const QImage &image)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += count_in_column(image, x, white);
    return n;
}

class tst_paint_bounds : public QObject {
    Q_OBJECT

private slots:
    void init() { init_canvas_globals(); }
    void cleanup() { ratsnest_lines.clear(); }

    void long_track_keeps_its_pixels_data();
    void long_track_keeps_its_pixels();
    void hatch_and_polyline_keep_their_pixels();
    void huge_ellipse_follows_its_curve_data();
    void huge_ellipse_follows_its_curve();
    void board_of_long_crossing_tracks_paints();
};

void tst_paint_bounds::long_track_keeps_its_pixels_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<double>("pen");
    QTest::addColumn<bool>("ink");
    // The image shows scene 0..120/scale; the ends lie far outside it.
    QTest::newRow("inside, 1:100") << 0.01 << QPoint(1000, 2000) << QPoint(9000, 7000) << 300.0 << true;
    QTest::newRow("crossing, 1:100") << 0.01 << QPoint(-5000000, 3000) << QPoint(5000000, 9000) << 500.0 << true;
    QTest::newRow("crossing, 1:1, ends 2^30 out")
        << 1.0 << QPoint(-1073741824, -1073741000) << QPoint(1073741824, 1073741100) << 9.0 << true;
    QTest::newRow("crossing, 1:1, wide pen")
        << 1.0 << QPoint(-1000000000, 40) << QPoint(1000000000, 90) << 41.0 << true;
    QTest::newRow("vertical, 1:1") << 1.0 << QPoint(60, -1000000000) << QPoint(61, 1000000000) << 0.0 << true;
    // Its box holds the image, the line passes beside it.
    QTest::newRow("beside, 1:1") << 1.0 << QPoint(-1000000, -999000) << QPoint(1000000, 1001000) << 30.0 << false;
    // Only the round cap of a wide pen reaches into the image.
    QTest::newRow("cap only, 1:1") << 1.0 << QPoint(-30, -30) << QPoint(-3000000, -3000000) << 100.0 << true;
    QTest::newRow("cap edge, 1:10") << 0.1 << QPoint(-300, 600) << QPoint(-300000, 600) << 650.0 << true;
}

// The track through the painter, against the same line handed to the
// raster engine whole.
void tst_paint_bounds::long_track_keeps_its_pixels()
{
    QFETCH(double, scale);
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(double, pen);
    QFETCH(bool, ink);
    test_document doc(false);
    node_data *na = doc.add_node(a.x(), a.y());
    node_data *nb = doc.add_node(b.x(), b.y());
    object_data *track = doc.add_wire(na, nb, pen, layer_copper_top);
    const QTransform m = QTransform::fromScale(scale, scale);
    const QImage painted = picture(track, m);
    const QImage whole = paint_image(120, 120, black, [&](QPainter &p) {
        p.setPen(QPen(white, int(std::trunc(scale * pen)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPoint m1 = m.map(a), m2 = m.map(b);
        // The painter's exact-diagonal nudge does not apply to these rows.
        p.drawLine(m1, m2);
    });
    QCOMPARE(white_pixels(painted) > 0, ink);
    QCOMPARE(painted, whole);
}

void tst_paint_bounds::hatch_and_polyline_keep_their_pixels()
{
    test_document doc(false);
    auto *plane = new object_data(kind_groundplane);
    plane->layer = plane->layerto = layer_copper_top;
    plane->shape = plane_thin;
    plane->width = 400;
    for (int i = -50; i <= 50; ++i) {
        plane->lines << QPoint(-100000000, i * 1000) << QPoint(100000000, i * 1000 + 7);
        plane->lines << QPoint(i * 1500, -100000000) << QPoint(i * 1500 + 3, 100000000);
    }
    doc.add(plane);
    doc.view->ground_plane_sketch = 0;
    auto *line = new object_data(kind_polyline);
    line->layer = line->layerto = layer_silk_top;
    line->penwidth = 2000;
    line->points = {QPoint(-90000000, 500), QPoint(5000, 3000), QPoint(5000, 90000000), QPoint(-7000, -90000000)};
    doc.add(line);
    const QTransform m(0.02, 0, 0, 0.02, 40, 70);
    const QImage hatch = picture(plane, m);
    QImage expected = paint_image(120, 120, black, [&](QPainter &p) {
        p.setPen(QPen(white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (int i = 0; i + 1 < plane->lines.size(); i += 2)
            p.drawLine(m.map(plane->lines.at(i)), m.map(plane->lines.at(i + 1)));
    });
    QVERIFY(white_pixels(hatch) > 0);
    QCOMPARE(hatch, expected);
    expected = paint_image(120, 120, black, [&](QPainter &p) {
        p.setPen(QPen(white, 40, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (int i = 1; i < line->points.size(); ++i)
            p.drawLine(m.map(line->points.at(i - 1)), m.map(line->points.at(i)));
    });
    const QImage polyline = picture(line, m);
    QVERIFY(white_pixels(polyline) > 0);
    QCOMPARE(polyline, expected);
}

void tst_paint_bounds::huge_ellipse_follows_its_curve_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("filled");
    // Radii in pixels; at 45-degree points the raster engine was right.
    QTest::newRow("r 20000, 100 degrees") << 20000.0 << 100.0 << false;
    QTest::newRow("r 10^6, 100 degrees") << 1e6 << 100.0 << false;
    QTest::newRow("r 10^8, 160 degrees") << 1e8 << 160.0 << false;
    QTest::newRow("r 10^6, 45 degrees") << 1e6 << 45.0 << false;
    QTest::newRow("r 10^6 filled, 100 degrees") << 1e6 << 100.0 << true;
    QTest::newRow("r 10^8 filled, 250 degrees") << 1e8 << 250.0 << true;
}

// A circle passing through the middle of the image at an angle: the pixel
// there is painted, and of pixels a few away across the curve, the inner
// one only when filled and the outer one never.
void tst_paint_bounds::huge_ellipse_follows_its_curve()
{
    QFETCH(double, radius);
    QFETCH(double, angle);
    QFETCH(bool, filled);
    const double t = angle * M_PI / 180;
    const double cx = 60 - radius * std::cos(t), cy = 60 - radius * std::sin(t);
    object_data ellipse(kind_ellipse);
    ellipse.point1 = QPoint(int(std::round(cx - radius)), int(std::round(cy - radius)));
    ellipse.width = ellipse.height = int(std::round(2 * radius));
    ellipse.penwidth = 0;
    ellipse.fillpolygon = filled ? 1 : 0;
    const QImage image = picture(&ellipse, QTransform());
    auto at = [&](double d) {
        return QPoint(int(std::round(60 + d * std::cos(t))), int(std::round(60 + d * std::sin(t))));
    };
    bool on_curve = false;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            on_curve = on_curve || is_colour(image, 60 + dx, 60 + dy, white);
    }
    QVERIFY(on_curve);
    QVERIFY(!is_colour(image, at(4).x(), at(4).y(), white));
    QCOMPARE(is_colour(image, at(-4).x(), at(-4).y(), white), filled);
    QCOMPARE(is_colour(image, at(-40).x(), at(-40).y(), white), filled);
}

// A board of long tracks that all cross one another and the view, painted
// for the first time (the ratsnest built by the paint), at "zoom all" and
// zoomed in as far as the board allows.
void tst_paint_bounds::board_of_long_crossing_tracks_paints()
{
    test_document doc(false, file_project);
    myGraphicsView *v = doc.view;
    v->setFrameShape(QFrame::NoFrame);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->resize(320, 200);
    v->show();
    layer_table[layer_copper_top].colour = white;
    colour_items[colour_pcb_background].colour = black;
    pcb_pad_via_filled = 1;
    // 200 nodes on each side, every pair joined: 40,000 tracks on one layer,
    // each touching all the others.
    QVector<node_data *> left, right;
    for (int i = 0; i < 200; ++i) {
        left << doc.add_node(-1000000, -500000 + i * 5000);
        right << doc.add_node(1000000, 500000 - i * 5000);
    }
    doc.scene->object_list.reserve(40000);
    for (node_data *a : qAsConst(left)) {
        for (node_data *b : qAsConst(right)) {
            auto *track = new object_data(kind_wire);
            track->node1 = a;
            track->node2 = b;
            track->penwidth = 20000;
            track->layer = track->layerto = layer_copper_top;
            a->connected.append(track);
            b->connected.append(track);
            track->update_geometry();
            doc.scene->object_list.append(track);  // one layer: already in order
        }
    }
    v->zoom_to_all();
    v->ratsnest_stale = 1;
    auto grab = [v] { return v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage image = grab();
    QCOMPARE(int(v->ratsnest_stale), 0);
    QVERIFY(ratsnest_lines.isEmpty());
    const QPoint middle = v->mapFromScene(QPointF(0, 0));
    QVERIFY(is_colour(image, middle.x(), middle.y(), white));
    // At the largest zoom the tracks run for a million pixels beyond the view.
    v->setTransform(QTransform::fromScale(1, 1));
    v->centerOn(0, 0);
    image = grab();
    QVERIFY(is_colour(image, 160, 100, white));
}

QTEST_MAIN(tst_paint_bounds)
#include "tst_paint_bounds.moc"
