/*
 * Mirrors one object, selects it and refreshes its cached geometry.
 */
#include "canvas/commands/mirror_obj.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/object_data.h"

mirror_obj::mirror_obj(qint32 x_, qint32 y_, object_data *object_, quint8 axis_)
    : object(object_), x(x_), y(y_), axis(axis_)
{
}

mirror_obj::~mirror_obj() = default;

// Mirroring twice about one line cancels out, so undo is a second redo and leaves the object
// selected too.
void mirror_obj::undo()
{
    redo();
}

void mirror_obj::redo()
{
    object->mirror(x, y, axis);
    object->set_selected(1);
    refresh_geometry(object);
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
