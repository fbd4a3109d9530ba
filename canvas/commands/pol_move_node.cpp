/*
 * Shifts one vertex by an offset, with undo running redo on the negated offset.
 */
#include "canvas/commands/pol_move_node.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/object_data.h"

pol_move_node::pol_move_node(qint32 dx_, qint32 dy_, object_data *object_, qint32 index_)
    : object(object_), index(index_), dx(dx_), dy(dy_)
{
}

pol_move_node::~pol_move_node() = default;

void pol_move_node::undo()
{
    // The signs are turned back after the redo, so that the next redo moves forward again: (5, -3)
    // is applied as (-5, 3) and then restored.
    dx = -dx;
    dy = -dy;
    redo();
    dx = -dx;
    dy = -dy;
}

void pol_move_node::redo()
{
    if (index >= 0 && index < object->points.size())
        object->points[index] += QPoint(dx, dy);
    refresh_geometry(object);
    raise_refresh_flags(refresh_plane_sketch);
}
