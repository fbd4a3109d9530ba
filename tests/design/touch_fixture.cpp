// The touch graph tests' literal forms and crowded boards.

#include "touch_fixture.h"

#include <QtTest>
#include <algorithm>
#include <cmath>

#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/board/touch_graph.h"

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
