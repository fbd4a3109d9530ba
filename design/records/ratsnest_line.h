#pragma once
// The unrouted connections of the board: one line per connection that copper
// does not make yet, between two pad nodes of one net. The board's painter
// draws them between the nodes' current positions; design/board/ratsnest
// builds them.

#include <QVector>

struct node_data;

struct ratsnest_line {
    qint32 net = 0;
    node_data *a = nullptr;  // the pad node that joins the tree
    node_data *b = nullptr;  // the pad node already in the tree
};

extern QVector<ratsnest_line> ratsnest_lines;
