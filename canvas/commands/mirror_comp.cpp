/*
 * Mirrors a component's anchor point and its objects about one line, selects them and refreshes
 * the objects' cached geometry.
 */
#include "canvas/commands/mirror_comp.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/geometry.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

mirror_comp::mirror_comp(qint32 x_, qint32 y_, myComponent *component_, quint8 axis_)
    : component(component_), x(x_), y(y_), axis(axis_)
{
}

mirror_comp::~mirror_comp() = default;

// A mirror is its own inverse: about a vertical line at 100, an x of 130 goes to 70 and then back
// to 130. The component is selected after undo as well.
void mirror_comp::undo()
{
    redo();
}

void mirror_comp::redo()
{
    const QPoint a = component->anchorpoint;
    component->anchorpoint = mirror_point(a.x(), a.y(), x, y, axis);
    for (object_data *object : qAsConst(component->objects)) {
        object->mirror(x, y, axis);
        object->set_selected(1);
        refresh_geometry(object);
    }
    component->set_selected(1);
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
