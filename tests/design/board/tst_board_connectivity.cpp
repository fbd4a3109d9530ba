// Copper nets and copper groups on small boards built in code, and the
// indexed computations against the literal full scans on random boards.

#include <QtTest>
#include <algorithm>

#include "board_fixture.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/board/reach_index.h"
#include "design/board/touch_graph.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {

// The nets of the nodes, then of the objects, in list order.
QVector<qint32> nets_of(const QList<node_data *> &nodes, const QList<object_data *> &objects)
{
    QVector<qint32> out;
    for (const node_data *n : nodes)
        out.append(n->net);
    for (const object_data *o : objects)
        out.append(o->net);
    return out;
}

// How many of each a random board of tracks holds, the grid its points lie
// on (in steps of 1000 from 0) and the nets its pads have (from 1).
struct random_board_size {
    int pads, vias, tracks, grid, nets;
};

// Round pads of one footprint and vias at random grid points, and tracks
// between them or to new nodes beside the grid; the pads', vias' and
// tracks' far nodes are appended to ends, the tracks returned.
QVector<object_data *> random_tracks(test_board &b, QRandomGenerator &random, const random_board_size &size,
                                     QList<node_data *> &ends)
{
    myComponent *fp = b.footprint();
    const auto coordinate = [&] { return qint32(random.bounded(size.grid)) * 1000; };
    for (int p = 0; p < size.pads; ++p)
        ends.append(
            b.pad(coordinate(), coordinate(), 1500, 1500, pad_round, 1 + qint32(random.bounded(size.nets)), fp)->node1);
    for (int v = 0; v < size.vias; ++v)
        ends.append(b.via(coordinate(), coordinate(), 1000)->node1);
    QVector<object_data *> tracks;
    for (int t = 0; t < size.tracks; ++t) {
        node_data *from = ends.at(int(random.bounded(ends.size())));
        node_data *to = random.bounded(2) ? ends.at(int(random.bounded(ends.size()))) : b.node(coordinate() + 500, 300);
        if (to != from) {
            tracks.append(b.track(from, to, 200));
            ends.append(to);
        }
    }
    return tracks;
}

}  // namespace

Q_DECLARE_METATYPE(crowd_kind)

class tst_board_connectivity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_test_font(); }
    void pads_without_tracks();
    void later_pad_wins_a_shared_node();
    void nets_through_vias_and_layers();
    void touching_copper_takes_or_breaks_a_net();
    void a_run_finds_nets_changed_since_the_last();
    void footprint_copper_order_decides_the_conflict();
    void unlinked_pads_lose_their_marks();
    void groups();
    void long_chains_need_no_deep_recursion();
    void touches_same_net_compares_equal_nets();
    void flood_within_a_list();
    void flood_within_a_crowd_data();
    void flood_within_a_crowd();
    void random_boards_match_the_full_scan();
    void long_tracks_over_many_pads_match_the_full_scan();
    void groups_after_random_edits_match_the_full_scan();
    void nodes_outside_the_list_or_twice_in_it_data();
    void nodes_outside_the_list_or_twice_in_it();
    void tracks_exchanging_ends_match_the_full_scan();
    void edits_between_runs_data();
    void edits_between_runs();
};

void tst_board_connectivity::pads_without_tracks()
{
    test_board b;
    myComponent *fp = b.footprint();
    object_data *p1 = b.pad(0, 0, 2000, 2000, pad_round, 3, fp);
    object_data *p2 = b.pad(10000, 0, 2000, 2000, pad_round, 4, fp);
    object_data *touching = b.via(1500, 0, 1000);
    object_data *apart = b.via(50000, 0, 1000);
    object_data *silk = b.rectangle(-1000, -1000, 2000, 2000, true, 0, layer_silk_top);
    silk->net = 9;
    compute_board_connectivity();
    QCOMPARE(p1->net, 3);
    QCOMPARE(p2->net, 4);
    QCOMPARE(touching->net, 3);
    QCOMPARE(apart->net, 0);
    QCOMPARE(silk->net, 0);
    QCOMPARE(p1->node1->net, 3);
    QCOMPARE(touching->node1->net, 0);  // nets through touch are the objects', not the nodes'
}

// A route of two tracks over one free node from a pad of net 3 to a pad of
// net 5: the node takes the later pad's net, the track between the two
// marks is a conflict. Both list orders.
void tst_board_connectivity::later_pad_wins_a_shared_node()
{
    for (bool three_first : {true, false}) {
        test_board b;
        myComponent *f1 = b.footprint();
        myComponent *f2 = b.footprint();
        object_data *p3 = nullptr, *p5 = nullptr;
        if (three_first) {
            p3 = b.pad(0, 0, 2000, 2000, pad_round, 3, f1);
            p5 = b.pad(40000, 0, 2000, 2000, pad_round, 5, f2);
        } else {
            p5 = b.pad(40000, 0, 2000, 2000, pad_round, 5, f2);
            p3 = b.pad(0, 0, 2000, 2000, pad_round, 3, f1);
        }
        node_data *middle = b.node(20000, 0);
        object_data *t3 = b.track(p3->node1, middle);
        object_data *t5 = b.track(middle, p5->node1);
        compute_board_connectivity();
        const qint32 later = three_first ? 5 : 3;
        QCOMPARE(middle->net, later);
        QCOMPARE(t3->net, three_first ? -1 : 3);
        QCOMPARE(t5->net, three_first ? 5 : -1);
        QCOMPARE(p3->net, 3);
        QCOMPARE(p5->net, 5);
    }
}

// Tracks on both copper layers joined by a via carry the pad's net through
// the via's node; a track on the other layer lying across a top track does
// not touch it.
void tst_board_connectivity::nets_through_vias_and_layers()
{
    test_board b;
    object_data *p = b.pad(0, 0, 2000, 2000, pad_round, 7, b.footprint());
    object_data *v = b.via(20000, 0, 2000);
    node_data *end = b.node(20000, 30000);
    object_data *top = b.track(p->node1, v->node1, 1000, layer_copper_top);
    object_data *bottom = b.track(v->node1, end, 1000, layer_copper_bottom);
    object_data *across = b.track(b.node(10000, -10000), b.node(10000, 10000), 1000, layer_copper_bottom);
    object_data *top_only_pad =
        b.pad(10000, 40000, 2000, 2000, pad_round, 0, nullptr, layer_copper_top, layer_copper_top);
    object_data *under = b.track(b.node(10000, 40000), b.node(30000, 40000), 1000, layer_copper_bottom);
    compute_board_connectivity();
    QCOMPARE(v->node1->net, 7);
    QCOMPARE(end->net, 7);
    QCOMPARE(top->net, 7);
    QCOMPARE(bottom->net, 7);
    QCOMPARE(v->net, 7);
    QCOMPARE(across->net, 0);
    QCOMPARE(top_only_pad->net, 0);
    QCOMPARE(under->net, 0);
}

void tst_board_connectivity::touching_copper_takes_or_breaks_a_net()
{
    {
        // A copper polygon touching a track of net 4 takes 4.
        test_board b;
        object_data *p = b.pad(0, 0, 2000, 2000, pad_round, 4, b.footprint());
        object_data *t = b.track(p->node1, b.node(20000, 0));
        object_data *area =
            b.polygon({QPoint(19000, -5000), QPoint(30000, -5000), QPoint(30000, 5000), QPoint(19000, 5000)}, true);
        object_data *word = b.text(29000, 1000, QStringLiteral("II"), 10);  // beside the polygon
        compute_board_connectivity();
        QCOMPARE(t->net, 4);
        QCOMPARE(area->net, 4);
        QCOMPARE(word->net, 4);  // its stroke runs 200 beside the polygon, within its own half width
    }
    {
        // A free track of net 3 across a footprint pad of net 5, sharing no
        // node: the track is the conflict, the pad keeps its net.
        test_board b;
        object_data *p3 = b.pad(0, 0, 2000, 2000, pad_round, 3, b.footprint());
        object_data *p5 = b.pad(20000, 0, 3000, 3000, pad_round, 5, b.footprint());
        object_data *t = b.track(p3->node1, b.node(40000, 0));
        compute_board_connectivity();
        QCOMPARE(t->net, -1);
        QCOMPARE(p5->net, 5);
        QCOMPARE(p3->net, 3);
    }
    {
        // Two overlapping pads of different footprints and nets: both -1.
        test_board b;
        object_data *p1 = b.pad(0, 0, 4000, 4000, pad_round, 1, b.footprint());
        object_data *p2 = b.pad(3000, 0, 4000, 4000, pad_round, 2, b.footprint());
        compute_board_connectivity();
        QCOMPARE(p1->net, -1);
        QCOMPARE(p2->net, -1);
    }
    {
        // A free via of net 0 between tracks of nets 1 and 2: it takes the
        // first, then meets the second and is the conflict.
        test_board b;
        object_data *p1 = b.pad(0, 0, 2000, 2000, pad_round, 1, b.footprint());
        object_data *p2 = b.pad(0, 20000, 2000, 2000, pad_round, 2, b.footprint());
        object_data *t1 = b.track(p1->node1, b.node(10000, 9000));
        object_data *t2 = b.track(p2->node1, b.node(10000, 11000));
        object_data *v = b.via(10000, 10000, 1500);
        compute_board_connectivity();
        QCOMPARE(t1->net, 1);
        QCOMPARE(v->net, 1);
        QCOMPARE(t2->net, -1);
    }
}

// A run on the board as the last one left it stores nothing, and finds
// every net a node or object holds against what it computes: nets written
// in between, or the same nets again, end as the first run left them.
void tst_board_connectivity::a_run_finds_nets_changed_since_the_last()
{
    test_board b;
    object_data *p = b.pad(0, 0, 2000, 2000, pad_round, 4, b.footprint());
    node_data *corner = b.node(20000, 0);
    b.track(p->node1, corner);
    b.polygon({QPoint(19000, -5000), QPoint(30000, -5000), QPoint(30000, 5000), QPoint(19000, 5000)}, true);
    object_data *v = b.via(40000, 20000, 1500);
    b.track(corner, v->node1, 1000, layer_copper_bottom);
    const auto nets = [&b] { return nets_of(b.view.nodes, b.scene.object_list); };
    compute_board_connectivity();
    const QVector<qint32> first = nets();
    QCOMPARE(first.count(4), first.size());
    compute_board_connectivity();
    QCOMPARE(nets(), first);
    for (const qint32 written : {0, -1, 9}) {
        for (node_data *n : qAsConst(b.view.nodes))
            n->net = written;
        for (object_data *o : qAsConst(b.scene.object_list))
            o->net = written;
        p->node1->net = 4;  // the pad's mark from the netlist
        compute_board_connectivity();
        QCOMPARE(nets(), first);
    }
    // One object and one node changed alone.
    b.scene.object_list.last()->net = 0;
    corner->net = 9;
    compute_board_connectivity();
    QCOMPARE(nets(), first);
}

// Footprint copper touching its own pad (net 5) and a free track (net 4):
// with the pad first the track ends -1 and the pad keeps 5; with the track
// first the copper takes 4, meets the pad and both become -1.
void tst_board_connectivity::footprint_copper_order_decides_the_conflict()
{
    for (bool pad_first : {true, false}) {
        test_board b;
        myComponent *fp = b.footprint();
        object_data *p4 = b.pad(-30000, 0, 2000, 2000, pad_round, 4, b.footprint());
        object_data *pad = nullptr, *t = nullptr;
        if (pad_first) {
            pad = b.pad(0, 0, 2000, 2000, pad_round, 5, fp);
            t = b.track(p4->node1, b.node(-5000, 0));
        } else {
            t = b.track(p4->node1, b.node(-5000, 0));
            pad = b.pad(0, 0, 2000, 2000, pad_round, 5, fp);
        }
        // Pads come first in the list otherwise; put p4 last so the order
        // of t and pad decides.
        b.scene.object_list.removeOne(p4);
        b.scene.object_list.append(p4);
        auto *copper = new object_data(kind_rectangle);
        copper->layer = copper->layerto = layer_copper_top;
        copper->point1 = QPoint(-6000, -500);
        copper->width = 6000;
        copper->height = 1000;
        copper->fillpolygon = 1;
        b.add(copper, fp);
        compute_board_connectivity();
        if (pad_first) {
            QCOMPARE(pad->net, 5);
            QCOMPARE(copper->net, 5);
            QCOMPARE(t->net, -1);
        } else {
            QCOMPARE(t->net, 4);
            QCOMPARE(copper->net, -1);
            QCOMPARE(pad->net, -1);
        }
        const QVector<qint32> fast = {pad->net, copper->net, t->net};
        reference_connectivity();
        QCOMPARE(fast, (QVector<qint32>{pad->net, copper->net, t->net}));
    }
}

void tst_board_connectivity::unlinked_pads_lose_their_marks()
{
    test_board b;
    object_data *linked = b.pad(0, 0, 2000, 2000, pad_round, 3, b.footprint(true));
    object_data *unlinked = b.pad(10000, 0, 2000, 2000, pad_round, 4, b.footprint(false));
    object_data *free_pad = b.pad(20000, 0, 2000, 2000, pad_round, 6);
    object_data *v = b.via(30000, 0, 1000);
    v->node1->net = 8;
    node_data *loose = b.node(40000, 0);
    loose->net = 9;
    compute_board_connectivity();
    QCOMPARE(linked->node1->net, 3);
    QCOMPARE(unlinked->node1->net, 0);
    QCOMPARE(free_pad->node1->net, 0);
    QCOMPARE(v->node1->net, 0);
    QCOMPARE(loose->net, 0);
    QCOMPARE(unlinked->net, 0);
}

void tst_board_connectivity::groups()
{
    test_board b;
    object_data *silk = b.rectangle(0, 0, 1000, 1000, true, 0, layer_silk_top);
    object_data *lone = b.via(-50000, 0, 1000);
    object_data *p1 = b.pad(0, 0, 2000, 2000, pad_round, 1, b.footprint());
    object_data *p2 = b.pad(20000, 0, 2000, 2000, pad_round, 2, b.footprint());
    object_data *t = b.track(p1->node1, p2->node1);
    object_data *bottom = b.track(b.node(10000, -5000), b.node(10000, 5000), 500, layer_copper_bottom);
    number_copper_groups();
    QCOMPARE(silk->group, -1);
    QCOMPARE(lone->group, 1);
    QCOMPARE(p1->group, 2);
    QCOMPARE(p2->group, 2);
    QCOMPARE(t->group, 2);
    QCOMPARE(bottom->group, 3);
}

void tst_board_connectivity::long_chains_need_no_deep_recursion()
{
    test_board b;
    object_data *p = b.pad(0, 0, 2000, 2000, pad_round, 1, b.footprint());
    node_data *previous = p->node1;
    object_data *last = nullptr;
    for (int i = 1; i <= 20000; ++i) {
        node_data *n = b.node(i * 100, (i % 2) * 50);
        last = b.track(previous, n, 20);
        previous = n;
    }
    // A chain of overlapping vias that only touch, beside it.
    object_data *v = nullptr;
    for (int i = 0; i < 5000; ++i)
        v = b.via(i * 900, 100000, 1000);
    compute_board_connectivity();
    QCOMPARE(last->net, 1);
    QCOMPARE(previous->net, 1);
    number_copper_groups();
    QCOMPARE(last->group, p->group);
    QCOMPARE(v->group, b.scene.object_list.at(b.scene.object_list.size() - 5000)->group);
}

void tst_board_connectivity::touches_same_net_compares_equal_nets()
{
    test_board b;
    object_data *a = b.via(0, 0, 2000);
    object_data *c = b.via(10000, 0, 2000);
    a->net = 0;
    c->net = 3;
    auto *probe = new object_data(kind_wire);
    probe->layer = probe->layerto = layer_copper_top;
    probe->point1 = QPoint(-5000, 0);
    probe->point2 = QPoint(-1000, 0);
    probe->update_geometry();
    probe->net = 0;
    QVERIFY(touches_same_net(probe));
    probe->net = 3;
    QVERIFY(!touches_same_net(probe));
    probe->point2 = QPoint(9000, 0);
    probe->update_geometry();
    QVERIFY(touches_same_net(probe));
    delete probe;
    // An object in the list touches itself.
    a->net = 5;
    QVERIFY(touches_same_net(a));
}

void tst_board_connectivity::flood_within_a_list()
{
    test_board b;
    object_data *v1 = b.via(0, 0, 2000);
    object_data *v2 = b.via(1500, 0, 2000);
    object_data *v3 = b.via(3000, 0, 2000);
    object_data *v4 = b.via(4500, 0, 2000);
    for (object_data *o : b.scene.object_list)
        o->group = -1;
    v1->group = 10;
    flood_group_in_list({v1, v2, v4}, v1);
    QCOMPARE(v2->group, 10);
    QCOMPARE(v3->group, -1);  // not in the list
    QCOMPARE(v4->group, -1);  // reached only through v3
}

void tst_board_connectivity::flood_within_a_crowd_data()
{
    QTest::addColumn<crowd_kind>("kind");
    QTest::newRow("tracks crossing at one point") << crowd_kind::crossing_tracks;
    QTest::newRow("tracks stacked one unit apart") << crowd_kind::stacked_tracks;
    QTest::newRow("vias piled at seven points") << crowd_kind::piled_vias;
}

// A flood within copper of which most pairs touch reaches what the literal
// recursion reaches, and its work grows with the objects, not with their
// pairs: a bounded number of looks at other objects per object, at either
// size (the pairs that touch are some hundred per object).
void tst_board_connectivity::flood_within_a_crowd()
{
    QFETCH(crowd_kind, kind);
    for (const int n : {200, 800}) {
        test_board b;
        crowded_copper(b, kind, n, 7);
        const QList<object_data *> &list = b.scene.object_list;
        // From an object in the middle of the list, with some objects of a
        // group already, which the flood passes by.
        object_data *start = list.at(n / 2 + 1);
        const auto flood = [&](void (*run)(const QList<object_data *> &, object_data *)) {
            for (int i = 0; i < n; ++i)
                list.at(i)->group = i % 5 == 0 ? 3 : -1;
            start->group = 10;
            run(list, start);
            QVector<qint32> out;
            for (const object_data *o : list)
                out.append(o->group);
            return out;
        };
        const quint64 before = reach_index::looked_at();
        const QVector<qint32> fast = flood(flood_group_in_list);
        const quint64 work = reach_index::looked_at() - before;
        const QVector<qint32> literal = flood(reference_flood_group_in_list);
        QCOMPARE(fast, literal);
        QVERIFY(literal.count(10) > n / 2);
        QVERIFY2(work <= 24 * quint64(n), qPrintable(QStringLiteral("%1 looks for %2 objects").arg(work).arg(n)));
    }
}

// The indexed spreads against the literal recursions over the whole list,
// on seeded random boards with footprints, tracks, vias, shapes and texts,
// near the origin and far out.
void tst_board_connectivity::random_boards_match_the_full_scan()
{
    int reached = 0;  // objects the partial floods reached beyond their start
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        auto coordinate = [&random] { return qint32(random.bounded(120000)) - 60000; };
        QList<node_data *> ends;
        for (int f = 0; f < 12; ++f) {
            myComponent *fp = b.footprint(random.bounded(5) != 0);
            const QPoint at(coordinate(), coordinate());
            for (int p = 0; p < 4; ++p) {
                object_data *pad = b.pad(at.x() + p * 5000, at.y(), 1500 + qint32(random.bounded(3000)),
                                         1500 + qint32(random.bounded(3000)), quint8(random.bounded(3)),
                                         qint32(random.bounded(8)), fp);
                ends.append(pad->node1);
            }
            if (random.bounded(3) == 0) {
                auto *copper = new object_data(kind_rectangle);
                copper->layer = copper->layerto = layer_copper_top;
                copper->point1 = at + QPoint(-3000, 2000);
                copper->width = 20000;
                copper->height = qint32(random.bounded(4000));
                copper->fillpolygon = 1;
                b.add(copper, fp);
            }
        }
        for (int v = 0; v < 20; ++v)
            ends.append(b.via(coordinate(), coordinate(), 1000 + qint32(random.bounded(2000)))->node1);
        for (int t = 0; t < 150; ++t) {
            node_data *from = ends.at(int(random.bounded(ends.size())));
            node_data *to = random.bounded(2) ? ends.at(int(random.bounded(ends.size())))
                                              : b.node(from->point.x() + qint32(random.bounded(30000)) - 15000,
                                                       from->point.y() + qint32(random.bounded(30000)) - 15000);
            if (to == from)
                continue;
            b.track(from, to, qint32(random.bounded(1500)), quint8(layer_copper_top + random.bounded(2)));
            ends.append(to);
        }
        for (int s = 0; s < 8; ++s) {
            const qint32 x = coordinate(), y = coordinate();
            b.polygon({QPoint(x, y), QPoint(x + 15000, y + 2000), QPoint(x + 4000, y + 12000)}, random.bounded(2),
                      qint32(random.bounded(1000)), quint8(layer_copper_top + random.bounded(2)));
            b.text(coordinate(), coordinate(), QStringLiteral("I?I"), qint8(5 + random.bounded(15)));
        }
        // The last boards lie far out, near the ends of the coordinate range.
        if (seed > 14)
            b.move_far(seed % 2 ? 1 : -1, int(seed % 3) - 1);
        // Shuffle the list so that footprint objects mix with free ones.
        for (int i = b.scene.object_list.size() - 1; i > 0; --i)
            b.scene.object_list.swapItemsAt(i, int(random.bounded(i + 1)));
        const QList<node_data *> nodes = b.view.nodes;
        QVector<qint32> marks_before;
        for (const node_data *n : nodes)
            marks_before.append(n->net);

        compute_board_connectivity();
        QVector<qint32> fast_nets, fast_marks;
        for (const object_data *o : b.scene.object_list)
            fast_nets.append(o->net);
        for (const node_data *n : nodes)
            fast_marks.append(n->net);
        for (int i = 0; i < nodes.size(); ++i)
            nodes[i]->net = marks_before[i];
        reference_connectivity();
        QVector<qint32> nets, marks;
        for (const object_data *o : b.scene.object_list)
            nets.append(o->net);
        for (const node_data *n : nodes)
            marks.append(n->net);
        QCOMPARE(fast_marks, marks);
        QCOMPARE(fast_nets, nets);
        QVERIFY(nets.count(-1) > 0);

        number_copper_groups();
        QVector<qint32> fast_groups;
        for (const object_data *o : b.scene.object_list)
            fast_groups.append(o->group);
        reference_number_groups();
        QVector<qint32> groups;
        for (const object_data *o : b.scene.object_list)
            groups.append(o->group);
        QCOMPARE(fast_groups, groups);

        // Flooding within a part of the list, from one of its objects.
        QList<object_data *> part;
        for (object_data *o : b.scene.object_list) {
            if (random.bounded(3) != 0)
                part.append(o);
        }
        object_data *start = part.at(int(random.bounded(part.size())));
        auto flood = [&](void (*run)(const QList<object_data *> &, object_data *)) {
            for (object_data *o : b.scene.object_list)
                o->group = -1;
            start->group = 10;
            run(part, start);
            QVector<qint32> out;
            for (const object_data *o : b.scene.object_list)
                out.append(o->group);
            return out;
        };
        const QVector<qint32> fast_flood = flood(flood_group_in_list);
        QCOMPARE(fast_flood, flood(reference_flood_group_in_list));
        reached += fast_flood.count(10) - 1;
    }
    QVERIFY(reached > 20);
}

// A dense field of small pads, fine enough for the index to use many
// cells, crossed by tracks too long for its cells: the long tracks' nets
// and groups, and those of the pads they cross, are the full scan's.
void tst_board_connectivity::long_tracks_over_many_pads_match_the_full_scan()
{
    int conflicts = 0;
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        myComponent *fp = b.footprint();
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x)
                b.pad(x * 6000, y * 6000, 1500, 1500, pad_round, 1 + qint32(random.bounded(5)), fp);
        }
        auto coordinate = [&random] { return qint32(random.bounded(180000)); };
        for (int t = 0; t < 25; ++t) {
            b.track(b.node(coordinate(), coordinate()), b.node(coordinate(), coordinate()),
                    qint32(random.bounded(1500)), quint8(layer_copper_top + random.bounded(2)));
        }
        if (seed > 4)
            b.move_far(seed % 2 ? 1 : -1, 1);
        const QList<node_data *> nodes = b.view.nodes;
        QVector<qint32> marks_before;
        for (const node_data *n : nodes)
            marks_before.append(n->net);
        auto nets_and_groups = [&b] {
            QVector<qint32> out;
            for (const object_data *o : b.scene.object_list)
                out << o->net << o->group;
            return out;
        };
        compute_board_connectivity();
        number_copper_groups();
        const QVector<qint32> fast = nets_and_groups();
        for (int i = 0; i < nodes.size(); ++i)
            nodes[i]->net = marks_before[i];
        reference_connectivity();
        reference_number_groups();
        QCOMPARE(fast, nets_and_groups());
        for (const object_data *o : b.scene.object_list)
            conflicts += o->kind == kind_wire && o->net < 0;
    }
    QVERIFY(conflicts > 0);
}

// The node marks are found on a copy of the node list; a route through a
// node the list does not hold (or holds twice), and a pad whose node it
// does not hold, still give the literal marks and nets, those of the node
// left out included. The copy takes a node's links from the object list's
// tracks when its track list holds just those: a track list that holds
// anything else still gives the walk of its own tracks.
void tst_board_connectivity::nodes_outside_the_list_or_twice_in_it_data()
{
    QTest::addColumn<int>("case_");
    QTest::newRow("every node once") << 0;
    QTest::newRow("a route's node left out") << 1;
    QTest::newRow("a pad's node left out") << 2;
    QTest::newRow("a route's node twice") << 3;
    QTest::newRow("a pad's node twice") << 4;
    QTest::newRow("a track list in another order") << 5;
    QTest::newRow("a track the object list does not hold") << 6;
    QTest::newRow("a pad in a track list") << 7;
    QTest::newRow("a track with both ends on one node") << 8;
    QTest::newRow("a track left out of one end's list") << 9;
    QTest::newRow("a track twice in the object list") << 10;
    QTest::newRow("another node's track in place of one of its own") << 11;
}

void tst_board_connectivity::nodes_outside_the_list_or_twice_in_it()
{
    QFETCH(int, case_);
    test_board b;
    myComponent *fp = b.footprint();
    object_data *a = b.pad(0, 0, 2000, 2000, pad_round, 3, fp);
    object_data *c = b.pad(60000, 0, 2000, 2000, pad_round, 5, fp);
    node_data *middle = b.node(20000, 0);
    node_data *end = b.node(40000, 0);
    object_data *first_track = b.track(a->node1, middle);
    object_data *second_track = b.track(middle, end);
    object_data *far_track = b.track(c->node1, b.node(60000, 20000));
    object_data *v = b.via(40000, 30000, 2000);
    b.track(end, v->node1, 1000, layer_copper_bottom);
    middle->net = 9;  // a mark left from before
    QList<node_data *> &list = b.view.nodes;
    node_data *left_out = nullptr;
    if (case_ == 1 || case_ == 2) {
        left_out = case_ == 1 ? middle : c->node1;
        list.removeAll(left_out);
    } else if (case_ == 3) {
        list.append(middle);
    } else if (case_ == 4) {
        list.insert(1, c->node1);
    } else if (case_ == 5) {
        std::reverse(middle->connected.begin(), middle->connected.end());
    } else if (case_ == 6) {
        b.scene.object_list.removeAll(second_track);
    } else if (case_ == 7) {
        middle->connected.prepend(c);
    } else if (case_ == 8) {
        b.track(middle, middle);
    } else if (case_ == 9) {
        middle->connected.removeAll(first_track);
    } else if (case_ == 10) {
        b.scene.object_list.append(first_track);
    } else if (case_ == 11) {
        middle->connected.replace(middle->connected.indexOf(second_track), far_track);
    }
    QList<node_data *> every = list;
    if (left_out)
        every.append(left_out);
    QVector<qint32> before;
    for (const node_data *n : qAsConst(every))
        before.append(n->net);
    const auto marks_and_nets = [&b, &every] { return nets_of(every, b.scene.object_list); };
    compute_board_connectivity();
    const QVector<qint32> fast = marks_and_nets();
    for (int i = 0; i < every.size(); ++i)
        every[i]->net = before.at(i);
    reference_connectivity();
    QCOMPARE(fast, marks_and_nets());
    QCOMPARE(end->net, case_ == 11 ? 0 : 3);
    if (case_ == 3)
        list.removeLast();
    else if (case_ == 4)
        list.removeAt(1);
    else if (left_out)
        list.append(left_out);
    else if (case_ == 6)
        b.scene.object_list.append(second_track);
    else if (case_ == 10)
        b.scene.object_list.removeLast();
}

// A run takes the position of an object's node from the last run while
// the node list holds that node there, and the marks of the last walk when
// it starts from the same marks and pads over the same links. After edits
// of the node list, the tracks' ends, a pad's net or the pads' order
// between runs, two runs in a row (their passes go opposite ways along the
// object list) give the full scan's nets.
void tst_board_connectivity::edits_between_runs_data()
{
    QTest::addColumn<int>("case_");
    QTest::newRow("nothing changed") << 0;
    QTest::newRow("the node list shuffled") << 1;
    QTest::newRow("two nodes exchanged in the list") << 2;
    QTest::newRow("a track's end on another node") << 3;
    QTest::newRow("a new node in place of one in the list") << 4;
    QTest::newRow("a node taken out and put back at the end") << 5;
    QTest::newRow("a node put in the list twice") << 6;
    QTest::newRow("a pad's net changed") << 7;
    QTest::newRow("two pads exchanged in the object list") << 8;
}

void tst_board_connectivity::edits_between_runs()
{
    QFETCH(int, case_);
    for (quint32 seed = 1; seed <= 4; ++seed) {
        QRandomGenerator random(seed * 31 + quint32(case_));
        test_board b;
        QList<node_data *> ends;
        const QVector<object_data *> tracks = random_tracks(b, random, {16, 6, 30, 100, 4}, ends);
        QList<node_data *> &list = b.view.nodes;
        QList<node_data *> every = list;
        QVector<qint32> marks;
        for (const node_data *n : qAsConst(every))
            marks.append(n->net);
        const auto restore_marks = [&every, &marks] {
            for (int i = 0; i < marks.size(); ++i)
                every[i]->net = marks[i];
        };
        compute_board_connectivity();
        compute_board_connectivity();
        const int k = int(random.bounded(list.size()));
        const int other = (k + 1 + int(random.bounded(list.size() - 1))) % list.size();
        if (case_ == 1) {
            for (int i = list.size() - 1; i > 0; --i)
                list.swapItemsAt(i, int(random.bounded(i + 1)));
        } else if (case_ == 2) {
            list.swapItemsAt(k, other);
        } else if (case_ == 3) {
            object_data *t = tracks.at(int(random.bounded(tracks.size())));
            node_data *to = ends.at(int(random.bounded(ends.size())));
            if (to != t->node1 && to != t->node2) {
                t->node2->connected.removeOne(t);
                t->node2 = to;
                t->point2 = to->point;
                to->connected.append(t);
            }
        } else if (case_ == 4) {
            node_data *fresh = b.node(list.at(k)->point.x(), list.at(k)->point.y());
            list.removeLast();  // b.node appended it
            list.replace(k, fresh);
            every.append(fresh);
            marks.append(fresh->net);
        } else if (case_ == 5) {
            list.append(list.takeAt(k));
        } else if (case_ == 6) {
            list.append(list.at(k));
        } else if (case_ == 7) {
            int pad = k;
            while (!every.at(pad)->owner || every.at(pad)->owner->kind != kind_pad)
                pad = (pad + 1) % every.size();
            marks[pad] = marks.at(pad) % 4 + 1;
        } else if (case_ == 8) {
            QList<object_data *> &objects = b.scene.object_list;
            QVector<int> pads;
            for (int i = 0; i < objects.size(); ++i) {
                if (objects.at(i)->kind == kind_pad)
                    pads.append(i);
            }
            const int p = int(random.bounded(pads.size()));
            objects.swapItemsAt(pads.at(p), pads.at((p + 1 + int(random.bounded(pads.size() - 1))) % pads.size()));
        }
        for (int run = 0; run < 2; ++run) {
            restore_marks();
            compute_board_connectivity();
            const QVector<qint32> fast = nets_of(every, b.scene.object_list);
            restore_marks();
            reference_connectivity();
            QVERIFY2(fast == nets_of(every, b.scene.object_list),
                     qPrintable(QStringLiteral("seed %1, run %2").arg(seed).arg(run)));
        }
        if (case_ == 4) {
            list.replace(k, every.at(k));
            list.append(every.last());
        } else if (case_ == 6) {
            list.removeLast();
        }
    }
}

QTEST_GUILESS_MAIN(tst_board_connectivity)
#include "tst_board_connectivity.moc"

// Edits that keep the list as it was number again only the groups they
// touch: after each of a run of random edits (track ends and vias moved,
// widths changed, tracks sent to the other side, some groups overwritten),
// joining and splitting groups, the numbers are the full scan's.
void tst_board_connectivity::groups_after_random_edits_match_the_full_scan()
{
    int partial = 0, count_changes = 0;
    const quint32 seeds = 4;
    const int edits = 30;
    for (quint32 seed = 1; seed <= seeds; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        auto coordinate = [&random] { return qint32(random.bounded(100000)) - 50000; };
        QList<node_data *> ends;
        QList<object_data *> tracks, vias;
        for (int p = 0; p < 30; ++p)
            ends.append(b.pad(coordinate(), coordinate(), 2000 + qint32(random.bounded(2000)),
                              2000 + qint32(random.bounded(2000)), quint8(random.bounded(3)))
                            ->node1);
        for (int v = 0; v < 15; ++v) {
            vias.append(b.via(coordinate(), coordinate(), 1500 + qint32(random.bounded(1500))));
            ends.append(vias.last()->node1);
        }
        for (int t = 0; t < 90; ++t) {
            node_data *from = ends.at(int(random.bounded(ends.size())));
            node_data *to = b.node(from->point.x() + qint32(random.bounded(24000)) - 12000,
                                   from->point.y() + qint32(random.bounded(24000)) - 12000);
            tracks.append(
                b.track(from, to, 200 + qint32(random.bounded(1500)), quint8(layer_copper_top + random.bounded(2))));
            ends.append(to);
        }
        b.polygon({QPoint(-20000, -20000), QPoint(20000, -18000), QPoint(5000, 15000)}, true, 0, layer_copper_bottom);
        b.text(coordinate(), coordinate(), QStringLiteral("I?I"), 10);
        auto groups = [&b] {
            QVector<qint32> out;
            for (const object_data *o : b.scene.object_list)
                out.append(o->group);
            return out;
        };
        number_copper_groups();
        QVector<qint32> before = groups();
        for (int edit = 0; edit < edits; ++edit) {
            const int what = int(random.bounded(4));
            object_data *track = tracks.at(int(random.bounded(tracks.size())));
            node_data *moved = nullptr;
            if (what == 0) {
                moved = random.bounded(2) ? track->node2 : track->node1;
            } else if (what == 1) {
                moved = vias.at(int(random.bounded(vias.size())))->node1;
            } else if (what == 2) {
                track->penwidth = 200 + qint32(random.bounded(4000));
                track->update_geometry();
            } else {
                track->layer = track->layerto =
                    track->layer == layer_copper_top ? layer_copper_bottom : layer_copper_top;
                track->update_geometry();
            }
            if (moved) {
                moved->point += QPoint(qint32(random.bounded(16000)) - 8000, qint32(random.bounded(16000)) - 8000);
                if (moved->owner)
                    moved->owner->update_geometry();
                for (object_data *o : qAsConst(moved->connected))
                    o->update_geometry();
            }
            // Groups written over behind the numbering's back are put right
            // as well, also where the edit leaves their number as it was.
            if (edit % 3 == 0) {
                for (int k = 0; k < 3; ++k)
                    b.scene.object_list.at(int(random.bounded(b.scene.object_list.size())))->group =
                        qint32(random.bounded(5)) - 1;
            }
            number_copper_groups();
            partial += shared_touch_graph(b.scene.object_list).previous_version() != 0;
            const QVector<qint32> fast = groups();
            reference_number_groups();
            const QVector<qint32> literal = groups();
            QVERIFY2(fast == literal, qPrintable(QStringLiteral("seed %1, edit %2").arg(seed).arg(edit)));
            count_changes +=
                *std::max_element(literal.begin(), literal.end()) != *std::max_element(before.begin(), before.end());
            before = literal;
        }
    }
    // Most edits took the partial way, and many joined or split groups.
    QVERIFY(partial > int(seeds) * edits / 2);
    QVERIFY(count_changes > 20);
}

// Two tracks exchange their second ends, each node's track list taking the
// other track where it held the one: every node keeps as many tracks, the
// list keeps its tracks, and only the ends and the lists' entries differ.
// After each exchange the nets are those of the full scan.
void tst_board_connectivity::tracks_exchanging_ends_match_the_full_scan()
{
    int changed = 0;  // exchanges that changed a net
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        QList<node_data *> ends;
        const QVector<object_data *> tracks = random_tracks(b, random, {24, 8, 40, 200, 6}, ends);
        const QList<node_data *> nodes = b.view.nodes;
        QVector<qint32> marks;  // the pads' marks from the netlist
        for (const node_data *n : nodes)
            marks.append(n->net);
        const auto restore_marks = [&nodes, &marks] {
            for (int i = 0; i < nodes.size(); ++i)
                nodes[i]->net = marks[i];
        };
        compute_board_connectivity();
        QVector<qint32> before = nets_of(nodes, b.scene.object_list);
        for (int round = 0; round < 12; ++round) {
            object_data *t = tracks.at(int(random.bounded(tracks.size())));
            object_data *u = tracks.at(int(random.bounded(tracks.size())));
            node_data *tn = t->node2, *un = u->node2;
            if (t == u || tn == un || tn == t->node1 || un == u->node1 || tn == u->node1 || un == t->node1)
                continue;
            tn->connected[tn->connected.indexOf(t)] = u;
            un->connected[un->connected.indexOf(u)] = t;
            t->node2 = un;
            u->node2 = tn;
            t->point2 = un->point;
            u->point2 = tn->point;
            restore_marks();
            compute_board_connectivity();
            const QVector<qint32> fast = nets_of(nodes, b.scene.object_list);
            restore_marks();
            reference_connectivity();
            QCOMPARE(fast, nets_of(nodes, b.scene.object_list));
            changed += fast != before;
            before = fast;
        }
    }
    QVERIFY(changed > 10);
}
