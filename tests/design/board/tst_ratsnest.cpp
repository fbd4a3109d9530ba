// The ratsnest on small boards, and the tree found through the nearest
// rest pads against the literal all-pairs search on random boards.

#include <QtTest>

#include "board_fixture.h"
#include "design/board/board_connectivity.h"
#include "design/board/ratsnest_tree.h"
#include "design/board/touch_graph.h"

class tst_ratsnest : public QObject {
    Q_OBJECT

private slots:
    void nets_without_missing_connections();
    void shortest_connection_first();
    void copper_joined_pads_count_as_one();
    void ties_keep_the_first_pair();
    void distances_beyond_32_bits();
    void pads_beyond_every_square();
    void huge_net_numbers();
    void random_boards_match_the_literal_search();
    void nets_of_many_groups_match_the_literal_tree_data();
    void nets_of_many_groups_match_the_literal_tree();
    void large_nets_match_the_literal_tree_data();
    void large_nets_match_the_literal_tree();
    void nets_up_to_the_highest_pad_node_data();
    void nets_up_to_the_highest_pad_node();
    void groups_only_where_a_line_may_be();
    void lines_go_with_their_board();
};

namespace {
struct line_ends {
    qint32 net;
    QPoint a, b;
    bool operator==(const line_ends &o) const { return net == o.net && a == o.a && b == o.b; }
};
QVector<line_ends> ends_of(const QVector<ratsnest_line> &lines)
{
    QVector<line_ends> out;
    for (const ratsnest_line &l : lines)
        out.append({l.net, l.a->point, l.b->point});
    return out;
}
}  // namespace

namespace QTest {
template <>
char *toString(const line_ends &l)
{
    return qstrdup(qPrintable(
        QStringLiteral("net %1 (%2,%3)->(%4,%5)").arg(l.net).arg(l.a.x()).arg(l.a.y()).arg(l.b.x()).arg(l.b.y())));
}
}  // namespace QTest

void tst_ratsnest::nets_without_missing_connections()
{
    test_board b;
    myComponent *fp = b.footprint();
    // One pad alone; all pads without a net; a net routed completely.
    b.pad(0, 0, 2000, 2000, pad_round, 1, fp);
    b.pad(10000, 0, 2000, 2000, pad_round, 0, fp);
    b.pad(20000, 0, 2000, 2000, pad_round, 0, fp);
    object_data *p1 = b.pad(0, 20000, 2000, 2000, pad_round, 2, fp);
    object_data *p2 = b.pad(20000, 20000, 2000, 2000, pad_round, 2, fp);
    b.track(p1->node1, p2->node1);
    ratsnest_lines.append({9, p1->node1, p2->node1});
    rebuild_ratsnest();
    QVERIFY(ratsnest_lines.isEmpty());
}

// Pads at x = 0, 10000 and 30000: (10000 -> 0), then (30000 -> 10000).
void tst_ratsnest::shortest_connection_first()
{
    test_board b;
    myComponent *fp = b.footprint();
    b.pad(0, 0, 2000, 2000, pad_round, 1, fp);
    b.pad(10000, 0, 2000, 2000, pad_round, 1, fp);
    b.pad(30000, 0, 2000, 2000, pad_round, 1, fp);
    b.pad(0, 50000, 2000, 2000, pad_round, 3, fp);
    b.pad(5000, 50000, 2000, 2000, pad_round, 3, fp);
    rebuild_ratsnest();
    const QVector<line_ends> expected = {{1, QPoint(10000, 0), QPoint(0, 0)},
                                         {1, QPoint(30000, 0), QPoint(10000, 0)},
                                         {3, QPoint(5000, 50000), QPoint(0, 50000)}};
    QCOMPARE(ends_of(ratsnest_lines), expected);
    // build_net_ratsnest appends the lines of one net.
    build_net_ratsnest(3);
    QCOMPARE(ratsnest_lines.size(), 4);
    QCOMPARE(ends_of(ratsnest_lines).last(), expected.last());
}

void tst_ratsnest::copper_joined_pads_count_as_one()
{
    {
        // Two pads joined by a track and a third apart: one line, to the
        // nearer of the joined pair.
        test_board b;
        myComponent *fp = b.footprint();
        object_data *p1 = b.pad(0, 0, 2000, 2000, pad_round, 1, fp);
        object_data *p2 = b.pad(20000, 0, 2000, 2000, pad_round, 1, fp);
        b.pad(26000, 8000, 2000, 2000, pad_round, 1, fp);
        b.track(p1->node1, p2->node1);
        rebuild_ratsnest();
        QCOMPARE(ends_of(ratsnest_lines), (QVector<line_ends>{{1, QPoint(26000, 8000), QPoint(20000, 0)}}));
    }
    {
        // Pads of net 1 joined only through a pad of net 2: one copper
        // group, no line.
        test_board b;
        myComponent *fp = b.footprint();
        b.pad(0, 0, 2000, 2000, pad_round, 1, fp);
        b.pad(1500, 0, 2000, 2000, pad_round, 2, fp);
        b.pad(3000, 0, 2000, 2000, pad_round, 1, fp);
        rebuild_ratsnest();
        QVERIFY(ratsnest_lines.isEmpty());
    }
}

// Equal distances: the earlier rest pad wins, and for one rest pad the tree
// pad that joined first.
void tst_ratsnest::ties_keep_the_first_pair()
{
    test_board b;
    myComponent *fp = b.footprint();
    object_data *start = b.pad(0, 0, 2000, 2000, pad_round, 1, fp);
    object_data *joined = b.pad(20000, 0, 2000, 2000, pad_round, 1, fp);
    b.track(start->node1, joined->node1);
    b.pad(10000, 10000, 2000, 2000, pad_round, 1, fp);   // equally far from both
    b.pad(10000, -10000, 2000, 2000, pad_round, 1, fp);  // as far, later in the list
    rebuild_ratsnest();
    QCOMPARE(ratsnest_lines.size(), 2);
    QCOMPARE(ends_of(ratsnest_lines).first(), (line_ends{1, QPoint(10000, 10000), QPoint(0, 0)}));
    QCOMPARE(ends_of(ratsnest_lines).last(), (line_ends{1, QPoint(10000, -10000), QPoint(0, 0)}));
}

// Pads 1.5 and 1.4 inch from the start: squares above 2^31 still choose
// the nearer.
void tst_ratsnest::distances_beyond_32_bits()
{
    test_board b;
    myComponent *fp = b.footprint();
    b.pad(0, 0, 2000, 2000, pad_round, 1, fp);
    b.pad(150000, 0, 2000, 2000, pad_round, 1, fp);
    b.pad(0, 140000, 2000, 2000, pad_round, 1, fp);
    rebuild_ratsnest();
    QCOMPARE(ends_of(ratsnest_lines).first(), (line_ends{1, QPoint(0, 140000), QPoint(0, 0)}));
}

// Pads at opposite corners of the stored range, farther apart than any
// square below the start value: the first such pad in list order joins
// with no tree end (the painter leaves that line out), and the pad beside
// it then joins it. A track listed early gives the last pad's group a
// lower number than the far pad's, so that group order is not list order.
void tst_ratsnest::pads_beyond_every_square()
{
    test_board b;
    myComponent *fp = b.footprint();
    const qint32 far = (1 << 30) - (1 << 16);
    object_data *start = b.pad(-far, -far, 2000, 2000, pad_round, 1, fp);
    object_data *corner = b.pad(far, far, 2000, 2000, pad_round, 1, fp);
    object_data *beside_start = b.pad(-far + 10000, -far, 2000, 2000, pad_round, 1, fp);
    object_data *beside_corner = b.pad(far - 10000, far, 2000, 2000, pad_round, 1, fp);
    object_data *stub = b.track(beside_corner->node1, b.node(far - 10000, far - 5000));
    b.scene.object_list.move(b.scene.object_list.indexOf(stub), 1);
    rebuild_ratsnest();
    QCOMPARE(ratsnest_lines.size(), 3);
    QCOMPARE(ratsnest_lines.at(0).a, beside_start->node1);
    QCOMPARE(ratsnest_lines.at(0).b, start->node1);
    QCOMPARE(ratsnest_lines.at(1).a, corner->node1);
    QVERIFY(!ratsnest_lines.at(1).b);
    QCOMPARE(ratsnest_lines.at(2).a, beside_corner->node1);
    QCOMPARE(ratsnest_lines.at(2).b, corner->node1);
    QVERIFY(beside_corner->group < corner->group);
}

// A net number near the top of the range from a file: the rebuild visits
// the nets the pads carry and ends at once.
void tst_ratsnest::huge_net_numbers()
{
    test_board b;
    myComponent *fp = b.footprint();
    b.pad(0, 0, 2000, 2000, pad_round, 2147483647, fp);
    b.pad(10000, 0, 2000, 2000, pad_round, 2147483647, fp);
    b.pad(0, 10000, 2000, 2000, pad_round, -5, fp);
    b.pad(10000, 10000, 2000, 2000, pad_round, -5, fp);
    rebuild_ratsnest();
    QCOMPARE(ends_of(ratsnest_lines), (QVector<line_ends>{{2147483647, QPoint(10000, 0), QPoint(0, 0)}}));
}

void tst_ratsnest::random_boards_match_the_literal_search()
{
    for (quint32 seed = 1; seed <= 25; ++seed) {
        QRandomGenerator random(seed);
        test_board b;
        QList<node_data *> ends;
        for (int f = 0; f < 15; ++f) {
            myComponent *fp = b.footprint();
            const QPoint at(qint32(random.bounded(200000)), qint32(random.bounded(200000)));
            for (int p = 0; p < 6; ++p) {
                // A coarse grid makes equal distances common.
                const QPoint grid((at.x() / 10000) * 10000 + p * 10000, (at.y() / 10000) * 10000);
                ends.append(b.pad(grid.x(), grid.y(), 2000, 2000, pad_round, qint32(1 + random.bounded(6)), fp)->node1);
            }
        }
        for (int t = 0; t < 25; ++t) {
            node_data *from = ends.at(int(random.bounded(ends.size())));
            node_data *to = ends.at(int(random.bounded(ends.size())));
            if (from != to)
                b.track(from, to, 500);
        }
        for (int i = b.scene.object_list.size() - 1; i > 0; --i)
            b.scene.object_list.swapItemsAt(i, int(random.bounded(i + 1)));
        rebuild_ratsnest();
        const QVector<ratsnest_line> fast = ratsnest_lines;
        const QVector<ratsnest_line> literal = reference_ratsnest();
        QCOMPARE(fast.size(), literal.size());
        for (int i = 0; i < fast.size(); ++i) {
            QCOMPARE(fast[i].net, literal[i].net);
            QCOMPARE(fast[i].a, literal[i].a);
            QCOMPARE(fast[i].b, literal[i].b);
        }
    }
}

// Nets whose pads lie in many copper groups, as a net joined only by a
// ground plane has them: pads on a coarse grid (equal distances
// everywhere), pads on one side each at a few shared points (coincident
// nodes in different groups), pads scattered over the whole coordinate
// range, and many small nets of one or two groups. Tracks join random pads
// into larger groups. The lines, their nodes and their order are the
// literal tree's.
enum pad_layout { on_grid, coincident, scattered };

void tst_ratsnest::nets_of_many_groups_match_the_literal_tree_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("pads");
    QTest::addColumn<int>("nets");
    QTest::addColumn<int>("tracks");
    QTest::addColumn<int>("least_lines");  // over all seeds, so that the groups are many
    QTest::newRow("grid, equal distances") << int(on_grid) << 120 << 3 << 25 << 900;
    QTest::newRow("one net of many groups") << int(on_grid) << 220 << 1 << 60 << 1300;
    QTest::newRow("coincident pads on either side") << int(coincident) << 90 << 2 << 10 << 250;
    QTest::newRow("scattered, squares past 32 bits") << int(scattered) << 150 << 4 << 30 << 1300;
    QTest::newRow("nets of one or two groups") << int(on_grid) << 60 << 28 << 15 << 300;
    // Cells many levels deep whose boxes shrink as their pads join the tree.
    QTest::newRow("one net of 500 pads on a grid") << int(on_grid) << 500 << 1 << 120 << 2000;
    QTest::newRow("one net of 500 pads scattered") << int(scattered) << 500 << 1 << 60 << 4000;
}

void tst_ratsnest::nets_of_many_groups_match_the_literal_tree()
{
    QFETCH(int, layout);
    QFETCH(int, pads);
    QFETCH(int, nets);
    QFETCH(int, tracks);
    QFETCH(int, least_lines);
    int lines = 0;
    for (quint32 seed = 1; seed <= 10; ++seed) {
        QRandomGenerator random(seed * 7919 + quint32(layout));
        test_board b;
        myComponent *fp = b.footprint();
        QList<node_data *> ends;
        for (int i = 0; i < pads; ++i) {
            QPoint at;
            quint8 from = layer_copper_top, to = layer_copper_bottom;
            if (layout == on_grid) {
                at = QPoint(qint32(random.bounded(18)) * 10000, qint32(random.bounded(18)) * 10000);
            } else if (layout == coincident) {
                at = QPoint(qint32(random.bounded(4)) * 20000, qint32(random.bounded(3)) * 20000);
                from = to = i % 2 ? layer_copper_bottom : layer_copper_top;
            } else {
                at = QPoint(qint32(random.bounded(1 << 30)) - (1 << 29), qint32(random.bounded(1 << 30)) - (1 << 29));
            }
            ends.append(
                b.pad(at.x(), at.y(), 2000, 2000, pad_round, 1 + qint32(random.bounded(nets)), fp, from, to)->node1);
        }
        for (int t = 0; t < tracks; ++t) {
            node_data *from = ends.at(int(random.bounded(ends.size())));
            node_data *to = ends.at(int(random.bounded(ends.size())));
            // Short tracks, so that the groups stay many.
            if (from == to || (from->point - to->point).manhattanLength() > (layout == scattered ? 200000 : 40000))
                to = b.node(from->point.x() + 3000, from->point.y());
            b.track(from, to, 500, layout == coincident && t % 2 ? layer_copper_bottom : layer_copper_top);
        }
        for (int i = b.scene.object_list.size() - 1; i > 0; --i)
            b.scene.object_list.swapItemsAt(i, int(random.bounded(i + 1)));
        rebuild_ratsnest();
        const QVector<ratsnest_line> fast = ratsnest_lines;
        const QVector<ratsnest_line> literal = reference_ratsnest();
        QCOMPARE(ends_of(fast), ends_of(literal));
        for (int i = 0; i < fast.size(); ++i) {
            QVERIFY2(fast[i].a == literal[i].a && fast[i].b == literal[i].b,
                     qPrintable(QStringLiteral("seed %1, line %2: another of two coincident nodes").arg(seed).arg(i)));
        }
        lines += fast.size();
    }
    QVERIFY2(lines >= least_lines, qPrintable(QString::number(lines)));
}

// One net's tree over given points and copper groups, as large nets have
// them (hundreds of pads, groups sorted a byte at a time), against the
// literal tree: every rest pad with every tree pad, the earliest rest pad
// and then the tree pad that joined first winning ties. Group numbers far
// apart that share their low bytes, negative ones, pads of a group spread
// over the list; a coarse grid (ties everywhere) and scattered points.
namespace {
std::vector<ratsnest_join> literal_tree(const std::vector<QPoint> &points, const std::vector<qint32> &groups)
{
    std::vector<ratsnest_join> joins;
    std::vector<int> tree, rest;
    for (int i = 0; i < int(points.size()); ++i)
        (groups[size_t(i)] == groups.front() ? tree : rest).push_back(i);
    if (rest.empty())
        return joins;
    while (!rest.empty()) {
        quint64 best = ~quint64(0);
        int bp = -1, bs = -1;
        for (const int p : rest) {
            for (const int t : tree) {
                const qint64 dx = qint64(points[size_t(p)].x()) - points[size_t(t)].x();
                const qint64 dy = qint64(points[size_t(p)].y()) - points[size_t(t)].y();
                const quint64 d = quint64(dx * dx) + quint64(dy * dy);
                if (d < best) {
                    best = d;
                    bp = p;
                    bs = t;
                }
            }
        }
        joins.push_back({bp, bs});
        const qint32 g = groups[size_t(bp)];
        std::vector<int> left;
        for (const int p : rest)
            (groups[size_t(p)] == g ? tree : left).push_back(p);
        rest.swap(left);
    }
    return joins;
}
}  // namespace

void tst_ratsnest::large_nets_match_the_literal_tree_data()
{
    QTest::addColumn<int>("pads");
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("scattered");
    QTest::addColumn<int>("step");  // between group numbers
    QTest::newRow("grid, groups a byte apart") << 400 << 150 << false << 256;
    QTest::newRow("grid, groups apart in the top byte") << 300 << 40 << false << (1 << 24);
    QTest::newRow("grid, negative groups") << 300 << 120 << false << -77777;
    QTest::newRow("scattered, groups of every byte") << 350 << 300 << true << 16843009;
    QTest::newRow("just below the sort by bytes") << 255 << 90 << false << 1;
}

void tst_ratsnest::large_nets_match_the_literal_tree()
{
    QFETCH(int, pads);
    QFETCH(int, groups);
    QFETCH(bool, scattered);
    QFETCH(int, step);
    for (quint32 seed = 1; seed <= 4; ++seed) {
        QRandomGenerator random(seed * 104729 + quint32(pads));
        // On the grid a group's pads lie around its own place, so that a
        // rest pad often lies as far from two pads of one group.
        std::vector<QPoint> centres;
        for (int g = 0; g < groups; ++g)
            centres.emplace_back(qint32(random.bounded(20)) * 1000, qint32(random.bounded(20)) * 1000);
        std::vector<QPoint> points;
        std::vector<qint32> group_of;
        for (int i = 0; i < pads; ++i) {
            const int g = int(random.bounded(groups));
            if (scattered)
                points.emplace_back(qint32(random.bounded(1 << 30)) - (1 << 29),
                                    qint32(random.bounded(1 << 30)) - (1 << 29));
            else
                points.push_back(centres[size_t(g)]
                                 + QPoint(qint32(random.bounded(5)) * 1000, qint32(random.bounded(5)) * 1000));
            group_of.push_back(qint32(quint32(g) * quint32(step)));
        }
        std::vector<ratsnest_join> fast;
        grow_ratsnest_tree(points, group_of, fast);
        const std::vector<ratsnest_join> literal = literal_tree(points, group_of);
        QCOMPARE(fast.size(), literal.size());
        for (size_t k = 0; k < fast.size(); ++k) {
            QVERIFY2(fast[k].rest_pad == literal[k].rest_pad && fast[k].tree_pad == literal[k].tree_pad,
                     qPrintable(QStringLiteral("seed %1, join %2: %3-%4, literally %5-%6")
                                    .arg(seed)
                                    .arg(k)
                                    .arg(fast[k].rest_pad)
                                    .arg(fast[k].tree_pad)
                                    .arg(literal[k].rest_pad)
                                    .arg(literal[k].tree_pad)));
        }
        QVERIFY(fast.size() >= size_t(groups / 2));
    }
}

// The lines are those of the nets up to the highest net of a pad node of
// the document's node list, whatever nets the pads of the object list
// carry; the nets in increasing order, however far apart.
void tst_ratsnest::nets_up_to_the_highest_pad_node_data()
{
    QTest::addColumn<int>("case_");
    QTest::addColumn<QVector<qint32>>("nets");
    QTest::newRow("every pad node in the list") << 0 << QVector<qint32>{1, 2, 4};
    QTest::newRow("the top net's nodes left out of the list") << 1 << QVector<qint32>{1, 2};
    QTest::newRow("the top net's nodes owned by a via") << 2 << QVector<qint32>{1, 2};
    QTest::newRow("a higher pad node of a pad not in the object list") << 3 << QVector<qint32>{1, 2, 4};
    QTest::newRow("one net far above the others") << 4 << QVector<qint32>{1, 2, 4, 2147483000};
}

void tst_ratsnest::nets_up_to_the_highest_pad_node()
{
    QFETCH(int, case_);
    QFETCH(QVector<qint32>, nets);
    test_board b;
    myComponent *fp = b.footprint();
    // Two pads apart for each net, the top net's first in the list.
    QVector<object_data *> top;
    for (const qint32 net : {4, 2, 1, 4})
        top.append(b.pad(top.size() * 10000, net * 10000, 2000, 2000, pad_round, net, fp));
    b.pad(60000, 10000, 2000, 2000, pad_round, 1, fp);
    b.pad(60000, 20000, 2000, 2000, pad_round, 2, fp);
    object_data *loose_pad = case_ == 3 ? b.pad(90000, 90000, 2000, 2000, pad_round, 7, fp) : nullptr;
    if (case_ == 4) {
        b.pad(0, 90000, 2000, 2000, pad_round, 2147483000, fp);
        b.pad(20000, 90000, 2000, 2000, pad_round, 2147483000, fp);
    }
    object_data *v = b.via(0, -30000, 2000);
    // The nets found first leave every node's place in the list noted.
    compute_board_connectivity();
    QList<node_data *> &nodes = b.view.nodes;
    if (case_ == 3)
        b.scene.object_list.removeAll(loose_pad);
    else if (case_ == 1) {
        nodes.removeAll(top.first()->node1);
        nodes.removeAll(top.last()->node1);
    } else if (case_ == 2) {
        top.first()->node1->owner = v;
        top.last()->node1->owner = v;
    }
    rebuild_ratsnest();
    QVector<qint32> drawn;
    for (const ratsnest_line &l : qAsConst(ratsnest_lines))
        drawn.append(l.net);
    QCOMPARE(drawn, nets);
    if (case_ != 4) {
        const QVector<ratsnest_line> fast = ratsnest_lines;
        const QVector<ratsnest_line> literal = reference_ratsnest();
        QCOMPARE(ends_of(fast), ends_of(literal));
    }
    if (case_ == 3)
        b.scene.object_list.append(loose_pad);
    else if (case_ == 1) {
        nodes.append(top.first()->node1);
        nodes.append(top.last()->node1);
    } else if (case_ == 2) {
        top.first()->node1->owner = top.first();
        top.last()->node1->owner = top.last();
    }
}

// The groups are numbered only when a net of two pads or more may have a
// line; then every object's group is the numbering's, one changed since
// the last numbering included.
void tst_ratsnest::groups_only_where_a_line_may_be()
{
    test_board b;
    myComponent *fp = b.footprint();
    object_data *p1 = b.pad(0, 0, 2000, 2000, pad_round, 1, fp);
    object_data *p2 = b.pad(20000, 0, 2000, 2000, pad_round, 2, fp);
    b.track(p1->node1, b.node(10000, 0));
    b.track(p2->node1, b.node(20000, 10000));
    const auto groups = [&b] {
        QVector<qint32> out;
        for (const object_data *o : qAsConst(b.scene.object_list))
            out.append(o->group);
        return out;
    };
    for (object_data *o : qAsConst(b.scene.object_list))
        o->group = 77;
    // Nor is the relation the groups are found on brought up to date: on a
    // board of many crossing tracks that alone takes minutes.
    const quint64 relation_before = kept_touch_graph().version();
    rebuild_ratsnest();
    QVERIFY(ratsnest_lines.isEmpty());
    QCOMPARE(groups(), QVector<qint32>(b.scene.object_list.size(), 77));
    QCOMPARE(kept_touch_graph().version(), relation_before);
    object_data *p3 = b.pad(50000, 0, 2000, 2000, pad_round, 1, fp);
    rebuild_ratsnest();
    QCOMPARE(ratsnest_lines.size(), 1);
    const QVector<qint32> numbered = groups();
    reference_number_groups();
    QCOMPARE(numbered, groups());
    // The board as it was, one group overwritten.
    b.scene.object_list.at(1)->group = 99;
    rebuild_ratsnest();
    QCOMPARE(groups(), numbered);
    // The two pads that shared a net share none after an edit, and no
    // others do: the relation stays as it was, a new track aside.
    p3->node1->net = 3;
    b.track(b.node(0, 30000), b.node(10000, 30000));
    const quint64 relation_after_edit = kept_touch_graph().version();
    rebuild_ratsnest();
    QVERIFY(ratsnest_lines.isEmpty());
    QCOMPARE(kept_touch_graph().version(), relation_after_edit);
    // Two others do, one of them moved to another place in the list.
    p2->node1->net = 3;
    b.scene.object_list.move(b.scene.object_list.indexOf(p2), 0);
    rebuild_ratsnest();
    QCOMPARE(ratsnest_lines.size(), 1);
    QCOMPARE(ratsnest_lines.first().net, 3);
}

void tst_ratsnest::lines_go_with_their_board()
{
    auto *board = new view_data;
    auto *sheet = new view_data;
    auto *a = new node_data;
    auto *b = new node_data;
    board->nodes = {a, b};
    sheet->nodes = {new node_data};
    ratsnest_lines = {ratsnest_line{1, a, b}};
    // Another document going leaves the board's lines alone.
    delete sheet;
    QCOMPARE(ratsnest_lines.size(), 1);
    delete board;
    QVERIFY(ratsnest_lines.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ratsnest)
#include "tst_ratsnest.moc"
