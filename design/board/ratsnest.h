#pragma once
// The unrouted connections of the board: one line per connection that copper
// does not make yet, between two pad nodes of one net. The board's painter
// draws them between the nodes' current positions.

#include <QVector>

struct node_data;

struct ratsnest_line {
    qint32 net = 0;
    node_data *a = nullptr;  // the pad node that joins the tree
    node_data *b = nullptr;  // the pad node already in the tree
};

extern QVector<ratsnest_line> ratsnest_lines;

// Empties ratsnest_lines, renumbers the copper groups of the current
// document and appends the lines of every net that its pads carry, in
// increasing net order up to the highest net of a pad node.
void rebuild_ratsnest();
// Appends the lines of one net: a tree over the net's pads grown by the
// shortest missing connection, pads of one copper group counting as one.
void build_net_ratsnest(qint32 net);
