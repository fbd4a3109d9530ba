#include "canvas/commands/move_comp.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

move_comp::move_comp(qint32 dx_, qint32 dy_, myComponent *component_) : component(component_), dx(dx_), dy(dy_) {}

move_comp::~move_comp() = default;

void move_comp::undo()
{
    dx = -dx;
    dy = -dy;
    redo();
    dx = -dx;
    dy = -dy;
}

void move_comp::redo()
{
    component->anchorpoint += QPoint(dx, dy);
    for (object_data *object : qAsConst(component->objects)) {
        object->move_by(dx, dy);
        object->set_selected(1);
        refresh_geometry(object);
    }
    component->set_selected(1);
    // Moved copper may touch other copper or leave it, and the shortest
    // connections change: the ratsnest is built again, as after a turn.
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
