/*
 * Checks the integer helpers that turn, mirror, box and round board coordinates. Each _data slot
 * fills a table, and the slot of the same name runs once per row, fetching the columns by name.
 * Worked numbers pin the sense of each direction and axis, while a seeded random loop shows that
 * the operations undo themselves exactly.
 */
#include <QtTest>

#include "design/records/geometry.h"

class tst_geometry : public QObject {
    Q_OBJECT
private slots:
    void rotate_data();
    void rotate();
    void rotate_inverse_and_cycle();
    void mirror_data();
    void mirror();
    void corners_data();
    void corners();
    void rounding_data();
    void rounding();
};

void tst_geometry::rotate_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QPoint>("c");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("expected");
    // With y growing downward this is clockwise: the offset (dx, dy) becomes (-dy, dx), so (10, 0)
    // goes to (0, 10).
    QTest::newRow("cw about origin") << QPoint(10, 0) << QPoint(0, 0) << 1 << QPoint(0, 10);
    QTest::newRow("ccw about origin") << QPoint(10, 0) << QPoint(0, 0) << 0 << QPoint(0, -10);
    QTest::newRow("cw about centre") << QPoint(15, 5) << QPoint(5, 5) << 1 << QPoint(5, 15);
    QTest::newRow("nonzero direction is cw") << QPoint(10, 0) << QPoint(0, 0) << 7 << QPoint(0, 10);
}

void tst_geometry::rotate()
{
    QFETCH(QPoint, p);
    QFETCH(QPoint, c);
    QFETCH(int, direction);
    QFETCH(QPoint, expected);
    QCOMPARE(rotate_point_90(p.x(), p.y(), c.x(), c.y(), quint8(direction)), expected);
}

void tst_geometry::rotate_inverse_and_cycle()
{
    // The fixed seed repeats the same points on each run. Coordinates within two million keep
    // turned and mirrored results within six million, far from int overflow.
    QRandomGenerator rng(42);
    for (int i = 0; i < 1000; ++i) {
        const QPoint p(rng.bounded(-2000000, 2000000), rng.bounded(-2000000, 2000000));
        const QPoint c(rng.bounded(-2000000, 2000000), rng.bounded(-2000000, 2000000));
        const QPoint cw = rotate_point_90(p.x(), p.y(), c.x(), c.y(), 1);
        QCOMPARE(rotate_point_90(cw.x(), cw.y(), c.x(), c.y(), 0), p);
        QPoint q = p;
        // Four quarter turns the same way must come back to the start without any drift.
        for (int k = 0; k < 4; ++k)
            q = rotate_point_90(q.x(), q.y(), c.x(), c.y(), 0);
        QCOMPARE(q, p);
        // The low bit of i alternates the two mirror axes.
        const QPoint m = mirror_point(p.x(), p.y(), c.x(), c.y(), i & 1);
        QCOMPARE(mirror_point(m.x(), m.y(), c.x(), c.y(), i & 1), p);
    }
}

void tst_geometry::mirror_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QPoint>("expected");
    // Axis 1 mirrors x about the centre (2, 3): 2 * 2 - 10 = -6. Axis 0 mirrors y: 2 * 3 - 5 = 1.
    QTest::newRow("vertical line") << 1 << QPoint(-6, 5);
    QTest::newRow("horizontal line") << 0 << QPoint(10, 1);
}

void tst_geometry::mirror()
{
    QFETCH(int, axis);
    QFETCH(QPoint, expected);
    QCOMPARE(mirror_point(10, 5, 2, 3, quint8(axis)), expected);
}

void tst_geometry::corners_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<QRect>("expected");
    // The width is the plain difference of the corners, 10, where QRect built from two points
    // would give 11.
    QTest::newRow("reversed") << QPoint(10, 20) << QPoint(0, 0) << QRect(0, 0, 10, 20);
    QTest::newRow("mixed") << QPoint(-5, 20) << QPoint(5, -20) << QRect(-5, -20, 10, 40);
    QTest::newRow("equal corners") << QPoint(3, 3) << QPoint(3, 3) << QRect(3, 3, 0, 0);
}

void tst_geometry::corners()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(QRect, expected);
    const QRect r = rect_from_corners(a.x(), a.y(), b.x(), b.y());
    QCOMPARE(r, expected);
    // QRect::right() is one less than left plus width, so the first row ends at 9, not at the
    // corner's 10.
    QCOMPARE(r.right(), expected.left() + expected.width() - 1);
}

void tst_geometry::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // The step up lies between the fractions .94 and .96, not at one half, and works on the
    // magnitude: -0.96 gives -1 and -0.94 gives 0.
    QTest::newRow("99.96") << 99.96 << 100;
    QTest::newRow("99.94") << 99.94 << 99;
    QTest::newRow("-0.96") << -0.96 << -1;
    QTest::newRow("-0.94") << -0.94 << 0;
    QTest::newRow("2.94") << 2.94 << 2;
    QTest::newRow("2.96") << 2.96 << 3;
    QTest::newRow("huge saturates") << 1e30 << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int literal.
    QTest::newRow("huge negative saturates") << -1e30 << int(-2147483647 - 1);
    QTest::newRow("nan") << std::nan("") << 0;
}

void tst_geometry::rounding()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(round_to_int(value), expected);
}

QTEST_APPLESS_MAIN(tst_geometry)
#include "tst_geometry.moc"
