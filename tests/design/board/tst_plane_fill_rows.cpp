// The measured rows and columns of the plane fill against the pair test,
// probe by probe, on small grids with copper placed at the edge of its
// reach from grid points and lines; and the outline's rows against
// QPolygon::containsPoint point by point.

#include <QtTest>

#include <cmath>

#include "board_fixture.h"
#include "design/board/clearance.h"
#include "design/board/plane_fill_outline.h"
#include "design/board/plane_fill_rows.h"
#include "reach_edge_copper.h"

namespace {
constexpr qint32 step = 1000;
constexpr int grid_points = 12;

// A probe wire as the fill's: a hatch line widened by the spacing.
struct probe_wire {
    node_data a, b;
    object_data wire{kind_wire};

    explicit probe_wire(double width)
    {
        wire.layer = wire.layerto = layer_copper_top;
        wire.node1 = &a;
        wire.node2 = &b;
        wire.penwidth = width;
        wire.net = 1;
    }
    void place(const QPoint &from, const QPoint &to)
    {
        a.point = from;
        b.point = to;
        wire.update_geometry();
    }
};

struct verdicts {
    int blocked = 0, doubted = 0, failed_in_doubt = 0;
};

// Every probe from grid point s to grid point v (s <= v) of every line of
// the pass: a probe covering a blocked cell fails the pair test with some
// object, and every object it fails with is blocked there or a doubt over
// a cell it covers.
void check_pass(const QList<object_data *> &objects, probe_wire &probe, const plane_fill_grid &grid, verdicts &seen)
{
    plane_fill_rows rows(objects, &probe.wire);
    rows.build(grid);
    QVERIFY(rows.measured_count() > 0);
    for (int line = 0; line < grid.lines; ++line) {
        const quint8 *cells = rows.cells(line);
        const qint64 fixed = grid.across_from + line * grid.step;
        const auto at = [&](int k) {
            const qint64 v = grid.along_from + k * grid.step;
            return grid.horizontal ? QPoint(int(v), int(fixed)) : QPoint(int(fixed), int(v));
        };
        for (int s = 0; s < grid.points; ++s) {
            for (int v = s; v < grid.points; ++v) {
                probe.place(at(s), at(v));
                bool blocked = false;
                for (int c = 2 * s; c <= 2 * v; ++c)
                    blocked = blocked || cells[c];
                QSet<int> doubted;
                for (const plane_fill_doubt *d = rows.doubts_begin(line); d != rows.doubts_end(line); ++d) {
                    QVERIFY(d == rows.doubts_begin(line) || (d - 1)->first_cell <= d->first_cell);
                    if (d->first_cell <= 2 * v && d->last_cell >= 2 * s)
                        doubted.insert(d->object);
                }
                bool fails = false;
                for (int k = 0; k < objects.size(); ++k) {
                    if (insulation_check_pair(&probe.wire, objects.at(k)))
                        continue;
                    fails = true;
                    const QByteArray where = QStringLiteral("line %1 from %2 to %3, object %4 (kind %5)")
                                                 .arg(line)
                                                 .arg(s)
                                                 .arg(v)
                                                 .arg(k)
                                                 .arg(objects.at(k)->kind)
                                                 .toUtf8();
                    QVERIFY2(blocked || doubted.contains(k), where.constData());
                    seen.failed_in_doubt += !blocked;
                }
                QVERIFY2(
                    !blocked || fails,
                    qPrintable(QStringLiteral("line %1 from %2 to %3 blocked but passes").arg(line).arg(s).arg(v)));
                seen.blocked += blocked;
                seen.doubted += !doubted.isEmpty();
            }
        }
    }
}
}  // namespace

class tst_plane_fill_rows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_test_font(); }
    void probes_agree_with_the_pair_test_data();
    void probes_agree_with_the_pair_test();
    void outline_rows_match_contains_point();
    void outline_swept_row_by_row_matches_contains_point();
};

void tst_plane_fill_rows::probes_agree_with_the_pair_test_data()
{
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<double>("probe_width");
    QTest::newRow("at the origin, medium") << QPoint(0, 0) << 2824.0;
    QTest::newRow("negative coordinates, thin") << QPoint(-7 * step, -5 * step) << 900.0;
    QTest::newRow("near the top end of the range, full")
        << QPoint((1 << 30) - 20 * step, (1 << 30) - 20 * step) << 1700.0;
    QTest::newRow("near the bottom end of the range, wide")
        << QPoint(-(1 << 30) + 5 * step, -(1 << 30) + 5 * step) << 4100.0;
}

// Random copper at the edge of its reach; the clearances are 0, as the fill
// measures them. Both passes; the boards must show blocked probes, doubts
// and probes that only a doubt's pair test finds too close.
void tst_plane_fill_rows::probes_agree_with_the_pair_test()
{
    QFETCH(QPoint, origin);
    QFETCH(double, probe_width);
    const working_clearance_scope touching(0, 0, 0);
    verdicts seen;
    for (quint32 seed = 1; seed <= 12; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        probe_wire probe(probe_width);
        add_reach_edge_copper(b, random, origin, step, grid_points, probe_width);
        const QList<object_data *> objects = b.scene.object_list;
        check_pass(objects, probe, {true, origin.x(), origin.y(), step, grid_points, grid_points}, seen);
        check_pass(objects, probe, {false, origin.y(), origin.x(), step, grid_points, grid_points}, seen);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(seen.blocked > 100);
    QVERIFY(seen.doubted > 100);
    QVERIFY(seen.failed_in_doubt > 0);
}

// Outlines with slanted, vertical and horizontal edges, corners on rows and
// points on edges, at grid steps of one unit up: the row's answers are the
// outline's own.
void tst_plane_fill_rows::outline_rows_match_contains_point()
{
    for (quint32 seed = 1; seed <= 60; ++seed) {
        QRandomGenerator random(seed);
        const qint32 size = seed % 3 == 0 ? 60 : 3000;
        const qint32 base = seed % 4 == 0 ? (1 << 30) - 4 * size : -size;
        QPolygon outline;
        const int corners = 3 + int(random.bounded(6));
        for (int k = 0; k < corners; ++k) {
            QPoint p(base + qint32(random.bounded(size)), base + qint32(random.bounded(size)));
            // Some edges along the axes.
            if (k > 0 && random.bounded(3) == 0) {
                if (random.bounded(2))
                    p.setX(outline.last().x());
                else
                    p.setY(outline.last().y());
            }
            outline << p;
        }
        if (seed % 5 == 0)
            outline << outline.first();  // closed explicitly
        const qint64 grid_step = 1 + qint64(random.bounded(size / 20));
        const int count = int(size / grid_step) + 2;
        QVector<quint8> row(count);
        for (qint64 y = base - 1; y <= base + size; y += 1 + qint64(random.bounded(size / 30 + 1))) {
            const qint64 from = base - 1 - qint64(random.bounded(quint32(grid_step)));
            outline_row(outline, y, from, grid_step, count, row.data());
            for (int k = 0; k < count; ++k) {
                const QPoint p(int(from + k * grid_step), int(y));
                QVERIFY2(row.at(k) == (outline.containsPoint(p, Qt::OddEvenFill) ? 1 : 2),
                         qPrintable(QStringLiteral("seed %1 at %2, %3").arg(seed).arg(p.x()).arg(p.y())));
            }
        }
    }
}

// One outline of many corners (a wavy ring, its edges of every slant) asked
// row after row as the fill asks, upward, then once more from below after a
// row above: each answer is the outline's own.
void tst_plane_fill_rows::outline_swept_row_by_row_matches_contains_point()
{
    QRandomGenerator random(11);
    QPolygon outline;
    const int corners = 2000;
    for (int k = 0; k < corners; ++k) {
        const double t = 2 * M_PI * k / corners;
        const double r = 40000 + random.bounded(3000) + (k % 2 ? 5000 : 0);
        outline << QPoint(qRound(r * std::cos(t)), qRound(r * std::sin(t)));
    }
    plane_outline_rows rows(outline);
    const qint64 step = 997;
    const int count = 100;
    const qint64 from = -50 * step - 3;
    QVector<quint8> row(count);
    int inside = 0;
    auto check = [&](qint64 y) {
        rows.row(y, from, step, count, row.data());
        for (int k = 0; k < count; ++k) {
            const QPoint p(int(from + k * step), int(y));
            const bool holds = outline.containsPoint(p, Qt::OddEvenFill);
            inside += holds;
            QVERIFY2(row.at(k) == (holds ? 1 : 2), qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
        }
    };
    for (qint64 y = -50000; y <= 50000; y += 731)
        check(y);
    check(3);
    check(-46000);
    QVERIFY(inside > 1000);
}

QTEST_MAIN(tst_plane_fill_rows)
#include "tst_plane_fill_rows.moc"
