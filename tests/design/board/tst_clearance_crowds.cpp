// The insulation check on crowds of copper where nets meet: the marks are
// those of every pair measured, and the pairs the index hands the check
// grow with the objects, not with their pairs, where the crowd ends up
// marked.

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <vector>

#include "board_fixture.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"

namespace {
// Nets of a crowd: each object of one of `nets` nets, or, with few_others,
// one in ten of a second net among the first.
void give_nets(const QList<object_data *> &list, int nets, bool few_others)
{
    for (int i = 0; i < list.size(); ++i)
        list[i]->net = few_others ? (i % 10 == 7 ? 2 : 1) : 1 + i % nets;
}
// The insulation check over the list, its marks against the literal
// check's: the marked count, or -1 - i where object i differs.
int check_marks_as_literal(const QList<object_data *> &list)
{
    const QVector<int> expected = reference_insulation_marks(list);
    insulation_check_all();
    int marked = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (int(list[i]->highlight) != expected[i])
            return -1 - i;
        marked += expected[i];
    }
    return marked;
}
}  // namespace

class tst_clearance_crowds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_test_font(); }
    void init() { drc_line_line = drc_line_via = drc_via_via = 200; }
    void crowds_of_nets_marked_as_every_pair_data();
    void crowds_of_nets_marked_as_every_pair();
    void crowded_cells_partly_marked();
};

void tst_clearance_crowds::crowds_of_nets_marked_as_every_pair_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("nets");
    QTest::addColumn<bool>("few_others");
    QTest::addColumn<bool>("clear_ones");  // vias apart from the crowd, one of them too close to it
    QTest::newRow("crossing tracks, two nets") << int(crowd_kind::crossing_tracks) << 2 << false << false;
    QTest::newRow("crossing tracks, three nets") << int(crowd_kind::crossing_tracks) << 3 << false << true;
    QTest::newRow("crossing tracks, few of another net") << int(crowd_kind::crossing_tracks) << 2 << true << false;
    QTest::newRow("stacked tracks, two nets") << int(crowd_kind::stacked_tracks) << 2 << false << true;
    QTest::newRow("stacked tracks, few of another net") << int(crowd_kind::stacked_tracks) << 2 << true << false;
    QTest::newRow("piled vias, three nets") << int(crowd_kind::piled_vias) << 3 << false << true;
    QTest::newRow("piled vias, few of another net") << int(crowd_kind::piled_vias) << 2 << true << false;
}

// Against the literal check of every pair; and the pairs handed to the
// check, on the index itself, at most n log n where the
// pairs of two nets number a quarter of n squared or more.
void tst_clearance_crowds::crowds_of_nets_marked_as_every_pair()
{
    QFETCH(int, kind);
    QFETCH(int, nets);
    QFETCH(bool, few_others);
    QFETCH(bool, clear_ones);
    const int n = 800;
    test_board b;
    crowded_copper(b, crowd_kind(kind), n, 3);
    give_nets(b.scene.object_list, nets, few_others);
    if (clear_ones) {
        for (int k = 0; k < 40; ++k)
            b.via(-2000000 + k * 20000, 2000000, 3000)->net = 1 + k % 3;
        // Beside the crowd's first object, of a net of its own.
        const object_data *first = b.scene.object_list.first();
        b.via(first->rect.right() + 1000, first->rect.top(), 1500)->net = 9;
    }
    const QList<object_data *> &list = b.scene.object_list;
    const int marked = check_marks_as_literal(list);
    QVERIFY2(marked >= 0, qPrintable(QStringLiteral("object %1 marked otherwise").arg(-1 - marked)));
    QVERIFY(marked > n / 10);

    // The index as the check uses it, the pair test marking as it does.
    const qint64 reach = 200;
    clearance_index index;
    index.rebuild_grouped(list, reach, [](int, const object_data *o) { return o->net; });
    std::vector<quint8> marks(size_t(list.size()), 0);
    qint64 pairs = 0;
    index.for_each_pair_to_mark(
        [&](int i, int j) {
            ++pairs;
            if (!insulation_check_pair(list[i], list[j]))
                marks[size_t(i)] = marks[size_t(j)] = 1;
        },
        [&marks](int i) { return marks[size_t(i)] != 0; });
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(int(marks[size_t(i)]), int(list[i]->highlight));
    const double bound = list.size() * std::log2(double(list.size()));
    QVERIFY2(double(pairs) <= bound, qPrintable(QStringLiteral("%1 pairs for %2 objects").arg(pairs).arg(list.size())));
}

// Bands of slanted parallel tracks of three nets at random spacings, some
// closer than the clearance to the next one, so that the cells they cross
// are crowded and only some of their tracks are marked; small vias apart
// keep the cells small. Seeded boards against the literal check.
void tst_clearance_crowds::crowded_cells_partly_marked()
{
    drc_line_line = drc_line_via = drc_via_via = 150;
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        for (int k = 0; k < 400; ++k)
            b.via(-400000 + k % 20 * 5000, -400000 + k / 20 * 5000, 1000)->net = 1 + k % 3;
        for (int band = 0; band < 4; ++band) {
            const qint32 x = band * 30000 - 20000 * qint32(random.bounded(2));
            qint32 y = band * 100000;
            for (int t = 0; t < 150; ++t) {
                y += 150 + qint32(random.bounded(300));
                b.track(b.node(x, y), b.node(x + 40000, y + 8000), 100)->net = 1 + qint32(random.bounded(3));
            }
        }
        b.refresh();
        const QList<object_data *> &list = b.scene.object_list;
        const int marked = check_marks_as_literal(list);
        QVERIFY2(marked >= 0, qPrintable(QStringLiteral("object %1 marked otherwise").arg(-1 - marked)));
        QVERIFY(marked > 50);
        QVERIFY(marked < 550);
    }
}

QTEST_GUILESS_MAIN(tst_clearance_crowds)
#include "tst_clearance_crowds.moc"
