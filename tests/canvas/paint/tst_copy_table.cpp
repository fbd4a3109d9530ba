// The table the painters find copies in, against a plain search: every item
// of a pass is found equal to the first earlier item it equals, whatever
// the hashes (all alike, or each its own), and nothing of an earlier pass
// is found in a later one, smaller or larger.

#include <QtTest>

#include <vector>

#include "canvas/paint/copy_table.h"

class tst_copy_table : public QObject {
    Q_OBJECT

private slots:
    void finds_what_a_plain_search_finds_data();
    void finds_what_a_plain_search_finds();
};

void tst_copy_table::finds_what_a_plain_search_finds_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("distinct");   // values the items take
    QTest::addColumn<bool>("one_hash");  // every item the same hash
    QTest::newRow("no copies") << 1000 << 1000 << false;
    QTest::newRow("piles") << 1000 << 7 << false;
    QTest::newRow("one hash, few values") << 300 << 5 << true;
    QTest::newRow("one hash, no copies") << 300 << 300 << true;
    QTest::newRow("empty") << 0 << 1 << false;
}

void tst_copy_table::finds_what_a_plain_search_finds()
{
    QFETCH(int, count);
    QFETCH(int, distinct);
    QFETCH(bool, one_hash);
    copy_table table;
    // Passes of growing and shrinking sizes on the same table; the values
    // of each pass differ from those of the pass before.
    for (int pass = 0; pass < 4; ++pass) {
        const int n = pass % 2 ? count / 3 : count;
        std::vector<int> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            values[size_t(i)] = pass * 100000 + (i * 7919) % distinct;
        table.start(n);
        for (int i = 0; i < n; ++i) {
            int expected = -1;
            for (int j = 0; j < i && expected < 0; ++j)
                if (values[size_t(j)] == values[size_t(i)])
                    expected = j;
            const quint64 hash = one_hash ? 1 : quint64(values[size_t(i)]);
            const int found = table.earlier(hash, i, [&](int j) { return values[size_t(j)] == values[size_t(i)]; });
            QCOMPARE(found, expected);
        }
    }
}

QTEST_MAIN(tst_copy_table)
#include "tst_copy_table.moc"
