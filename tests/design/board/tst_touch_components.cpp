// Copper that touches in too many pairs to hold them, so that the touch
// graph holds its components: held in memory linear in its objects, with
// the literal relation, nets, groups and spreads; and through edits, each of
// which floods again only the components it reaches (an edit apart from the
// crowd looks at no more than a few objects), the components, nets and
// groups after it the literal ones.

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>

#include "board_fixture.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/board/net_pool.h"
#include "design/board/reach_index.h"
#include "design/board/touch_graph.h"
#include "design/board/touch_pair_shapes.h"
#include "touch_fixture.h"

Q_DECLARE_METATYPE(crowd_kind)

namespace {
// The components of touching copper by the literal pair test, numbered from
// 0 in the order of their first positions; -1 for what is not copper.
std::vector<int> literal_components(const QList<object_data *> &list)
{
    const working_clearance_scope zero(0, 0, 0);
    const int n = list.size();
    std::vector<int> root(static_cast<size_t>(n));
    std::iota(root.begin(), root.end(), 0);
    const std::function<int(int)> find = [&](int i) {
        return root[size_t(i)] == i ? i : root[size_t(i)] = find(root[size_t(i)]);
    };
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (is_copper(list.at(i)) && is_copper(list.at(j)) && !insulation_check_pair(list.at(i), list.at(j)))
                root[size_t(find(j))] = find(i);
        }
    }
    std::vector<int> number(size_t(n), -1), out(size_t(n), -1);
    int next = 0;
    for (int i = 0; i < n; ++i) {
        if (!is_copper(list.at(i)))
            continue;
        int &k = number[size_t(find(i))];
        if (k < 0)
            k = next++;
        out[size_t(i)] = k;
    }
    return out;
}

// The nets and groups of the literal computations, from the node marks as
// they stand.
QVector<qint32> literal_nets_and_groups(const QList<object_data *> &list)
{
    for (object_data *o : list) {
        if (o->kind == kind_wire)
            o->net = o->node1->net == o->node2->net ? o->node1->net : -1;
        else
            o->net = o->node1 ? o->node1->net : 0;
    }
    reference_propagate_each();
    reference_number_groups();
    return nets_and_groups(list);
}

// The list put in the order given (0 as built, 1 reversed, 2 shuffled by
// the seed), then its nets spread over the components: whether the
// relation held links, the pool's looks and the nets and groups found.
struct ordered_spread {
    bool held_links = false;
    quint64 work = 0;
    QVector<qint32> nets;
};

ordered_spread spread_in_order(test_board &b, int order, unsigned seed)
{
    QList<object_data *> &list = b.scene.object_list;
    if (order == 1)
        b.reverse_list();
    if (order == 2) {
        std::mt19937 shuffle(seed);
        std::shuffle(list.begin(), list.end(), shuffle);
    }
    b.refresh();
    set_current_data(&b.view, &b.scene);
    ordered_spread result;
    result.held_links = shared_touch_graph(list).holds_links();
    const quint64 before = net_pool::looked_at();
    assign_copper_nets();
    result.work = net_pool::looked_at() - before;
    number_copper_groups();
    result.nets = nets_and_groups(list);
    return result;
}

void move_node(node_data *node, const QPoint &by)
{
    node->point += by;
    if (node->owner)
        node->owner->update_geometry();
    for (object_data *t : qAsConst(node->connected))
        t->update_geometry();
}
}  // namespace

class tst_touch_components : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_test_font(); }
    void crowds_without_a_shared_point_are_held_linearly_data();
    void crowds_without_a_shared_point_are_held_linearly();
    void nets_meeting_in_a_crowd_data();
    void nets_meeting_in_a_crowd();
    void edits_flood_only_what_they_reach_data();
    void edits_flood_only_what_they_reach();
    void objects_of_any_size_and_extent_data();
    void objects_of_any_size_and_extent();
    void spreads_pass_over_the_copper_of_spreads_before_data();
    void spreads_pass_over_the_copper_of_spreads_before();
};

void tst_touch_components::crowds_without_a_shared_point_are_held_linearly_data()
{
    QTest::addColumn<crowd_kind>("kind");
    QTest::addColumn<int>("nets");  // 1: one net, tracks on nodes alike; 2: two nets and conflicts
    for (const int nets : {1, 2}) {
        const QByteArray suffix = nets == 1 ? ", one net" : ", two nets";
        QTest::newRow(QByteArray("crossing tracks" + suffix).constData()) << crowd_kind::crossing_tracks << nets;
        QTest::newRow(QByteArray("stacked tracks" + suffix).constData()) << crowd_kind::stacked_tracks << nets;
        QTest::newRow(QByteArray("piled vias" + suffix).constData()) << crowd_kind::piled_vias << nets;
    }
}

// Copper of which nearly every two objects touch, with no point that all
// share: the graph holds it in memory linear in its objects, and its
// relation, the nets, the groups and the spreads are the literal ones.
void tst_touch_components::crowds_without_a_shared_point_are_held_linearly()
{
    QFETCH(crowd_kind, kind);
    QFETCH(int, nets);
    const int n = 240;
    test_board b;
    crowded_copper(b, kind, n, 11);
    // Two lone vias apart from the crowd, one of a net.
    b.via(-900000, 0, 1000)->node1->net = 2;
    b.via(900000, 0, 1000);
    b.refresh();
    QRandomGenerator random(5);
    QList<object_data *> &list = b.scene.object_list;
    for (int i = 0; i < n; ++i) {
        object_data *o = list.at(i);
        const qint32 net = random.bounded(4) == 0 ? qint32(1 + random.bounded(nets)) : 0;
        o->node1->net = net;
        if (o->node2)
            o->node2->net = nets == 2 && random.bounded(10) == 0 ? 2 : net;
    }
    QVector<QVector<int>> literal = literal_relation(list);
    int pairs = 0;
    for (const QVector<int> &links : qAsConst(literal))
        pairs += links.size();
    QVERIFY2(pairs >= n * (n - 1) / 2, qPrintable(QString::number(pairs)));

    // A fresh graph, and the kept graph of a small board to which the
    // crowd comes as added objects.
    const quint64 made_before = touch_pair_shapes::made();
    const touch_graph fresh(list);
    // Each object's shape made once by the build: the pass over the pairs
    // and the flood after it share them.
    const quint64 made = touch_pair_shapes::made() - made_before;
    QVERIFY2(made <= quint64(list.size()), qPrintable(QString::number(made)));
    int hubs = 0;
    QVERIFY2(held_links(fresh, hubs) <= 4 * n, qPrintable(QString::number(held_links(fresh, hubs))));
    {
        test_board small;
        small.track(small.node(0, 0), small.node(1000, 0));
        small.refresh();
        shared_touch_graph(small.scene.object_list);
    }
    set_current_data(&b.view, &b.scene);
    touch_graph &graph = shared_touch_graph(list);
    QVERIFY2(held_links(graph, hubs) <= 4 * n, qPrintable(QString::number(held_links(graph, hubs))));
    QCOMPARE(graph_relation(graph), literal);

    assign_copper_nets();
    number_copper_groups();
    const QVector<qint32> fast = nets_and_groups(list);
    for (object_data *o : qAsConst(list)) {
        if (o->kind == kind_wire)
            o->net = o->node1->net == o->node2->net ? o->node1->net : -1;
        else
            o->net = o->node1->net;
    }
    reference_propagate_each();
    reference_number_groups();
    QCOMPARE(fast, nets_and_groups(list));
    int spread = 0;
    for (int i = 0; i < n; ++i)
        spread += list.at(i)->net > 0;
    QVERIFY2(spread > n / 2, qPrintable(QString::number(spread)));

    QVector<qint32> start;
    for (const object_data *o : qAsConst(list))
        start.append(o->kind == kind_wire && o->net <= 0 ? qint32(random.bounded(4)) : o->net);
    QCOMPARE(nets_after_spreads(list, start, false), nets_after_spreads(list, start, true));
}

void tst_touch_components::nets_meeting_in_a_crowd_data()
{
    QTest::addColumn<crowd_kind>("kind");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("order");  // 0 as built, 1 reversed (the pads first), 2 shuffled
    const char *orders[] = {", as built", ", reversed", ", shuffled"};
    for (int order = 0; order < 3; ++order) {
        for (const int n : {240, 3000}) {
            const QByteArray suffix = " " + QByteArray::number(n) + orders[order];
            QTest::newRow(QByteArray("crossing tracks" + suffix).constData())
                << crowd_kind::crossing_tracks << n << order;
            QTest::newRow(QByteArray("stacked tracks" + suffix).constData())
                << crowd_kind::stacked_tracks << n << order;
            QTest::newRow(QByteArray("piled vias" + suffix).constData()) << crowd_kind::piled_vias << n << order;
        }
    }
}

// Footprint pads of three nets in a crowd, and nets and conflicts on some
// of its tracks; apart from it, a lattice of short tracks over many cells
// of the pool's grid with pads of the same nets on it: the spread asks its candidates of a pool rather than of
// held links, gives the literal nets (at the smaller size, where the
// literal spread is quick enough to run), and its work grows as the
// objects do, not as their touching pairs.
void tst_touch_components::nets_meeting_in_a_crowd()
{
    QFETCH(crowd_kind, kind);
    QFETCH(int, n);
    QFETCH(int, order);
    test_board b;
    crowded_copper(b, kind, n, 17);
    QRandomGenerator random(9);
    QList<object_data *> &list = b.scene.object_list;
    for (int i = 0; i < n; ++i) {
        object_data *o = list.at(i);
        const qint32 net = random.bounded(8) == 0 ? qint32(1 + random.bounded(3)) : 0;
        o->node1->net = net;
        if (o->node2)
            o->node2->net = random.bounded(16) == 0 ? qint32(1 + random.bounded(3)) : net;
    }
    const QPoint pads[] = {{0, 0}, {700, 40}, {-300, 900}};
    for (int k = 0; k < 3; ++k)
        b.pad(pads[k].x(), pads[k].y(), 1500, 1500, pad_round, k + 1, b.footprint(true));
    const qint32 x0 = 2000000, step = 5000;
    const int side = 12;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const qint32 x = x0 + column * step, y = row * step;
            if (column + 1 < side)
                b.track(b.node(x, y), b.node(x + step, y), 500);
            if (row + 1 < side)
                b.track(b.node(x, y), b.node(x, y + step), 500);
            if (random.bounded(10) == 0)
                b.pad(x, y, 1500, 1500, pad_round, qint32(1 + random.bounded(3)), b.footprint(true));
        }
    }
    const ordered_spread result = spread_in_order(b, order, 4);
    QVERIFY(!result.held_links);
    const quint64 work = result.work;
    const QVector<qint32> &fast = result.nets;
    int conflicts = 0, spread = 0;
    for (const object_data *o : qAsConst(list)) {
        conflicts += o->net < 0;
        spread += o->net > 0;
    }
    QVERIFY2(conflicts > 0 && spread > 0, qPrintable(QStringLiteral("%1 / %2").arg(conflicts).arg(spread)));
    // In list order the crowd's copper and the lattice's lie apart; shuffled,
    // the pool's trees can pass over less of the lattice at once.
    const double objects = list.size(), bound = (order == 2 ? 64 : 24) * objects * std::log2(objects);
    QVERIFY2(double(work) <= bound, qPrintable(QStringLiteral("%1 looks, at most %2").arg(work).arg(bound)));
    if (n > 1000)
        return;
    QCOMPARE(fast, literal_nets_and_groups(list));
}

void tst_touch_components::edits_flood_only_what_they_reach_data()
{
    QTest::addColumn<crowd_kind>("kind");
    QTest::newRow("crossing tracks") << crowd_kind::crossing_tracks;
    QTest::newRow("stacked tracks") << crowd_kind::stacked_tracks;
    QTest::newRow("piled vias") << crowd_kind::piled_vias;
}

void tst_touch_components::edits_flood_only_what_they_reach()
{
    QFETCH(crowd_kind, kind);
    const int n = 240;
    test_board b;
    crowded_copper(b, kind, n, 11);
    // Two lone vias apart from the crowd, one of a net, and nets on the
    // crowd, of which two meet in it.
    object_data *lone = b.via(-900000, 0, 1000);
    lone->node1->net = 2;
    b.via(900000, 0, 1000);
    b.refresh();
    QList<object_data *> &list = b.scene.object_list;
    QRandomGenerator random(5);
    for (int i = 0; i < n; ++i) {
        object_data *o = list.at(i);
        const qint32 net = random.bounded(4) == 0 ? qint32(1 + random.bounded(2)) : 0;
        o->node1->net = net;
        if (o->node2)
            o->node2->net = net;
    }
    set_current_data(&b.view, &b.scene);
    touch_graph &graph = shared_touch_graph(list);
    QVERIFY(!graph.holds_links());

    object_data *member = list.at(n / 2);
    object_data *bridge = nullptr;
    struct edit {
        const char *name;
        std::function<void()> apply;
        quint64 most_looks;  // at the entries of the flood's grid, 0 for no bound
    };
    const QVector<edit> edits = {
        {"move the lone via", [&] { move_node(lone->node1, QPoint(5000, 0)); }, 8},
        {"move a crowd member", [&] { move_node(member->node1, QPoint(10, 0)); }, 0},
        {"take a crowd member out", [&] { list.removeOne(member); }, 0},
        {"put it back", [&] { list.insert(n / 3, member); }, 0},
        {"bridge the lone via to the crowd", [&] { bridge = b.track(lone->node1, member->node1, 100); }, 0},
        {"take the bridge out",
         [&] {
             list.removeOne(bridge);
             lone->node1->connected.removeOne(bridge);
             member->node1->connected.removeOne(bridge);
         },
         0},
        {"put the bridge back first",
         [&] {
             list.prepend(bridge);
             lone->node1->connected.append(bridge);
             member->node1->connected.append(bridge);
         },
         0},
    };
    for (const edit &e : edits) {
        e.apply();
        const quint64 looks_before = reach_index::looked_at();
        touch_graph &kept = shared_touch_graph(list);
        const quint64 looks = reach_index::looked_at() - looks_before;
        QVERIFY2(kept.last_refresh() == touch_graph::refresh_partial, e.name);
        QVERIFY2(!kept.holds_links(), e.name);
        QVERIFY2(!e.most_looks || looks <= e.most_looks,
                 qPrintable(QStringLiteral("%1: %2 looks").arg(e.name).arg(looks)));
        QVERIFY2(kept.components() == literal_components(list), e.name);
        assign_copper_nets();
        number_copper_groups();
        const QVector<qint32> fast = nets_and_groups(list);
        QVERIFY2(fast == literal_nets_and_groups(list), e.name);
    }
    // The bridge joined the lone via's net to the crowd.
    QCOMPARE(bridge->group, member->group);
    QCOMPARE(lone->group, member->group);
}

void tst_touch_components::objects_of_any_size_and_extent_data()
{
    QTest::addColumn<crowd_kind>("kind");
    QTest::addColumn<int>("n");
    for (const int n : {240, 1000, 4000}) {
        const QByteArray suffix = " " + QByteArray::number(n);
        QTest::newRow(QByteArray("a mesh" + suffix).constData()) << crowd_kind::mesh << n;
        QTest::newRow(QByteArray("crossing beside long tracks" + suffix).constData())
            << crowd_kind::crossing_beside_long << n;
    }
}

// Tracks along x crossing tracks along y, and tracks crossing at one point
// beside tracks across the whole coordinate range that touch nothing, with
// pads of three nets in the crowd and nets on some tracks: the components,
// nets and groups are the literal ones (at the smaller size, where the
// literal computations are quick enough to run), and the floods and the
// spread look at a number of entries and tree nodes that grows as the
// objects do, not as the pairs of those whose rectangles share cells.
void tst_touch_components::objects_of_any_size_and_extent()
{
    QFETCH(crowd_kind, kind);
    QFETCH(int, n);
    test_board b;
    crowded_copper(b, kind, n, 23);
    QRandomGenerator random(6);
    QList<object_data *> &list = b.scene.object_list;
    for (int i = 0; i < n; ++i) {
        object_data *o = list.at(i);
        const qint32 net = random.bounded(16) == 0 ? qint32(1 + random.bounded(3)) : 0;
        o->node1->net = net;
        o->node2->net = net;
    }
    const qint32 middle = kind == crowd_kind::mesh ? qint32(n / 4) * 1000 + 500 : 0;
    for (int k = 0; k < 3; ++k)
        b.pad(middle + k * 1000, middle, 1500, 1500, pad_round, k + 1, b.footprint(true));
    b.refresh();
    set_current_data(&b.view, &b.scene);
    const quint64 reach_before = reach_index::looked_at();
    touch_graph &graph = shared_touch_graph(list);
    const quint64 reach = reach_index::looked_at() - reach_before;
    QVERIFY(!graph.holds_links());
    const quint64 pool_before = net_pool::looked_at();
    assign_copper_nets();
    const quint64 pool = net_pool::looked_at() - pool_before;
    number_copper_groups();
    const QVector<qint32> fast = nets_and_groups(list);
    int conflicts = 0;
    for (const object_data *o : qAsConst(list))
        conflicts += o->net < 0;
    QVERIFY(conflicts > 0);
    const double objects = list.size(), bound = 8 * objects * std::log2(objects);
    QVERIFY2(double(reach) <= bound, qPrintable(QStringLiteral("flood: %1 looks, at most %2").arg(reach).arg(bound)));
    QVERIFY2(double(pool) <= 3 * bound,
             qPrintable(QStringLiteral("spread: %1 looks, at most %2").arg(pool).arg(3 * bound)));
    if (n > 1000)
        return;
    QVERIFY(graph.components() == literal_components(list));
    QCOMPARE(fast, literal_nets_and_groups(list));
}

void tst_touch_components::spreads_pass_over_the_copper_of_spreads_before_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("order");  // 0 as built, 1 reversed, 2 shuffled
    // Shuffled, the copper of one stack lies over the whole of its cells' trees
    // in list order, so that the spread tests a number of candidates nearer
    // that of their pairs: there only the nets are compared.
    for (const int n : {240, 2000}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, as built").arg(n))) << n << 0;
        QTest::newRow(qPrintable(QStringLiteral("%1, reversed").arg(n))) << n << 1;
    }
    QTest::newRow("240, shuffled") << 240 << 2;
}

// Two stacks of diagonal tracks, far apart but each over the other's
// rectangles, each with footprint pads of two nets at its ends: the spread
// of the second stack's nets passes over the first stack's copper, which
// an earlier spread has given its net, without testing it again; the nets
// and groups are the literal ones (at the smaller size).
void tst_touch_components::spreads_pass_over_the_copper_of_spreads_before()
{
    QFETCH(int, n);
    QFETCH(int, order);
    test_board b;
    crowded_copper(b, crowd_kind::diagonal_stacks, n, 1);
    for (object_data *o : qAsConst(b.scene.object_list))
        o->node1->net = o->node2->net = 0;
    for (int stack = 0; stack < 2; ++stack) {
        const qint32 x = stack * 100000;
        b.pad(x, 0, 300, 300, pad_round, 2 * stack + 1, b.footprint(true));
        b.pad(x + 200000 + qint32(n / 2) * 5, 200000, 300, 300, pad_round, 2 * stack + 2, b.footprint(true));
    }
    const QList<object_data *> &list = b.scene.object_list;
    const ordered_spread result = spread_in_order(b, order, 8);
    QVERIFY(!result.held_links);
    const quint64 work = result.work;
    const QVector<qint32> &fast = result.nets;
    int spread = 0;
    for (const object_data *o : qAsConst(list))
        spread += o->net > 0;
    QVERIFY2(spread > n / 4, qPrintable(QString::number(spread)));
    const double objects = list.size(), bound = 24 * objects * std::log2(objects);
    QVERIFY2(order == 2 || double(work) <= bound,
             qPrintable(QStringLiteral("%1 looks, at most %2").arg(work).arg(bound)));
    if (n > 1000)
        return;
    QCOMPARE(fast, literal_nets_and_groups(list));
}

QTEST_MAIN(tst_touch_components)
#include "tst_touch_components.moc"
