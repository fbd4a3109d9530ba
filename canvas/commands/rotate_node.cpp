/*
 * Turns a node's point a quarter turn about a centre and then refreshes what hangs on the node,
 * with undo flipping the direction bit around a redo.
 */
#include "canvas/commands/rotate_node.h"

#include "canvas/view/geometry_bridge.h"
#include "design/records/geometry.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

rotate_node::rotate_node(qint32 x_, qint32 y_, node_data *node_, quint8 direction_)
    : node(node_), x(x_), y(y_), direction(direction_)
{
}

rotate_node::~rotate_node() = default;

void rotate_node::undo()
{
    direction ^= 1;
    redo();
    direction ^= 1;
}

void rotate_node::redo()
{
    node->point = rotate_point_90(node->point.x(), node->point.y(), x, y, direction);
    for (object_data *wire : qAsConst(node->connected))
        refresh_geometry(wire);
    // A node without an owner has only its wires to refresh.
    if (node->owner)
        refresh_geometry(node->owner);
}
