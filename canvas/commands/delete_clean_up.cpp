/*
 * Removes the highlighted wires of the current scene, then those of their end nodes that are left
 * free. The constructor fixes the list of wires; redo saves the links of the end nodes, takes out
 * the wires, relinks the nodes and removes the free ones. The slots redo fills are what undo puts
 * back and, while done is set, what the destructor deletes.
 */
#include "canvas/commands/delete_clean_up.h"

#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

delete_clean_up::delete_clean_up()
{
    for (object_data *object : qAsConst(command_scene()->object_list)) {
        if (object->kind == kind_wire && object->highlight)
            objects.append(object);
    }
}

delete_clean_up::~delete_clean_up()
{
    // Before the first redo and after an undo the document owns the records, so nothing is
    // deleted.
    if (!done)
        return;
    for (const list_slot<object_data> &slot : qAsConst(scene_slots))
        delete slot.record;
    for (const list_slot<node_data> &slot : qAsConst(node_slots))
        delete slot.record;
}

void delete_clean_up::undo()
{
    myGraphicsView *view = command_view();
    put_back_into_list(command_scene()->object_list, scene_slots);
    select_objects(records_of(scene_slots), 1);
    put_back_into_list(view->nodes, node_slots);
    for (int i = links.size() - 1; i >= 0; --i)
        restore_links(links.at(i));
    done = false;
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}

void delete_clean_up::redo()
{
    myGraphicsView *view = command_view();
    // The end nodes, each once, in the order the wires name them.
    QList<node_data *> ends;
    // Two wires A-B and B-C give the ends A, B, C: the shared node is saved and tested once.
    address_set seen;
    for (const object_data *wire : qAsConst(objects)) {
        for (node_data *node : {wire->node1, wire->node2}) {
            if (node && !seen.contains(node)) {
                seen.insert(node);
                ends.append(node);
            }
        }
    }
    // The links are saved before the wires go and the nodes are relinked, because undo needs them
    // as they were before both steps.
    links.clear();
    for (node_data *node : qAsConst(ends))
        links.append(save_links(node));
    scene_slots = take_from_list(command_scene()->object_list, record_set(objects));
    select_objects(objects, 0);
    view->relink_nodes(ends);
    address_set free_nodes;
    free_nodes.reserve(ends.size());
    for (const node_data *node : qAsConst(ends)) {
        if (node_is_free(node))
            free_nodes.insert(node);
    }
    node_slots = take_from_list(view->nodes, free_nodes);
    forget_records(records_of(scene_slots), records_of(node_slots), {});
    done = true;
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
