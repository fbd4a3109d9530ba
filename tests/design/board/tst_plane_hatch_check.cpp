// The check of a stored hatch against its plane's outline: cases at the
// edges, and random outlines (crossing themselves too) with random
// segments against a literal reference that cuts each segment at every
// point where it meets an edge and asks the toolkit's odd-even rule for
// each piece.

#include <QPolygonF>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/board/plane_hatch_check.h"

namespace {

// Whether the point lies on the edge from a to b.
bool on_edge(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const double ex = b.x() - a.x(), ey = b.y() - a.y();
    const double length2 = ex * ex + ey * ey;
    double t = length2 > 0 ? ((p.x() - a.x()) * ex + (p.y() - a.y()) * ey) / length2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(a.x() + t * ex - p.x(), a.y() + t * ey - p.y()) < 1e-6;
}

bool in_closed_outline(const QPolygonF &outline, const QPointF &p)
{
    for (int i = 0; i < outline.size(); ++i) {
        if (on_edge(p, outline.at(i), outline.at((i + 1) % outline.size())))
            return true;
    }
    return outline.containsPoint(p, Qt::OddEvenFill);
}

// Every piece of the segment between the points where it meets the
// outline's edges, and those points and its ends, in the closed outline.
bool segment_within(const QPolygonF &outline, const QPointF &p, const QPointF &q)
{
    std::vector<double> cuts{0, 1};
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF a = outline.at(i), b = outline.at((i + 1) % outline.size());
        const double ex = b.x() - a.x(), ey = b.y() - a.y();
        const double d = dx * ey - dy * ex;
        if (d != 0) {
            const double t = ((a.x() - p.x()) * ey - (a.y() - p.y()) * ex) / d;
            const double u = ((a.x() - p.x()) * dy - (a.y() - p.y()) * dx) / d;
            if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
                cuts.push_back(t);
        } else {
            // Along the segment's line: the edge's ends cut it.
            const double length2 = dx * dx + dy * dy;
            for (const QPointF &end : {a, b}) {
                const double t = length2 > 0 ? ((end.x() - p.x()) * dx + (end.y() - p.y()) * dy) / length2 : 0;
                if (t > 0 && t < 1)
                    cuts.push_back(t);
            }
        }
    }
    std::sort(cuts.begin(), cuts.end());
    const auto at = [&](double t) { return QPointF(p.x() + t * dx, p.y() + t * dy); };
    for (size_t i = 0; i < cuts.size(); ++i) {
        if (!in_closed_outline(outline, at(cuts[i])))
            return false;
        if (i + 1 < cuts.size() && cuts[i + 1] > cuts[i]
            && !in_closed_outline(outline, at((cuts[i] + cuts[i + 1]) / 2)))
            return false;
    }
    return true;
}

bool reference_within(const QPolygon &outline, const QVector<QPoint> &lines)
{
    if (lines.isEmpty())
        return true;
    if (outline.size() < 3)
        return false;
    const QPolygonF shape(outline);
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const QPoint p = lines.at(i), q = lines.at(i + 1);
        if (p.x() != q.x() && p.y() != q.y())
            return false;
        if (!segment_within(shape, p, q))
            return false;
    }
    return true;
}

QPolygon polygon(std::initializer_list<int> xy)
{
    QPolygon out;
    for (auto it = xy.begin(); it != xy.end(); it += 2)
        out << QPoint(*it, *(it + 1));
    return out;
}

QVector<QPoint> points(std::initializer_list<int> xy)
{
    QVector<QPoint> out;
    for (auto it = xy.begin(); it != xy.end(); it += 2)
        out << QPoint(*it, *(it + 1));
    return out;
}

QString described(int round, const QPolygon &outline, const QVector<QPoint> &lines)
{
    QString text = QStringLiteral("round %1: ").arg(round);
    for (const QPoint &p : outline)
        text += QStringLiteral("%1,%2 ").arg(p.x()).arg(p.y());
    text += QStringLiteral("| ");
    for (const QPoint &p : lines)
        text += QStringLiteral("%1,%2 ").arg(p.x()).arg(p.y());
    return text;
}

}  // namespace

class tst_plane_hatch_check : public QObject {
    Q_OBJECT
private slots:
    void hatches_at_the_outline_data();
    void hatches_at_the_outline();
    void random_outlines_as_the_reference();
};

void tst_plane_hatch_check::hatches_at_the_outline_data()
{
    QTest::addColumn<QPolygon>("outline");
    QTest::addColumn<QVector<QPoint>>("lines");
    QTest::addColumn<bool>("within");
    const QPolygon square = polygon({0, 0, 1000, 0, 1000, 1000, 0, 1000});
    // A U: the notch from x 400 to 600 comes down to y 300.
    const QPolygon u = polygon({0, 0, 1000, 0, 1000, 1000, 600, 1000, 600, 300, 400, 300, 400, 1000, 0, 1000});
    const QPolygon triangle = polygon({0, 0, 1000, 0, 1000, 1000});
    // Two squares joined at one corner, as an outline that crosses itself at (500, 500).
    const QPolygon bow = polygon({0, 0, 500, 500, 1000, 0, 1000, 1000, 500, 500, 0, 1000});

    QTest::newRow("empty hatch") << square << QVector<QPoint>() << true;
    QTest::newRow("empty hatch, no outline") << QPolygon() << QVector<QPoint>() << true;
    QTest::newRow("rows and columns inside") << square << points({100, 100, 900, 100, 500, 100, 500, 900}) << true;
    QTest::newRow("along the edges") << square << points({0, 0, 1000, 0, 0, 1000, 1000, 1000, 0, 0, 0, 1000}) << true;
    QTest::newRow("ends stored backwards") << square << points({900, 500, 100, 500, 500, 900, 500, 100}) << true;
    QTest::newRow("a point inside") << square << points({500, 500, 500, 500}) << true;
    QTest::newRow("a point outside") << square << points({500, 1001, 500, 1001}) << false;
    QTest::newRow("row one unit beyond") << square << points({0, 500, 1001, 500}) << false;
    QTest::newRow("column one unit below") << square << points({500, -1, 500, 1000}) << false;
    QTest::newRow("row above") << square << points({100, 1500, 900, 1500}) << false;
    QTest::newRow("diagonal inside") << square << points({100, 100, 900, 900}) << false;
    QTest::newRow("two corners only") << polygon({0, 0, 1000, 0}) << points({100, 0, 900, 0}) << false;
    QTest::newRow("U, beside the notch") << u << points({0, 200, 1000, 200, 100, 0, 100, 1000}) << true;
    QTest::newRow("U, across the notch") << u << points({100, 500, 900, 500}) << false;
    QTest::newRow("U, along the notch's floor") << u << points({0, 300, 1000, 300}) << true;
    QTest::newRow("U, in the notch") << u << points({500, 400, 500, 1000}) << false;
    QTest::newRow("U, up the notch's side") << u << points({400, 0, 400, 1000}) << true;
    QTest::newRow("triangle, below the slant") << triangle << points({1000, 0, 1000, 1000, 300, 0, 300, 300}) << true;
    QTest::newRow("triangle, past the slant") << triangle << points({300, 0, 300, 301}) << false;
    QTest::newRow("triangle, row to the slant") << triangle << points({333, 333, 1000, 333}) << true;
    QTest::newRow("crossing outline, both halves") << bow << points({100, 100, 100, 900, 900, 100, 900, 900}) << true;
    QTest::newRow("crossing outline, through the crossing") << bow << points({0, 500, 1000, 500}) << true;
    QTest::newRow("crossing outline, across the gap") << bow << points({100, 100, 900, 100}) << false;
    // The trial's stroke of 18 inches across a board of a square inch.
    QTest::newRow("long stroke out") << square << points({100, 100, 900, 100, -900000, 500, 900000, 500}) << false;
}

void tst_plane_hatch_check::hatches_at_the_outline()
{
    QFETCH(QPolygon, outline);
    QFETCH(QVector<QPoint>, lines);
    QFETCH(bool, within);
    QCOMPARE(reference_within(outline, lines), within);
    QCOMPARE(hatch_within_outline(outline, lines), within);
}

// Outlines of 3 to 12 corners (or 65 to 84) on a coarse grid, convex or not, crossing
// themselves or not, with runs of edges along rows and columns; hatches of
// rows, columns and points on the same grid, some ending on an edge or a
// corner. Every verdict equals the reference's, and both kinds are met.
// The same outlines with long hatches in the fill's order.
void tst_plane_hatch_check::random_outlines_as_the_reference()
{
    QRandomGenerator random(47);
    const int unit = 1000;
    int inside = 0, outside = 0;
    for (int round = 0; round < 20000; ++round) {
        // Every eighth of many corners, where the sweeps take only the edges
        // the hatch's lines reach.
        const int corners = round % 8 ? 3 + int(random.bounded(10)) : 65 + int(random.bounded(20));
        const int range = 4 + int(random.bounded(12));
        QPolygon outline;
        for (int i = 0; i < corners; ++i) {
            QPoint p(int(random.bounded(range + 1)) * unit, int(random.bounded(range + 1)) * unit);
            // Often along a row or a column from the corner before.
            if (i > 0 && random.bounded(3) == 0) {
                if (random.bounded(2))
                    p.setY(outline.last().y());
                else
                    p.setX(outline.last().x());
            }
            outline << p;
        }
        QVector<QPoint> lines;
        const int segments = 1 + int(random.bounded(3));
        for (int s = 0; s < segments; ++s) {
            const int across = int(random.bounded(range + 1)) * unit;
            int from = int(random.bounded(range + 1)) * unit;
            int to = random.bounded(4) == 0 ? from : int(random.bounded(range + 1)) * unit;
            if (random.bounded(2)) {
                lines << QPoint(from, across) << QPoint(to, across);
            } else {
                lines << QPoint(across, from) << QPoint(across, to);
            }
        }
        const bool expected = reference_within(outline, lines);
        (expected ? inside : outside)++;
        QVERIFY2(hatch_within_outline(outline, lines) == expected, qPrintable(described(round, outline, lines)));

        // A hatch as the fill orders it, rows up then columns across, of
        // the segments on every line that the reference finds inside;
        // then with one segment that it finds outside put in its place.
        QVector<QPoint> ordered, stray;
        for (const bool column : {false, true}) {
            for (int line = 0; line <= range; ++line) {
                for (int s = 0; s < 2; ++s) {
                    const int from = int(random.bounded(range + 1)) * unit;
                    const int to = std::min(range * unit, from + int(random.bounded(3)) * unit);
                    const QPoint p = column ? QPoint(line * unit, from) : QPoint(from, line * unit);
                    const QPoint q = column ? QPoint(line * unit, to) : QPoint(to, line * unit);
                    const bool in = reference_within(outline, {p, q});
                    if (in)
                        ordered << p << q;
                    else if (stray.isEmpty() || random.bounded(4) == 0)
                        stray = {QPoint(ordered.size(), 0), p, q};
                }
            }
        }
        QVERIFY2(hatch_within_outline(outline, ordered), qPrintable(described(round, outline, ordered)));
        if (!stray.isEmpty()) {
            ordered.insert(stray.at(0).x(), 2, stray.at(1));
            ordered[stray.at(0).x() + 1] = stray.at(2);
            QVERIFY2(!hatch_within_outline(outline, ordered), qPrintable(described(round, outline, ordered)));
        }
    }
    QVERIFY2(inside > 1000 && outside > 1000, qPrintable(QStringLiteral("%1 %2").arg(inside).arg(outside)));
}

QTEST_APPLESS_MAIN(tst_plane_hatch_check)
#include "tst_plane_hatch_check.moc"
