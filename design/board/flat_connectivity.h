#pragma once
// compute_board_connectivity on flat copies of the board's node graph and
// objects: the node marks walked over a copy of the nodes' track lists,
// kept between runs, the objects' nets from the marks, then spread.

#include <QList>
#include <QtGlobal>

struct node_data;
struct object_data;

// Whether the node is a via's.
bool is_via_node(const node_data *node);
// The net a node starts from before the pads mark: kept by a pad of a
// linked footprint (and by any other owner but a via), else none.
qint32 unmarked_net(const node_data *node);
// False, with the node and object nets as they were, when a pad or track
// leads to a node outside the node list.
bool connectivity_flat(const QList<node_data *> &node_list, const QList<object_data *> &objects);
