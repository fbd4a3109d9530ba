// The object painter's shortcuts against the plain way: rectangle outlines
// set pixel by pixel against the painter's drawRect, points mapped inline
// against QTransform::map, and the quick answer for a segment inside the
// device against the whole clipping test.

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include "canvas/paint/object_painter.h"
#include "design/records/design_state.h"
#include "design/records/static_tables.h"
#include "support/segment_clip.h"

namespace {

// The clipping test as it reads in full (Liang-Barsky on the area grown by
// the pen's reach), without any quick answer.
bool reaches_in_full(const QRectF &area, const QPointF &a, const QPointF &b, double width)
{
    const double reach = std::max(width, 1.0) / 2 + 2;
    return segment_meets_box(a, b, area.left() - reach, area.top() - reach, area.right() + reach,
                             area.bottom() + reach);
}

}  // namespace

class tst_painter_shortcuts : public QObject {
    Q_OBJECT
private slots:
    void init() { init_static_tables(); }
    void rectangle_outlines_data();
    void rectangle_outlines();
    void mapped_points();
    void segments_inside_the_device();
};

void tst_painter_shortcuts::rectangle_outlines_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");  // of the pen
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<int>("clip");   // 0 none, 1 a rectangle
    QTest::addColumn<int>("reach");  // how far past the image the rectangles go
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (int width : {0, 1, 2}) {
            for (int reach : {0, 8, 100000, 5000000})
                QTest::addRow("format %d, pen %d, reach %d", int(format), width, reach)
                    << int(format) << width << 255 << false << 0 << reach;
        }
        QTest::addRow("format %d, translucent", int(format)) << int(format) << 0 << 100 << false << 0 << 8;
        QTest::addRow("format %d, filled", int(format)) << int(format) << 0 << 255 << true << 0 << 8;
        QTest::addRow("format %d, clipped", int(format)) << int(format) << 0 << 255 << false << 1 << 8;
    }
}

// Random rectangles, some of no width or height and some past the image's
// edges: the pixels the painter's drawRect sets with the same pen and brush.
void tst_painter_shortcuts::rectangle_outlines()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, alpha);
    QFETCH(bool, filled);
    QFETCH(int, clip);
    QFETCH(int, reach);
    const QPen saved_pen = default_pen;
    QRandomGenerator random(quint32(format * 31 + width * 7 + alpha + reach + clip * 3 + int(filled)));
    const QImage::Format f = QImage::Format(format);
    for (int round = 0; round < 40; ++round) {
        QVector<QRect> boxes;
        for (int i = 0; i < 25; ++i) {
            const auto coordinate = [&](int size) { return int(random.bounded(-reach - 3, size + reach + 3)); };
            const int w = random.bounded(4) == 0 ? int(random.bounded(-1, 2)) : int(random.bounded(reach + 40));
            const int h = random.bounded(4) == 0 ? int(random.bounded(-1, 2)) : int(random.bounded(reach + 30));
            boxes.append(QRect(coordinate(40), coordinate(30), w, h));
        }
        const QColor colour(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)), alpha);
        auto paint = [&](bool literal) {
            QImage image(40, 30, f);
            image.fill(QColor(20, 90, 200, f == QImage::Format_RGB32 ? 255 : 120));
            QPainter p(&image);
            if (clip)
                p.setClipRect(QRect(5, 4, 25, 17));
            default_pen = QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            default_pen.setCosmetic(true);
            default_pen.setColor(colour);
            painter_detail::use_pen(&p, width);
            p.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
            for (const QRect &box : qAsConst(boxes)) {
                if (literal)
                    p.drawRect(box);
                else
                    painter_detail::draw_rect(&p, box);
            }
            return image;
        };
        QCOMPARE(paint(false), paint(true));
    }
    default_pen = saved_pen;
}

// Random points through transforms that scale and move (mirrored too,
// fractional, far off) and some that turn: the same points as
// QTransform::map.
void tst_painter_shortcuts::mapped_points()
{
    QRandomGenerator random(77);
    const auto real = [&](double low, double high) { return low + (high - low) * random.generateDouble(); };
    for (int round = 0; round < 400; ++round) {
        QTransform m;
        switch (round % 5) {
        case 0:
            break;
        case 1:
            m = QTransform::fromTranslate(real(-1e4, 1e4), real(-1e4, 1e4));
            break;
        case 2:
            m = QTransform(real(-0.01, 0.01), 0, 0, real(-0.01, 0.01), real(-2000, 2000), real(-2000, 2000));
            break;
        case 3:
            m = QTransform::fromScale(std::ldexp(1.0, int(random.bounded(-12, 3))), 0.25)
                * QTransform::fromTranslate(0.5, -0.5);
            break;
        default:
            m.rotate(real(0, 360));
            m.scale(0.003, 0.003);
            break;
        }
        const painter_detail::point_mapper mapper(m);
        for (int i = 0; i < 50; ++i) {
            const int span = i % 3 == 0 ? 400 : 2000000;
            const QPoint p(int(random.bounded(-span, span)), int(random.bounded(-span, span)));
            QCOMPARE(mapper.map(p), m.map(p));
        }
    }
}

// Segments inside the grown area, across its edges, along them and outside,
// in pens of several widths: the same answer as the whole test.
void tst_painter_shortcuts::segments_inside_the_device()
{
    QRandomGenerator random(5);
    const QRectF areas[] = {QRectF(0, 0, 40, 30), QRectF(-0.5, 2.25, 17.5, 9), QRectF(-1e12, -1e12, 2e12, 2e12)};
    for (const QRectF &area : areas) {
        for (int i = 0; i < 20000; ++i) {
            const double span = i % 2 ? 60 : 1e7;
            const auto coordinate = [&] { return std::round(random.generateDouble() * 2 * span - span / 2); };
            QPointF a(coordinate(), coordinate()), b(coordinate(), coordinate());
            if (i % 7 == 0)
                b.setY(a.y());
            if (i % 11 == 0)
                a = QPointF(area.left() - 2.5, a.y());
            const double width = double(random.bounded(4));
            QCOMPARE(painter_detail::segment_reaches(area, a, b, width), reaches_in_full(area, a, b, width));
        }
    }
}

QTEST_MAIN(tst_painter_shortcuts)
#include "tst_painter_shortcuts.moc"
