// The cover of filled polygons, against a pixel-by-pixel reference written
// from its definition: a pixel is surely painted by a polygon when its
// centre lies inside (odd-even) and no edge comes within two pixels of the
// centre in x and in y; a polygon can paint a pixel whose centre lies inside
// it or that an edge comes that near. Whatever the cover says it hides,
// every pixel of the device the polygon can paint is surely painted by a
// polygon added before; and what lies well inside is found hidden.

#include <QtTest>

#include <QRandomGenerator>

#include <algorithm>
#include <vector>

#include "canvas/paint/polygon_cover.h"
#include "support/segment_clip.h"

namespace {

// The two pixels, less a little: where an edge passes exactly that far the
// cover may take either side in its floating-point arithmetic.
constexpr double reach = 2.0 - 1e-6;

// Whether the segment meets the closed square of the reach about a point.
bool edge_near(const QPointF &a, const QPointF &b, const QPointF &centre)
{
    return segment_meets_box(a, b, centre.x() - reach, centre.y() - reach, centre.x() + reach, centre.y() + reach);
}

bool centre_inside(const QPolygon &polygon, const QPointF &centre)
{
    bool inside = false;
    const int n = polygon.size();
    for (int i = 0; i < n; ++i) {
        const QPointF a = polygon.at(i), b = polygon.at((i + 1) % n);
        if ((a.y() > centre.y()) != (b.y() > centre.y())) {
            const double x = a.x() + (centre.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            if (x > centre.x())
                inside = !inside;
        }
    }
    return inside;
}

bool any_edge_near(const QPolygon &polygon, const QPointF &centre)
{
    const int n = polygon.size();
    for (int i = 0; i < n; ++i) {
        if (edge_near(polygon.at(i), polygon.at((i + 1) % n), centre))
            return true;
    }
    return false;
}

bool surely_paints(const QPolygon &polygon, const QPointF &centre)
{
    return centre_inside(polygon, centre) && !any_edge_near(polygon, centre);
}

bool can_paint(const QPolygon &polygon, const QPointF &centre)
{
    return centre_inside(polygon, centre) || any_edge_near(polygon, centre);
}

// The device pixels the polygon can paint that no added polygon surely paints.
int unpainted(const QPolygon &polygon, const std::vector<QPolygon> &added, int width, int height)
{
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (!can_paint(polygon, centre))
                continue;
            const bool painted =
                std::any_of(added.begin(), added.end(), [&](const QPolygon &p) { return surely_paints(p, centre); });
            count += painted ? 0 : 1;
        }
    }
    return count;
}

QPolygon random_polygon(QRandomGenerator &random, int corners, int from, int to)
{
    QPolygon polygon;
    for (int i = 0; i < corners; ++i)
        polygon << QPoint(random.bounded(from, to), random.bounded(from, to));
    return polygon;
}

}  // namespace

class tst_polygon_cover : public QObject {
    Q_OBJECT

private slots:
    void hides_only_what_is_surely_painted_data();
    void hides_only_what_is_surely_painted();
    void finds_what_lies_well_inside_data();
    void finds_what_lies_well_inside();
};

void tst_polygon_cover::hides_only_what_is_surely_painted_data()
{
    QTest::addColumn<int>("corners");
    QTest::addColumn<int>("reach_out");  // how far corners reach past the device
    QTest::newRow("triangles") << 3 << 0;
    QTest::newRow("quadrilaterals past the border") << 4 << 12;
    QTest::newRow("pentagons") << 5 << 4;
}

void tst_polygon_cover::hides_only_what_is_surely_painted()
{
    QFETCH(int, corners);
    QFETCH(int, reach_out);
    const int width = 40, height = 32;
    QRandomGenerator random(quint32(corners * 101 + reach_out));
    int hidden = 0;
    for (int round = 0; round < 60; ++round) {
        polygon_cover cover(width, height);
        std::vector<QPolygon> added;
        const int count = 1 + int(random.bounded(3));
        for (int i = 0; i < count; ++i) {
            added.push_back(random_polygon(random, corners, -reach_out, width + reach_out));
            cover.add(added.back());
        }
        for (int query = 0; query < 20; ++query) {
            // Small polygons about a point of the device, often inside one added.
            const QPoint at(int(random.bounded(width)), int(random.bounded(height)));
            QPolygon polygon = random_polygon(random, 3, -4, 5);
            polygon.translate(at);
            if (!cover.hides(polygon))
                continue;
            ++hidden;
            QCOMPARE(unpainted(polygon, added, width, height), 0);
        }
    }
    // Not a vacuous pass: some of them are hidden.
    QVERIFY(hidden > 0);
}

void tst_polygon_cover::finds_what_lies_well_inside_data()
{
    QTest::addColumn<QRect>("inner");
    QTest::addColumn<bool>("hidden");
    // The outer square from (10, 10) to (50, 50): its pixels from column and
    // row 12 to 47 are surely painted.
    QTest::newRow("well inside") << QRect(QPoint(20, 20), QPoint(40, 40)) << true;
    QTest::newRow("three pixels in") << QRect(QPoint(15, 15), QPoint(45, 45)) << true;
    QTest::newRow("on the outer edge") << QRect(QPoint(10, 20), QPoint(30, 30)) << false;
    QTest::newRow("a pixel in") << QRect(QPoint(11, 20), QPoint(30, 30)) << false;
    QTest::newRow("across it") << QRect(QPoint(0, 20), QPoint(60, 30)) << false;
}

void tst_polygon_cover::finds_what_lies_well_inside()
{
    QFETCH(QRect, inner);
    QFETCH(bool, hidden);
    const int width = 64, height = 64;
    const QPolygon outer(QRect(QPoint(10, 10), QPoint(50, 50)), true);
    polygon_cover cover(width, height);
    cover.add(outer);
    const QPolygon polygon(inner, true);
    QCOMPARE(cover.hides(polygon), hidden);
    QCOMPARE(unpainted(polygon, {outer}, width, height) == 0, hidden);
}

QTEST_APPLESS_MAIN(tst_polygon_cover)
#include "tst_polygon_cover.moc"
