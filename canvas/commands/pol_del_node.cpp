/*
 * Takes one vertex out of an object's point list on redo and, on undo, puts the copy saved by the
 * constructor back at the same index.
 */
#include "canvas/commands/pol_del_node.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/object_data.h"

pol_del_node::pol_del_node(object_data *object_, qint32 index_) : object(object_), index(index_)
{
    if (index >= 0 && index < object->points.size())
        vertex = object->points.at(index);
}

pol_del_node::~pol_del_node() = default;

void pol_del_node::undo()
{
    if (applied)
        object->points.insert(index, vertex);
    applied = false;
    refresh_geometry(object);
    raise_refresh_flags(refresh_plane_sketch);
}

void pol_del_node::redo()
{
    // An index outside 0 to size - 1 leaves the outline alone, and the undo then inserts nothing.
    applied = index >= 0 && index < object->points.size();
    if (applied)
        object->points.remove(index);
    refresh_geometry(object);
    raise_refresh_flags(refresh_plane_sketch);
}
