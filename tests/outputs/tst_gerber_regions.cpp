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

#include <memory>

#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "outputs/gerber_writer.h"
#include "support/gerbv_picture.h"
#include "support/test_support.h"

namespace {

using outline = QVector<QPoint>;

QByteArray layer_text(const outline &points)
{
    auto polygon = std::make_unique<object_data>(kind_polygon);
    polygon->points = points;
    polygon->penwidth = 1000;
    polygon->fillpolygon = 1;
    polygon->layer = polygon->layerto = layer_copper_top;
    gerber_options options;
    options.version = QStringLiteral("1.4.5");
    QString error;
    const QByteArray text = gerber_layer_file({polygon.get()}, layer_copper_top, options, error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return text;
}

// The outline as one region, as it was written before any outline was cut:
// the same file but for its region.
QByteArray single_contour_text(const outline &points)
{
    QByteArray text = layer_text({QPoint(10000, 10000), QPoint(20000, 10000), QPoint(10000, 20000)});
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

// The point a coordinate record of the file names, in the file's numbers.
bool record_point(const QByteArray &line, QPoint &p, QByteArray &op)
{
    const int y = line.indexOf('Y'), d = line.indexOf('D');
    if (!line.startsWith('X') || y < 0 || d < y || !line.endsWith('*'))
        return false;
    bool x_ok = false, y_ok = false;
    p = QPoint(line.mid(1, y - 1).toInt(&x_ok), line.mid(y + 1, d - y - 1).toInt(&y_ok));
    op = line.mid(d, 3);
    return x_ok && y_ok;
}

// The contours of every region of the file, each closed on its first
// point (the closing record left out); false when a region is not made of
// closed contours of coordinate records.
bool region_contours(const QByteArray &text, QVector<outline> &contours)
{
    bool in_region = false;
    for (const QByteArray &line : text.split('\n')) {
        if (line == "G36*") {
            in_region = true;
            continue;
        }
        if (line == "G37*") {
            in_region = false;
            continue;
        }
        if (!in_region)
            continue;
        QPoint p;
        QByteArray op;
        if (!record_point(line, p, op))
            return false;
        if (op == "D02")
            contours.append(outline{p});
        else if (op == "D01" && !contours.isEmpty())
            contours.last().append(p);
        else
            return false;
    }
    for (outline &c : contours) {
        if (c.size() < 2 || c.last() != c.first())
            return false;
        c.removeLast();
    }
    return !in_region;
}

qint64 orientation(const QPoint &a, const QPoint &b, const QPoint &c)
{
    return qint64(b.x() - a.x()) * (c.y() - a.y()) - qint64(b.y() - a.y()) * (c.x() - a.x());
}

bool between(const QPoint &a, const QPoint &b, const QPoint &p)
{
    return orientation(a, b, p) == 0 && qMin(a.x(), b.x()) <= p.x() && p.x() <= qMax(a.x(), b.x())
           && qMin(a.y(), b.y()) <= p.y() && p.y() <= qMax(a.y(), b.y());
}

bool segments_meet(const QPoint &a, const QPoint &b, const QPoint &c, const QPoint &d)
{
    const qint64 o1 = orientation(a, b, c), o2 = orientation(a, b, d);
    const qint64 o3 = orientation(c, d, a), o4 = orientation(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return between(a, b, c) || between(a, b, d) || between(c, d, a) || between(c, d, b);
}

// Why the contour may not be a region's, empty when it may: two of its
// edges meet other than at the corner where one follows the other, unless
// they are a cut-in (the same edge both ways) or meet at a corner of a
// cut-in and nowhere else. Edges of no length are passed over.
QString fault_of(const outline &contour)
{
    outline c;
    for (const QPoint &p : contour)
        if (c.isEmpty() || c.last() != p)
            c.append(p);
    while (c.size() > 1 && c.last() == c.first())
        c.removeLast();
    const int n = c.size();
    if (n < 3)
        return QStringLiteral("fewer than three corners");
    const auto from = [&c](int i) { return c.at(i); };
    const auto to = [&c, n](int i) { return c.at((i + 1) % n); };
    QSet<QPair<int, int>> cut_in_corners;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (from(i) == to(j) && to(i) == from(j))
                cut_in_corners << qMakePair(from(i).x(), from(i).y());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const QPoint a = from(i), b = to(i), p = from(j), q = to(j);
            if (a == q && b == p)
                continue;
            if (a == p && b == q)
                return QStringLiteral("edge %1 run twice").arg(i);
            if (j == i + 1 || (i == 0 && j == n - 1)) {
                // Neighbours: only the common corner.
                const QPoint own_end = j == i + 1 ? a : b, other_end = j == i + 1 ? q : p;
                if (between(p, q, own_end) || between(a, b, other_end))
                    return QStringLiteral("edges %1 and %2 run over each other").arg(i).arg(j);
                continue;
            }
            if (!segments_meet(a, b, p, q))
                continue;
            const bool end_to_end = (a == p || a == q || b == p || b == q) && !between(p, q, a == p || a == q ? b : a)
                                    && !between(a, b, p == a || p == b ? q : p);
            const QPoint corner = a == p || a == q ? a : b;
            if (!end_to_end || !cut_in_corners.contains(qMakePair(corner.x(), corner.y())))
                return QStringLiteral("edges %1 and %2 meet").arg(i).arg(j);
        }
    }
    return QString();
}

// The points of an outline in the file's numbers, as the writer puts them.
outline in_file(const outline &points)
{
    outline out;
    for (const QPoint &p : points)
        out.append(QPoint(gerber_number(p.x(), false).toInt(), gerber_number(-qint64(p.y()), false).toInt()));
    return out;
}

double distance_to_segment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double length = QPointF::dotProduct(d, d);
    const double t = length > 0 ? qBound(0.0, QPointF::dotProduct(p - a, d) / length, 1.0) : 0.0;
    const QPointF e = a + t * d - p;
    return std::sqrt(QPointF::dotProduct(e, e));
}

double distance_to_outline(const QPointF &p, const QPolygonF &polygon)
{
    double best = 1e300;
    for (int i = 0; i < polygon.size(); ++i)
        best = qMin(best, distance_to_segment(p, polygon.at(i), polygon.at((i + 1) % polygon.size())));
    return best;
}

// Points of the outline's box where the contours' area and the outline's
// odd-even area disagree: each point must lie in exactly as many contours
// as the outline holds it (one or none), a contour holding a point when it
// winds around it (so a contour that bounds an area twice shows). Points within a unit of the
// outline are passed over: a crossing is written at the nearest point of
// the file's grid.
int area_disagreements(const outline &file_outline, const QVector<outline> &contours)
{
    const QPolygonF original = QPolygonF(QPolygon(file_outline));
    const QRectF box = original.boundingRect();
    int wrong = 0;
    for (int i = 0; i < 120; ++i) {
        for (int j = 0; j < 120; ++j) {
            const QPointF p(box.left() + (i + 0.37) * box.width() / 120, box.top() + (j + 0.61) * box.height() / 120);
            if (distance_to_outline(p, original) < 1.0)
                continue;
            int held = 0;
            for (const outline &c : contours)
                held += QPolygonF(QPolygon(c)).containsPoint(p, Qt::WindingFill) ? 1 : 0;
            if (held != (original.containsPoint(p, Qt::OddEvenFill) ? 1 : 0))
                ++wrong;
        }
    }
    return wrong;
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
}

void tst_gerber_regions::outlines_that_cross_become_simple_contours()
{
    QFETCH(outline, points);
    QFETCH(bool, winding_agrees);
    // As one contour, the outline would not be a region's: its edges meet,
    // or it winds around part of its area twice.
    QVERIFY(!fault_of(in_file(points)).isEmpty() || area_disagreements(in_file(points), {in_file(points)}) > 0);
    const QByteArray text = layer_text(points);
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
    QCOMPARE(layer_text(points), single_contour_text(points));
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
        const QByteArray text = layer_text(points);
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
