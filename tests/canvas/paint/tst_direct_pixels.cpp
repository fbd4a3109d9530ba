// Pixels written straight into a painter's image against the same pixels
// painted through the painter: rectangles of an opaque colour and a layer
// composed under Exclusion, over random and edge-case pixels, both image
// formats, and the painters that are left to paint themselves.

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QtTest>

#include <cstring>

#include "canvas/paint/direct_pixels.h"

namespace {

// Every byte of every pixel, alpha included (QImage's == leaves out the
// alpha of RGB32).
bool same_bits(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * size_t(a.depth() / 8)) != 0)
            return false;
    }
    return true;
}

QString first_difference(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const quint32 p = reinterpret_cast<const quint32 *>(a.constScanLine(y))[x];
            const quint32 q = reinterpret_cast<const quint32 *>(b.constScanLine(y))[x];
            if (p != q)
                return QStringLiteral("(%1, %2): %3 against %4").arg(x).arg(y).arg(p, 8, 16).arg(q, 8, 16);
        }
    }
    return QString();
}

// How the pixels of a test image are made.
enum pixels_kind { any_bits, premultiplied, opaque, clear, sparse };

quint32 random_pixel(QRandomGenerator &random, pixels_kind kind)
{
    switch (kind) {
    case any_bits:
        return random.generate();
    case premultiplied: {
        const int a = random.bounded(4) == 0 ? (random.bounded(2) ? 0 : 255) : int(random.bounded(256));
        return qPremultiply(qRgba(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)), a));
    }
    case opaque:
        return 0xff000000u | (random.generate() & 0xffffffu);
    case clear:
        return 0;
    case sparse:
        return random.bounded(5) == 0 ? random_pixel(random, premultiplied) : 0;
    }
    return 0;
}

QImage random_image(QRandomGenerator &random, QSize size, QImage::Format format, pixels_kind kind)
{
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = random_pixel(random, kind);
    }
    return image;
}

// The box of the layer composed onto the target through the painter, the
// plain way, and the layer's box cleared.
void excluded_by_painter(QImage &target, QImage &layer, const QRect &box)
{
    if (box.isEmpty())
        return;
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Exclusion);
    p.drawImage(box.topLeft(), layer, box);
    p.end();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            layer.setPixel(x, y, 0);
    }
}

}  // namespace

class tst_direct_pixels : public QObject {
    Q_OBJECT
private slots:
    void exclusion_as_the_painter_composes_data();
    void exclusion_as_the_painter_composes();
    void exclusion_of_every_channel_pair();
    void painters_left_to_paint_themselves_data();
    void painters_left_to_paint_themselves();
    void rectangles_as_the_painter_fills_data();
    void rectangles_as_the_painter_fills();
    void slanted_lines_as_the_painter_strokes_data();
    void slanted_lines_as_the_painter_strokes();
};

void tst_direct_pixels::exclusion_as_the_painter_composes_data()
{
    QTest::addColumn<int>("format");  // of the target
    QTest::addColumn<int>("target");  // pixels_kind
    QTest::addColumn<int>("layer");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("wide");  // eight pixels at a time where the processor can
    const QRect whole(0, 0, 37, 23);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const auto row = [&](const char *name, pixels_kind target, pixels_kind layer, const QRect &box) {
            for (const bool wide : {true, false})
                QTest::addRow("%s, format %d%s", name, int(format), wide ? "" : ", four at a time")
                    << int(format) << int(target) << int(layer) << box << wide;
        };
        row("any bits on any bits", any_bits, any_bits, whole);
        row("translucent on translucent", premultiplied, premultiplied, whole);
        row("sparse layer on opaque", opaque, sparse, whole);
        row("sparse layer on translucent", premultiplied, sparse, whole);
        row("clear layer on translucent", premultiplied, clear, whole);
        row("clear layer on opaque", opaque, clear, whole);
        row("one pixel (left to the painter)", any_bits, any_bits, QRect(36, 22, 1, 1));
        row("two pixels", any_bits, any_bits, QRect(35, 22, 2, 1));
        row("one pixel of each of two rows", any_bits, any_bits, QRect(36, 21, 1, 2));
        row("one column", any_bits, sparse, QRect(5, 0, 1, 23));
        row("three columns at the right edge", any_bits, any_bits, QRect(34, 0, 3, 23));
        row("odd box inside", premultiplied, any_bits, QRect(3, 2, 29, 17));
        row("empty box", any_bits, any_bits, QRect());
    }
}

// The same pixels as drawImage under Exclusion, inside and outside the box,
// and the layer cleared in the box alone.
void tst_direct_pixels::exclusion_as_the_painter_composes()
{
    QFETCH(int, format);
    QFETCH(int, target);
    QFETCH(int, layer);
    QFETCH(QRect, box);
    QFETCH(bool, wide);
    const QScopedValueRollback<bool> eight(direct_pixels::use_avx2, wide);
    QRandomGenerator random(quint32(format * 131 + target * 17 + layer * 5 + box.width()));
    const QSize size(37, 23);
    for (int round = 0; round < 20; ++round) {
        const QImage start = random_image(random, size, QImage::Format(format), pixels_kind(target));
        const QImage start_layer = random_image(random, size, QImage::Format_ARGB32_Premultiplied, pixels_kind(layer));
        QImage expected = start, expected_layer = start_layer;
        excluded_by_painter(expected, expected_layer, box);
        QImage got = start, got_layer = start_layer;
        QPainter p(&got);
        // A single pixel is left to the painter.
        QCOMPARE(direct_pixels::exclude_and_clear(&p, got_layer, box), box.size() != QSize(1, 1));
        p.end();
        if (box.size() == QSize(1, 1))
            excluded_by_painter(got, got_layer, box);
        QVERIFY2(same_bits(got, expected), qPrintable(first_difference(got, expected)));
        QVERIFY2(same_bits(got_layer, expected_layer), qPrintable(first_difference(got_layer, expected_layer)));
    }
}

// Each colour channel of the target against each of an opaque layer, and
// each alpha against each: all 65,536 pairs.
void tst_direct_pixels::exclusion_of_every_channel_pair()
{
    const QScopedValueRollback<bool> eight(direct_pixels::use_avx2, direct_pixels::use_avx2);
    for (const bool wide : {true, false})
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            direct_pixels::use_avx2 = wide;
            QImage target(256, 256, format), layer(256, 256, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < 256; ++y) {
                auto *t = reinterpret_cast<quint32 *>(target.scanLine(y));
                auto *l = reinterpret_cast<quint32 *>(layer.scanLine(y));
                for (int x = 0; x < 256; ++x) {
                    // Colours in the three channels shifted apart; the alphas
                    // of the premultiplied target and layer both vary.
                    t[x] = qRgba(x, (x + 85) & 255, (x + 170) & 255, format == QImage::Format_RGB32 ? 255 : x);
                    l[x] = qRgba(y, (y + 85) & 255, (y + 170) & 255, (x + y) % 5 ? 255 : y);
                }
            }
            QImage expected = target, expected_layer = layer;
            excluded_by_painter(expected, expected_layer, target.rect());
            QPainter p(&target);
            QVERIFY(direct_pixels::exclude_and_clear(&p, layer, target.rect()));
            p.end();
            QVERIFY2(same_bits(target, expected), qPrintable(first_difference(target, expected)));
        }
}

// What a test painter is set to before it is asked.
enum painter_setting { as_begun, clip_rectangle, translation, antialiasing, plus_mode, half_opacity };

void tst_direct_pixels::painters_left_to_paint_themselves_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("written");
    QTest::newRow("plain RGB32") << int(QImage::Format_RGB32) << int(as_begun) << true;
    QTest::newRow("plain premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << int(as_begun) << true;
    QTest::newRow("ARGB32, not premultiplied") << int(QImage::Format_ARGB32) << int(as_begun) << false;
    QTest::newRow("RGB888") << int(QImage::Format_RGB888) << int(as_begun) << false;
    QTest::newRow("clip rectangle") << int(QImage::Format_RGB32) << int(clip_rectangle) << false;
    QTest::newRow("translation") << int(QImage::Format_RGB32) << int(translation) << false;
    QTest::newRow("antialiasing") << int(QImage::Format_RGB32) << int(antialiasing) << false;
    QTest::newRow("another composition mode") << int(QImage::Format_RGB32) << int(plus_mode) << false;
    QTest::newRow("translucent painter") << int(QImage::Format_RGB32) << int(half_opacity) << false;
}

// Where the painter's image or state is not the plain one, nothing is
// written and the caller is told to paint; a translucent colour is not
// filled directly either.
void tst_direct_pixels::painters_left_to_paint_themselves()
{
    QFETCH(int, format);
    QFETCH(int, setting);
    QFETCH(bool, written);
    QImage image(12, 12, QImage::Format(format));
    image.fill(Qt::white);
    const QImage before = image;
    QImage layer(12, 12, QImage::Format_ARGB32_Premultiplied);
    layer.fill(QColor(10, 200, 30));
    QPainter p(&image);
    switch (setting) {
    case clip_rectangle:
        p.setClipRect(QRect(2, 2, 5, 5));
        break;
    case translation:
        p.translate(1, 0);
        break;
    case antialiasing:
        p.setRenderHint(QPainter::Antialiasing);
        break;
    case plus_mode:
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        break;
    case half_opacity:
        p.setOpacity(0.5);
        break;
    default:
        break;
    }
    QCOMPARE(direct_pixels::exclude_and_clear(&p, layer, QRect(1, 1, 8, 8)), written);
    QCOMPARE(direct_pixels::rect_filler(&p, QColor(1, 2, 3)).ready(), written);
    QVERIFY(!direct_pixels::rect_filler(&p, QColor(1, 2, 3, 254)).ready());
    p.end();
    QCOMPARE(same_bits(image, before), !written);
}

void tst_direct_pixels::rectangles_as_the_painter_fills_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("reach");  // how far past the image the rectangles go
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (int reach : {0, 6, 100000})
            QTest::addRow("format %d, reach %d", int(format), reach) << int(format) << reach;
    }
}

// Random rectangles, lines of one pixel among them, filled in random opaque
// colours: the pixels of the painter's solid fill of the same rectangles.
void tst_direct_pixels::rectangles_as_the_painter_fills()
{
    QFETCH(int, format);
    QFETCH(int, reach);
    QRandomGenerator random(quint32(format * 7 + reach));
    const QImage::Format f = QImage::Format(format);
    for (int round = 0; round < 40; ++round) {
        const QImage start = random_image(random, QSize(41, 29), f, f == QImage::Format_RGB32 ? opaque : premultiplied);
        QImage expected = start, got = start;
        QPainter e(&expected), g(&got);
        e.setPen(Qt::NoPen);
        for (int i = 0; i < 30; ++i) {
            const auto coordinate = [&](int size) { return int(random.bounded(-reach - 2, size + reach + 2)); };
            const int x1 = coordinate(41), y1 = coordinate(29);
            const int x2 = random.bounded(3) == 0 ? x1 : coordinate(41);
            const int y2 = random.bounded(3) == 0 ? y1 : coordinate(29);
            const QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
            const QColor colour = QColor::fromRgb(random.generate() | 0xff000000u);
            e.setBrush(colour);
            e.drawRects(&r, 1);
            const direct_pixels::rect_filler filler(&g, colour);
            QVERIFY(filler.ready());
            filler.fill(r.left(), r.top(), r.right(), r.bottom());
        }
        e.end();
        g.end();
        QVERIFY2(same_bits(got, expected), qPrintable(first_difference(got, expected)));
    }
}

void tst_direct_pixels::slanted_lines_as_the_painter_strokes_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("cap");
    QTest::addColumn<QSize>("size");
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Qt::PenCapStyle cap : {Qt::RoundCap, Qt::SquareCap}) {
            for (const QSize size : {QSize(9, 7), QSize(64, 48), QSize(1500, 40)})
                QTest::addRow("format %d, cap %x, %dx%d", int(format), int(cap), size.width(), size.height())
                    << int(format) << int(cap) << size;
        }
    }
}

// Lines off the axes with both ends in the image (at its edges too, steep
// and flat, at 45 degrees and longer than the 16.16 slope's 32-bit
// product), in a cosmetic pen of width 0 and of width 1: the pixels of the
// painter's drawLines.
void tst_direct_pixels::slanted_lines_as_the_painter_strokes()
{
    QFETCH(int, format);
    QFETCH(int, cap);
    QFETCH(QSize, size);
    QRandomGenerator random(quint32(format * 3 + cap + size.width()));
    const QImage::Format f = QImage::Format(format);
    for (int round = 0; round < 60; ++round) {
        const QImage start = random_image(random, size, f, f == QImage::Format_RGB32 ? opaque : premultiplied);
        QImage expected = start, got = start;
        QPen pen(QColor::fromRgb(random.generate() | 0xff000000u), round % 2, Qt::SolidLine, Qt::PenCapStyle(cap));
        pen.setCosmetic(true);
        QPainter e(&expected), g(&got);
        e.setPen(pen);
        const direct_pixels::rect_filler filler(&g, pen.color());
        QVERIFY(filler.ready());
        for (int i = 0; i < 40; ++i) {
            const auto at = [&](int size) {
                const int kind = int(random.bounded(5));
                return kind == 0 ? 0 : kind == 1 ? size - 1 : int(random.bounded(size));
            };
            const int x1 = at(size.width()), y1 = at(size.height());
            int x2 = at(size.width()), y2 = at(size.height());
            if (random.bounded(4) == 0) {
                // 45 degrees, as far as the image allows.
                const int d = std::min(size.width() - 1 - x1, size.height() - 1 - y1);
                x2 = x1 + d, y2 = y1 + d;
            }
            if (x1 == x2 || y1 == y2)
                continue;
            const QLine line(x1, y1, x2, y2);
            e.drawLines(&line, 1);
            QVERIFY(filler.inside(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)));
            filler.slanted_line(x1, y1, x2, y2);
        }
        e.end();
        g.end();
        QVERIFY2(same_bits(got, expected), qPrintable(first_difference(got, expected)));
    }
}

QTEST_MAIN(tst_direct_pixels)
#include "tst_direct_pixels.moc"
