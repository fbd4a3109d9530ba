// The dispensable tracks and vias of a board, on a board of small clusters
// and, against the literal analysis that scans the whole list for every
// track and via, on random boards.

#include <QtTest>

#include <QSet>

#include "board_fixture.h"
#include "design/board/board_clean_up.h"
#include "design/board/board_connectivity.h"
#include "design/board/touch_graph.h"

namespace {
// The literal analysis.
QList<object_data *> literal_candidates(const QList<object_data *> &list)
{
    number_copper_groups();
    QList<object_data *> candidates;
    for (object_data *r : list) {
        if (r->owner || (r->kind != kind_wire && r->kind != kind_via))
            continue;
        const qint32 s = r->group;
        if (s == -1) {
            candidates.append(r);
            continue;
        }
        QList<object_data *> members;
        int pads = 0;
        object_data *last_pad = nullptr;
        for (object_data *o : list) {
            if (!candidates.contains(o) && o->group == s) {
                members.append(o);
                if (o->kind == kind_pad) {
                    ++pads;
                    last_pad = o;
                }
            }
        }
        if (pads < 2) {
            candidates.append(r);
            continue;
        }
        members.removeAll(r);
        for (object_data *o : qAsConst(members))
            o->group = -1;
        last_pad->group = s;
        reference_flood_group_in_list(members, last_pad);
        bool all = true;
        for (object_data *o : qAsConst(members))
            all = all && (o->kind != kind_pad || o->group == s);
        for (object_data *o : qAsConst(members))
            o->group = s;
        if (all)
            candidates.append(r);
    }
    return candidates;
}

// The copper group of every object of the list, in list order.
QList<qint32> groups_of(const QList<object_data *> &list)
{
    QList<qint32> groups;
    for (const object_data *o : list)
        groups.append(o->group);
    return groups;
}
}  // namespace

class tst_board_clean_up : public QObject {
    Q_OBJECT

private slots:
    void dispensable_tracks_and_vias();
    void random_boards_match_the_literal_analysis();
    void crowds_match_the_literal_analysis();
    void crowds_without_a_shared_point_match_the_literal_analysis_data();
    void crowds_without_a_shared_point_match_the_literal_analysis();
};

Q_DECLARE_METATYPE(crowd_kind)

void tst_board_clean_up::crowds_without_a_shared_point_match_the_literal_analysis_data()
{
    QTest::addColumn<crowd_kind>("kind");
    QTest::newRow("crossing tracks") << crowd_kind::crossing_tracks;
    QTest::newRow("stacked tracks") << crowd_kind::stacked_tracks;
}

// Tracks of which nearly every two touch, held as connected copper rather
// than as pairs, with a pad of a footprint at each end of the first one and
// a pair of pads apart joined by a track: the candidates and groups are the
// literal analysis's.
void tst_board_clean_up::crowds_without_a_shared_point_match_the_literal_analysis()
{
    QFETCH(crowd_kind, kind);
    test_board b;
    crowded_copper(b, kind, 150, 3);
    const object_data *first = b.scene.object_list.at(0);
    myComponent *fp = b.footprint();
    b.pad(first->node1->point.x(), first->node1->point.y(), 300, 300, pad_round, 0, fp);
    b.pad(first->node2->point.x(), first->node2->point.y(), 300, 300, pad_round, 0, fp);
    node_data *a = b.pad(0, 900000, 1000, 1000, pad_round, 0, fp)->node1;
    node_data *c = b.pad(20000, 900000, 1000, 1000, pad_round, 0, fp)->node1;
    b.track(a, c, 300);
    b.refresh();
    const QList<object_data *> fast = clean_up_candidates();
    QVERIFY(!kept_touch_graph().holds_links());
    const QList<qint32> groups = groups_of(b.scene.object_list);
    QCOMPARE(fast, literal_candidates(b.scene.object_list));
    QCOMPARE(groups, groups_of(b.scene.object_list));
    // Some tracks of the crowd join the two pads; the lone joining track
    // is needed.
    QVERIFY(fast.size() > 100);
    QVERIFY(fast.size() < 150);
    QVERIFY(!fast.contains(b.scene.object_list.last()));
}

// Many free tracks and vias meeting at the pads of a few points (held by the
// touch graph as hubs), some joining two pads, most going nowhere: the
// candidates and groups are the literal analysis's.
void tst_board_clean_up::crowds_match_the_literal_analysis()
{
    for (quint32 seed = 1; seed <= 3; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        QList<node_data *> pads;
        for (int p = 0; p < 4; ++p)
            pads.append(b.pad(p * 12000, 0, 1500, 1500, pad_round, 0, b.footprint())->node1);
        for (int t = 0; t < 160; ++t) {
            node_data *from = pads.at(int(random.bounded(pads.size())));
            const int r = int(random.bounded(8));
            if (r == 0) {
                b.via(from->point.x(), from->point.y(), 800);
                continue;
            }
            node_data *to = r == 1 ? pads.at(int(random.bounded(pads.size())))
                                   : b.node(from->point.x() + qint32(random.bounded(9000)) - 4500,
                                            from->point.y() + qint32(random.bounded(9000)) + 2000);
            if (to == from)
                continue;
            b.track(from, to, 300 + qint32(random.bounded(600)),
                    random.bounded(4) ? layer_copper_top : layer_copper_bottom);
        }
        const QList<object_data *> fast = clean_up_candidates();
        const QList<qint32> groups = groups_of(b.scene.object_list);
        QCOMPARE(fast, literal_candidates(b.scene.object_list));
        QCOMPARE(groups, groups_of(b.scene.object_list));
        // Most go nowhere; the last track between two pads is needed.
        QVERIFY(fast.size() > 50);
        QVERIFY(fast.size() < b.scene.object_list.size() - pads.size());
    }
}

// Clusters far apart: a pad-to-nowhere track beside a pad-to-pad track; a
// route over a free node with a stub off it; two parallel tracks between
// the same pads; a via touching nothing; a track on the silk layer; a
// footprint's own dangling track. Only the stray ones are candidates, in
// list order, and of the parallel pair only the first.
void tst_board_clean_up::dispensable_tracks_and_vias()
{
    test_board b;
    auto pad = [&b](qint32 x) { return b.pad(x, 0, 2000, 2000)->node1; };
    node_data *p1 = pad(0), *p2 = pad(20000);
    object_data *only = b.track(p1, p2);
    object_data *nowhere = b.track(p1, b.node(0, 10000));

    node_data *q1 = pad(100000), *q2 = pad(120000);
    node_data *middle = b.node(110000, 0);
    object_data *route_a = b.track(q1, middle);
    object_data *route_b = b.track(middle, q2);
    object_data *stub = b.track(middle, b.node(110000, 8000));

    node_data *r1 = pad(200000), *r2 = pad(220000);
    object_data *first = b.track(r1, r2);
    object_data *second = b.track(r1, r2);

    object_data *via = b.via(300000, 0, 1500);
    object_data *silk = b.track(b.node(400000, 0), b.node(410000, 0), 500, layer_silk_top);

    myComponent *fp = b.footprint();
    node_data *f1 = pad(500000);
    object_data *own = b.track(f1, b.node(500000, 10000));
    fp->add_object(own);

    const QList<object_data *> expected = {nowhere, stub, first, via, silk};
    QCOMPARE(clean_up_candidates(), expected);
    for (object_data *needed : {only, route_a, route_b, second, own})
        QVERIFY(!expected.contains(needed));
    // The groups are as numbered once more: the members got theirs back.
    QCOMPARE(route_a->group, route_b->group);
    QCOMPARE(q1->owner->group, q2->owner->group);
    QCOMPARE(silk->group, -1);
}

void tst_board_clean_up::random_boards_match_the_literal_analysis()
{
    int found = 0, needed = 0;
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        auto coordinate = [&random] { return qint32(random.bounded(80000)) - 40000; };
        QList<node_data *> ends;
        for (int p = 0; p < 25; ++p) {
            myComponent *fp = random.bounded(3) ? b.footprint() : nullptr;
            ends.append(b.pad(coordinate(), coordinate(), 1500 + qint32(random.bounded(2000)),
                              1500 + qint32(random.bounded(2000)), quint8(random.bounded(3)), 0, fp)
                            ->node1);
        }
        for (int v = 0; v < 10; ++v)
            ends.append(b.via(coordinate(), coordinate(), 1000 + qint32(random.bounded(1500)))->node1);
        for (int t = 0; t < 80; ++t) {
            node_data *from = ends.at(int(random.bounded(ends.size())));
            node_data *to = random.bounded(2) ? ends.at(int(random.bounded(ends.size())))
                                              : b.node(from->point.x() + qint32(random.bounded(20000)) - 10000,
                                                       from->point.y() + qint32(random.bounded(20000)) - 10000);
            if (to == from)
                continue;
            const quint8 layer =
                random.bounded(10) ? quint8(layer_copper_top + random.bounded(2)) : quint8(layer_silk_top);
            object_data *track = b.track(from, to, 300 + qint32(random.bounded(1200)), layer);
            if (random.bounded(8) == 0 && !b.view.components.isEmpty())
                b.view.components.at(int(random.bounded(b.view.components.size())))->add_object(track);
            ends.append(to);
        }
        const QList<object_data *> fast = clean_up_candidates();
        const QList<qint32> groups = groups_of(b.scene.object_list);
        const QList<object_data *> literal = literal_candidates(b.scene.object_list);
        QCOMPARE(fast, literal);
        QCOMPARE(groups, groups_of(b.scene.object_list));
        found += fast.size();
        for (const object_data *o : qAsConst(b.scene.object_list))
            needed += o->kind == kind_wire && !o->owner && !fast.contains(const_cast<object_data *>(o));
    }
    QVERIFY(found > 20);
    QVERIFY(needed > 20);
}

QTEST_MAIN(tst_board_clean_up)
#include "tst_board_clean_up.moc"
