// Crowds of copper of which every two objects touch, held as hubs: tracks,
// pads and vias meeting at one point, filled shapes over one another, piles
// of copies. The graph holds them in space linear in their objects, and
// its relation, nets, groups, ratsnest and spreads are the literal ones.

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "board_fixture.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/board/ratsnest.h"
#include "design/board/touch_graph.h"
#include "design/font/vector_font.h"
#include "support/sanitized_build.h"
#include "touch_fixture.h"

Q_DECLARE_METATYPE(crowd_kind)

class tst_touch_hubs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_test_font(); }
    void a_crowd_at_one_point_is_held_linearly();
    void overlapping_shapes_are_held_linearly();
    void crowded_boards_match_the_literal_computations_data();
    void crowded_boards_match_the_literal_computations();
    void hubs_are_looked_for_only_among_crowds_data();
    void hubs_are_looked_for_only_among_crowds();
};

// A fresh graph of the list holds its n crowded objects, every two of which
// touch, in at most 4n links and hub places, as one hub; literal gets the
// literal relation.
static void verify_held_linearly(const QList<object_data *> &list, int n, QVector<QVector<int>> &literal)
{
    const touch_graph graph(list);
    int hubs = 0;
    const int held = held_links(graph, hubs);
    literal = literal_relation(list);
    int pairs = 0;
    for (const QVector<int> &links : literal)
        pairs += links.size();
    QVERIFY2(pairs >= n * (n - 1), qPrintable(QString::number(pairs)));
    QVERIFY2(held <= 4 * n, qPrintable(QStringLiteral("%1 links and hub places held").arg(held)));
    QCOMPARE(hubs, 1);
}

// Tracks meeting at one point touch pairwise: the graph holds them in space
// linear in their number, and its relation is still the literal one.
void tst_touch_hubs::a_crowd_at_one_point_is_held_linearly()
{
    for (const bool own_nodes : {false, true}) {
        test_board b;
        node_data *centre = b.node(0, 0);
        const int n = 400;
        for (int t = 0; t < n; ++t) {
            const double angle = 6.283185307179586 * t / n;
            node_data *from = own_nodes ? b.node(0, 0) : centre;
            b.track(from, b.node(qint32(40000 * std::cos(angle)), qint32(40000 * std::sin(angle))), 300);
        }
        b.via(30000, 30000, 1000);
        b.refresh();
        const QList<object_data *> &list = b.scene.object_list;
        QVector<QVector<int>> literal;
        verify_held_linearly(list, n, literal);
        if (QTest::currentTestFailed())
            return;
        touch_graph &kept = shared_touch_graph(list);
        QCOMPARE(graph_relation(kept), literal);
    }
}

// Filled outlines that all hold one point touch pairwise: the graph holds
// them in space linear in their number, and its relation is still the
// literal one. Polygons of 4 and of 200 corners, rectangular and oval
// pads of footprints piled at one place (corners 0), and copies of one long
// text (-1) and of one unfilled polygon (-2), alike to the last field.
void tst_touch_hubs::overlapping_shapes_are_held_linearly()
{
    for (const int corners : {4, 200, 0, -1, -2}) {
        test_board b;
        const int n = 60;
        for (int t = 0; t < n; ++t) {
            if (corners == -1) {
                b.text(0, 0, QString(400, QLatin1Char('W')), 10);
                continue;
            }
            if (corners == -2) {
                QRandomGenerator same(7);
                b.polygon(star(same, QPoint(0, 0), 8, 5000), false, 100);
                continue;
            }
            if (!corners) {
                b.pad(0, 0, 3000 + 20 * t, 2000 + 10 * t, t % 2 ? pad_rectangle : pad_round, t % 3, b.footprint());
                continue;
            }
            QVector<QPoint> points;
            const double radius = 100000 + 100.0 * t;
            for (int k = 0; k < corners; ++k) {
                const double angle = 6.283185307179586 * (k + 0.5) / corners;
                points.append(QPoint(qRound(radius * std::cos(angle)), qRound(radius * std::sin(angle))));
            }
            b.polygon(points, true, t % 3 ? 0 : 150);
        }
        b.rectangle(-1000, -1000, 2000, 2000, true);
        b.via(0, 0, 1000);
        b.refresh();
        const QList<object_data *> &list = b.scene.object_list;
        QVector<QVector<int>> literal;
        verify_held_linearly(list, n, literal);
        if (QTest::currentTestFailed())
            return;
        // The same from the kept graph of a small board, where the shapes
        // come as added objects.
        test_board small;
        small.track(small.node(0, 0), small.node(1000, 0));
        small.refresh();
        shared_touch_graph(small.scene.object_list);
        touch_graph &kept = shared_touch_graph(list);
        int hubs = 0;
        QVERIFY2(held_links(kept, hubs) <= 4 * n, "kept");
        QCOMPARE(graph_relation(kept), literal);
    }
}

void tst_touch_hubs::crowded_boards_match_the_literal_computations_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("per_point");
    QTest::addColumn<int>("far");    // move_far along x and y, 0 for none
    QTest::addColumn<int>("board");  // 0 crowds at points, 1 overlapping copper shapes, 2 piles of copies
    QTest::newRow("one crowd") << 1u << 1 << 120 << 0 << 0;
    QTest::newRow("crowds on shared points") << 2u << 6 << 70 << 0 << 0;
    QTest::newRow("many small crowds") << 3u << 12 << 40 << 0 << 0;
    QTest::newRow("crowds, other seed") << 4u << 5 << 90 << 0 << 0;
    QTest::newRow("crowds far out") << 5u << 5 << 80 << 1 << 0;
    QTest::newRow("crowds far out, negative") << 6u << 5 << 80 << -1 << 0;
    QTest::newRow("overlapping shapes") << 7u << 1 << 120 << 0 << 1;
    QTest::newRow("overlapping shapes on shared points") << 8u << 4 << 60 << 0 << 1;
    QTest::newRow("overlapping shapes, other seed") << 9u << 3 << 90 << 0 << 1;
    QTest::newRow("overlapping shapes at the bound") << 10u << 2 << 120 << 2 << 1;
    QTest::newRow("piles of copies") << 11u << 10 << 30 << 0 << 2;
    QTest::newRow("piles of copies, other seed") << 12u << 14 << 24 << 0 << 2;
    QTest::newRow("piles of copies far out") << 13u << 8 << 30 << 1 << 2;
}

// Boards of crowds: the relation, the node marks and nets, the groups, the
// ratsnest, the spread from each object and the flood from one are those
// of the literal scans over the whole list.
void tst_touch_hubs::crowded_boards_match_the_literal_computations()
{
    QFETCH(quint32, seed);
    QFETCH(int, points);
    QFETCH(int, per_point);
    QFETCH(int, far);
    QFETCH(int, board);
    QRandomGenerator random(seed);
    test_board b;
    if (board == 1)
        overlapping_board(b, random, points, per_point);
    else if (board == 2)
        piled_copies_board(b, random, points, per_point);
    else
        crowded_board(b, random, points, per_point);
    if (board == 1 && far)
        b.translate((1 << 24) - 25000, -(1 << 24) + 20000);  // some outlines past where hubs are made
    else if (far)
        b.move_far(far, far);
    QList<object_data *> &list = b.scene.object_list;
    const QList<node_data *> nodes = b.view.nodes;

    touch_graph &graph = shared_touch_graph(list);
    QVERIFY(!graph.hubs().empty());
    QCOMPARE(graph_relation(graph), literal_relation(list));

    QVector<qint32> marks_before;
    for (const node_data *n : nodes)
        marks_before.append(n->net);
    compute_board_connectivity();
    QVector<qint32> fast;
    for (const node_data *n : nodes)
        fast.append(n->net);
    for (const object_data *o : qAsConst(list))
        fast.append(o->net);
    for (int i = 0; i < nodes.size(); ++i)
        nodes[i]->net = marks_before[i];
    reference_connectivity();
    QVector<qint32> literal;
    for (const node_data *n : nodes)
        literal.append(n->net);
    for (const object_data *o : qAsConst(list))
        literal.append(o->net);
    QCOMPARE(fast, literal);
    QVERIFY(literal.count(-1) > 0);

    rebuild_ratsnest();
    const QVector<qint32> fast_groups = nets_and_groups(list);
    const QVector<ratsnest_line> fast_lines = ratsnest_lines;
    const QVector<ratsnest_line> literal_lines = reference_ratsnest();
    QCOMPARE(fast_groups, nets_and_groups(list));
    QCOMPARE(fast_lines.size(), literal_lines.size());
    for (int i = 0; i < fast_lines.size(); ++i) {
        QCOMPARE(fast_lines.at(i).net, literal_lines.at(i).net);
        QCOMPARE(fast_lines.at(i).a, literal_lines.at(i).a);
        QCOMPARE(fast_lines.at(i).b, literal_lines.at(i).b);
    }

    // Each object's spread from nets of its own, where pads of other nets
    // and free copper of other nets meet in the crowds.
    QVector<qint32> start;
    for (object_data *o : qAsConst(list)) {
        if (o->kind != kind_wire && o->kind != kind_pad && o->kind != kind_via)
            o->net = 0;
        else if (o->kind == kind_wire && o->net <= 0)
            o->net = qint32(random.bounded(4));
        start.append(o->net);
    }
    const QVector<qint32> fast_spread = nets_after_spreads(list, start, false);
    QCOMPARE(fast_spread, nets_after_spreads(list, start, true));
    QVERIFY(fast_spread != start);

    for (int k = 0; k < 3; ++k) {
        object_data *from = list.at(int(random.bounded(list.size())));
        const auto flood = [&list, from](const std::function<void(object_data *)> &run) {
            for (object_data *o : qAsConst(list))
                o->group = o->kind == kind_via ? 3 : -1;
            from->group = 10;
            run(from);
            QVector<qint32> out;
            for (const object_data *o : qAsConst(list))
                out.append(o->group);
            return out;
        };
        QCOMPARE(flood(flood_group), flood([&list](object_data *o) { reference_flood_group_in_list(list, o); }));
    }
}

void tst_touch_hubs::hubs_are_looked_for_only_among_crowds_data()
{
    QTest::addColumn<int>("at_point");  // tracks meeting at one point
    QTest::addColumn<int>("on_plane");  // tracks ending on one filled polygon, each touching it alone
    QTest::addColumn<int>("across");    // tracks crossing one track, each touching it alone
    QTest::addColumn<bool>("searched");
    QTest::addColumn<int>("hubs");
    QTest::newRow("a lattice of tracks") << 0 << 0 << 0 << false << 0;
    QTest::newRow("23 tracks at one point") << 23 << 0 << 0 << false << 0;
    QTest::newRow("24 tracks at one point") << 24 << 0 << 0 << true << 1;
    QTest::newRow("90 tracks on a polygon") << 0 << 90 << 0 << false << 0;
    QTest::newRow("23 at a point, 90 on a polygon") << 23 << 90 << 0 << false << 0;
    QTest::newRow("30 at a point, 90 on a polygon") << 30 << 90 << 0 << true << 1;
    QTest::newRow("90 tracks across one") << 0 << 0 << 90 << false << 0;
    QTest::newRow("96 tracks across one") << 0 << 0 << 96 << true << 0;
}

// Every member of a hub touches hub_minimum - 1 others or more, so a build
// of a board of a few thousand objects looks for hubs only where as many
// objects are that crowded, or one object touches four times as many; a
// board whose objects touch a few others each, or many touch one polygon
// or track, is built without the search, and its relation is the literal
// one.
void tst_touch_hubs::hubs_are_looked_for_only_among_crowds()
{
    QFETCH(int, at_point);
    QFETCH(int, on_plane);
    QFETCH(int, across);
    QFETCH(bool, searched);
    QFETCH(int, hubs);
    test_board b;
    // A lattice of short tracks with pads at its corners, as a board has.
    for (int row = 0; row < 33; ++row) {
        for (int column = 0; column < 33; ++column) {
            const qint32 x = 500000 + column * 5000, y = row * 5000;
            node_data *at = b.node(x, y);
            b.track(at, b.node(x + 5000, y), 500);
            b.track(at, b.node(x, y + 5000), 500);
            if ((row + column) % 3 == 0)
                b.pad(x, y, 1500, 1500, pad_round, 0, b.footprint());
        }
    }
    node_data *centre = b.node(0, 0);
    for (int t = 0; t < at_point; ++t) {
        const double angle = 6.283185307179586 * t / at_point;
        b.track(centre, b.node(qint32(40000 * std::cos(angle)), qint32(40000 * std::sin(angle))), 300);
    }
    if (on_plane > 0) {
        b.polygon({QPoint(-300000, 100000), QPoint(300000, 100000), QPoint(300000, 110000), QPoint(-300000, 110000)},
                  true);
        for (int t = 0; t < on_plane; ++t) {
            const qint32 x = -290000 + t * 2900;
            b.track(b.node(x, 105000), b.node(x, 150000), 300);
        }
    }
    if (across > 0) {
        b.track(b.node(-300000, -100000), b.node(300000, -100000), 300);
        for (int t = 0; t < across; ++t) {
            const qint32 x = -290000 + t * 2900;
            b.track(b.node(x, -105000), b.node(x, -95000), 300);
        }
    }
    b.refresh();
    const QList<object_data *> &list = b.scene.object_list;
    QVERIFY(list.size() > 2048);
    const quint64 before = touch_graph::hub_searches();
    touch_graph graph(list);
    QCOMPARE(touch_graph::hub_searches() > before, searched);
    QCOMPARE(int(graph.hubs().members.size()), hubs);
    QCOMPARE(graph_relation(graph), literal_relation(list));
}

QTEST_GUILESS_MAIN(tst_touch_hubs)
#include "tst_touch_hubs.moc"
