#include "canvas/commands/connection_move_node.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

connection_move_node::connection_move_node(qint32 dx_, qint32 dy_, node_data *node_) : node(node_), dx(dx_), dy(dy_) {}

connection_move_node::~connection_move_node() = default;

void connection_move_node::undo()
{
    dx = -dx;
    dy = -dy;
    redo();
    dx = -dx;
    dy = -dy;
}

void connection_move_node::redo()
{
    node->point += QPoint(dx, dy);
    if (node->owner)
        refresh_geometry(node->owner);
    for (object_data *wire : qAsConst(node->connected))
        refresh_geometry(wire);
    // Moved copper may touch other copper or leave it, and the shortest
    // connections change: the ratsnest is built again, as after a turn.
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
