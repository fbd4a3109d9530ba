/*
 * Inserts a stored vertex into an object's point list on redo and takes it out again by the same
 * index on undo.
 */
#include "canvas/commands/pol_insert_node.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/object_data.h"

pol_insert_node::pol_insert_node(object_data *object_, qint32 index_, qint32 x, qint32 y)
    : object(object_), index(index_), vertex(x, y)
{
}

pol_insert_node::~pol_insert_node() = default;

void pol_insert_node::undo()
{
    if (applied)
        object->points.remove(index);
    applied = false;
    refresh_geometry(object);
    raise_refresh_flags(refresh_plane_sketch);
}

void pol_insert_node::redo()
{
    // An index equal to the size is allowed and appends: with 4 points, 4 is accepted and 5 is
    // not.
    applied = index >= 0 && index <= object->points.size();
    if (applied)
        object->points.insert(index, vertex);
    refresh_geometry(object);
    raise_refresh_flags(refresh_plane_sketch);
}
