// Text layout in the stroke font and the object painter: every picture is
// painted into an image through an explicit matrix and checked by pixels.

#include <QPaintEngine>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "canvas/paint/object_painter.h"
#include "canvas_fixture.h"
#include "design/font/vector_font.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/stored/stored_limits.h"
#include "support/call_recorder.h"

static const QColor white(255, 255, 255);
static const QColor black(0, 0, 0);

// Paints one object in white on black: scene (0, 0) at pixel (ox, oy).
static QImage picture(const object_data *o, double scale, int ox = 100, int oy = 100, int size = 200)
{
    const QTransform m(scale, 0, 0, scale, ox, oy);
    return paint_image(size, size, black, [&](QPainter &p) {
        default_pen.setColor(white);
        default_brush.setColor(white);
        paint_object(o, &p, m);
    });
}

namespace {

int sum(const QVector<int> &counts)
{
    return std::accumulate(counts.begin(), counts.end(), 0);
}

int largest(const QVector<int> &counts)
{
    return counts.isEmpty() ? 0 : *std::max_element(counts.begin(), counts.end());
}

// Texts of 4000 characters of the test font ("A?" over and over: a stroke
// and a dot each), one under the other from (x, y) down, in rows of 5000.
void add_long_texts(test_document &doc, int count, qint32 x, qint32 y)
{
    for (int i = 0; i < count; ++i) {
        auto *t = new object_data(kind_text);
        t->layer = t->layerto = layer_normal;
        t->textheight = 10;
        t->textposition = pos_right;
        t->text = QStringLiteral("A?").repeated(2000);
        t->point1 = QPoint(x - 3000 * (i % 7), y + 5000 * i);
        t->update_geometry();
        doc.add(t);
    }
}

}  // namespace

class tst_object_painter : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        init_canvas_globals();
        install_test_font();
    }

    void layout_directions_data();
    void layout_directions();
    void missing_characters_and_spaces();
    void extents_and_width();
    void layout_matches_glyph_by_glyph_placement();
    void texts_of_any_length_stay_in_range_data();
    void texts_of_any_length_stay_in_range();
    void wire_nudge_data();
    void wire_nudge();
    void wire_width_at_two_zooms();
    void text_pen_data();
    void text_pen();
    void shapes_with_a_mirrored_matrix();
    void filled_polygon_outline_is_one_pixel();
    void moving_polygon_in_node_edit();
    void outline_segment();
    void pins_data();
    void pins();
    void pin_texts_follow_visibility();
    void port_outline_data();
    void port_outline();
    void filled_and_open_port();
    void power_symbols();
    void pads_and_vias();
    void ground_planes();
    void batches_stay_bounded_data();
    void batches_stay_bounded();
    void long_texts_on_a_sheet_in_bounded_batches();
    void lines_along_the_axes_data();
    void lines_along_the_axes();
    void texts_on_both_sides_of_readable_data();
    void texts_on_both_sides_of_readable();
    void long_text_too_small_to_read_is_a_few_lines();
    void texts_piled_at_one_place_lay_out_each_glyph_once_data();
    void texts_piled_at_one_place_lay_out_each_glyph_once();
};

void tst_object_painter::layout_directions_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QPoint>("first");   // the dot of the first "A"
    QTest::addColumn<QPoint>("second");  // and of the second
    QTest::newRow("R") << true << int('R') << false << false << QPoint(600, -4200) << QPoint(4200, -4200);
    QTest::newRow("R italic") << false << int('R') << false << true << QPoint(1650, -4200) << QPoint(5250, -4200);
    QTest::newRow("R mirrored") << false << int('R') << true << false << QPoint(-600, -4200) << QPoint(-4200, -4200);
    QTest::newRow("L sheet") << true << int('L') << false << false << QPoint(600, -4200) << QPoint(4200, -4200);
    QTest::newRow("L board") << false << int('L') << false << false << QPoint(-600, 4200) << QPoint(-4200, 4200);
    QTest::newRow("L board mirrored") << false << int('L') << true << false << QPoint(600, 4200) << QPoint(4200, 4200);
    QTest::newRow("T") << false << int('T') << false << false << QPoint(-4200, -600) << QPoint(-4200, -4200);
    QTest::newRow("T mirrored") << false << int('T') << true << false << QPoint(-4200, 600) << QPoint(-4200, 4200);
    QTest::newRow("B sheet") << true << int('B') << false << false << QPoint(-4200, -600) << QPoint(-4200, -4200);
    QTest::newRow("B board") << false << int('B') << false << false << QPoint(4200, 600) << QPoint(4200, 4200);
    QTest::newRow("B board mirrored") << false << int('B') << true << false << QPoint(4200, -600)
                                      << QPoint(4200, -4200);
    QTest::newRow("unknown") << false << 0 << false << false << QPoint(0, 0) << QPoint(0, 0);
}

void tst_object_painter::layout_directions()
{
    QFETCH(bool, schematic);
    QFETCH(int, position);
    QFETCH(bool, mirror);
    QFETCH(bool, italic);
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    test_document doc(schematic);
    object_data t(kind_text);
    t.textheight = 10;
    t.textposition = quint8(position);
    t.textmirror = mirror;
    t.italic = italic;
    QVector<QPoint> points, segments;
    t.layout_text(QStringLiteral("AA"), 1000, -2000, points, segments);
    QCOMPARE(points.size(), 2);
    QCOMPARE(segments.size(), 4);
    QCOMPARE(points[0], first + QPoint(1000, -2000));
    QCOMPARE(points[1], second + QPoint(1000, -2000));
    // A board "L" text is the "R" text turned half a turn about its anchor.
    if (!schematic && position == 'L' && !mirror && !italic) {
        object_data r(kind_text);
        r.textheight = 10;
        r.textposition = pos_right;
        QVector<QPoint> rp, rs;
        r.layout_text(QStringLiteral("AA"), 0, 0, rp, rs);
        t.layout_text(QStringLiteral("AA"), 0, 0, points, segments);
        for (int i = 0; i < rs.size(); ++i)
            QCOMPARE(segments[i], -rs[i]);
    }
}

void tst_object_painter::missing_characters_and_spaces()
{
    test_document doc(true);
    object_data t(kind_text);
    t.textheight = 10;
    t.textposition = pos_right;
    QVector<QPoint> points, segments;
    // An absent character is drawn as "?".
    t.layout_text(QStringLiteral("Z"), 0, 0, points, segments);
    QCOMPARE(segments, (QVector<QPoint>{{0, -2400}, {3600, -2400}}));
    QCOMPARE(points, QVector<QPoint>{QPoint(1800, 0)});
    // A space is a glyph of its own: it advances and draws nothing.
    t.layout_text(QStringLiteral(" A"), 0, 0, points, segments);
    QCOMPARE(points, QVector<QPoint>{QPoint(4800 + 600, -4200)});
    QCOMPARE(segments.size(), 2);
    // A character outside the basic plane is two code units, each a "?".
    t.layout_text(QString::fromUtf8("\xF0\x9F\x98\x80"), 0, 0, points, segments);
    QCOMPARE(points.size(), 2);
    // Without "?" in the font such a character is left out.
    install_test_font(false);
    t.layout_text(QStringLiteral("ZA"), 0, 0, points, segments);
    QCOMPARE(points, QVector<QPoint>{QPoint(600, -4200)});
    QCOMPARE(t.text_width(QStringLiteral("ZA")), 3600);
}

void tst_object_painter::extents_and_width()
{
    test_document doc(true);
    object_data t(kind_text);
    t.textheight = 10;
    t.textposition = pos_right;
    QCOMPARE(t.text_extents(QString()), QRect(QPoint(10000, 0), QPoint(0, 0)));
    QCOMPARE(t.text_extents(QStringLiteral(" A")), QRect(QPoint(4800, -4800), QPoint(6600, 0)));
    t.textheight = 30;  // the space alone is 14400 wide: the minimum stays 10000
    QCOMPARE(t.text_extents(QStringLiteral(" A")).left(), 10000);
    t.textheight = 10;
    QCOMPARE(t.text_width(QStringLiteral("AA")), 7200);
    QCOMPARE(t.text_width(QStringLiteral("A?")), 600 * 14);
    QCOMPARE(t.text_width(QStringLiteral("Z")), 4800);
    QCOMPARE(t.text_width(QString()), 0);
    // A glyph changed in the font (as the glyph editor changes it) is
    // measured anew: its ink reaches further.
    vector_font['A'].strokes.append(char_line{0, 0, 5, -10});
    QCOMPARE(t.text_extents(QStringLiteral(" A")), QRect(QPoint(4800, -6000), QPoint(7800, 0)));
    QCOMPARE(t.text_ink_box(QStringLiteral(" A"), 0, 0), QRect(QPoint(4800, -6000), QPoint(7800, 0)));
}

namespace {
// The layout as the font's description states it, point by point: each
// character's glyph (or "?", or nothing), its dots and then its strokes'
// ends at the pen, the pen moved on by the advance of all glyphs so far.
struct reference_layout {
    QVector<QPoint> points;
    QVector<QPoint> segments;
};

reference_layout lay_out_literally(const object_data &o, const QString &text, qint32 ax, qint32 ay, bool schematic)
{
    reference_layout r;
    const qint64 reach = stored_coordinate_limit / 2;
    const double s = o.textheight * 60.0;
    const int m = o.textmirror ? -1 : 1;
    // (x, y) of a glyph to the page, and the advance's direction.
    qint64 xx = 0, xy = 0, yx = 0, yy = 0, dx = 0, dy = 0;
    const quint8 p = o.textposition;
    if (p == pos_right || (p == pos_left && schematic)) {
        xx = m, yy = 1, dx = m;
    } else if (p == pos_left) {
        xx = -m, yy = -1, dx = -m;
    } else if (p == pos_top || (p == pos_bottom && schematic)) {
        xy = 1, yx = -m, dy = -m;
    } else if (p == pos_bottom) {
        xy = -1, yx = m, dy = m;
    }
    auto has_glyph = [](ushort c) {
        if (!vector_font.contains(c))
            return false;
        const char_symbol &g = vector_font[c];
        return g.width != 0 || !g.strokes.isEmpty() || !g.dots.isEmpty();
    };
    auto clamp32 = [](qint64 v) { return int(std::min<qint64>(std::max<qint64>(v, INT_MIN), INT_MAX)); };
    qint64 pen_x = ax, pen_y = ay, widths = 0;
    int glyphs = 0;
    for (int i = 0; i < text.size(); ++i) {
        ushort c = text.at(i).unicode();
        if (!has_glyph(c)) {
            if (!has_glyph('?'))
                continue;
            c = '?';
        }
        if (++glyphs > 16 * stored_text_length_max)
            break;
        const char_symbol g = vector_font.value(c);
        auto at = [&](int gx, int gy) {
            const qint64 y = qint64(std::trunc(gy * s));
            const qint64 x = qint64(std::trunc(gx * s)) - (o.italic ? y / 4 : 0);
            return QPoint(clamp32(pen_x + xx * x + xy * y), clamp32(pen_y + yx * x + yy * y));
        };
        for (int k = 0; k < g.dots.size(); ++k)
            r.points.append(at(g.dots[k].x, g.dots[k].y));
        for (int k = 0; k < g.strokes.size(); ++k) {
            r.segments.append(at(g.strokes[k].x1, g.strokes[k].y1));
            r.segments.append(at(g.strokes[k].x2, g.strokes[k].y2));
        }
        widths += g.width;
        const qint64 w = qint64(std::max(-double(reach), std::min(double(reach), std::trunc(double(widths) * s))));
        if (std::llabs(w) == reach)
            break;
        pen_x = ax + dx * w;
        pen_y = ay + dy * w;
    }
    return r;
}
}  // namespace

// Seeded fonts of glyphs with and without dots and strokes (and empty ones,
// which are no glyph), texts of them and of characters the font lacks, in
// every direction, height, slant and mirror, into lists that held points.
void tst_object_painter::layout_matches_glyph_by_glyph_placement()
{
    for (const bool schematic : {true, false}) {
        test_document doc(schematic);
        QRandomGenerator rng(schematic ? 11 : 12);
        for (int round = 0; round < 40; ++round) {
            vector_font.clear();
            const QString alphabet = QStringLiteral("AB?xyz 12");
            // Cells on the glyph grid, and now and then anywhere a byte holds.
            const int reach = round % 4 == 3 ? 128 : 20;
            auto cell = [&rng, reach]() { return qint8(rng.bounded(-reach, reach)); };
            for (const QChar c : alphabet) {
                if (c == QLatin1Char('?') && rng.bounded(4) == 0)
                    continue;
                char_symbol g;
                g.code = c.unicode();
                g.width = qint8(rng.bounded(-3, 21));
                for (int k = rng.bounded(0, 6); k > 0; --k)
                    g.dots.append(char_point{cell(), cell()});
                for (int k = rng.bounded(0, 9); k > 0; --k)
                    g.strokes.append(char_line{cell(), cell(), cell(), cell()});
                vector_font.insert(g.code, g);
            }
            object_data t(kind_text);
            const qint8 heights[] = {0, 1, 10, 33, -4, 127};
            t.textheight = heights[rng.bounded(6)];
            t.italic = rng.bounded(2) != 0;
            t.textmirror = quint8(rng.bounded(2));
            const quint8 positions[] = {pos_left, pos_right, pos_top, pos_bottom, 0};
            t.textposition = positions[rng.bounded(5)];
            QString text;
            for (int k = rng.bounded(0, 30); k > 0; --k)
                text += QChar(ushort(rng.bounded(2) ? alphabet.at(rng.bounded(alphabet.size())).unicode()
                                                    : ushort(rng.bounded(0x20, 0x7f))));
            const qint32 ax = rng.bounded(-100000, 100000);
            const qint32 ay = rng.bounded(-100000, 100000);
            QVector<QPoint> points(rng.bounded(0, 50), QPoint(7, 7));
            QVector<QPoint> segments(rng.bounded(0, 50), QPoint(8, 8));
            t.layout_text(text, ax, ay, points, segments);
            const reference_layout want = lay_out_literally(t, text, ax, ay, schematic);
            QCOMPARE(points, want.points);
            QCOMPARE(segments, want.segments);
            // The extents are the corners of the same layout at the origin.
            const reference_layout at_origin = lay_out_literally(t, text, 0, 0, schematic);
            int x0 = 10000, y0 = 0, x1 = 0, y1 = 0;
            for (const QVector<QPoint> *v : {&at_origin.points, &at_origin.segments})
                for (const QPoint &p : *v) {
                    x0 = qMin(x0, p.x());
                    y0 = qMin(y0, p.y());
                    x1 = qMax(x1, p.x());
                    y1 = qMax(y1, p.y());
                }
            QCOMPARE(t.text_extents(text), QRect(QPoint(x0, y0), QPoint(x1, y1)));
        }
    }
}

void tst_object_painter::texts_of_any_length_stay_in_range_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("schematic");
    QTest::newRow("right") << int(pos_right) << true;
    QTest::newRow("left on a sheet") << int(pos_left) << true;
    QTest::newRow("bottom on a sheet") << int(pos_bottom) << true;
    QTest::newRow("upside down on a board") << int(pos_left) << false;
    QTest::newRow("downward on a board") << int(pos_bottom) << false;
}

// Four million characters in the tallest font, far beyond any stored text,
// anchored at the edge of the coordinate range: the layout stops within
// half that range of its anchor, its points and the sums the geometry makes
// of them stay within 32 bits, and painting it is quick.
void tst_object_painter::texts_of_any_length_stay_in_range()
{
    QFETCH(int, position);
    QFETCH(bool, schematic);
    test_document doc(schematic);
    const QString text(4000000, QLatin1Char('A'));
    const qint32 edge = -(1 << 30);
    object_data t(kind_text);
    t.textheight = 100;
    t.italic = 1;
    t.textposition = quint8(position);
    t.point1 = QPoint(edge, edge);
    t.text = text;

    QVector<QPoint> points, segments;
    t.layout_text(text, 0, 0, points, segments);
    QVERIFY(!points.isEmpty());
    QVERIFY(points.size() <= 64000);
    const qint64 reach = (qint64(1) << 29) + 100 * 60 * 20;
    for (const QVector<QPoint> *list : {&points, &segments}) {
        for (const QPoint &p : *list) {
            QVERIFY2(qAbs(qint64(p.x())) <= reach && qAbs(qint64(p.y())) <= reach,
                     qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        }
    }
    // The text runs one way from its anchor: nothing wraps round.
    const QPoint last = segments.last();
    const QPoint first = segments.first();
    QVERIFY(qAbs(qint64(last.x()) - first.x()) + qAbs(qint64(last.y()) - first.y()) > (qint64(1) << 28));
    const qint32 width = t.text_width(text);
    QVERIFY(width > (1 << 28) && width <= (1 << 29));

    // Its rectangle and anchor, left of or below the edge point.
    t.update_geometry();
    QVERIFY(t.rect.left() <= t.rect.right() && t.rect.top() <= t.rect.bottom());
    QVERIFY(qAbs(qint64(t.text_anchor.x())) <= (qint64(1) << 31) - (qint64(1) << 28));

    // Painted far zoomed out, the text is there at its anchor.
    t.point1 = QPoint(0, 0);
    t.update_geometry();
    const QImage image = picture(&t, 1e-6);
    int lit = 0;
    for (int y = 90; y <= 110; ++y)
        for (int x = 90; x <= 110; ++x)
            lit += image.pixelColor(x, y) != black;
    QVERIFY(lit > 0);
}

void tst_object_painter::wire_nudge_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("lit");
    QTest::addColumn<QPoint>("dark");
    QTest::newRow("one off 45 in x") << QPoint(10, 9) << QPoint(9, 9) << QPoint(10, 9);
    QTest::newRow("one off 45 in y") << QPoint(9, 10) << QPoint(9, 9) << QPoint(9, 10);
    QTest::newRow("two off: unchanged") << QPoint(10, 8) << QPoint(10, 8) << QPoint(11, 8);
    QTest::newRow("horizontal") << QPoint(10, 0) << QPoint(10, 0) << QPoint(11, 0);
}

void tst_object_painter::wire_nudge()
{
    QFETCH(QPoint, to);
    QFETCH(QPoint, lit);
    QFETCH(QPoint, dark);
    test_document doc(true);
    object_data w(kind_wire);
    w.point1 = QPoint(0, 0);
    w.point2 = to * 100;
    const QImage image = picture(&w, 0.01, 20, 20, 40);
    QVERIFY(is_colour(image, 20 + lit.x(), 20 + lit.y(), white));
    QVERIFY(is_colour(image, 20 + dark.x(), 20 + dark.y(), black));
}

void tst_object_painter::wire_width_at_two_zooms()
{
    test_document doc(false);
    node_data a, b;
    a.point = QPoint(-5000, 0);
    b.point = QPoint(5000, 0);
    object_data w(kind_wire);
    w.node1 = &a;
    w.node2 = &b;
    w.update_geometry();
    w.penwidth = 1000;
    QCOMPARE(count_in_column(picture(&w, 0.01), 100, white), 10);
    QCOMPARE(count_in_column(picture(&w, 0.0009), 100, white), 1);  // 0.9 pixels: a one-pixel line
    QCOMPARE(count_in_column(picture(&w, 0.005), 100, white), 5);
    // A moving wire shifts the ends whose nodes move.
    w.moving = 1;
    b.moving = 1;
    drag_delta = QPoint(0, 5000);
    const QImage moved = picture(&w, 0.01);
    QVERIFY(is_colour(moved, 51, 100, white));   // the fixed end
    QVERIFY(is_colour(moved, 149, 150, white));  // the moved end
    QVERIFY(is_colour(moved, 149, 100, black));
}

void tst_object_painter::text_pen_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("pixels");
    QTest::newRow("0.0005: a one-pixel pen") << 0.0005 << false << 1;
    QTest::newRow("0.003") << 0.003 << false << 3;
    QTest::newRow("0.003 bold") << 0.003 << true << 4;
    QTest::newRow("0.00185: 2 pixels is a one-pixel pen") << 0.00185 << false << 1;
    QTest::newRow("0.01") << 0.01 << false << 10;
}

void tst_object_painter::text_pen()
{
    QFETCH(double, scale);
    QFETCH(bool, bold);
    QFETCH(int, pixels);
    test_document doc(true);
    object_data t(kind_text);
    t.textheight = 10;
    t.textposition = pos_right;
    t.bold = bold;
    t.text = QStringLiteral("?");
    t.point1 = QPoint(0, 0);
    t.update_geometry();
    const QImage image = picture(&t, scale, 10, 100);
    // The horizontal stroke of "?" at y = -2400, from x = 0 to 3600.
    const int x = 10 + int(1800 * scale);
    const int y = 100 + qRound(-2400 * scale);
    QVERIFY(is_colour(image, x, y, white));
    // The run of lit pixels across the stroke.
    int top = y, bottom = y;
    while (is_colour(image, x, top - 1, white))
        --top;
    while (is_colour(image, x, bottom + 1, white))
        ++bottom;
    QCOMPARE(bottom - top + 1, pixels);
}

void tst_object_painter::shapes_with_a_mirrored_matrix()
{
    test_document doc(true);
    object_data e(kind_ellipse);
    e.point1 = QPoint(0, 0);
    e.width = 2000;
    e.height = 2000;
    e.fillpolygon = 1;
    const QTransform mirrored(-0.01, 0, 0, 0.01, 100, 50);
    const QImage image = paint_image(200, 200, black, [&](QPainter &p) {
        default_pen.setColor(white);
        default_brush.setColor(white);
        paint_object(&e, &p, mirrored);
    });
    QVERIFY(is_colour(image, 90, 60, white));  // left of the mapped corner
    QVERIFY(is_colour(image, 110, 60, black));
    // The same ellipse with a plain matrix extends to the right.
    const QImage plain = picture(&e, 0.01, 100, 50);
    QVERIFY(is_colour(plain, 110, 60, white));
    QVERIFY(is_colour(plain, 90, 60, black));
    // An unfilled rectangle is only its outline.
    object_data r(kind_rectangle);
    r.width = 4000;
    r.height = 2000;
    r.penwidth = 100;
    const QImage outline = picture(&r, 0.01);
    QVERIFY(is_colour(outline, 100, 110, white));
    QVERIFY(is_colour(outline, 120, 110, black));
    // Shapes at the ends of the coordinate range, their far corner past the
    // 32-bit range: painted off the picture, nothing overflows.
    for (const auto kind : {kind_rectangle, kind_ellipse}) {
        object_data far(kind);
        far.point1 = QPoint(1 << 30, 1 << 30);
        far.width = 1 << 30;
        far.height = 1 << 30;
        far.fillpolygon = 1;
        const QImage nothing = picture(&far, 1.0);
        QVERIFY(is_colour(nothing, 100, 100, black));
    }
}

void tst_object_painter::filled_polygon_outline_is_one_pixel()
{
    test_document doc(true);
    object_data p(kind_polygon);
    p.points = {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}};
    p.penwidth = 1000;  // 10 pixels when unfilled
    p.fillpolygon = 1;
    const QImage filled = picture(&p, 0.01);
    QVERIFY(is_colour(filled, 120, 120, white));
    QVERIFY(is_colour(filled, 143, 120, black));
    p.fillpolygon = 0;
    const QImage open = picture(&p, 0.01);
    QVERIFY(is_colour(open, 143, 120, white));
    QVERIFY(is_colour(open, 120, 120, black));
}

void tst_object_painter::moving_polygon_in_node_edit()
{
    test_document doc(true);
    object_data p(kind_polygon);
    p.points = {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}};
    p.fillpolygon = 1;
    p.moving = 1;
    drag_delta = QPoint(0, 4000);
    doc.view->tool = tool_select;
    const QImage whole = picture(&p, 0.01);
    QVERIFY(is_colour(whole, 120, 120, black));
    QVERIFY(is_colour(whole, 130, 155, white));
    doc.view->tool = tool_edit_node;
    doc.view->hover_index = 2;
    const QImage vertex = picture(&p, 0.01);
    QVERIFY(is_colour(vertex, 120, 120, white));
    QVERIFY(is_colour(vertex, 130, 155, white));
    QVERIFY(is_colour(vertex, 110, 170, black));
}

void tst_object_painter::outline_segment()
{
    test_document doc(true);
    object_data p(kind_polygon);
    p.points = {{0, 0}, {4000, 0}, {4000, 4000}};
    doc.view->hover_index = 0;  // the closing segment, from the last vertex
    const QImage image = paint_image(200, 200, black, [&](QPainter &painter) {
        default_pen.setColor(white);
        p.paint_outline(&painter, QTransform(0.01, 0, 0, 0.01, 100, 100));
    });
    QCOMPARE(int(p.kind), int(kind_polygon));
    QVERIFY(is_colour(image, 120, 120, white));  // on (4000, 4000)-(0, 0)
    QVERIFY(is_colour(image, 120, 100, black));  // the first side is not drawn
    doc.view->hover_index = 1;
    const QImage first = paint_image(200, 200, black, [&](QPainter &painter) {
        default_pen.setColor(white);
        p.paint_outline(&painter, QTransform(0.01, 0, 0, 0.01, 100, 100));
    });
    QVERIFY(is_colour(first, 120, 100, white));
    QVERIFY(is_colour(first, 120, 120, black));
}

void tst_object_painter::pins_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("lit");  // scene points at 0.001 px per unit
    QTest::addColumn<QPoint>("dark");
    QTest::newRow("line R") << 1 << int('R') << QPoint(15000, 0) << QPoint(15000, 3000);
    QTest::newRow("line L") << 1 << int('L') << QPoint(-15000, 0) << QPoint(15000, 0);
    QTest::newRow("clock T mark") << 2 << int('T') << QPoint(2000, -22000) << QPoint(0, -26000);
    QTest::newRow("clock T line") << 2 << int('T') << QPoint(0, -10000) << QPoint(3000, -10000);
    QTest::newRow("dot R circle") << 3 << int('R') << QPoint(20000, 0) << QPoint(17500, 0);
    QTest::newRow("dot R line ends") << 3 << int('R') << QPoint(14000, 0) << QPoint(22500, 3000);
    QTest::newRow("dot clock B") << 4 << int('B') << QPoint(2000, 22000) << QPoint(0, -5000);
    QTest::newRow("none") << 0 << int('R') << QPoint(1000, 1000) << QPoint(10000, 0);
}

void tst_object_painter::pins()
{
    QFETCH(int, shape);
    QFETCH(int, position);
    QFETCH(QPoint, lit);
    QFETCH(QPoint, dark);
    test_document doc(true);
    node_data node;
    object_data pin(kind_pin);
    pin.node1 = &node;
    pin.shape = quint8(shape);
    pin.textposition = quint8(position);
    pin.textheight = 10;
    // Unconnected: the cross, one pixel wide.
    const QImage image = picture(&pin, 0.001);
    auto at = [](const QPoint &p) { return QPoint(100 + p.x() / 1000, 100 + p.y() / 1000); };
    QVERIFY(is_colour(image, at(lit).x(), at(lit).y(), white));
    QVERIFY(is_colour(image, at(dark).x(), at(dark).y(), black));
    QVERIFY(is_colour(image, 99, 99, white));
    QVERIFY(is_colour(image, 101, 99, white));
}

void tst_object_painter::pin_texts_follow_visibility()
{
    test_document doc(true, file_symbol);
    node_data node;
    object_data wire(kind_wire);
    node.connected.append(&wire);  // connected: no cross
    object_data pin(kind_pin);
    pin.node1 = &node;
    pin.shape = pin_none;
    pin.textposition = pos_right;
    pin.textheight = 10;
    pin.number = 7;  // drawn as "?" by the test font
    pin.text = QStringLiteral("A");
    pin.update_geometry();
    QCOMPARE(pin.number_anchor, QPoint(0, -2000));
    QCOMPARE(pin.text_anchor, QPoint(25000, 2500));
    // The number's "?" stroke from (0, -4400) to (3600, -4400) and the name's
    // "A" stroke from (25000, 2500) to (26800, -2300).
    const QImage both = picture(&pin, 0.005, 20, 100);
    QVERIFY(is_colour(both, 29, 78, white));
    QVERIFY(is_colour(both, 20 + 129, 100 + 4, white));
    doc.view->own_component->pinnumbervisible = 0;
    const QImage name_only = picture(&pin, 0.005, 20, 100);
    QVERIFY(is_colour(name_only, 29, 78, black));
    QVERIFY(is_colour(name_only, 20 + 129, 100 + 4, white));
    // No cross on a connected pin, and nothing at all without a source of
    // visibility on a project sheet.
    QVERIFY(is_colour(name_only, 19, 99, black));
    file_type = file_project;
    const QImage project = picture(&pin, 0.005, 20, 100);
    QCOMPARE(project, paint_image(200, 200, black, [](QPainter &) {}));
}

void tst_object_painter::port_outline_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("position");
    QTest::addColumn<QVector<QPoint>>("points");
    // The name "AA" is 7200 wide: L = 19700.
    QTest::newRow("generic R") << 0 << int('R') << QVector<QPoint>{{19700, -5000}, {2500, -5000}, {19700, 5000},
                                                                   {2500, 5000},   {19700, 0},    {2500, 0}};
    QTest::newRow("output R") << 2 << int('R') << QVector<QPoint>{{14700, -5000}, {2500, -5000}, {14700, 5000},
                                                                  {2500, 5000},   {19700, 0},    {2500, 0}};
    QTest::newRow("input L") << 1 << int('L') << QVector<QPoint>{{-19700, -5000}, {-7500, -5000}, {-19700, 5000},
                                                                 {-7500, 5000},   {-19700, 0},    {-2500, 0}};
    QTest::newRow("bidirectional T") << 3 << int('T')
                                     << QVector<QPoint>{{-5000, -14700}, {-5000, -7500}, {5000, -14700},
                                                        {5000, -7500},   {0, -19700},    {0, -2500}};
}

void tst_object_painter::port_outline()
{
    QFETCH(int, shape);
    QFETCH(int, position);
    QFETCH(QVector<QPoint>, points);
    test_document doc(true);
    node_data node;
    object_data port(kind_port);
    port.node1 = &node;
    port.shape = quint8(shape);
    port.textposition = quint8(position);
    port.textheight = 10;
    port.text = QStringLiteral("AA");
    QVERIFY(port.port_power_outline(0, 0));
    QCOMPARE(QVector<QPoint>(outline_points, outline_points + 6), points);
    // The cached rectangle holds the node square and the whole outline.
    port.update_geometry();
    QRect expected(-1000, -1000, 2000, 2000);
    for (const QPoint &p : points)
        expected = expected.united(QRect(p, p));
    QCOMPARE(port.rect, expected);
    // An unknown shape draws and measures no outline.
    port.shape = 9;
    QVERIFY(!port.port_power_outline(0, 0));
    port.update_geometry();
    QCOMPARE(port.rect, QRect(-1000, -1000, 2000, 2000));
}

void tst_object_painter::filled_and_open_port()
{
    test_document doc(true);
    node_data node;
    object_data wire(kind_wire);
    node.connected.append(&wire);
    object_data port(kind_port);
    port.node1 = &node;
    port.shape = port_input;
    port.textposition = pos_right;
    port.textheight = 10;
    port.text = QStringLiteral("AA");
    port.update_geometry();
    const QImage open = picture(&port, 0.005, 20, 100);
    QVERIFY(is_colour(open, 20 + 60, 100 - 25, white));  // the box's top edge at y = -5000
    QVERIFY(is_colour(open, 20 + 90, 100 + 10, black));  // inside
    port.fillpolygon = 1;
    const QImage filled = picture(&port, 0.005, 20, 100);
    QVERIFY(is_colour(filled, 20 + 90, 100 + 10, white));
    QVERIFY(is_colour(filled, 20 + 95, 100 + 30, black));  // below the box
}

void tst_object_painter::power_symbols()
{
    test_document doc(true);
    node_data node;
    object_data wire(kind_wire);
    node.connected.append(&wire);
    object_data power(kind_power);
    power.node1 = &node;
    power.shape = power_ground;
    power.textposition = pos_right;
    // Power Ground "R": the widest bar at y = -2500 from x = -6000 to 6000.
    QImage image = picture(&power, 0.005);
    QVERIFY(is_colour(image, 100 - 29, 100 - 13, white) || is_colour(image, 100 - 29, 100 - 12, white));
    QVERIFY(is_colour(image, 100, 100 - 6, white));  // the stem
    QVERIFY(is_colour(image, 100 - 29, 100 + 12, black));
    power.textposition = pos_left;
    image = picture(&power, 0.005);
    QVERIFY(is_colour(image, 100 - 29, 100 + 12, white) || is_colour(image, 100 - 29, 100 + 13, white));
    // Earth Ground "T": the strokes slant toward negative y.
    power.shape = power_earth_ground;
    power.textposition = pos_top;
    image = picture(&power, 0.005);
    QVERIFY(is_colour(image, 100 - 32, 100 - 20, white) || is_colour(image, 100 - 33, 100 - 20, white));
    QVERIFY(is_colour(image, 100 - 32, 100 + 20, black));
    // The geometry spans the symbol in its own coordinates.
    power.shape = power_ground;
    power.textposition = pos_right;
    power.update_geometry();
    QCOMPARE(power.rect, QRect(QPoint(-6000, -6500), QPoint(6000, 1000 - 1)));
}

void tst_object_painter::pads_and_vias()
{
    test_document doc(false);
    node_data node;
    object_data via(kind_via);
    via.node1 = &node;
    via.width = via.height = 5511;
    pcb_pad_via_filled = 1;
    QImage image = picture(&via, 0.01);
    QCOMPARE(count_in_row(image, 100, white), 54);  // rx = trunc(27.555) = 27
    pcb_pad_via_filled = 0;
    image = picture(&via, 0.01);
    QVERIFY(is_colour(image, 100, 100, black));  // an outline only
    QVERIFY(is_colour(image, 73, 100, white) || is_colour(image, 127, 100, white));
    // A rectangle pad, solid.
    object_data pad(kind_pad);
    pad.node1 = &node;
    pad.shape = pad_rectangle;
    pad.width = 6000;
    pad.height = 3000;
    pcb_pad_via_filled = 1;
    image = picture(&pad, 0.01);
    QVERIFY(is_colour(image, 71, 86, white));
    QVERIFY(is_colour(image, 100, 84, black));
    // Rounded corners of radius |m11| x 1500 pixels: the corner pixel is empty.
    pad.shape = pad_rounded_rectangle;
    image = picture(&pad, 0.01);
    QVERIFY(is_colour(image, 71, 86, black));
    QVERIFY(is_colour(image, 100, 86, white));
    // The painter draws no drill hole.
    pad.drill = 2000;
    pad.layer = 7;
    pad.layerto = 8;
    image = picture(&pad, 0.01);
    QVERIFY(is_colour(image, 100, 100, white));
}

void tst_object_painter::ground_planes()
{
    test_document doc(false);
    object_data plane(kind_groundplane);
    plane.points = {{-8000, -8000}, {8000, -8000}, {8000, 8000}, {-8000, 8000}};
    plane.lines = {{-8000, 0}, {8000, 0}};
    plane.width = 1000;  // the hatch grid
    // Sketched: only the dotted outline.
    doc.view->ground_plane_sketch = 1;
    QImage image = picture(&plane, 0.01);
    QVERIFY(count_in_row(image, 100, white) < 4);
    QVERIFY(count_in_row(image, 20, white) > 20);
    QVERIFY(count_in_row(image, 20, white) < 161);
    // Filled: the hatch with a pen of the grid, half or a quarter of it.
    doc.view->ground_plane_sketch = 0;
    const int widths[3] = {10, 5, 2};
    for (int style = 0; style < 3; ++style) {
        plane.shape = quint8(style);
        image = picture(&plane, 0.01);
        QCOMPARE(count_in_column(image, 100, white), widths[style]);
        QCOMPARE(count_in_row(image, 20, white), 0);  // no outline
    }
    // The hatch stays where it is stored while the plane moves.
    plane.moving = 1;
    drag_delta = QPoint(0, 5000);
    plane.shape = plane_thin;
    image = picture(&plane, 0.01);
    QVERIFY(is_colour(image, 100, 100, white));
    // While the ground-plane tool draws, the outline shows, shifted.
    placement_pending = true;
    doc.view->tool = tool_ground_plane;
    image = picture(&plane, 0.01);
    QVERIFY(count_in_row(image, 70, white) > 20);
}

void tst_object_painter::batches_stay_bounded_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("calls");  // of lines and of points together
    const int max = painter_detail::batch_size_max;
    QTest::newRow("a few lines and points: one call each") << 10 << 5 << 2;
    QTest::newRow("lines up to the limit: one call") << max << 0 << 1;
    QTest::newRow("one line past the limit") << max + 1 << 0 << 2;
    QTest::newRow("lines and points up to the limit") << max - 3 << 3 << 2;
    QTest::newRow("one point past the limit") << max - 3 << 4 << 3;
    QTest::newRow("three and a half times the limit") << 3 * max + max / 2 << 0 << 4;
}

void tst_object_painter::batches_stay_bounded()
{
    QFETCH(int, lines);
    QFETCH(int, points);
    QFETCH(int, calls);
    call_recorder device;
    QPainter painter(&device);
    default_pen.setColor(white);
    {
        painter_detail::line_batch batch(&painter, true);
        batch.use_width(0);
        for (int i = 0; i < lines; ++i)
            batch.add_line(QPoint(i % 300, 10), QPoint(i % 300, 20));
        for (int i = 0; i < points; ++i)
            batch.add_point(QPoint(i % 300, 30));
    }
    QCOMPARE(sum(device.line_calls), lines);
    QCOMPARE(sum(device.point_calls), points);
    QCOMPARE(device.line_calls.size() + device.point_calls.size(), calls);
    QVERIFY(largest(device.line_calls) <= painter_detail::batch_size_max);
    QVERIFY(largest(device.point_calls) <= painter_detail::batch_size_max);
}

// Thousands of long texts in one pen reach the painter in bounded calls,
// and painted so they cover the same pixels as drawn one by one.
void tst_object_painter::long_texts_on_a_sheet_in_bounded_batches()
{
    test_document doc(true, file_symbol);
    layer_table[layer_normal].colour = white;
    // 24 texts of 4000 dots in view, more than the limit of one batch, and
    // 8 out of view below.
    add_long_texts(doc, 24, -20000, 0);
    add_long_texts(doc, 8, -20000, 200000);
    const QTransform m(0.003, 0, 0, 0.003, 200, 20);
    call_recorder device;
    {
        QPainter painter(&device);
        doc.scene->render(&painter, m);
    }
    // Every dot that lands on the device is drawn; of the rest only those of
    // the few glyphs beside its edges, none of the texts out of view.
    int on_device = 0;
    for (const object_data *t : qAsConst(doc.scene->object_list)) {
        QVector<QPoint> dots, strokes;
        t->layout_text(t->text, t->text_anchor.x(), t->text_anchor.y(), dots, strokes);
        for (const QPoint &p : qAsConst(dots))
            on_device += QRect(0, 0, 400, 400).contains(m.map(p));
    }
    QVERIFY(on_device > 24 * 20);
    QVERIFY(sum(device.point_calls) >= on_device);
    QVERIFY(sum(device.point_calls) <= on_device + 24 * 8);
    QVERIFY(largest(device.point_calls) <= painter_detail::batch_size_max);
    QVERIFY(largest(device.line_calls) <= painter_detail::batch_size_max);

    auto painted = [&](bool literal) {
        doc.scene->paint_literal = literal;
        const QImage image = paint_image(400, 400, black, [&](QPainter &p) { doc.scene->render(&p, m); });
        doc.scene->paint_literal = false;
        return image;
    };
    const QImage batched = painted(false);
    QCOMPARE(batched, painted(true));
    // Three-pixel pens at this zoom: rows of ink, not an empty picture.
    int lit = 0;
    for (int x = 0; x < batched.width(); ++x)
        lit += count_in_column(batched, x, white);
    QVERIFY(lit > batched.width() * batched.height() / 10);
}

void tst_object_painter::lines_along_the_axes_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("reach");      // how far past the image the lines go
    QTest::addColumn<bool>("diagonal");  // lines off the axes among them
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (int width : {0, 1, 2}) {
            for (int cap : {int(Qt::RoundCap), int(Qt::SquareCap), int(Qt::FlatCap)}) {
                for (int alpha : {255, 90}) {
                    for (int reach : {10, 100000, 5000000}) {
                        QTest::addRow("format %d, width %d, cap %x, alpha %d, reach %d", int(format), width, cap, alpha,
                                      reach)
                            << int(format) << width << cap << alpha << reach << false;
                    }
                }
            }
        }
        QTest::addRow("format %d, one diagonal", int(format))
            << int(format) << 1 << int(Qt::RoundCap) << 255 << 10 << true;
    }
}

// Lines drawn through draw_lines cover the pixels that the painter's own
// drawLines covers with the same pen, on a clear image and over others,
// inside a clip rectangle, a clip of two rectangles and none.
void tst_object_painter::lines_along_the_axes()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, cap);
    QFETCH(int, alpha);
    QFETCH(int, reach);
    QFETCH(bool, diagonal);
    const QPen saved_pen = default_pen;
    QRandomGenerator random(quint32(format * 7919 + width * 131 + cap + alpha * 3 + reach));
    const QImage::Format f = QImage::Format(format);
    const QColor background = f == QImage::Format_RGB32 ? QColor(20, 200, 40) : QColor(Qt::transparent);
    for (int round = 0; round < 60; ++round) {
        QVector<QLine> lines;
        const int count = int(random.bounded(1, 80));
        for (int i = 0; i < count; ++i) {
            int a = int(random.bounded(-reach, reach + 48)), b = int(random.bounded(-4, 52));
            if (random.bounded(3) == 0)
                b = a + int(random.bounded(-2, 3));
            if (random.bounded(2))
                std::swap(a, b);
            const int at = int(random.bounded(-3, 51));
            lines.append(random.bounded(2) ? QLine(at, a, at, b) : QLine(a, at, b, at));
        }
        for (int i = 0; diagonal && i < 6; ++i) {
            const QLine slanted(int(random.bounded(-5, 53)), int(random.bounded(-5, 53)), int(random.bounded(-5, 53)),
                                int(random.bounded(-5, 53)));
            lines.insert(int(random.bounded(lines.size() + 1)), slanted);
        }
        const int clip = int(random.bounded(3));
        const QRect box(int(random.bounded(-5, 25)), int(random.bounded(-5, 25)), int(random.bounded(48)),
                        int(random.bounded(48)));
        const QRegion two = QRegion(box) + QRegion(QRect(30, 2, 10, 40));
        default_pen = QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::PenCapStyle(cap), Qt::RoundJoin);
        default_pen.setColor(
            QColor(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)), alpha));
        auto paint = [&](bool literal) {
            QImage image(48, 48, f);
            image.fill(background);
            QPainter p(&image);
            if (clip == 1)
                p.setClipRect(box);
            else if (clip == 2)
                p.setClipRegion(two);
            if (literal) {
                painter_detail::use_pen(&p, width);
                p.drawLines(lines);
            } else {
                painter_detail::use_pen(&p, width);
                painter_detail::draw_lines(&p, lines.constData(), lines.size());
                // The painter is left in its pen and brush.
                if (p.pen() != default_pen || p.brush() != QBrush())
                    return QImage();
            }
            return image;
        };
        const QImage drawn = paint(false);
        QVERIFY2(!drawn.isNull(), "the pen is not left as it was set");
        QCOMPARE(drawn, paint(true));
    }
    default_pen = saved_pen;
}

QTEST_MAIN(tst_object_painter)
void tst_object_painter::texts_on_both_sides_of_readable_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<double>("cell");  // pixels to a glyph cell
    const double tiny = painter_detail::tiny_text_cell;
    for (const double cell : {2.0, 0.5, tiny * 1.2, tiny * 1.01, tiny * 0.99, tiny * 0.6, tiny * 0.2}) {
        const QByteArray at = QByteArray::number(cell / tiny, 'g', 3) + " x the smallest readable cell";
        QTest::newRow(("R, " + at).constData()) << true << int(pos_right) << false << cell;
        QTest::newRow(("T italic, " + at).constData()) << true << int(pos_top) << true << cell;
        QTest::newRow(("L on a board, " + at).constData()) << false << int(pos_left) << false << cell;
        QTest::newRow(("B on a board, italic, " + at).constData()) << false << int(pos_bottom) << true << cell;
    }
}

// Texts painted as the scene paints them, against the literal paint that
// lays out and draws every glyph: where a glyph cell is large enough to be
// read the same pixels, the text partly out of view; below that the box of
// the same ink.
void tst_object_painter::texts_on_both_sides_of_readable()
{
    QFETCH(bool, schematic);
    QFETCH(int, position);
    QFETCH(bool, italic);
    QFETCH(double, cell);
    test_document doc(schematic, schematic ? quint8(file_symbol) : quint8(file_footprint));
    const quint8 layer = schematic ? quint8(layer_normal) : quint8(layer_silk_top);
    layer_table[layer].colour = white;
    auto *t = new object_data(kind_text);
    t->layer = t->layerto = layer;
    t->textheight = 10;
    t->textposition = quint8(position);
    t->italic = italic;
    t->bold = cell > 1;
    t->text = QStringLiteral("A?A A??AA").repeated(30);
    t->point1 = QPoint(0, 0);
    t->update_geometry();
    doc.add(t);
    const double s = cell / 600;
    // The anchor in the middle: at the larger cells much of the text lies
    // beyond the image on one side.
    const QTransform m(s, 0, 0, s, 150, 150);
    auto painted = [&](bool literal) {
        doc.scene->paint_literal = literal;
        const QImage image = paint_image(300, 300, black, [&](QPainter &p) { doc.scene->render(&p, m); });
        doc.scene->paint_literal = false;
        return image;
    };
    const QImage shown = painted(false);
    const QImage literal = painted(true);
    auto ink_box = [](const QImage &image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (is_colour(image, x, y, white))
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    };
    const QRect literal_box = ink_box(literal);
    QVERIFY(!literal_box.isEmpty());
    if (cell >= painter_detail::tiny_text_cell) {
        QCOMPARE(shown, literal);
        return;
    }
    // Every pixel of the glyphs is in the box, and the box reaches no
    // further than they do.
    for (int y = 0; y < literal.height(); ++y) {
        for (int x = 0; x < literal.width(); ++x) {
            if (is_colour(literal, x, y, white))
                QVERIFY2(is_colour(shown, x, y, white), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        }
    }
    const QRect box = ink_box(shown);
    QVERIFY2(literal_box.adjusted(-1, -1, 1, 1).contains(box),
             qPrintable(
                 QStringLiteral("box %1 %2 %3 %4").arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())));
}

// A text of the longest length in a cell of a tenth of a pixel is handed to
// the engine as a few lines, not as its thousands of strokes; in a readable
// cell only the glyphs in view are.
void tst_object_painter::long_text_too_small_to_read_is_a_few_lines()
{
    test_document doc(true, file_symbol);
    add_long_texts(doc, 1, 0, 0);
    const object_data *t = doc.scene->object_list.first();
    for (const double cell : {0.1, 3.0}) {
        const double s = cell / 600;
        const QTransform m(s, 0, 0, s, 10, 200);
        call_recorder device;
        {
            QPainter painter(&device);
            doc.scene->render(&painter, m);
        }
        const int lines = sum(device.line_calls) + sum(device.point_calls);
        if (cell < painter_detail::tiny_text_cell) {
            QVERIFY2(lines <= 4, qPrintable(QString::number(lines)));
        } else {
            // 400 pixels hold about 20 glyphs of 7 cells; each has a stroke or two and a dot.
            QVERIFY2(lines > 20 && lines < 200, qPrintable(QString::number(lines)));
        }
    }
    QCOMPARE(t->text.size(), stored_text_length_max);
}

#include "tst_object_painter.moc"

void tst_object_painter::texts_piled_at_one_place_lay_out_each_glyph_once_data()
{
    QTest::addColumn<bool>("board");
    QTest::addColumn<int>("layer");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("calls");  // of lines and of points each: 0 all glyphs, 1 each placing once, -1 unchecked
    // A one-pixel pen, where the lines of a batch reach the painter as they
    // come, and a wide one, whose copies the batch drops before drawing.
    QTest::newRow("sheet, one-pixel pen") << false << int(layer_normal) << 0.001 << 255 << 1;
    QTest::newRow("sheet, wide pen") << false << int(layer_normal) << 0.004 << 255 << 1;
    QTest::newRow("sheet, wide pen, partly in view") << false << int(layer_normal) << 0.03 << 255 << -1;
    // In a translucent colour a copy darkens what is under it: all drawn.
    QTest::newRow("sheet, one-pixel pen, translucent") << false << int(layer_normal) << 0.001 << 90 << 0;
    // On the board: a layer drawn straight, and copper, composed from its
    // own image.
    QTest::newRow("board silk, one-pixel pen") << true << int(layer_silk_top) << 0.001 << 255 << 1;
    QTest::newRow("board silk, wide pen, partly in view") << true << int(layer_silk_top) << 0.03 << 255 << -1;
    QTest::newRow("board copper, one-pixel pen") << true << int(layer_copper_top) << 0.001 << 255 << -1;
    QTest::newRow("board copper, wide pen") << true << int(layer_copper_top) << 0.004 << 255 << -1;
}

// Distinct texts at one place, in two directions, whose glyphs land on one
// another (every text of one to seven of "A" and "?"): each glyph at each
// place reaches the painter once, and the pixels are those of drawing every
// text.
void tst_object_painter::texts_piled_at_one_place_lay_out_each_glyph_once()
{
    QFETCH(bool, board);
    QFETCH(int, layer);
    QFETCH(double, scale);
    QFETCH(int, alpha);
    QFETCH(int, calls);
    test_document doc(!board, board ? file_project : file_symbol);
    layer_table[layer].colour = QColor(255, 255, 255, alpha);
    // The places of the glyphs (character, advance, direction), and every
    // glyph of every text.
    QSet<QString> placings;
    int glyphs = 0;
    for (int length = 1; length <= 7; ++length) {
        for (int bits = 0; bits < 1 << length; ++bits) {
            QString text;
            for (int k = 0; k < length; ++k)
                text += bits & 1 << k ? QLatin1Char('?') : QLatin1Char('A');
            for (const quint8 position : {quint8(pos_right), quint8(pos_top)}) {
                auto *t = new object_data(kind_text);
                t->layer = t->layerto = quint8(layer);
                t->point1 = QPoint(-20000, 8000);
                t->textheight = 12;
                t->textposition = position;
                t->text = text;
                t->update_geometry();
                doc.add(t);
                int advance = 0;
                for (const QChar c : text) {
                    placings.insert(QStringLiteral("%1 %2 %3").arg(c).arg(advance).arg(position));
                    advance += c == QLatin1Char('?') ? 8 : 6;
                    ++glyphs;
                }
            }
        }
    }
    const QTransform m(scale, 0, 0, scale, 200, 200);
    if (calls >= 0) {
        call_recorder device;
        {
            QPainter painter(&device);
            doc.scene->render(&painter, m);
        }
        // Both glyphs of the font are one stroke and one dot.
        const int expected = calls ? placings.size() : glyphs;
        QCOMPARE(sum(device.line_calls), expected);
        QCOMPARE(sum(device.point_calls), expected);
    }

    auto painted = [&](bool literal) {
        doc.scene->paint_literal = literal;
        const QImage image = paint_image(400, 400, black, [&](QPainter &p) { doc.scene->render(&p, m); });
        doc.scene->paint_literal = false;
        return image;
    };
    const QImage image = painted(false);
    QCOMPARE(image, painted(true));
    QVERIFY(image != paint_image(400, 400, black, [](QPainter &) {}));
}
