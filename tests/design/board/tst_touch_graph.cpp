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

namespace {
// Every j != i, in list order, whose copper the object at i touches.
QVector<QVector<int>> literal_relation(const QList<object_data *> &list)
{
    const working_clearance_scope zero(0, 0, 0);
    QVector<QVector<int>> out(list.size());
    for (int i = 0; i < list.size(); ++i) {
        for (int j = 0; j < list.size(); ++j) {
            if (j != i && is_copper(list.at(j)) && !insulation_check_pair(list.at(i), list.at(j)))
                out[i].append(j);
        }
    }
    return out;
}

QVector<QVector<int>> graph_relation(touch_graph &graph)
{
    QVector<QVector<int>> out;
    for (int i = 0; i < graph.objects().size(); ++i)
        out.append(graph.touching_all(i));
    return out;
}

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

// A board of crowds: at each of a few points many tracks (on the point's
// own node or on nodes of their own there, on either copper layer, some
// off copper), vias, round pads of footprints and rounded pads ending
// there meet, with tracks from crowd to crowd, pads and shapes of other
// nets around; the list shuffled.
void crowded_board(test_board &b, QRandomGenerator &random, int points, int per_point)
{
    QVector<myComponent *> footprints;
    for (int f = 0; f < 4; ++f)
        footprints.append(b.footprint(f != 3));
    QVector<QPoint> centres;
    QVector<node_data *> shared;
    for (int p = 0; p < points; ++p) {
        centres.append(QPoint(qint32(random.bounded(4)) * 9000, qint32(random.bounded(4)) * 9000));
        shared.append(b.node(centres.last().x(), centres.last().y()));
    }
    const auto layer = [&random] {
        const int r = int(random.bounded(12));
        return quint8(r == 0 ? layer_silk_top : (r % 2 ? layer_copper_top : layer_copper_bottom));
    };
    const auto net = [&random] { return qint32(random.bounded(5)); };
    for (int p = 0; p < points; ++p) {
        const QPoint c = centres.at(p);
        for (int k = 0; k < per_point; ++k) {
            const int r = int(random.bounded(12));
            const double pen = double(random.bounded(1200));
            if (r < 6) {
                node_data *from = random.bounded(2) ? shared.at(p) : b.node(c.x(), c.y());
                node_data *to = random.bounded(4) == 0 ? shared.at(int(random.bounded(points)))
                                                       : b.node(c.x() + qint32(random.bounded(16000)) - 8000,
                                                                c.y() + qint32(random.bounded(16000)) - 8000);
                if (to == from)
                    to = b.node(c.x() + 3000, c.y());
                if (random.bounded(2))
                    std::swap(from, to);
                b.track(from, to, pen, layer());
            } else if (r == 6) {
                b.via(c.x(), c.y(), 500 + qint32(random.bounded(1500)),
                      random.bounded(3) ? layer_copper_top : layer_copper_bottom, layer_copper_bottom);
            } else if (r == 7) {
                const qint32 d = 800 + qint32(random.bounded(1500));
                object_data *pad =
                    b.pad(c.x(), c.y(), d, d, pad_round, net(), footprints.at(int(random.bounded(footprints.size()))));
                if (random.bounded(2))
                    b.track(pad->node1, b.node(c.x() - 5000, c.y() + qint32(random.bounded(5000))), pen, layer());
            } else if (r == 8) {
                // A rounded pad 2g longer than high, its left end's centre on the point.
                const qint32 g = 500 + qint32(random.bounded(1000));
                b.pad(c.x() + g, c.y(), 2 * g + 600, 600, pad_rounded_rectangle, net(),
                      footprints.at(int(random.bounded(footprints.size()))), layer_copper_top, layer_copper_top);
            } else if (r == 9) {
                b.track(b.node(c.x(), c.y()), b.node(c.x(), c.y()), pen, layer());
            } else if (r == 10 && k % 5 == 0) {
                const qint32 x = c.x() + qint32(random.bounded(6000)) - 3000, y = c.y() + qint32(random.bounded(6000));
                b.polygon({QPoint(x, y), QPoint(x + 9000, y - 1000), QPoint(x + 2000, y - 9000)}, random.bounded(2),
                          double(random.bounded(600)), layer());
            } else {
                const qint32 d = 1000 + qint32(random.bounded(3000));
                b.pad(c.x() + qint32(random.bounded(9000)) - 4500, c.y() + qint32(random.bounded(9000)) - 4500, d, d,
                      quint8(random.bounded(3)), net(), footprints.at(int(random.bounded(footprints.size()))));
            }
        }
    }
    for (int i = b.scene.object_list.size() - 1; i > 0; --i)
        b.scene.object_list.swapItemsAt(i, int(random.bounded(i + 1)));
    b.refresh();
}

// A filled or unfilled outline of corners corners around c, each corner
// at its own angle and at a distance from 0.5 to 1 times reach: it holds c
// inside.
QVector<QPoint> star(QRandomGenerator &random, const QPoint &c, int corners, int reach)
{
    QVector<QPoint> points;
    for (int k = 0; k < corners; ++k) {
        const double angle = 6.283185307179586 * (k + 0.8 * random.generateDouble()) / corners;
        const double r = reach * (0.5 + 0.5 * random.generateDouble());
        points.append(c + QPoint(qRound(r * std::cos(angle)), qRound(r * std::sin(angle))));
    }
    return points;
}

// A board of overlapping copper shapes: around each of a few points many
// filled outlines holding it (some with corners in line or a spike, some
// drawn as polylines, some off copper), unfilled ones, filled rectangles,
// ellipses and rectangular pads over it, shapes nested in them, squares
// meeting the others only along an edge or at a corner and ones a unit
// away, with pads of nets and tracks among them; the list shuffled.
// The objects' nets after every copper object has spread its net, from the
// start nets: through propagate_net, or through the literal reference.
QVector<qint32> nets_after_spreads(const QList<object_data *> &list, const QVector<qint32> &start, bool literal)
{
    for (int i = 0; i < list.size(); ++i)
        list[i]->net = start[i];
    if (literal) {
        reference_propagate_each();
    } else {
        for (object_data *o : list) {
            if (is_copper(o))
                propagate_net(o);
        }
    }
    QVector<qint32> out;
    for (const object_data *o : list)
        out.append(o->net);
    return out;
}

void overlapping_board(test_board &b, QRandomGenerator &random, int points, int per_point)
{
    QVector<myComponent *> footprints;
    for (int f = 0; f < 3; ++f)
        footprints.append(b.footprint());
    const auto layer = [&random] {
        const int r = int(random.bounded(10));
        return quint8(r == 0 ? layer_silk_top : (r < 6 ? layer_copper_top : layer_copper_bottom));
    };
    for (int p = 0; p < points; ++p) {
        const QPoint c(qint32(random.bounded(3)) * 15000, qint32(random.bounded(3)) * 15000);
        for (int k = 0; k < per_point; ++k) {
            const int r = int(random.bounded(20));
            const QPoint near = c + QPoint(qint32(random.bounded(1200)) - 600, qint32(random.bounded(1200)) - 600);
            const double pen = random.bounded(4) ? 0.0 : double(random.bounded(400));
            if (r < 9) {
                b.polygon(star(random, near, 5 + int(random.bounded(30)), 3000 + int(random.bounded(9000))), true, pen,
                          layer());
            } else if (r == 9) {
                b.polygon(star(random, near, 8, 6000), false, pen, layer());
            } else if (r == 10) {
                b.polygon(star(random, near, 8, 6000), true, pen, layer(), kind_polyline);
            } else if (r == 11) {
                // A corner in line with its neighbours, or a spike out and back.
                QVector<QPoint> s = star(random, near, 9, 7000);
                if (random.bounded(2))
                    s.insert(1, (s.at(0) + s.at(1)) / 2);
                else
                    s.insert(1, s.at(0) * 2 - c);
                b.polygon(s, true, pen, layer());
            } else if (r == 12) {
                const qint32 w = 2000 + qint32(random.bounded(8000)), h = 2000 + qint32(random.bounded(8000));
                b.rectangle(near.x() - w / 2, near.y() - h / 2, w, h, random.bounded(3) != 0, pen, layer());
            } else if (r == 13) {
                b.ellipse(near.x() - 4000, near.y() - 3000, 8000, 6000, random.bounded(2), layer());
            } else if (r == 14) {
                b.pad(near.x(), near.y(), 3000 + qint32(random.bounded(3000)), 2000, quint8(random.bounded(2)),
                      qint32(random.bounded(4)), footprints.at(int(random.bounded(footprints.size()))));
            } else if (r == 15) {
                // Nested: a small square around the point.
                const qint32 d = 100 + qint32(random.bounded(800));
                b.polygon({near + QPoint(-d, -d), near + QPoint(d, -d), near + QPoint(d, d), near + QPoint(-d, d)},
                          true, pen, layer());
            } else if (r == 16) {
                // Squares in a row beside the point: along an edge, at a
                // corner, a unit apart.
                const QPoint at = c + QPoint(14000, qint32(random.bounded(3)) * 2000);
                const qint32 gap = qint32(random.bounded(3)) - 1;
                b.polygon({at, at + QPoint(2000, 0), at + QPoint(2000, 2000), at + QPoint(0, 2000)}, true, pen);
                b.polygon({at + QPoint(2000 + gap, 0), at + QPoint(4000, 0), at + QPoint(4000, 2000),
                           at + QPoint(2000 + gap, 2000)},
                          true, pen);
            } else if (r == 17) {
                b.pad(near.x(), near.y(), 1500, 1500, pad_round, qint32(random.bounded(4)),
                      footprints.at(int(random.bounded(footprints.size()))));
            } else {
                b.track(b.node(near.x(), near.y()),
                        b.node(c.x() + qint32(random.bounded(30000)) - 15000, c.y() + qint32(random.bounded(30000))),
                        double(random.bounded(1000)), layer());
            }
        }
    }
    for (int i = b.scene.object_list.size() - 1; i > 0; --i)
        b.scene.object_list.swapItemsAt(i, int(random.bounded(i + 1)));
    b.refresh();
}

// Piles of copies on the copper: texts, filled and unfilled polygons,
// polylines, rectangles and ellipses, each pile of per_pile alike objects
// at one of a few places, some of them on both sides, among near copies
// (moved a unit, one field changed), texts without strokes, copies on the
// silk, and tracks and pads of several nets through some piles.
void piled_copies_board(test_board &b, QRandomGenerator &random, int piles, int per_pile)
{
    // Each random value drawn in a statement of its own, so that every
    // compiler makes the same board.
    const auto draw = [&random](int bound) { return qint32(random.bounded(bound)); };
    QVector<myComponent *> footprints;
    for (int f = 0; f < 3; ++f)
        footprints.append(b.footprint());
    for (int p = 0; p < piles; ++p) {
        const qint32 cx = draw(4) * 30000;
        const qint32 cy = draw(3) * 30000;
        const QPoint c(cx, cy);
        // The first pile filled polygons on the top copper, where two pads
        // of other nets meet.
        const int kind = p == 0 ? 1 : draw(6);
        const bool on_silk = p > 0 && draw(8) == 0;
        const bool on_top = p == 0 || draw(2) == 1;
        const quint8 layer =
            on_silk ? quint8(layer_silk_top) : (on_top ? quint8(layer_copper_top) : quint8(layer_copper_bottom));
        const int corners = 5 + draw(12);
        const int reach = 3000 + draw(6000);
        const QVector<QPoint> outline = star(random, c, corners, reach);
        const double pen = draw(3) ? 0.0 : double(draw(300));
        const int count = per_pile + draw(8);
        const bool filled = draw(2) == 1;
        for (int k = 0; k < count; ++k) {
            // Now and then a near copy: a unit aside.
            const QPoint aside = draw(10) == 0 ? QPoint(1, 0) : QPoint(0, 0);
            switch (kind) {
            case 0:
                b.text(c.x() + aside.x(), c.y(), p % 5 == 0 ? QString() : QStringLiteral("I?W"), 10, layer);
                break;
            case 1:
            case 2: {
                QVector<QPoint> points = outline;
                points[0] += aside;
                b.polygon(points, kind == 1, pen, layer);
                break;
            }
            case 3: {
                QVector<QPoint> points = outline;
                points[0] += aside;
                b.polygon(points, false, pen, layer, kind_polyline);
                break;
            }
            case 4:
                b.rectangle(c.x() - 2000 + aside.x(), c.y() - 1500, 4000, 3000, filled, pen, layer);
                break;
            default:
                b.ellipse(c.x() - 3000 + aside.x(), c.y() - 2000, 6000, 4000, p % 2 == 0, layer);
                break;
            }
        }
        if (p == 0) {
            b.pad(c.x(), c.y(), 1500, 1500, pad_round, 1, footprints.at(0));
            b.pad(c.x() + 200, c.y(), 1500, 1500, pad_round, 2, footprints.at(1));
        }
        for (int k = draw(3); k > 0; --k) {
            const qint32 x = c.x() + draw(6000) - 1000;
            const qint32 y = c.y() + draw(600);
            const qint32 net = 1 + draw(3);
            myComponent *fp = footprints.at(draw(footprints.size()));
            b.pad(x, y, 1500, 1500, pad_round, net, fp);
        }
        for (int t = draw(3); t > 0; --t) {
            const qint32 x1 = c.x() + draw(8000) - 4000;
            const qint32 x2 = c.x() + draw(8000) - 4000;
            const double width = double(draw(1000));
            const quint8 track_layer = draw(2) ? quint8(layer_copper_top) : quint8(layer_copper_bottom);
            b.track(b.node(x1, c.y() - 9000), b.node(x2, c.y() + 9000), width, track_layer);
        }
    }
    for (int i = b.scene.object_list.size() - 1; i > 0; --i)
        b.scene.object_list.swapItemsAt(i, draw(i + 1));
    b.refresh();
}

// The links and hub places the graph holds, and its hubs.
int held_links(const touch_graph &graph, int &hubs)
{
    int held = 0;
    for (int i = 0; i < graph.objects().size(); ++i)
        held += graph.touching(i).size();
    hubs = int(graph.hubs().members.size());
    for (const std::vector<int> &members : graph.hubs().members)
        held += int(members.size());
    return held;
}

QVector<qint32> nets_and_groups(const QList<object_data *> &list)
{
    QVector<qint32> out;
    for (const object_data *o : list)
        out << o->net << o->group;
    return out;
}
}  // namespace

Q_DECLARE_METATYPE(crowd_kind)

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
    void a_crowd_at_one_point_is_held_linearly();
    void overlapping_shapes_are_held_linearly();
    void crowds_without_a_shared_point_are_held_linearly_data();
    void crowds_without_a_shared_point_are_held_linearly();
    void crowded_boards_match_the_literal_computations_data();
    void crowded_boards_match_the_literal_computations();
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
void tst_touch_graph::a_crowd_at_one_point_is_held_linearly()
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
void tst_touch_graph::overlapping_shapes_are_held_linearly()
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

void tst_touch_graph::crowds_without_a_shared_point_are_held_linearly_data()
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
void tst_touch_graph::crowds_without_a_shared_point_are_held_linearly()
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
    const touch_graph fresh(list);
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

void tst_touch_graph::crowded_boards_match_the_literal_computations_data()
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
void tst_touch_graph::crowded_boards_match_the_literal_computations()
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

QTEST_GUILESS_MAIN(tst_touch_graph)
#include "tst_touch_graph.moc"
