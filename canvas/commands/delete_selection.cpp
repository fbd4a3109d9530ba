/*
 * Takes the view's selection, as it stood at construction, out of the document and brings it back.
 * Redo saves the node links, removes objects and components, relinks the touched nodes and then
 * removes the free ones. Undo refills the three lists from their slots and restores the links
 * last. The done flag tells whether the command or the document owns the records in the slots.
 */
#include "canvas/commands/delete_selection.h"

#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

delete_selection::delete_selection()
{
    const myGraphicsView *view = command_view();
    objects = view->selected_objects;
    components = view->selected_components;
    nodes = view->selection_nodes;
}

delete_selection::~delete_selection()
{
    if (!done)
        return;
    for (const list_slot<object_data> &slot : qAsConst(scene_slots))
        delete slot.record;
    for (const list_slot<myComponent> &slot : qAsConst(component_slots))
        delete slot.record;
    for (const list_slot<node_data> &slot : qAsConst(node_slots))
        delete slot.record;
}

void delete_selection::undo()
{
    myGraphicsView *view = command_view();
    put_back_into_list(command_scene()->object_list, scene_slots);
    // A selected object that redo did not find in the scene has no slot, so it is left out of the
    // reselection.
    const address_set back = record_set(records_of(scene_slots));
    QList<object_data *> reselect;
    for (object_data *object : qAsConst(objects)) {
        if (back.contains(object))
            reselect.append(object);
    }
    select_objects(reselect, 1);
    put_back_into_list(view->components, component_slots);
    select_components(records_of(component_slots), 1);
    put_back_into_list(view->nodes, node_slots);
    for (int i = links.size() - 1; i >= 0; --i)
        restore_links(links.at(i));
    done = false;
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch | refresh_selection_nodes);
}

void delete_selection::redo()
{
    myGraphicsView *view = command_view();
    links.clear();
    links.reserve(nodes.size());
    for (node_data *node : qAsConst(nodes))
        links.append(save_links(node));

    // This is an upper bound for the set's size, since an object selected on its own and also part
    // of a selected component counts twice. Two selected objects and a component of three that
    // includes one of them reserve 5 places for 4 addresses.
    int records = objects.size();
    for (const myComponent *component : qAsConst(components))
        records += component->objects.size();
    address_set leaving;
    leaving.reserve(records);
    for (const object_data *object : qAsConst(objects))
        leaving.insert(object);
    for (const myComponent *component : qAsConst(components)) {
        for (const object_data *object : component->objects)
            leaving.insert(object);
    }
    scene_slots = take_from_list(command_scene()->object_list, leaving);
    select_objects(objects, 0);
    component_slots = take_from_list(view->components, record_set(components));
    select_components(components, 0);

    // The relink comes after the removals and before the free test, so that the test sees the
    // nodes without the records that left.
    view->relink_nodes(nodes);
    address_set free_nodes;
    free_nodes.reserve(nodes.size());
    for (const node_data *node : qAsConst(nodes)) {
        if (node_is_free(node))
            free_nodes.insert(node);
    }
    node_slots = take_from_list(view->nodes, free_nodes);
    forget_records(records_of(scene_slots), records_of(node_slots), records_of(component_slots));
    done = true;
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
