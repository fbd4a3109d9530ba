/*
 * Turns one object a quarter turn about a centre through its own rotate, with undo as the same
 * turn in the opposite direction.
 */
#include "canvas/commands/rotate_obj.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/object_data.h"

rotate_obj::rotate_obj(qint32 x_, qint32 y_, object_data *object_, quint8 direction_)
    : object(object_), x(x_), y(y_), direction(direction_)
{
}

rotate_obj::~rotate_obj() = default;

void rotate_obj::undo()
{
    // Flipping the bit twice leaves the stored direction unchanged for the next redo.
    direction ^= 1;
    redo();
    direction ^= 1;
}

void rotate_obj::redo()
{
    object->rotate(x, y, direction);
    object->set_selected(1);
    refresh_geometry(object);
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
