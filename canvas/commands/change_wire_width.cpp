/*
 * Swaps an object's pen width with the kept one, in the same way for redo and undo. The swap
 * precedes the geometry refresh, so that the outline follows the new width, and the object ends up
 * selected.
 */
#include "canvas/commands/change_wire_width.h"

#include <utility>

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/object_data.h"

change_wire_width::change_wire_width(object_data *object_, double penwidth_) : object(object_), penwidth(penwidth_) {}

change_wire_width::~change_wire_width() = default;

void change_wire_width::exchange()
{
    std::swap(object->penwidth, penwidth);
    object->set_selected(1);
    refresh_geometry(object);
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}

void change_wire_width::undo()
{
    exchange();
}

void change_wire_width::redo()
{
    exchange();
}
