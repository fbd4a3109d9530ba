// The layer order of a read scene against std::stable_sort by descending
// layer, on random lists, one layer, every layer and the smallest lists.

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "design/records/design_types.h"
#include "design/records/layer_sort.h"
#include "design/records/object_data.h"

class tst_layer_sort : public QObject {
    Q_OBJECT

private slots:
    void equals_stable_sort_data();
    void equals_stable_sort();
};

void tst_layer_sort::equals_stable_sort_data()
{
    // The row "every layer" has the full range of a quint8 layer, 0 to 255.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("layers");  // layers drawn from 0 to layers - 1
    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("one object") << 1 << 256;
    QTest::newRow("two objects") << 2 << 2;
    QTest::newRow("one layer") << 500 << 1;
    QTest::newRow("a few layers") << 3000 << 5;
    QTest::newRow("every layer") << 5000 << 256;
}

void tst_layer_sort::equals_stable_sort()
{
    QFETCH(int, size);
    QFETCH(int, layers);
    // The seed comes from the row, 3000 * 7 + 5 = 21005 for "a few layers", so a failing row fails
    // again with the same list.
    QRandomGenerator random(quint32(size * 7 + layers));
    // Owns the objects, since the lists hold bare pointers to them.
    std::vector<std::unique_ptr<object_data>> owned;
    QList<object_data *> list;
    for (int i = 0; i < size; ++i) {
        owned.emplace_back(new object_data(kind_wire));
        owned.back()->layer = quint8(random.bounded(layers));
        list.append(owned.back().get());
    }
    // Random draws could miss the extreme layers, so the big row gets both, already at the ends
    // where descending order wants them.
    if (layers == 256 && size > 2) {
        list.first()->layer = 255;
        list.last()->layer = 0;
    }
    QList<object_data *> expected = list;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const object_data *a, const object_data *b) { return a->layer > b->layer; });
    sort_objects_by_layer(list);
    // Compares pointers, not layers, so two objects of one layer that swapped places fail the
    // test.
    QCOMPARE(list, expected);
}

QTEST_GUILESS_MAIN(tst_layer_sort)
#include "tst_layer_sort.moc"
