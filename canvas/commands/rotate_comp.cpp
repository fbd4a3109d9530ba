/*
 * Turns a component's anchor point and each of its objects a quarter turn about one fixed centre,
 * with undo turning them the opposite way.
 */
#include "canvas/commands/rotate_comp.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/geometry.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

rotate_comp::rotate_comp(qint32 x_, qint32 y_, myComponent *component_, quint8 direction_)
    : component(component_), x(x_), y(y_), direction(direction_)
{
}

rotate_comp::~rotate_comp() = default;

void rotate_comp::undo()
{
    // The lowest bit picks the sense of the turn: 1 becomes 0 for this redo and is 1 again
    // afterwards.
    direction ^= 1;
    redo();
    direction ^= 1;
}

void rotate_comp::redo()
{
    const QPoint a = component->anchorpoint;
    component->anchorpoint = rotate_point_90(a.x(), a.y(), x, y, direction);
    for (object_data *object : qAsConst(component->objects)) {
        object->rotate(x, y, direction);
        object->set_selected(1);
        refresh_geometry(object);
    }
    // Undo comes through here too, so it also leaves the component and its objects selected.
    component->set_selected(1);
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
