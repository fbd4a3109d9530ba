// Filled outlines of every shape, crossing themselves or not, written as
// Gerber regions and read strictly as the file's integer coordinates give
// them: every contour may be a region's (no two of its edges cross or run
// over each other but at the corner where one follows the other, or as a
// cut-in), and together the contours fill the outline's odd-even area away
// from its edges by more than the rounding onto the file's grid. An outline
// that does not cross itself is written as it stands.

#include <QtTest>

#include "outputs/region_contours_snap.h"
#include "strict_regions.h"

namespace {

enum class shape {
    fine,         // crossings between the grid's points
    coarse,       // corners on a coarse grid: collinear edges, touching corners, overlaps
    packed,       // corners within a few units: many crossings in a few cells
    spiked,       // repeated corners, spikes out and back, corners on an edge
    across_axes,  // over both sides of the file's 0, some corners on it
};

outline random_outline(QRandomGenerator &random, shape kind)
{
    const int corners = 4 + int(random.bounded(13));
    const auto at = [&random](int cells, int step, int from) { return from + int(random.bounded(cells)) * step; };
    outline points;
    for (int i = 0; i < corners; ++i) {
        switch (kind) {
        case shape::fine:
        case shape::spiked:
            points.append(QPoint(at(600, 130, 10000), at(600, 130, 10000)));
            break;
        case shape::coarse:
            points.append(QPoint(at(8, 10000, 10000), at(8, 10000, 10000)));
            break;
        case shape::packed:
            points.append(QPoint(at(16, 10, 10000), at(16, 10, 10000)));
            break;
        case shape::across_axes:
            if (random.bounded(3) == 0)
                points.append(QPoint(at(9, 7, -28), at(9, 7, -28)));  // on the file's 0 or beside it
            else
                points.append(QPoint(at(81, 500, -20000), at(81, 500, -20000)));
            break;
        }
    }
    if (kind == shape::spiked) {
        for (int k = 0; k < 3; ++k) {
            const int i = int(random.bounded(points.size()));
            const QPoint p = points.at(i), q = points.at((i + 1) % points.size());
            switch (random.bounded(3)) {
            case 0:
                points.insert(i, p);
                break;
            case 1:
                points.insert(i + 1, QPoint(at(600, 130, 10000), at(600, 130, 10000)));
                points.insert(i + 2, p);
                break;
            default:
                points.insert(i + 1, (p + q) / 2);
                break;
            }
        }
    }
    return points;
}

QString listed(const outline &points)
{
    QStringList corners;
    for (const QPoint &p : points)
        corners << QStringLiteral("{%1, %2}").arg(p.x()).arg(p.y());
    return corners.join(QStringLiteral(", "));
}

// Whether the closed outline passes each corner once (a corner repeated
// at once, an edge of no length, passed over).
bool each_corner_once(const outline &points)
{
    QSet<QPair<int, int>> seen;
    int corners = 0;
    for (int i = 0; i < points.size(); ++i) {
        if (points.at(i) == points.at((i + 1) % points.size()))
            continue;
        seen.insert(qMakePair(points.at(i).x(), points.at(i).y()));
        ++corners;
    }
    return seen.size() == corners;
}

// Why the layer file of the filled outline is not as it must be, empty when
// it is; counts the outlines that cross themselves.
QString fault_of_layer(const outline &points, double margin, int &crossing)
{
    const QByteArray text = filled_polygon_layer(points);
    QVector<outline> contours;
    if (!region_contours(text, contours))
        return QStringLiteral("regions not made of closed contours");
    const outline written = in_file(points);
    QSet<QPair<int, int>> corners;
    for (const QPoint &p : written)
        corners.insert(qMakePair(p.x(), p.y()));
    if (corners.size() < 3)
        return QString();  // no area: written as it stands, as always
    const bool once = each_corner_once(written);
    if (once && fault_of(written).isEmpty()) {
        if (contours != QVector<outline>{written})
            return QStringLiteral("a simple outline changed");
        return area_disagreements(written, contours, 40, margin) ? QStringLiteral("a simple outline's area wrong")
                                                                 : QString();
    }
    ++crossing;
    for (const outline &c : qAsConst(contours)) {
        const QString fault = fault_of(c);
        if (!fault.isEmpty())
            return QStringLiteral("a contour of %1 corners: %2").arg(c.size()).arg(fault);
    }
    const int wrong = area_disagreements(written, contours, 40, margin);
    return wrong ? QStringLiteral("%1 points of the area wrong").arg(wrong) : QString();
}

}  // namespace

Q_DECLARE_METATYPE(shape)

class tst_region_contours : public QObject {
    Q_OBJECT

private slots:
    void random_outlines_give_simple_contours_of_their_area_data();
    void random_outlines_give_simple_contours_of_their_area();
    void rounded_edges_meet_only_at_their_ends_data();
    void rounded_edges_meet_only_at_their_ends();
    void crossings_half_way_go_away_from_0_data();
    void crossings_half_way_go_away_from_0();
    void outlines_whose_crossings_round_onto_other_edges_data();
    void outlines_whose_crossings_round_onto_other_edges();
};

void tst_region_contours::random_outlines_give_simple_contours_of_their_area_data()
{
    QTest::addColumn<shape>("kind");
    QTest::addColumn<int>("count");
    // How far from the outline a point's side is sure: half a cell's
    // diagonal, and a cell is two units wide across the file's 0.
    QTest::addColumn<double>("margin");
    QTest::newRow("crossings between grid points") << shape::fine << 4000 << 1.0;
    QTest::newRow("collinear, touching and overlapping edges") << shape::coarse << 3000 << 1.0;
    QTest::newRow("many crossings in a few cells") << shape::packed << 3000 << 1.0;
    QTest::newRow("repeated corners and spikes") << shape::spiked << 2000 << 1.0;
    QTest::newRow("across the file's 0") << shape::across_axes << 2000 << 1.5;
}

void tst_region_contours::random_outlines_give_simple_contours_of_their_area()
{
    QFETCH(shape, kind);
    QFETCH(int, count);
    QFETCH(double, margin);
    QRandomGenerator random(48 + uint(kind));
    int crossing = 0, wrong = 0;
    QString first;
    for (int round = 0; round < count; ++round) {
        const outline points = random_outline(random, kind);
        const QString fault = fault_of_layer(points, margin, crossing);
        if (fault.isEmpty())
            continue;
        if (++wrong <= 5)
            first += QStringLiteral("\n%1: {%2}").arg(fault, listed(points));
    }
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 of %2 outlines:").arg(wrong).arg(count) + first));
    QVERIFY(crossing > count / 3);
}

// Edges of any kind, not only those of one outline: their rounding onto the
// file's grid draws them apart, on points the file has numbers for.
void tst_region_contours::rounded_edges_meet_only_at_their_ends_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("from");
    QTest::newRow("crossings between grid points") << 6000 << 1000;
    QTest::newRow("many crossings in a few cells") << 12 << 1000;
    QTest::newRow("across the file's 0") << 9 << -4;
    QTest::newRow("near the ends of the format") << 1999000 << -999500;
}

void tst_region_contours::rounded_edges_meet_only_at_their_ends()
{
    using namespace region_contours_detail;
    QFETCH(int, cells);
    QFETCH(int, from);
    QRandomGenerator random{quint32(cells)};
    const auto at = [&random, cells, from] {
        for (;;) {
            const int v = from + int(random.bounded(cells));
            if (v != 0)
                return v;
        }
    };
    for (int round = 0; round < 500; ++round) {
        std::vector<edge> edges;
        const int count = 2 + int(random.bounded(30));
        for (int i = 0; i < count; ++i)
            edges.push_back({{at(), at()}, {at(), at()}});
        QVector<QPair<QPoint, QPoint>> pieces;
        for (const edge &e : snap_rounded(edges)) {
            QVERIFY(e.a.x != 0 && e.a.y != 0 && e.b.x != 0 && e.b.y != 0);
            pieces.append({QPoint(int(e.a.x), int(e.a.y)), QPoint(int(e.b.x), int(e.b.y))});
        }
        const QString fault = fault_of_segments(pieces);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("round %1: ").arg(round) + fault));
    }
}

void tst_region_contours::crossings_half_way_go_away_from_0_data()
{
    QTest::addColumn<outline>("points");
    QTest::addColumn<QPoint>("crossing");  // in the file's numbers
    // Bow-ties crossing half-way between two numbers of the file (the
    // file's y is the board's negated).
    QTest::newRow("x half-way") << outline{{10000, 10000}, {60010, 40000}, {60010, 10000}, {10000, 40000}}
                                << QPoint(3501, -2500);
    QTest::newRow("y half-way") << outline{{10000, 10000}, {60000, 40010}, {60000, 10000}, {10000, 40010}}
                                << QPoint(3500, -2501);
    QTest::newRow("both half-way, on the other side of 0")
        << outline{{-10000, -10000}, {-60010, -40010}, {-60010, -10000}, {-10000, -40010}} << QPoint(-3501, 2501);
}

void tst_region_contours::crossings_half_way_go_away_from_0()
{
    QFETCH(outline, points);
    QFETCH(QPoint, crossing);
    QVector<outline> contours;
    QVERIFY(region_contours(filled_polygon_layer(points), contours));
    QCOMPARE(contours.size(), 2);
    for (const outline &c : qAsConst(contours))
        QVERIFY2(c.contains(crossing), qPrintable(listed(c)));
}

void tst_region_contours::outlines_whose_crossings_round_onto_other_edges_data()
{
    QTest::addColumn<outline>("points");
    QTest::addColumn<double>("margin");
    // As few pieces as the area needs: where a piece's holes find no cut-in
    // (the first one), its triangles are joined again where they can be.
    QTest::addColumn<int>("most_contours");
    // Crossings that, rounded onto the grid, came to lie on or beyond
    // another edge, again and again: once written as the outline itself.
    QTest::newRow("thirteen corners") << outline{{34570, 58750}, {52510, 31060}, {40810, 62650}, {67200, 40550},
                                                 {65380, 44580}, {30800, 50690}, {15200, 49650}, {40420, 28330},
                                                 {26380, 79030}, {30670, 81500}, {70970, 76300}, {81760, 77990},
                                                 {60570, 16370}}
                                      << 1.0 << 3;
    QTest::newRow("thirteen corners across the file's 0")
        << outline{{-19500, 12000}, {19500, -4000},  {-18500, -13000}, {13000, -16000}, {-10000, 16000},
                   {28, -7},        {12000, -13000}, {0, 7},           {16000, 2000},   {13000, 12500},
                   {28, -14},       {9500, -11000},  {21, 21}}
        << 1.5 << 9;
}

void tst_region_contours::outlines_whose_crossings_round_onto_other_edges()
{
    QFETCH(outline, points);
    QFETCH(double, margin);
    QFETCH(int, most_contours);
    int crossing = 0;
    const QString fault = fault_of_layer(points, margin, crossing);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(crossing, 1);
    QVector<outline> contours;
    QVERIFY(region_contours(filled_polygon_layer(points), contours));
    QVERIFY2(contours.size() <= most_contours, qPrintable(QString::number(contours.size())));
}

QTEST_MAIN(tst_region_contours)
#include "tst_region_contours.moc"
