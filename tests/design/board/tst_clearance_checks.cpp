// The board checks built on the clearance pair test: every pair of a board,
// one object against the board, the realtime check and the grid index,
// against the literal checks.

#include <QtTest>
#include <cmath>
#include <limits>
#include <numeric>

#include "board_fixture.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/program/program_state.h"

class tst_clearance_checks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_test_font(); }
    void init() { drc_line_line = drc_line_via = drc_via_via = 5000; }
    void insulation_check_all_marks_pairs_of_other_nets();
    void object_and_crossing_checks();
    void realtime_check_data();
    void realtime_check();
    void board_routines_restore_the_clearances();
    void index_finds_every_too_close_pair();
    void fast_checks_match_the_literal_ones_data();
    void fast_checks_match_the_literal_ones();
};

void tst_clearance_checks::insulation_check_all_marks_pairs_of_other_nets()
{
    test_board b;
    object_data *a = b.via(0, 0, 2000);
    object_data *c = b.via(3000, 0, 2000);     // too close to a, other net
    object_data *same = b.via(0, 3000, 2000);  // too close to a, same net
    object_data *z1 = b.via(50000, 0, 2000);
    object_data *z2 = b.via(53000, 0, 2000);  // two of net 0
    object_data *m1 = b.via(0, 50000, 2000);
    object_data *m2 = b.via(3000, 50000, 2000);  // two of net -1
    object_data *lone = b.via(100000, 100000, 2000);
    a->net = same->net = 1;
    c->net = 2;
    m1->net = m2->net = -1;
    // Old marks go: on copper, on other layers and on the board's nodes.
    lone->highlight = 1;
    object_data *silk = b.track(b.node(0, 0), b.node(1000, 0), 1000, layer_silk_top);
    silk->highlight = 1;
    node_data *junction = b.node(70000, 70000);
    junction->highlight = 1;
    net_highlight_on = 0;
    insulation_check_all();
    QCOMPARE(int(net_highlight_on), 1);
    QCOMPARE(int(a->highlight), 1);
    QCOMPARE(int(c->highlight), 1);
    QCOMPARE(int(same->highlight), 1);  // it also meets c: 3000 x 3000 apart diagonally
    QCOMPARE(int(z1->highlight) + int(z2->highlight) + int(m1->highlight) + int(m2->highlight), 0);
    QCOMPARE(int(lone->highlight), 0);
    QCOMPARE(int(silk->highlight), 0);
    QCOMPARE(int(junction->highlight), 0);
    // Same nets are never compared, so a and same alone mark nothing.
    c->net = 1;
    insulation_check_all();
    for (const object_data *o : b.scene.object_list)
        QCOMPARE(int(o->highlight), 0);
}

void tst_clearance_checks::object_and_crossing_checks()
{
    test_board b;
    object_data *pad = b.pad(10000, 0, 2000, 2000, pad_round, 5);
    pad->net = 5;
    auto *t = new object_data(kind_wire);  // a route segment, not in the list
    t->layer = t->layerto = layer_copper_top;
    t->point1 = QPoint(0, 0);
    t->point2 = QPoint(10000, 0);
    t->penwidth = 500;
    t->update_geometry();
    t->net = 3;
    QVERIFY(!crossing_check_object(t));
    QVERIFY(!insulation_check_object(t));
    QCOMPARE(drc_line_via, 5000);
    t->net = 5;
    QVERIFY(crossing_check_object(t));
    QVERIFY(insulation_check_object(t));
    // Clear of the pad by less than the working clearance but not touching.
    t->net = 3;
    t->point2 = QPoint(10000 - 1000 - 250 - 100, 0);
    t->update_geometry();
    QVERIFY(crossing_check_object(t));
    QVERIFY(!insulation_check_object(t));
    delete t;
}

// The realtime check of a route segment (pen 500, net 3, top copper, from
// (0, 0) to (10000, 0)) beside objects placed by the case: the via of net 5
// at x = 10000 + 250 + 1000 + d (diameter 2000) is touched up to d = 0 and
// too close up to d = 5000; a crossing found after a low insulation still
// counts.
void tst_clearance_checks::realtime_check_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("net");
    QTest::addColumn<int>("via_from");
    QTest::addColumn<bool>("crossing_after");  // a track of net 7 across the segment, after the via
    QTest::addColumn<bool>("with_low");
    QTest::addColumn<int>("found");
    const int clear = int(realtime_finding::clear), crossing = int(realtime_finding::crossing),
              low = int(realtime_finding::low_insulation);
    QTest::newRow("touching") << 0 << 5 << int(layer_copper_top) << false << true << crossing;
    QTest::newRow("just clear of touching") << 1 << 5 << int(layer_copper_top) << false << true << low;
    QTest::newRow("exactly at the clearance") << 5000 << 5 << int(layer_copper_top) << false << true << low;
    QTest::newRow("just beyond the clearance") << 5001 << 5 << int(layer_copper_top) << false << true << clear;
    QTest::newRow("too close, low check off") << 1 << 5 << int(layer_copper_top) << false << false << clear;
    QTest::newRow("touching, low check off") << 0 << 5 << int(layer_copper_top) << false << false << crossing;
    QTest::newRow("same net") << 0 << 3 << int(layer_copper_top) << false << true << clear;
    QTest::newRow("other layer") << 0 << 5 << int(layer_copper_bottom) << false << true << clear;
    QTest::newRow("low, then a crossing") << 1 << 5 << int(layer_copper_top) << true << true << crossing;
    QTest::newRow("clear, then a crossing") << 6000 << 5 << int(layer_copper_top) << true << true << crossing;
}

void tst_clearance_checks::realtime_check()
{
    QFETCH(int, d);
    QFETCH(int, net);
    QFETCH(int, via_from);
    QFETCH(bool, crossing_after);
    QFETCH(bool, with_low);
    QFETCH(int, found);
    test_board b;
    object_data *via = b.via(10000 + 250 + 1000 + d, 0, 2000, quint8(via_from), quint8(via_from));
    via->net = net;
    if (crossing_after)
        b.track(b.node(5000, -3000), b.node(5000, 3000), 500)->net = 7;
    object_data t(kind_wire);  // a route segment, not in the list
    t.layer = t.layerto = layer_copper_top;
    t.point1 = QPoint(0, 0);
    t.point2 = QPoint(10000, 0);
    t.penwidth = 500;
    t.net = 3;
    t.update_geometry();
    QCOMPARE(int(realtime_clearance_check(&t, with_low)), found);
    QCOMPARE(drc_line_via, 5000);
    QCOMPARE(drc_line_line, 5000);
}

void tst_clearance_checks::board_routines_restore_the_clearances()
{
    test_board b;
    object_data *p = b.pad(0, 0, 2000, 2000, pad_round, 1, b.footprint());
    b.track(p->node1, b.node(10000, 0));
    drc_line_line = 4000;
    drc_line_via = 5000;
    drc_via_via = 6000;
    auto same = [] { return drc_line_line == 4000 && drc_line_via == 5000 && drc_via_via == 6000; };
    compute_board_connectivity();
    QVERIFY(same());
    number_copper_groups();
    QVERIFY(same());
    flood_group_in_list(b.scene.object_list, p);
    QVERIFY(same());
    touches_same_net(p);
    QVERIFY(same());
    crossing_check_object(p);
    QVERIFY(same());
    rebuild_ratsnest();
    QVERIFY(same());
}

namespace {
// Random copper of the first kinds of the switch below (vias, pads, short
// tracks, rectangles, ellipses, texts, polygons), each object on one of four
// nets; with long_ones, one object in twenty a slanted track across most of
// the board or, now and then, a copper frame about the whole board, too large
// for the index's cells among small objects.
void random_board(test_board &b, QRandomGenerator &random, int count, bool long_ones = false, int kinds = 7)
{
    auto coordinate = [&random] { return qint32(random.bounded(200000)) - 100000; };
    for (int i = 0; i < count; ++i) {
        object_data *o = nullptr;
        switch (long_ones && random.bounded(20) == 0 ? 7 : random.bounded(kinds)) {
        case 0:
            o = b.via(coordinate(), coordinate(), 1000 + qint32(random.bounded(4000)));
            break;
        case 1:
            o = b.pad(coordinate(), coordinate(), 1000 + qint32(random.bounded(6000)),
                      1000 + qint32(random.bounded(6000)), quint8(random.bounded(3)));
            break;
        case 2: {
            const qint32 x = coordinate(), y = coordinate();
            o = b.track(b.node(x, y),
                        b.node(x + qint32(random.bounded(40000)) - 20000, y + qint32(random.bounded(40000)) - 20000),
                        qint32(random.bounded(3000)), quint8(layer_copper_top + random.bounded(2)));
            break;
        }
        case 3:
            o = b.rectangle(coordinate(), coordinate(), qint32(random.bounded(30000)), qint32(random.bounded(30000)),
                            random.bounded(2), qint32(random.bounded(1000)));
            break;
        case 4:
            o = b.ellipse(coordinate(), coordinate(), 1000 + qint32(random.bounded(30000)),
                          1000 + qint32(random.bounded(30000)), false);
            break;
        case 5:
            o = b.text(coordinate(), coordinate(), QStringLiteral("II?"), qint8(5 + random.bounded(20)));
            break;
        case 6: {
            const qint32 x = coordinate(), y = coordinate();
            o = b.polygon({QPoint(x, y), QPoint(x + 20000, y + 3000), QPoint(x + 5000, y + 15000)}, random.bounded(2),
                          qint32(random.bounded(2000)));
            break;
        }
        default: {
            const qint32 y = coordinate();
            if (random.bounded(5) == 0)
                o = b.rectangle(-95000, y / 10 - 95000, 190000, 190000, false, qint32(random.bounded(1000)));
            else
                o = b.track(b.node(-90000, y), b.node(90000, qint32(random.bounded(20000)) - y),
                            qint32(random.bounded(3000)), quint8(layer_copper_top + random.bounded(2)));
            break;
        }
        }
        o->net = qint32(random.bounded(4));
    }
}
}  // namespace

// insulation_check_all finds its pairs through the grid index; on seeded
// random boards, near the origin, far out in every direction and with
// crowds of tracks of a few nets at points, it marks exactly what measuring
// every pair on the shapes marks.
void tst_clearance_checks::index_finds_every_too_close_pair()
{
    for (quint32 seed = 1; seed <= 21; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        drc_line_line = drc_line_via = drc_via_via = qint32(random.bounded(3000));
        random_board(b, random, 400);
        if (seed > 18) {
            // Crowds of tracks of a few nets meeting at points: cells hold
            // long runs of one net among a few of others.
            for (int t = 0; t < 300; ++t) {
                const QPoint at(qint32(t % 3) * 40000, 0);
                const double angle = 0.1 * t;
                object_data *track = b.track(
                    b.node(at.x(), at.y()),
                    b.node(at.x() + qint32(30000 * std::cos(angle)), at.y() + qint32(30000 * std::sin(angle))), 300);
                track->net = t % 17 == 0 ? 2 + t % 3 : 1;
            }
        }
        if (seed > 12 && seed <= 18)
            b.move_far(seed % 2 ? 1 : -1, int(seed % 3) - 1);
        insulation_check_all();
        const QList<object_data *> &list = b.scene.object_list;
        const shape_list shapes(list);
        QVector<int> expected(list.size(), 0);
        for (int i = 0; i < list.size(); ++i) {
            for (int j = i + 1; j < list.size(); ++j) {
                if (list[i]->net != list[j]->net && is_copper(list[i]) && is_copper(list[j]) && shapes.too_close(i, j))
                    expected[i] = expected[j] = 1;
            }
        }
        int marked = 0;
        for (int i = 0; i < list.size(); ++i) {
            QCOMPARE(int(list[i]->highlight), expected[i]);
            marked += expected[i];
        }
        QVERIFY(marked > 0);
    }
}

// The index, its pairs and the checks built on it against the literal
// checks, every object against every other: on random boards with three
// different clearances, with tracks too long for the cells, with the
// copper crowded into a small square, far out in the coordinate range, at
// the very edge of the range, where the rectangles of the wider vias and
// pads with the clearance pass its end, and with the clearances at 0.
// Every pair the pair test fails is named once by the index's pairs (and
// once by its pairs of two nets, when it is one) and among the candidates
// of either object; the
// insulation check marks what the literal one marks; the one-object and
// crossing checks answer as the literal loop, for the board's objects and
// for a track that is not in the list.
void tst_clearance_checks::fast_checks_match_the_literal_ones_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("long_ones");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<int>("shrink");  // the board pulled together by this factor
    QTest::addColumn<int>("far");     // move_far along x and y, 0 for none; 2 or -2 on to the edge
    QTest::addColumn<bool>("zero");   // all clearances 0
    QTest::newRow("random") << 1u << 300 << false << 7 << 1 << 0 << false;
    QTest::newRow("random, other seed") << 2u << 300 << false << 7 << 1 << 0 << false;
    QTest::newRow("long tracks among small copper") << 3u << 600 << true << 3 << 1 << 0 << false;
    QTest::newRow("few, long tracks among them") << 8u << 80 << true << 3 << 6 << 0 << false;
    QTest::newRow("crowded") << 4u << 250 << true << 7 << 8 << 0 << false;
    QTest::newRow("far out") << 5u << 600 << true << 3 << 1 << 1 << false;
    QTest::newRow("far out, negative") << 6u << 300 << false << 7 << 1 << -1 << false;
    QTest::newRow("at the edge of the range") << 9u << 500 << false << 3 << 2 << 2 << false;
    QTest::newRow("at the edge of the range, negative") << 10u << 500 << false << 3 << 2 << -2 << false;
    QTest::newRow("touching only") << 7u << 600 << true << 3 << 2 << 0 << true;
}

void tst_clearance_checks::fast_checks_match_the_literal_ones()
{
    QFETCH(quint32, seed);
    QFETCH(int, count);
    QFETCH(bool, long_ones);
    QFETCH(int, kinds);
    QFETCH(int, shrink);
    QFETCH(int, far);
    QFETCH(bool, zero);
    QRandomGenerator random(seed);
    test_board b;
    drc_line_line = zero ? 0 : qint32(random.bounded(3000));
    drc_line_via = zero ? 0 : qint32(random.bounded(3000));
    drc_via_via = zero ? 0 : qint32(random.bounded(3000));
    random_board(b, random, count, long_ones, kinds);
    if (shrink > 1) {
        for (node_data *n : b.view.nodes)
            n->point /= shrink;
        for (object_data *o : b.scene.object_list) {
            o->point1 /= shrink;
            o->point2 /= shrink;
            for (QPoint &p : o->points)
                p /= shrink;
        }
        b.refresh();
    }
    if (far)
        b.move_far(far, far);
    if (std::abs(far) > 1) {
        // The pads' centres as far out as their corners allow.
        const qint32 beyond = std::numeric_limits<qint32>::max() - 3500 - ((1 << 30) - (1 << 16) + 1);
        b.translate(far / 2 * beyond, far / 2 * beyond);
        // Rows of wide vias along the last column and the last row of the
        // range, some of them too close to the next one.
        const qint32 side = far / 2;
        const qint32 last = side * (std::numeric_limits<qint32>::max() - 2600);
        qint32 along = side * (std::numeric_limits<qint32>::max() - 300000);
        for (int k = 0; k < 80; ++k) {
            along += side * (2000 + qint32(random.bounded(2500)));
            object_data *v = k % 2 ? b.via(last, along, 5000) : b.via(along, last, 5000);
            v->net = k % 4 < 2 ? 1 : 2;
        }
    }
    const QList<object_data *> &list = b.scene.object_list;
    const qint64 reach = std::max({drc_line_line, drc_line_via, drc_via_via});

    QSet<QPair<int, int>> failing;  // every too-close pair of copper, nets aside
    for (int i = 0; i < list.size(); ++i) {
        for (int j = i + 1; j < list.size(); ++j) {
            if (is_copper(list[i]) && is_copper(list[j]) && !insulation_check_pair(list[i], list[j]))
                failing.insert({i, j});
        }
    }
    QVERIFY(failing.size() > 10);
    if (std::abs(far) > 1) {
        int past = 0;
        for (const object_data *o : list) {
            clearance_extent e;
            if (clearance_extent_of(o, e)) {
                const qint64 g = e.growth + reach;
                past +=
                    e.right + g > std::numeric_limits<qint32>::max() || e.left - g < std::numeric_limits<qint32>::min();
            }
        }
        QVERIFY(past > 5);
    }

    const clearance_index index(list, reach);
    QSet<QPair<int, int>> named;
    index.for_each_pair([&named](int i, int j) {
        QVERIFY(i < j);
        QVERIFY2(!named.contains({i, j}), "a pair named twice");
        named.insert({i, j});
    });
    for (const QPair<int, int> &p : qAsConst(failing))
        QVERIFY2(named.contains(p), qPrintable(QStringLiteral("pair %1, %2 missed").arg(p.first).arg(p.second)));
    // A pair function that answers true ends the pass there.
    QVERIFY(named.size() > 10);
    for (const int wanted : {1, 10, int(named.size())}) {
        int calls = 0;
        index.for_each_pair([&calls, wanted](int, int) { return ++calls == wanted; });
        QCOMPARE(calls, wanted);
    }
    // An index rebuilt over this list after a larger and a smaller one keeps
    // their storage and names exactly what the fresh one names.
    clearance_index reused(list + list, reach / 2 + 1);
    reused.rebuild(list.mid(0, list.size() / 3), reach * 2);
    reused.rebuild(list, reach);
    QSet<QPair<int, int>> named_again;
    reused.for_each_pair([&named_again](int i, int j) { named_again.insert({i, j}); });
    QCOMPARE(named_again, named);
    // Keyed by net: every object seen once, from the last to the first, and
    // the pairs of two nets are those of the named pairs.
    clearance_index keyed;
    QVector<int> seen;
    keyed.rebuild(list, reach, [&seen](int i, const object_data *o) {
        seen.append(i);
        return o->net;
    });
    QVector<int> every(list.size());
    std::iota(every.rbegin(), every.rend(), 0);
    QCOMPARE(seen, every);
    QSet<QPair<int, int>> of_two_nets, named_of_two_nets;
    keyed.for_each_pair_of_other_keys([&of_two_nets](int i, int j) {
        QVERIFY(i < j);
        QVERIFY2(!of_two_nets.contains({i, j}), "a pair named twice");
        of_two_nets.insert({i, j});
    });
    for (const QPair<int, int> &p : qAsConst(named)) {
        if (list[p.first]->net != list[p.second]->net)
            named_of_two_nets.insert(p);
    }
    QCOMPARE(of_two_nets, named_of_two_nets);
    // Grouped by net, the same pairs of two nets.
    clearance_index grouped;
    grouped.rebuild_grouped(list, reach, [](int, const object_data *o) { return o->net; });
    QSet<QPair<int, int>> of_two_nets_grouped;
    grouped.for_each_pair_of_other_keys([&of_two_nets_grouped](int i, int j) {
        QVERIFY2(!of_two_nets_grouped.contains({i, j}), "a pair named twice");
        of_two_nets_grouped.insert({i, j});
    });
    QCOMPARE(of_two_nets_grouped, named_of_two_nets);
    QCOMPARE(reused.indexed_count(), index.indexed_count());
    QVector<int> near_fresh, near_reused;
    for (const object_data *o : list) {
        index.candidates(o, near_fresh);
        reused.candidates(o, near_reused);
        QCOMPARE(near_reused, near_fresh);
    }
    QVector<int> near;
    for (int i = 0; i < list.size(); ++i) {
        index.candidates(list[i], near);
        QVERIFY(std::adjacent_find(near.begin(), near.end(), std::greater_equal<int>()) == near.end());
        for (int j = 0; j < list.size(); ++j) {
            if (failing.contains({std::min(i, j), std::max(i, j)}))
                QVERIFY2(std::binary_search(near.begin(), near.end(), j),
                         qPrintable(QStringLiteral("%1 not among the candidates of %2").arg(j).arg(i)));
        }
    }

    const QVector<int> expected = reference_insulation_marks(list);
    insulation_check_all();
    int marked = 0;
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(int(list[i]->highlight), expected[i]);
        marked += expected[i];
    }
    QVERIFY(marked > 0);

    object_data probe(kind_wire);
    probe.layer = probe.layerto = layer_copper_top;
    probe.penwidth = 800;
    probe.net = 1;
    QVector<const object_data *> probes(list.begin(), list.end());
    probes.append(&probe);
    int failed = 0;
    for (int k = 0; k < 60; ++k) {
        // The probe track about a random object's place, so that it meets some.
        // At the edge of the range, it runs inwards only.
        const QRect r = list.at(int(random.bounded(list.size())))->rect;
        const auto offset = [&random, far] {
            if (std::abs(far) > 1)
                return -far / 2 * qint32(random.bounded(10000));
            return qint32(random.bounded(20000)) - 10000;
        };
        probe.point1 = r.center();
        const qint32 dx = offset();
        probe.point2 = r.center() + QPoint(dx, offset());
        probe.update_geometry();
        for (const object_data *o : k == 0 ? probes : QVector<const object_data *>{&probe}) {
            const bool literal = reference_insulation_check_object(list, o);
            QCOMPARE(insulation_check_object(o), literal);
            failed += !literal;
            bool crossing_literal;
            {
                const working_clearance_scope touching(0, 0, 0);
                crossing_literal = reference_insulation_check_object(list, o);
            }
            QCOMPARE(crossing_check_object(o), crossing_literal);
            for (const bool with_low : {false, true}) {
                const realtime_finding expected = !crossing_literal      ? realtime_finding::crossing
                                                  : with_low && !literal ? realtime_finding::low_insulation
                                                                         : realtime_finding::clear;
                QCOMPARE(int(realtime_clearance_check(o, with_low)), int(expected));
            }
        }
    }
    QVERIFY(failed > 0);
}

QTEST_GUILESS_MAIN(tst_clearance_checks)
#include "tst_clearance_checks.moc"
