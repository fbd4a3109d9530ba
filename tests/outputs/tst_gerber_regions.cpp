// Filled polygons in Gerber files. One whose outline crosses itself is
// written as regions none of whose contours crosses or touches itself (but
// for cut-ins, edge pairs that run over each other exactly), filling the
// area the canvas fills: a point is inside when a ray from it crosses the
// outline an odd number of times. One that does not cross itself is written
// as it always was. The files are read strictly here and drawn by gerbv, a
// reader this program did not write (skipped where it is not installed).

#include <QtTest>

#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QtMath>

#include "outputs/gerber_writer.h"
#include "strict_regions.h"
#include "support/gerbv_picture.h"
#include "support/test_support.h"

namespace {

// The outline as one region, as it was written before any outline was cut:
// the same file but for its region.
QByteArray single_contour_text(const outline &points)
{
    QByteArray text = filled_polygon_layer({QPoint(10000, 10000), QPoint(20000, 10000), QPoint(10000, 20000)});
    const int begin = text.indexOf("G36*\n");
    const int end = text.indexOf("G37*\n") + 5;
    QByteArray region = "G36*\n";
    const auto record = [&region](const QPoint &p, const char *op) {
        region += "X" + gerber_number(p.x(), false).toLatin1() + "Y" + gerber_number(-qint64(p.y()), false).toLatin1()
                  + op + "*\n";
    };
    record(points.first(), "D02");
    for (int i = 1; i < points.size(); ++i)
        record(points.at(i), "D01");
    record(points.first(), "D01");
    region += "G37*\n";
    return text.left(begin) + region + text.mid(end);
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The area drawn, internal units, y down.
const QRect picture_area(0, 0, 100000, 100000);
constexpr int dpi = 300;

QImage gerbv_picture(const QString &file, const QString &png)
{
    const gerbv_result r = gerbv_render(file, png, picture_area, dpi);
    if (!r.complaint.isEmpty())
        return QImage();
    return r.image.convertToFormat(QImage::Format_RGB32);
}

// The polygon as the canvas fills it (odd-even), white on black, at the
// pictures' scale.
QImage painted_picture(const outline &points)
{
    const double s = dpi / 100000.0;
    QImage image(qRound(picture_area.width() * s), qRound(picture_area.height() * s), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.setTransform(QTransform(s, 0, 0, s, -picture_area.left() * s, -picture_area.top() * s));
    painter.drawPolygon(QPolygon(points), Qt::OddEvenFill);
    return image;
}

// Pixels that differ by more than half the ink, away from the outline:
// where the pictures show different areas and not just different edges.
int area_pixels_apart(const QImage &a, const QImage &b, const outline &points)
{
    if (a.size() != b.size() || a.isNull())
        return -1;
    const double s = dpi / 100000.0;
    QPolygonF shown;
    for (const QPoint &p : points)
        shown.append(QPointF((p.x() - picture_area.left()) * s, (p.y() - picture_area.top()) * s));
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) <= 128)
                continue;
            if (distance_to_outline(QPointF(x + 0.5, y + 0.5), shown) > 1.5)
                ++apart;
        }
    }
    return apart;
}

outline star(int corners, int step, const QPoint &centre, int radius)
{
    outline points;
    for (int i = 0; i < corners; ++i) {
        const double a = M_PI / 2 + i * step * 2 * M_PI / corners;
        points.append(QPoint(centre.x() + qRound(radius * std::cos(a) / 100) * 100,
                             centre.y() - qRound(radius * std::sin(a) / 100) * 100));
    }
    return points;
}

}  // namespace

Q_DECLARE_METATYPE(outline)

class tst_gerber_regions : public QObject {
    Q_OBJECT

private slots:
    void outlines_that_cross_become_simple_contours_data();
    void outlines_that_cross_become_simple_contours();
    void outlines_that_do_not_cross_are_written_as_before_data();
    void outlines_that_do_not_cross_are_written_as_before();
    void random_outlines_give_simple_contours_of_their_area();
};

void tst_gerber_regions::outlines_that_cross_become_simple_contours_data()
{
    QTest::addColumn<outline>("points");
    // Where the rules agree (each area wound once), gerbv, which fills by
    // winding, showed the old contour as the canvas shows the polygon.
    QTest::addColumn<bool>("winding_agrees");
    QTest::newRow("bow-tie") << outline{{10000, 10000}, {60000, 40000}, {60000, 10000}, {10000, 40000}} << true;
    QTest::newRow("bow-tie crossing off the grid")
        << outline{{10000, 10000}, {61300, 40700}, {60000, 11100}, {10000, 40000}} << true;
    QTest::newRow("bow-tie with repeated corners")
        << outline{{10000, 10000}, {60000, 40000}, {60000, 40000}, {60000, 10000}, {10000, 40000}, {10000, 10000}}
        << true;
    QTest::newRow("figure of eight with three lobes")
        << outline{{10000, 10000}, {90000, 50000}, {90000, 10000}, {10000, 50000}, {30000, 90000}, {50000, 60000}}
        << true;
    // The canvas leaves the star's centre empty, where gerbv filled it.
    QTest::newRow("pentagram") << star(5, 2, QPoint(50000, 50000), 40000) << false;
    QTest::newRow("seven-pointed star") << star(7, 3, QPoint(50000, 50000), 40000) << false;
    QTest::newRow("corners running back along an edge")
        << outline{{10000, 10000}, {50000, 10000}, {50000, 50000}, {50000, 30000}, {50000, 70000}, {10000, 50000}}
        << true;
    QTest::newRow("collinear corners overlapping")
        << outline{{10000, 10000}, {80000, 10000}, {80000, 50000}, {40000, 50000},
                   {40000, 10000}, {60000, 10000}, {60000, 80000}, {10000, 80000}}
        << true;
    // An inner loop wound the same way as the outer one: an empty hole
    // under the odd-even rule, touching the outline at a corner.
    QTest::newRow("loop making a hole") << outline{{10000, 10000}, {90000, 10000}, {90000, 90000}, {50000, 90000},
                                                   {50000, 30000}, {70000, 30000}, {70000, 70000}, {30000, 70000},
                                                   {30000, 90000}, {10000, 90000}}
                                        << false;
    // A loop reached by a cut-in and wound as the outline is: wound twice,
    // so a free hole to the canvas, which gerbv filled.
    QTest::newRow("loop reached by a cut-in, wound twice")
        << outline{{10000, 10000}, {90000, 10000}, {90000, 90000}, {10000, 90000}, {10000, 50000}, {20000, 50000},
                   {40000, 30000}, {60000, 50000}, {40000, 70000}, {20000, 50000}, {10000, 50000}}
        << false;
    QTest::newRow("square wound twice") << outline{{10000, 10000}, {60000, 10000}, {60000, 60000}, {10000, 60000},
                                                   {10000, 10000}, {60000, 10000}, {60000, 60000}, {10000, 60000}}
                                        << false;
    // Crossings that, rounded onto the grid, come to lie on other edges;
    // a piece whose holes find no cut-in is cut along diagonals.
    QTest::newRow("thirteen corners, a piece cut along diagonals")
        << outline{{34570, 58750}, {52510, 31060}, {40810, 62650}, {67200, 40550}, {65380, 44580},
                   {30800, 50690}, {15200, 49650}, {40420, 28330}, {26380, 79030}, {30670, 81500},
                   {70970, 76300}, {81760, 77990}, {60570, 16370}}
        << false;
}

void tst_gerber_regions::outlines_that_cross_become_simple_contours()
{
    QFETCH(outline, points);
    QFETCH(bool, winding_agrees);
    // As one contour, the outline would not be a region's: its edges meet,
    // or it winds around part of its area twice.
    QVERIFY(!fault_of(in_file(points)).isEmpty() || area_disagreements(in_file(points), {in_file(points)}) > 0);
    const QByteArray text = filled_polygon_layer(points);
    QVector<outline> contours;
    QVERIFY2(region_contours(text, contours), text.constData());
    for (const outline &c : qAsConst(contours))
        QVERIFY2(fault_of(c).isEmpty(), qPrintable(fault_of(c) + QLatin1Char('\n') + QString::fromLatin1(text)));
    QCOMPARE(area_disagreements(in_file(points), contours), 0);
    QVERIFY(text.startsWith(single_contour_text(points).left(text.indexOf("G36*"))));
    QVERIFY(text.endsWith("G37*\nM02*\n") || contours.isEmpty());

    if (QStandardPaths::findExecutable(QStringLiteral("gerbv")).isEmpty())
        QSKIP("gerbv is not installed");
    test_environment environment;
    const QString now = environment.path() + QStringLiteral("/now.gbr");
    const QString before = environment.path() + QStringLiteral("/before.gbr");
    QVERIFY(write_file(now, text));
    QVERIFY(write_file(before, single_contour_text(points)));
    const QImage shown = gerbv_picture(now, environment.path() + QStringLiteral("/now.png"));
    QVERIFY(!shown.isNull());
    QCOMPARE(area_pixels_apart(shown, painted_picture(points), points), 0);
    if (winding_agrees) {
        const QImage old = gerbv_picture(before, environment.path() + QStringLiteral("/before.png"));
        QCOMPARE(area_pixels_apart(shown, old, points), 0);
    }
}

void tst_gerber_regions::outlines_that_do_not_cross_are_written_as_before_data()
{
    QTest::addColumn<outline>("points");
    QTest::newRow("triangle") << outline{{10000, 10000}, {60000, 10000}, {10000, 60000}};
    QTest::newRow("repeated corners") << outline{{10000, 10000}, {60000, 10000}, {60000, 10000},
                                                 {60000, 60000}, {10000, 60000}, {10000, 10000}};
    QTest::newRow("collinear corners") << outline{{10000, 10000}, {30000, 10000}, {60000, 10000},
                                                  {60000, 60000}, {10000, 60000}, {10000, 30000}};
    QTest::newRow("concave") << outline{{10000, 10000}, {90000, 10000}, {50000, 50000}, {90000, 90000}, {10000, 90000}};
    QTest::newRow("hole by a cut-in") << outline{{10000, 10000}, {90000, 10000}, {90000, 90000}, {10000, 90000},
                                                 {10000, 50000}, {40000, 50000}, {40000, 60000}, {60000, 60000},
                                                 {60000, 40000}, {40000, 40000}, {40000, 50000}, {10000, 50000}};
    // Corners a hundredth of a thou apart come out on one point of the file.
    QTest::newRow("corners closer than the file's unit")
        << outline{{10000, 10000}, {60000, 10000}, {60005, 10003}, {60000, 60000}, {10000, 60000}};
}

void tst_gerber_regions::outlines_that_do_not_cross_are_written_as_before()
{
    QFETCH(outline, points);
    QVERIFY(fault_of(in_file(points)).isEmpty());
    QCOMPARE(area_disagreements(in_file(points), {in_file(points)}), 0);
    QCOMPARE(filled_polygon_layer(points), single_contour_text(points));
}

// Seeded random outlines on a coarse grid (many crossings through corners
// and along edges) and on a fine one (crossings between grid points): every
// contour written may be a region's, and together they fill the outline's
// odd-even area.
void tst_gerber_regions::random_outlines_give_simple_contours_of_their_area()
{
    QRandomGenerator random(7);
    int crossing = 0;
    for (int round = 0; round < 300; ++round) {
        const int step = round % 2 ? 10000 : 130;
        const int cells = round % 2 ? 8 : 600;
        outline points;
        const int corners = 3 + int(random.bounded(9));
        for (int i = 0; i < corners; ++i)
            points.append(QPoint(10000 + int(random.bounded(cells)) * step, 10000 + int(random.bounded(cells)) * step));
        const QByteArray text = filled_polygon_layer(points);
        QVector<outline> contours;
        QVERIFY(region_contours(text, contours));
        if (fault_of(in_file(points)).isEmpty())
            continue;
        ++crossing;
        const QString where = QStringLiteral("round %1").arg(round);
        for (const outline &c : qAsConst(contours))
            QVERIFY2(fault_of(c).isEmpty(), qPrintable(where + QLatin1Char(' ') + fault_of(c)));
        QVERIFY2(area_disagreements(in_file(points), contours) == 0, qPrintable(where));
    }
    QVERIFY(crossing > 150);
}

QTEST_MAIN(tst_gerber_regions)
#include "tst_gerber_regions.moc"
