// The touch graph kept between calls: after every kind of edit a board goes
// through (moves, width, layer and shape changes, deletions and their undo,
// new tracks, a reordered list, odd pen widths), the kept graph is the
// literal all-pairs relation, and the nets, groups and ratsnest computed on
// it are the literal ones.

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

namespace {
struct trashed {
    object_data *object;
    int position;
};

class edited_board {
public:
    explicit edited_board(quint32 seed) : random(seed) { build(); }
    ~edited_board() { qDeleteAll(trash_objects()); }

    test_board b;
    QRandomGenerator random;
    QVector<trashed> trash;

    QList<object_data *> &list() { return b.scene.object_list; }

    qint32 coordinate() { return qint32(random.bounded(100000)) - 50000; }

    void build()
    {
        for (int f = 0; f < 10; ++f) {
            myComponent *fp = b.footprint(random.bounded(5) != 0);
            const QPoint at(coordinate(), coordinate());
            for (int p = 0; p < 4; ++p)
                b.pad(at.x() + p * 5000, at.y(), 1500 + qint32(random.bounded(3000)),
                      1500 + qint32(random.bounded(3000)), quint8(random.bounded(3)), qint32(1 + random.bounded(6)),
                      fp);
        }
        for (int v = 0; v < 15; ++v)
            b.via(coordinate(), coordinate(), 1000 + qint32(random.bounded(2000)));
        for (int t = 0; t < 120; ++t)
            add_track();
        for (int s = 0; s < 4; ++s) {
            const qint32 x = coordinate(), y = coordinate();
            b.polygon({QPoint(x, y), QPoint(x + 15000, y + 2000), QPoint(x + 4000, y + 12000)}, random.bounded(2),
                      qint32(random.bounded(1000)), quint8(layer_copper_top + random.bounded(2)));
            b.text(coordinate(), coordinate(), QStringLiteral("I?I"), qint8(5 + random.bounded(15)));
        }
    }

    node_data *any_node() { return b.view.nodes.at(int(random.bounded(b.view.nodes.size()))); }

    object_data *any_of(quint8 kind)
    {
        QList<object_data *> found;
        for (object_data *o : list())
            if (o->kind == kind)
                found.append(o);
        return found.isEmpty() ? nullptr : found.at(int(random.bounded(found.size())));
    }

    object_data *add_track(std::optional<double> pen = std::nullopt)
    {
        node_data *from = any_node();
        node_data *to = random.bounded(2) ? any_node()
                                          : b.node(from->point.x() + qint32(random.bounded(30000)) - 15000,
                                                   from->point.y() + qint32(random.bounded(30000)) - 15000);
        if (to == from)
            to = b.node(from->point.x() + 3000, from->point.y());
        return b.track(from, to, pen ? *pen : qint32(random.bounded(1500)),
                       quint8(layer_copper_top + random.bounded(2)));
    }

    // The objects that hang on a node, refreshed after it moved.
    void node_moved(node_data *n)
    {
        if (n->owner)
            n->owner->update_geometry();
        for (object_data *t : qAsConst(n->connected))
            t->update_geometry();
    }

    void remove(object_data *o)
    {
        const int at = list().indexOf(o);
        list().removeAt(at);
        for (node_data *n : {o->node1, o->node2})
            if (n && o->kind == kind_wire)
                n->connected.removeAll(o);
        trash.append({o, at});
    }

    void undo_remove()
    {
        const trashed t = trash.takeLast();
        list().insert(std::min(t.position, int(list().size())), t.object);
        for (node_data *n : {t.object->node1, t.object->node2})
            if (n && t.object->kind == kind_wire)
                n->connected.append(t.object);
    }

    QList<object_data *> trash_objects() const
    {
        QList<object_data *> out;
        for (const trashed &t : trash)
            out.append(t.object);
        return out;
    }

    // One random edit; its name for the failure message.
    QString edit()
    {
        switch (random.bounded(11)) {
        case 0: {
            node_data *n = any_node();
            n->point += QPoint(qint32(random.bounded(6000)) - 3000, qint32(random.bounded(6000)) - 3000);
            node_moved(n);
            return QStringLiteral("move a node");
        }
        case 1: {
            object_data *t = any_of(kind_wire);
            t->penwidth = qint32(random.bounded(3000));
            t->update_geometry();
            return QStringLiteral("track width");
        }
        case 2: {
            object_data *t = any_of(kind_wire);
            t->layer = t->layerto = t->layer == layer_copper_top ? layer_copper_bottom : layer_copper_top;
            return QStringLiteral("track layer");
        }
        case 3: {
            object_data *p = any_of(kind_pad);
            p->shape = quint8(random.bounded(3));
            p->width = 1000 + qint32(random.bounded(4000));
            p->update_geometry();
            return QStringLiteral("pad shape");
        }
        case 4:
            remove(list().at(int(random.bounded(list().size()))));
            return QStringLiteral("delete");
        case 5:
            if (trash.isEmpty())
                return edit();
            undo_remove();
            return QStringLiteral("undo a delete");
        case 6:
            for (int k = 0; k < 3; ++k)
                add_track();
            return QStringLiteral("route three tracks");
        case 7: {
            // A block moved: every node in a band, and what hangs on it.
            const qint32 y = coordinate();
            for (node_data *n : qAsConst(b.view.nodes)) {
                if (n->point.y() > y && n->point.y() < y + 20000) {
                    n->point += QPoint(2500, 0);
                    node_moved(n);
                }
            }
            return QStringLiteral("move a band");
        }
        case 8:
            std::reverse(list().begin(), list().end());
            return QStringLiteral("reverse the list");
        case 9:
            // The pair test reads a via's node, whatever its cached
            // rectangle says.
            any_of(kind_via)->node1->point += QPoint(1500, 0);
            return QStringLiteral("move a via's node alone");
        default:
            return QStringLiteral("nothing");
        }
    }
};
}  // namespace

class tst_touch_graph : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { install_test_font(); }
    void kept_graph_follows_edits();
    void odd_pen_widths_build_afresh();
    void board_computations_follow_edits();
    void single_object_spreads_follow_edits();
    void a_changed_glyph_builds_afresh();
    void long_copper_texts_data();
    void long_copper_texts();
    void edits_of_each_kind_seen();
    void visits_every_position_once_either_way();
    void links_budget_counts_the_links_held_now();
};

// A refresh visiting the list calls the visit once per position, in order
// along the direction the pass says it took (each pass the other way from
// the one before), whether the list is found as it was, changed at either
// end or in the middle; the graph is then the literal relation.
void tst_touch_graph::visits_every_position_once_either_way()
{
    test_board b;
    for (int t = 0; t < 9; ++t)
        b.track(b.node(t * 3000, 0), b.node(t * 3000 + 4000, 0), 1000);
    b.text(0, 20000, QStringLiteral("I"), 10);
    QList<object_data *> &list = b.scene.object_list;
    const int n = list.size();
    touch_graph &graph = kept_touch_graph();
    for (const int changed : {-1, 0, n / 2, n - 1}) {
        for (int pass = 0; pass < 2; ++pass) {
            if (changed >= 0)
                list.at(changed)->move_by(0, pass ? -500 : 500);
            const bool backward_before = graph.visited_backward();
            QVector<int> seen;
            bool same_objects = true;
            graph.refresh_visiting(list, [&](int i, const object_data *o) {
                seen.append(i);
                same_objects = same_objects && i >= 0 && i < n && list.at(i) == o;
            });
            const QString where = QStringLiteral("changed %1, pass %2").arg(changed).arg(pass);
            QVERIFY2(graph.visited_backward() != backward_before, qPrintable(where));
            QVERIFY2(same_objects, qPrintable(where));
            QVector<int> expected;
            for (int i = 0; i < n; ++i)
                expected.append(graph.visited_backward() ? n - 1 - i : i);
            QVERIFY2(seen == expected, qPrintable(where));
            QVERIFY2(graph_relation(graph) == literal_relation(list), qPrintable(where));
        }
    }
}

// A copper text's strokes come from the stroke font: a glyph changed in the
// glyph editor can make it touch a track it kept clear of.
void tst_touch_graph::a_changed_glyph_builds_afresh()
{
    test_board b;
    b.text(0, 0, QStringLiteral("I"), 10);
    // The first track to the right that the text keeps clear of.
    object_data *track = nullptr;
    for (qint32 x = 1000; x < 200000; x += 1000) {
        track = b.track(b.node(x, -20000), b.node(x, 20000));
        b.refresh();
        if (literal_relation(b.scene.object_list).at(0).isEmpty())
            break;
        b.scene.object_list.removeAll(track);
        delete track;
        track = nullptr;
    }
    QVERIFY(track);
    QVERIFY(graph_relation(shared_touch_graph(b.scene.object_list)).at(0).isEmpty());
    QCOMPARE(shared_touch_graph(b.scene.object_list).last_refresh(), touch_graph::refresh_none);

    // The "I" grows a stroke across the whole glyph cell and beyond the track.
    char_symbol wide = vector_font.value('I');
    wide.strokes.append(char_line{0, 0, 19, 0});
    wide.width = 20;
    vector_font.insert(wide.code, wide);
    const QVector<QVector<int>> literal = literal_relation(b.scene.object_list);
    install_test_font();
    QVERIFY2(!literal.at(0).isEmpty(), "the wide glyph must reach the track");
    vector_font.insert(wide.code, wide);
    touch_graph &graph = shared_touch_graph(b.scene.object_list);
    QCOMPARE(graph.last_refresh(), touch_graph::refresh_full);
    QCOMPARE(graph_relation(graph), literal);
    install_test_font();
}

namespace {
// A copper text of the row: where it stands, how long, how it reads.
struct text_spec {
    qint32 x, y;
    int length;
    qint8 height;
    quint8 position;
    bool mirrored, italic, bold;
};
}  // namespace
Q_DECLARE_METATYPE(QVector<text_spec>)

// Long texts on copper, over one another, side by side, turned and
// mirrored, with a track through them and a pad on them: the graph, built
// with each text laid out once, is the literal relation, also after a text
// moved (a partial refresh) and after the list is reversed (a full build).
// The literal relation meets every two strokes, so the sanitizer's tree
// takes texts a quarter as long.
void tst_touch_graph::long_copper_texts_data()
{
    QTest::addColumn<QVector<text_spec>>("texts");
    const int length = sanitized_build ? 1000 : 4000;
    const text_spec plain{0, 0, length, 10, pos_right, false, false, false};
    auto at = [plain](qint32 x, qint32 y) {
        text_spec t = plain;
        t.x = x;
        t.y = y;
        return t;
    };
    QTest::newRow("over one another") << QVector<text_spec>{plain, plain, plain, at(0, 100)};
    QTest::newRow("side by side") << QVector<text_spec>{plain, at(0, 12000), at(0, 14000), at(0, 30000)};
    QTest::newRow("end to end") << QVector<text_spec>{plain, at(length * 600 * 4 - 5000, 0), at(-length * 150, 0)};
    text_spec up = plain, down = plain, back = plain, mirrored = plain, slanted = plain, bold = plain;
    up.position = pos_top;
    down.position = pos_bottom;
    back.position = pos_left;
    mirrored.mirrored = true;
    slanted.italic = true;
    slanted.y = 6000;
    bold.bold = true;
    bold.height = 40;
    bold.length = length / 4;
    QTest::newRow("turned and mirrored") << QVector<text_spec>{up, down, back, mirrored};
    QTest::newRow("italic and bold") << QVector<text_spec>{plain, slanted, bold};
    text_spec few = plain;
    few.length = 3;
    QTest::newRow("short among long") << QVector<text_spec>{few, plain, at(200000, 3000), few};
}

void tst_touch_graph::long_copper_texts()
{
    QFETCH(QVector<text_spec>, texts);
    test_board b;
    for (const text_spec &t : qAsConst(texts)) {
        object_data *o = b.text(t.x, t.y, QString(t.length, QLatin1Char('I')), t.height);
        o->textposition = t.position;
        o->textmirror = t.mirrored;
        o->italic = t.italic;
        o->bold = t.bold;
    }
    b.track(b.node(300000, -50000), b.node(300000, 50000), 1500);
    b.track(b.node(-50000, 3000), b.node(50000, 3000), 1500, layer_copper_bottom);
    b.pad(1000000, 0, 6000, 6000);
    b.refresh();
    QList<object_data *> &list = b.scene.object_list;
    QCOMPARE(graph_relation(shared_touch_graph(list)), literal_relation(list));

    list.first()->point1 += QPoint(700, 2500);
    list.first()->update_geometry();
    touch_graph &graph = shared_touch_graph(list);
    QCOMPARE(graph.last_refresh(), touch_graph::refresh_partial);
    QCOMPARE(graph_relation(graph), literal_relation(list));

    b.reverse_list();
    QCOMPARE(graph_relation(shared_touch_graph(list)), literal_relation(list));
}

void tst_touch_graph::kept_graph_follows_edits()
{
    int partial = 0, unchanged = 0;
    for (quint32 seed = 1; seed <= 8; ++seed) {
        edited_board e(seed);
        QCOMPARE(graph_relation(shared_touch_graph(e.list())), literal_relation(e.list()));
        for (int step = 0; step < 40; ++step) {
            const QString what = e.edit();
            touch_graph &graph = shared_touch_graph(e.list());
            partial += graph.last_refresh() == touch_graph::refresh_partial;
            unchanged += graph.last_refresh() == touch_graph::refresh_none;
            QVERIFY2(graph_relation(graph) == literal_relation(e.list()),
                     qPrintable(QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(what)));
            // The lazy graph built afresh holds the same relation.
            const touch_graph fresh(e.list());
            QCOMPARE(fresh.last_refresh(), touch_graph::refresh_full);
        }
    }
    QVERIFY(partial > 100);
    QVERIFY(unchanged > 0);
}

// A pen width that is not a whole number (or is negative) can make the pair
// test answer differently either way round; such a graph is built afresh
// and its links are those of the literal test in each direction.
void tst_touch_graph::odd_pen_widths_build_afresh()
{
    for (double pen : {1000.5, 999.75, -1.5}) {
        edited_board e(99);
        shared_touch_graph(e.list());
        object_data *odd = e.add_track(pen);
        touch_graph &graph = shared_touch_graph(e.list());
        QCOMPARE(graph.last_refresh(), touch_graph::refresh_full);
        QCOMPARE(graph_relation(graph), literal_relation(e.list()));
        // A change elsewhere on the board, then one of the odd track itself.
        e.any_of(kind_via)->width += 2000;
        touch_graph &after_via = shared_touch_graph(e.list());
        QCOMPARE(after_via.last_refresh(), touch_graph::refresh_full);
        QCOMPARE(graph_relation(after_via), literal_relation(e.list()));
        odd->node1->point += QPoint(500, 0);
        e.node_moved(odd->node1);
        touch_graph &after_move = shared_touch_graph(e.list());
        QCOMPARE(after_move.last_refresh(), touch_graph::refresh_full);
        QCOMPARE(graph_relation(after_move), literal_relation(e.list()));
        QCOMPARE(shared_touch_graph(e.list()).last_refresh(), touch_graph::refresh_none);
        e.remove(odd);
        QCOMPARE(graph_relation(shared_touch_graph(e.list())), literal_relation(e.list()));
    }
}

void tst_touch_graph::board_computations_follow_edits()
{
    for (quint32 seed = 11; seed <= 16; ++seed) {
        edited_board e(seed);
        for (int step = 0; step < 25; ++step) {
            const QString what = e.edit();
            const QString where = QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(what);
            const QList<node_data *> nodes = e.b.view.nodes;
            QVector<qint32> marks_before;
            for (const node_data *n : nodes)
                marks_before.append(n->net);
            compute_board_connectivity();
            number_copper_groups();
            const QVector<qint32> fast = nets_and_groups(e.list());
            // Groups written over between two runs are numbered again.
            for (object_data *o : e.list())
                o->group = 77;
            rebuild_ratsnest();
            QVERIFY2(nets_and_groups(e.list()) == fast, qPrintable(where));
            const QVector<ratsnest_line> fast_lines = ratsnest_lines;
            for (int i = 0; i < nodes.size(); ++i)
                nodes[i]->net = marks_before[i];
            reference_connectivity();
            const QVector<ratsnest_line> lines = reference_ratsnest();
            QVERIFY2(fast == nets_and_groups(e.list()), qPrintable(where));
            QVERIFY2(fast_lines.size() == lines.size(), qPrintable(where));
            for (int i = 0; i < lines.size(); ++i) {
                QVERIFY2(fast_lines[i].net == lines[i].net && fast_lines[i].a == lines[i].a
                             && fast_lines[i].b == lines[i].b,
                         qPrintable(where));
            }
        }
    }
}

// The spreads from one object, on the kept graph after each edit: every
// copper object's net spread in turn from nets that only the tracks, pads and
// vias carry, and a group flooded from one object, as the literal forms do.
void tst_touch_graph::single_object_spreads_follow_edits()
{
    int spread_to = 0, flooded = 0;
    for (quint32 seed = 21; seed <= 24; ++seed) {
        edited_board e(seed);
        for (int step = 0; step < 15; ++step) {
            const QString where = QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(e.edit());
            QList<object_data *> &list = e.list();
            compute_board_connectivity();
            QVector<qint32> start;
            for (object_data *o : qAsConst(list)) {
                if (o->kind != kind_wire && o->kind != kind_pad && o->kind != kind_via)
                    o->net = 0;
                start.append(o->net);
            }
            const QVector<qint32> fast = nets_after_spreads(list, start, false);
            QVERIFY2(fast == nets_after_spreads(list, start, true), qPrintable(where));
            for (int i = 0; i < list.size(); ++i)
                spread_to += fast[i] != start[i];

            object_data *from = list.at(int(e.random.bounded(list.size())));
            auto flood = [&list, from](const std::function<void(object_data *)> &run) {
                for (object_data *o : qAsConst(list))
                    o->group = -1;
                from->group = 10;
                run(from);
                QVector<qint32> out;
                for (const object_data *o : qAsConst(list))
                    out.append(o->group);
                return out;
            };
            const QVector<qint32> fast_flood = flood(flood_group);
            const QVector<qint32> literal_flood =
                flood([&list](object_data *o) { reference_flood_group_in_list(list, o); });
            QVERIFY2(fast_flood == literal_flood, qPrintable(where));
            flooded += fast_flood.count(10) - 1;
        }
    }
    QVERIFY(spread_to > 0);
    QVERIFY(flooded > 20);
}

namespace {
// One object beside a row of copper, an edit of it, and where it is
// before and after the edit.
struct kind_edit {
    const char *name;
    std::function<object_data *(test_board &)> make;
    std::function<void(object_data *)> edit;
    quint8 layer_before, layer_after;
};

void move_node(object_data *o, const QPoint &by)
{
    o->node1->point += by;
    o->update_geometry();
    for (object_data *t : qAsConst(o->node1->connected))
        t->update_geometry();
}
}  // namespace

// Each kind's edits, on copper and off it: a track, pad or via is compared
// only by the fields the pair test reads of it, and an object that is not
// copper before and after a refresh only by its layers, so each row edits
// one field that decides (or, for the fields that do not, leaves the
// relation as it is), refreshes the kept graph, and compares it with the
// literal relation; the rows off copper then bring the object onto copper
// and compare again.
void tst_touch_graph::edits_of_each_kind_seen()
{
    const quint8 top = layer_copper_top, bottom = layer_copper_bottom, silk = layer_silk_top;
    const auto track = [](test_board &b) { return b.track(b.node(0, 8000), b.node(20000, 8000), 1000); };
    const auto pad = [](test_board &b) { return b.pad(10000, 9000, 3000, 3000, pad_round); };
    const auto via = [](test_board &b) { return b.via(10000, 9000, 3000); };
    const auto text = [](test_board &b) { return b.text(0, 9000, QStringLiteral("I"), 10); };
    const auto polygon = [](test_board &b) {
        return b.polygon({QPoint(0, 6000), QPoint(20000, 6000), QPoint(10000, 12000)}, true);
    };
    const std::vector<kind_edit> rows = {
        {"track end to the row", track,
         [](object_data *o) {
             move_node(o, {0, -8000});
         },
         top, top},
        {"track widened to the row", track, [](object_data *o) { o->penwidth = 17000; }, top, top},
        {"track to the other side", track,
         [](object_data *o) {
             move_node(o, {0, -8000});
             o->layer = o->layerto = bottom;
         },
         top, bottom},
        {"track's text and rectangle", track,
         [](object_data *o) {
             o->text = QStringLiteral("I");
             o->rect = QRect(-50000, -50000, 100000, 100000);
             o->points = {QPoint(0, 0), QPoint(20000, 0)};
         },
         top, top},
        {"track moved off copper", track,
         [](object_data *o) {
             move_node(o, {0, -8000});
         },
         silk, top},
        {"track widened off copper", track, [](object_data *o) { o->penwidth = 17000; }, silk, top},
        {"pad moved to the row", pad,
         [](object_data *o) {
             move_node(o, {0, -9000});
         },
         top, top},
        {"pad grown", pad,
         [](object_data *o) {
             o->width = 30000;
             o->height = 19000;
         },
         top, top},
        {"pad taller", pad, [](object_data *o) { o->height = 19000; }, top, top},
        {"pad made square", pad,
         [](object_data *o) {
             o->width = o->height = 20000;
             o->shape = pad_rectangle;
         },
         top, top},
        {"pad's other fields", pad,
         [](object_data *o) {
             o->point1 = o->point2 = QPoint(0, 0);
             o->penwidth = 40000;
             o->rect = QRect(-50000, -50000, 100000, 100000);
         },
         top, top},
        {"pad moved off copper", pad,
         [](object_data *o) {
             move_node(o, {0, -9000});
         },
         silk, top},
        {"via moved to the row", via,
         [](object_data *o) {
             move_node(o, {0, -9000});
         },
         top, top},
        {"via grown off copper", via, [](object_data *o) { o->width = o->height = 20000; }, silk, top},
        {"text taller", text, [](object_data *o) { o->textheight = 60; }, top, top},
        {"text moved and longer off copper", text,
         [](object_data *o) {
             o->text = QStringLiteral("IIIIIIII?");
             o->point1 = QPoint(0, 0);
         },
         silk, top},
        {"polygon reaching the row", polygon, [](object_data *o) { o->points[0] = QPoint(0, 0); }, top, top},
        {"polygon moved off copper", polygon, [](object_data *o) { o->move_by(0, -6000); }, silk, top},
    };
    // Each row seen by a refresh and by a refresh visiting the list (the
    // pass of the nets and groups, which compares a track, pad or via on
    // its own).
    const auto refreshed = [](const QList<object_data *> &list, bool visiting) -> touch_graph & {
        if (!visiting)
            return shared_touch_graph(list);
        touch_graph &graph = kept_touch_graph();
        graph.refresh_visiting(list, [](int, const object_data *) {});
        return graph;
    };
    for (const bool visiting : {false, true})
        for (const kind_edit &row : rows) {
            test_board b;
            // The row: a track along y = 0 on top and one on the bottom.
            b.track(b.node(-40000, 0), b.node(40000, 0), 1000);
            b.track(b.node(-40000, 0), b.node(40000, 0), 1000, bottom);
            object_data *o = row.make(b);
            // Pads and vias go through both sides, or lie on the silk.
            const auto put_on = [o](quint8 layer) {
                const bool through = (o->kind == kind_pad || o->kind == kind_via) && layer != layer_silk_top;
                o->layer = through ? quint8(layer_copper_top) : layer;
                o->layerto = through ? quint8(layer_copper_bottom) : layer;
            };
            put_on(row.layer_before);
            b.refresh();
            QList<object_data *> &list = b.scene.object_list;
            QVERIFY2(graph_relation(shared_touch_graph(list)) == literal_relation(list), row.name);
            row.edit(o);
            if (o->kind != kind_wire)
                o->update_geometry();
            QVERIFY2(graph_relation(refreshed(list, visiting)) == literal_relation(list), row.name);
            if (row.layer_after != row.layer_before)
                put_on(row.layer_after);
            const QVector<QVector<int>> literal = literal_relation(list);
            QVERIFY2(graph_relation(shared_touch_graph(list)) == literal, row.name);
            // Every row but those that leave the relation ends touching the row.
            const bool touches = !literal.at(list.indexOf(o)).isEmpty();
            QVERIFY2(
                touches != (QByteArray(row.name).contains("other fields") || QByteArray(row.name).contains("text and")),
                row.name);
        }
}

// A refresh that tests changed objects again stops past the links budget
// and builds afresh. The links it counts against the budget are those held
// now: tracks crossing a band of others, taken away and brought back again
// and again (by moves, by deleting them and undoing it), stay a refresh of
// the changed tracks, though all the links they ever made pass the budget;
// the same crossing beside a band whose crossings hold as many links
// passes it, also after the list was put in another order.
void tst_touch_graph::links_budget_counts_the_links_held_now()
{
    constexpr int band = 60;  // 60 x 60 crossings: 7,200 links
    const auto add_band = [](test_board &b, qint32 y) {
        for (int i = 0; i < band; ++i)
            b.track(b.node(0, y + i * 1000), b.node(100000, y + i * 1000), 100);
    };
    const auto add_crossing = [](test_board &b, qint32 y) {
        QVector<object_data *> tracks;
        for (int j = 0; j < band; ++j)
            tracks.append(b.track(b.node(1000 + j * 1500, y - 1000), b.node(1000 + j * 1500, y + band * 1000), 100));
        return tracks;
    };
    const auto move_to = [](const QVector<object_data *> &tracks, qint32 y) {
        for (object_data *t : tracks) {
            t->node1->point.setY(y - 1000);
            t->node2->point.setY(y + band * 1000);
            t->point1 = t->node1->point;
            t->point2 = t->node2->point;
            t->update_geometry();
        }
    };
    {
        test_board b;
        add_band(b, 0);
        const QVector<object_data *> movers = add_crossing(b, 500000);
        QList<object_data *> &list = b.scene.object_list;
        QVERIFY(size_t(2 * band * band) < touch_graph::links_budget(list.size()));
        touch_graph graph(list);
        for (int round = 0; round < 6; ++round) {
            const QString where = QStringLiteral("round %1").arg(round);
            move_to(movers, 0);
            graph.refresh(list);
            QVERIFY2(graph.last_refresh() == touch_graph::refresh_partial, qPrintable(where));
            if (round % 2 == 1) {
                for (object_data *t : movers)
                    list.removeOne(t);
                graph.refresh(list);
                QVERIFY2(graph.last_refresh() == touch_graph::refresh_partial, qPrintable(where));
                for (object_data *t : movers)
                    list.append(t);
                graph.refresh(list);
                QVERIFY2(graph.last_refresh() == touch_graph::refresh_partial, qPrintable(where));
            }
            QVERIFY(graph.holds_links());
            QCOMPARE(graph_relation(graph), literal_relation(list));
            move_to(movers, 500000);
            graph.refresh(list);
            QVERIFY2(graph.last_refresh() == touch_graph::refresh_partial, qPrintable(where));
            QCOMPARE(graph_relation(graph), literal_relation(list));
        }
    }
    {
        test_board b;
        add_band(b, 0);
        const QVector<object_data *> movers = add_crossing(b, 500000);
        add_band(b, 200000);
        add_crossing(b, 200000);
        QList<object_data *> &list = b.scene.object_list;
        QVERIFY(size_t(2 * band * band) < touch_graph::links_budget(list.size()));
        QVERIFY(size_t(4 * band * band) > touch_graph::links_budget(list.size()));
        touch_graph graph(list);
        QVERIFY(graph.holds_links());
        // The links carried over to new positions count too.
        std::reverse(list.begin(), list.end());
        graph.refresh(list);
        QCOMPARE(graph.last_refresh(), touch_graph::refresh_partial);
        move_to(movers, 0);
        graph.refresh(list);
        QCOMPARE(graph.last_refresh(), touch_graph::refresh_full);
        QCOMPARE(graph_relation(graph), literal_relation(list));
    }
}

QTEST_GUILESS_MAIN(tst_touch_graph)
#include "tst_touch_graph.moc"
