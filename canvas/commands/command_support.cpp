/*
 * Gives the undo commands their shared access to the current view, scene and selection. Records
 * are put into and taken out of the document's lists here, and the forget functions clear the
 * selection, hover, hit and press links that would otherwise point at records no longer in the
 * document. Lists are filtered in one pass against an address_set, so that large selections do not
 * cost a search per record.
 */
#include "canvas/commands/command_support.h"

#include <algorithm>

#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/ratsnest.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

myGraphicsView *command_view()
{
    return current_view;
}

myGraphicsScene *command_scene()
{
    return current_scene;
}

// Flags are only raised here: a bit that is not given leaves its flag as it was, and calls can add
// up. Without a current view nothing happens.
void raise_refresh_flags(int flags)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    if (flags & refresh_ratsnest)
        view->ratsnest_stale = 1;
    if (flags & refresh_selection_rect)
        view->selection_rect_stale = 1;
    if (flags & refresh_plane_sketch)
        view->ground_plane_sketch = 1;
    if (flags & refresh_selection_nodes)
        view->selection_nodes_stale = 1;
}

// Equal neighbours count as sorted, and so does an empty list.
static bool sorted_by_descending_layer(const QList<object_data *> &list)
{
    for (int i = 1; i < list.size(); ++i) {
        if (list.at(i - 1)->layer < list.at(i)->layer)
            return false;
    }
    return true;
}

void scene_insert_all(const QList<object_data *> &objects)
{
    myGraphicsScene *scene = current_scene;
    if (!scene || objects.isEmpty())
        return;
    QList<object_data *> &list = scene->object_list;
    // The merge relies on a sorted list; an unsorted one, or a handful of objects, goes through
    // the scene's own insertion.
    if (objects.size() < 4 || !sorted_by_descending_layer(list)) {
        for (object_data *object : objects)
            scene->insert_object(object);
        return;
    }
    // Inserting one by one puts each object after the objects of its own
    // and higher layers, so the new ones end each layer's run in their
    // own order: a stable merge gives the same list.
    QList<object_data *> incoming = objects;
    // Stability keeps new objects of one layer in the order they were given.
    std::stable_sort(incoming.begin(), incoming.end(),
                     [](const object_data *a, const object_data *b) { return a->layer > b->layer; });
    QList<object_data *> merged;
    merged.reserve(list.size() + incoming.size());
    int i = 0;
    for (object_data *object : qAsConst(incoming)) {
        // Listed objects of the same layer go first. With layers 9 5 2 listed and 7 5 incoming,
        // the result is 9, new 7, 5, new 5, 2.
        while (i < list.size() && list.at(i)->layer >= object->layer)
            merged.append(list.at(i++));
        merged.append(object);
    }
    while (i < list.size())
        merged.append(list.at(i++));
    list.swap(merged);
}

// The result tells the caller whether the object was really listed; commands use it to decide
// whether they now own the object.
bool scene_take(object_data *object)
{
    myGraphicsScene *scene = current_scene;
    return scene && scene->object_list.removeAll(object) > 0;
}

void put_node(node_data *node)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    // A node that returns to the document must no longer count as retired.
    if (!view->retired_nodes.isEmpty())
        view->retired_nodes.remove(node);
    view->nodes.append(node);
}

bool take_node(node_data *node)
{
    myGraphicsView *view = current_view;
    if (!view)
        return false;
    // A node a command appended is normally the last one.
    if (!view->nodes.isEmpty() && view->nodes.last() == node) {
        // This shortcut spares a search through the whole list, and it expects a node to be listed
        // once.
        view->nodes.removeLast();
        return true;
    }
    return view->nodes.removeAll(node) > 0;
}

node_links save_links(node_data *node)
{
    return {node, node->owner, node->connected};
}

// Writes to the very node the links were saved from, so that node must still exist. Its present
// owner and wire list are overwritten, not merged.
void restore_links(const node_links &links)
{
    links.node->owner = links.owner;
    links.node->connected = links.connected;
}

// The listed records whose selection flag is not the flag.
template <class T>
static address_set listed_without_flag(const QList<T *> &list, quint8 flag)
{
    address_set set;
    for (const T *record : list) {
        if (record->selected != flag)
            set.insert(record);
    }
    return set;
}

// Sets the flag on the objects and keeps the current view data's selected list in step. Objects
// that already have the flag are passed over, so the flags and the list must agree beforehand.
// Without view data the flags still change.
void select_objects(const QList<object_data *> &objects, quint8 flag)
{
    view_data *view = current_view_data;
    if (flag) {
        // A record reaches the append at most once (its flag is set on the
        // way), so only the listed records whose flag differs could be
        // listed twice.
        const address_set listed = listed_without_flag(view ? view->selected_objects : QList<object_data *>(), flag);
        for (object_data *object : objects) {
            if (object->selected == flag)
                continue;
            object->selected = flag;
            // An object with an owner gets the flag but no entry of its own; it is selected
            // through its component.
            if (object->owner || !view)
                continue;
            // An object going from one non-zero flag to another may be listed already.
            if (!listed.contains(object))
                view->selected_objects.append(object);
        }
        return;
    }
    address_set leaving;
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        object_data *object = objects.at(i);
        if (object->selected == flag)
            continue;
        object->selected = flag;
        if (object->owner)
            continue;
        // Room for the rest at the first one leaving: a whole selection
        // leaves without the table growing, a footprint's own objects
        // (never listed) make none.
        if (leaving.isEmpty())
            leaving.reserve(count - i);
        leaving.insert(object);
    }
    // The objects leave the list together, after the loop, in a single pass.
    if (view && !leaving.isEmpty())
        take_from_list(view->selected_objects, leaving);
}

void select_components(const QList<myComponent *> &components, quint8 flag)
{
    view_data *view = current_view_data;
    address_set listed;
    if (flag && view)
        listed = listed_without_flag(view->selected_components, flag);
    address_set leaving;
    if (!flag)
        leaving.reserve(components.size());
    QList<object_data *> objects;
    for (myComponent *component : components) {
        // Skipping a component also skips its objects, even if their own flags differ.
        if (component->selected == flag)
            continue;
        component->selected = flag;
        if (view) {
            if (flag) {
                if (!listed.contains(component))
                    view->selected_components.append(component);
            } else {
                leaving.insert(component);
            }
        }
        objects.append(component->objects);
    }
    if (view && !leaving.isEmpty())
        take_from_list(view->selected_components, leaving);
    // The objects of all changed components go in one call, so the object list is filtered once,
    // not once per component.
    select_objects(objects, flag);
}

// Removes what the current view, the hit lists and the node links still hold of the given records.
// The records are read here, so they must still be alive: call this before deleting them.
void forget_records(const QList<object_data *> &objects, const QList<node_data *> &nodes,
                    const QList<myComponent *> &components)
{
    if (objects.isEmpty() && nodes.isEmpty() && components.isEmpty())
        return;
    // Deselecting comes first because it takes the records off the selected lists as it clears
    // their flags.
    select_components(components, 0);
    select_objects(objects, 0);
    // An object given both by itself and through its component is counted twice, which merely
    // reserves more room.
    int records = objects.size() + components.size();
    for (const myComponent *component : components)
        records += component->objects.size();
    address_set gone;
    gone.reserve(records);
    for (const object_data *object : objects)
        gone.insert(object);
    for (const myComponent *component : components) {
        gone.insert(component);
        for (const object_data *object : component->objects)
            gone.insert(object);
    }
    const address_set gone_nodes = record_set(nodes);

    if (myGraphicsView *view = current_view) {
        // Wire and node are dropped as a pair, even if just one of them is going. An unset link
        // matches nothing as long as no null record was given.
        if (gone.contains(view->hover_wire) || gone_nodes.contains(view->hover_node)) {
            view->hover_wire = nullptr;
            view->hover_node = nullptr;
        }
        if (gone.contains(view->hover_shape)) {
            view->hover_shape = nullptr;
            // The vertex mark describes the hovered shape, so it goes with it.
            view->hover_on_vertex = 0;
        }
        if (gone.contains(view->hover_ident))
            view->hover_ident = nullptr;
        if (gone.contains(view->hover_value))
            view->hover_value = nullptr;
        if (gone.contains(view->hover_pad))
            view->hover_pad = nullptr;
        if (!gone_nodes.isEmpty() && !view->selection_nodes.isEmpty())
            take_from_list(view->selection_nodes, gone_nodes);
    }
    // The hit lists are not part of the view, so they are cleaned even when there is none.
    if (!hit_objects.isEmpty())
        take_from_list(hit_objects, gone);
    if (!hit_components.isEmpty())
        take_from_list(hit_components, gone);
    if (!gone_nodes.isEmpty()) {
        // Pointers to the links themselves, so that the loop can reset them in place.
        for (node_data **link : {&press_node, &previous_press_node, &cursor_node, &release_node}) {
            if (gone_nodes.contains(*link))
                *link = nullptr;
        }
        if (!ratsnest_lines.isEmpty()) {
            QVector<ratsnest_line> kept;
            kept.reserve(ratsnest_lines.size());
            for (const ratsnest_line &line : qAsConst(ratsnest_lines)) {
                // A line needs both its nodes, so losing either end drops it; the others keep
                // their order.
                if (!gone_nodes.contains(line.a) && !gone_nodes.contains(line.b))
                    kept.append(line);
            }
            ratsnest_lines.swap(kept);
        }
    }
}

void forget_object(object_data *object)
{
    forget_records({object}, {}, {});
}

void forget_node(node_data *node)
{
    forget_records({}, {node}, {});
}

// Drops the links wholesale instead of matching them against records. The view may be null; the
// hit list and the node links are cleared all the same.
void forget_document_links(myGraphicsView *view)
{
    clear_hit_list();
    press_node = previous_press_node = cursor_node = release_node = nullptr;
    if (view) {
        view->clear_hover();
        view->hover_on_vertex = 0;
    }
}
