// The hit list under a click, toggling the hits, and the copper net under a
// point.

#include <cmath>

#include "canvas/view/current_document.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// Runs the tests from cheap to costly, with the raster test last, and passes what is touched to
// add_to_hit_list in scene order.
void myGraphicsView::collect_hits_at(qint32 x, qint32 y)
{
    selection_rect_stale = 1;
    // Pads and vias count as filled during the search, so that their interior can be hit; the
    // user's setting returns at the end.
    const quint8 saved_filled = pcb_pad_via_filled;
    pcb_pad_via_filled = 1;
    const double scale = std::fabs(transform().m11());
    // Four pixels in scene units: a scale of 0.1 gives 40. The rectangle test needs this margin
    // because the raster test also accepts paint a few pixels from the point.
    const double m = scale > 0 ? 4.0 / scale : 4.0;
    hit_objects.clear();
    // add_to_hit_list takes a highlighted wire as already listed, so an old highlight would hide
    // its track from this click.
    clear_highlight();
    if (scene) {
        for (object_data *object : qAsConst(scene->object_list)) {
            // A part pin can be hit only in a symbol file, and only when its drill, which here
            // holds a part number, equals the component's current part.
            if (object->kind == kind_partpin
                && (file_type != file_symbol || !own_component || object->drill != own_component->part))
                continue;
            if (object->layer >= layer_count || !layer_flags[object->layer].visible)
                continue;
            const QRect r = object->drag_rect();
            if (x < r.left() - m || x > r.right() + m || y < r.top() - m || y > r.bottom() + m)
                continue;
            if (object_hit(object, x, y))
                add_to_hit_list(object);
        }
    }
    pcb_pad_via_filled = saved_filled;
}

void myGraphicsView::toggle_hit_selection()
{
    // Loops over copies, so that the loops do not depend on the global lists staying unchanged
    // during set_selected.
    const QList<object_data *> objects = hit_objects;
    for (object_data *object : objects)
        object->set_selected(object->selected ? 0 : 1);
    const QList<myComponent *> parts = hit_components;
    for (myComponent *component : parts)
        component->set_selected(component->selected ? 0 : 1);
    // Recomputed once, after the last toggle.
    selection_rect(true);
}

// The first touched object whose layer span includes the active layer decides. The result 0 stands
// both for nothing found and for an object whose net is 0.
qint32 myGraphicsView::net_at_point(qint32 x, qint32 y)
{
    if (!scene)
        return 0;
    for (object_data *object : qAsConst(scene->object_list)) {
        if (active_layer < object->layer || active_layer > object->layerto)
            continue;
        if (!object->drag_rect().contains(x, y))
            continue;
        if (object_hit(object, x, y))
            return object->net;
    }
    return 0;
}
