#pragma once
// For the touch graph's tests: the literal all-pairs relation and the one a
// graph holds, the links it holds, nets after spreads done literally or by
// the program, and boards of crowded copper.

#include <QList>
#include <QPoint>
#include <QRandomGenerator>
#include <QVector>

#include "board_fixture.h"

class touch_graph;
struct object_data;

// Every j != i, in list order, whose copper the object at i touches.
QVector<QVector<int>> literal_relation(const QList<object_data *> &list);
// The same as the graph holds it.
QVector<QVector<int>> graph_relation(touch_graph &graph);
// The links and hub places the graph holds, and its hubs.
int held_links(const touch_graph &graph, int &hubs);
// Every object's net and group, in list order.
QVector<qint32> nets_and_groups(const QList<object_data *> &list);
// The nets after each copper object's spread from the start nets, literal
// or by propagate_net.
QVector<qint32> nets_after_spreads(const QList<object_data *> &list, const QVector<qint32> &start, bool literal);
// A star-shaped outline about c.
QVector<QPoint> star(QRandomGenerator &random, const QPoint &c, int corners, int reach);
// Crowds of tracks, pads and vias at a few points; overlapping filled
// shapes; piles of copies (see the definitions).
void crowded_board(test_board &b, QRandomGenerator &random, int points, int per_point);
void overlapping_board(test_board &b, QRandomGenerator &random, int points, int per_point);
void piled_copies_board(test_board &b, QRandomGenerator &random, int piles, int per_pile);
