#pragma once
// compute_board_connectivity on flat copies of the board's node graph and
// objects: the node marks walked over a copy of the nodes' track lists,
// kept between runs, the objects' nets from the marks, then spread.

#include <QList>
#include <QtGlobal>

#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// Whether the node is a via's.
inline bool is_via_node(const node_data *node)
{
    return node->owner && node->owner->kind == kind_via;
}

// The net a node starts from before the pads mark: kept by a pad of a
// linked footprint (and by any other owner but a via), else none.
inline qint32 unmarked_net(const node_data *node)
{
    const object_data *owner = node->owner;
    if (!owner || owner->kind == kind_via)
        return 0;
    if (owner->kind == kind_pad && (!owner->owner || !owner->owner->counterpart))
        return 0;
    return node->net;
}
// False, with the node and object nets as they were, when a pad or track
// leads to a node outside the node list.
bool connectivity_flat(const QList<node_data *> &node_list, const QList<object_data *> &objects);
