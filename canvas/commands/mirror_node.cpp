/*
 * Mirrors a node's point, then refreshes the cached geometry of its wires and of its owner, if it
 * has one.
 */
#include "canvas/commands/mirror_node.h"

#include "canvas/view/geometry_bridge.h"
#include "design/records/geometry.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

mirror_node::mirror_node(qint32 x_, qint32 y_, node_data *node_, quint8 axis_) : node(node_), x(x_), y(y_), axis(axis_)
{
}

mirror_node::~mirror_node() = default;

// The same mirror applied again gives the old point back, so no former position is stored.
void mirror_node::undo()
{
    redo();
}

void mirror_node::redo()
{
    node->point = mirror_point(node->point.x(), node->point.y(), x, y, axis);
    for (object_data *wire : qAsConst(node->connected))
        refresh_geometry(wire);
    if (node->owner)
        refresh_geometry(node->owner);
}
