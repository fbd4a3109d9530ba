// The flat address set against a QSet of the same addresses: every answer
// the same over random inserts, removals and look-ups of clustered
// addresses (as records of one board lie in memory), with the null address
// and growth from empty among them.

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include "canvas/commands/address_set.h"

class tst_address_set : public QObject {
    Q_OBJECT
private slots:
    void agrees_with_a_qset_data();
    void agrees_with_a_qset();
};

void tst_address_set::agrees_with_a_qset_data()
{
    QTest::addColumn<int>("universe");  // distinct addresses drawn from
    QTest::addColumn<int>("stride");    // bytes between neighbouring addresses
    QTest::addColumn<int>("reserved");  // reserve() before the first insert
    QTest::addColumn<int>("removals");  // per cent of the operations
    QTest::newRow("few addresses, many collisions") << 40 << 8 << 0 << 30;
    QTest::newRow("records of one board") << 20000 << 192 << 0 << 20;
    QTest::newRow("reserved, insert only") << 5000 << 64 << 5000 << 0;
    QTest::newRow("addresses a page apart") << 3000 << 4096 << 100 << 40;
    QTest::newRow("mostly removals") << 500 << 16 << 0 << 70;
}

void tst_address_set::agrees_with_a_qset()
{
    QFETCH(int, universe);
    QFETCH(int, stride);
    QFETCH(int, reserved);
    QFETCH(int, removals);
    QRandomGenerator random(quint32(universe * 31 + stride));
    const quintptr base = quintptr(0x7f3a12340000ULL);
    auto address = [&](int i) -> const void * {
        // Index 0 is the null address.
        return i == 0 ? nullptr : reinterpret_cast<const void *>(base + quintptr(i) * quintptr(stride));
    };
    address_set set;
    if (reserved)
        set.reserve(reserved);
    QSet<const void *> reference;
    for (int step = 0; step < 20 * universe; ++step) {
        const void *a = address(int(random.bounded(universe)));
        if (int(random.bounded(100)) < removals) {
            QCOMPARE(set.remove(a), reference.remove(a));
        } else {
            set.insert(a);
            reference.insert(a);
        }
        const void *probe = address(int(random.bounded(universe)));
        QCOMPARE(set.contains(probe), reference.contains(probe));
        QCOMPARE(set.size(), reference.size());
        QCOMPARE(set.isEmpty(), reference.isEmpty());
    }
    for (int i = 0; i < universe; ++i)
        QCOMPARE(set.contains(address(i)), reference.contains(address(i)));
}

QTEST_APPLESS_MAIN(tst_address_set)
#include "tst_address_set.moc"
