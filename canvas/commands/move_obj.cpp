#include "canvas/commands/move_obj.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

move_obj::move_obj(qint32 dx_, qint32 dy_, object_data *object_) : object(object_), dx(dx_), dy(dy_) {}

move_obj::~move_obj() = default;

void move_obj::undo()
{
    dx = -dx;
    dy = -dy;
    redo();
    dx = -dx;
    dy = -dy;
}

void move_obj::redo()
{
    object->move_by(dx, dy);
    object->set_selected(1);
    refresh_geometry(object);
    if (myComponent *component = object->owner) {
        myGraphicsView *view = command_view();
        if (!view->selected_components.contains(component)) {
            component->selected = 1;
            view->selected_components.append(component);
        }
    }
    // Moved copper may touch other copper or leave it, and the shortest
    // connections change: the ratsnest is built again, as after a turn.
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
