/*
 * Remembers the item selected last, clears the selection, then runs the components and after them
 * the free objects through one small state machine. That keeps the first visible item as a
 * fallback and replaces it with the one following the remembered item. The selection flag is set
 * only after both scans, on the single candidate left.
 */
#include "canvas/view/tab_selection.h"

#include <QRectF>

#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

void select_next_visible_item(myGraphicsView *view)
{
    if (!view || !view->scene)
        return;
    const current_document_guard guard(view, view->scene);
    // Read before deselect_all empties the lists. It serves only for comparing addresses; a
    // selected component takes precedence over a selected object.
    const void *current = nullptr;
    if (!view->selected_components.isEmpty())
        current = view->selected_components.last();
    else if (!view->selected_objects.isEmpty())
        current = view->selected_objects.last();

    const updates_off_scope updates(view);
    view->deselect_all();
    const QRect visible =
        QRectF(view->mapToScene(QPoint(0, 0)), view->mapToScene(QPoint(view->width(), view->height())))
            .normalized()
            .toAlignedRect();

    myComponent *candidate_component = nullptr;
    object_data *candidate_object = nullptr;
    bool passed = false;
    bool found = false;
    // One counting item: the first one seen, else the one after the current.
    auto consider = [&](myComponent *component, object_data *object) {
        const bool none_yet = !candidate_component && !candidate_object;
        // With A, B, C visible and B current, A becomes the candidate, B sets passed, and C
        // replaces A and ends the search. With C current nothing follows, so A stays. A current
        // item out of sight is not met, which also leaves A.
        if (none_yet || passed) {
            candidate_component = component;
            candidate_object = object;
            found = passed;
        }
        const void *item = component ? static_cast<const void *>(component) : static_cast<const void *>(object);
        if (item == current)
            passed = true;
    };
    for (myComponent *component : qAsConst(view->components)) {
        if (found)
            break;
        if (component->rect.intersects(visible))
            consider(component, nullptr);
    }
    // passed carries over from the components, so the last visible component leads on to the first
    // visible free object.
    for (object_data *object : qAsConst(view->scene->object_list)) {
        if (found)
            break;
        if (object->owner || !object->is_visible())
            continue;
        if (object->drag_rect().intersects(visible))
            consider(nullptr, object);
    }

    if (candidate_component)
        candidate_component->set_selected(1);
    else if (candidate_object && view->scene->object_list.contains(candidate_object))
        candidate_object->set_selected(1);
    view->selection_rect_stale = 1;
}
