// Emptying and filling the selection, the rubber band, the move marks, the
// cached selection rectangle and the nodes the selection touches.

#include "canvas/commands/command_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// One selection rectangle for the whole program.
static QRect cached_selection_rect(0, 0, 0, 0);

// The flags on the records and the lists in the view describe the same selection, so both must be
// emptied together. Nodes carry no selected flag here; dropping selection_nodes is enough for
// them.
void myGraphicsView::deselect_all()
{
    current_document_guard guard(this, scene);
    // Clearing the flags in one pass and then the lists gives what deselecting
    // each record in turn gives, without searching the lists every time.
    for (object_data *object : qAsConst(selected_objects))
        object->selected = 0;
    selected_objects.clear();
    // A copy is walked, so the list handed to select_components stays whole even if that call
    // edits selected_components.
    const QList<myComponent *> parts = selected_components;
    select_components(parts, 0);
    selected_components.clear();
    selection_nodes.clear();
    // The rectangle is not recomputed here. The next caller of selection_rect that passes this
    // flag does it, and the selection_changed hook runs only then.
    selection_rect_stale = 1;
}

void myGraphicsView::select_all()
{
    current_document_guard guard(this, scene);
    QList<object_data *> free_objects;
    if (scene) {
        free_objects.reserve(scene->object_list.size());
        for (object_data *object : qAsConst(scene->object_list)) {
            // An object with an owner belongs to a component and is left to select_components.
            if (!object->owner)
                free_objects.append(object);
        }
    }
    select_objects(free_objects, 1);
    select_components(components, 1);
    // Takes every node at once, even one that no selected object touches. A later recompute
    // replaces this list with the nodes that collect_selection_nodes finds.
    selection_nodes = nodes;
    selection_rect_stale = 1;
}

// Flips each item that lies wholly inside the band, edges included; one that merely crosses it
// keeps its state. Each pair of lists is filled before any flag changes, so an item just switched
// off cannot be seen again and switched back on.
void myGraphicsView::toggle_selection_in_rect(const QRect &band)
{
    current_document_guard guard(this, scene);
    selection_rect_stale = 1;
    QList<object_data *> on, off;
    if (scene) {
        for (object_data *object : qAsConst(scene->object_list)) {
            if (object->owner)
                continue;
            // Pins of this kind skip the visibility test. They count only in a symbol file, and
            // only when their drill value equals the part of the view's own component.
            if (object->kind == kind_partpin) {
                if (file_type != file_symbol || !own_component || object->drill != own_component->part)
                    continue;
            } else if (!object->is_visible()) {
                continue;
            }
            if (!band.contains(object->drag_rect()))
                continue;
            (object->selected ? off : on).append(object);
        }
    }
    select_objects(off, 0);
    select_objects(on, 1);
    QList<myComponent *> parts_on, parts_off;
    for (myComponent *component : qAsConst(components)) {
        if (component->is_visible() && band.contains(component->rect))
            (component->selected ? parts_off : parts_on).append(component);
    }
    select_components(parts_off, 0);
    select_components(parts_on, 1);
}

// Sets the moving flags from the selection according to mode. Node flags are cleared first in
// every mode, so an unknown letter still clears the nodes but leaves the objects' flags alone.
void myGraphicsView::mark_for_move(char mode)
{
    for (node_data *node : qAsConst(nodes))
        node->moving = 0;
    const QList<object_data *> empty;
    const QList<object_data *> &objects = scene ? scene->object_list : empty;
    switch (mode) {
    case 'M':
    case 'C':
        for (object_data *object : objects)
            object->moving = object->selected;
        // Relies on selection_nodes being up to date, so a stale selection has to be recomputed
        // before this.
        for (node_data *node : qAsConst(selection_nodes))
            node->moving = 1;
        break;
    case 'D':
        for (object_data *object : objects)
            object->moving = object->selected;
        // An owned node follows its owner. A free node moves only if all its wires are selected:
        // with one of two wires selected it stays put, and with no wires it moves.
        for (node_data *node : qAsConst(selection_nodes)) {
            bool moves;
            if (node->owner) {
                moves = node->owner->moving;
            } else {
                moves = true;
                for (const object_data *wire : qAsConst(node->connected)) {
                    if (!wire->selected) {
                        moves = false;
                        break;
                    }
                }
            }
            if (!moves)
                continue;
            node->moving = 1;
            // For an owned node this can mark wires that are not selected, so they follow the end
            // that moves.
            for (object_data *wire : qAsConst(node->connected))
                wire->moving = 1;
        }
        break;
    case 'R':
        drag_delta = QPoint(0, 0);
        for (object_data *object : objects)
            object->moving = 0;
        break;
    default:
        break;
    }
}

// With recompute false this only returns the cached value. Otherwise it also refreshes
// selection_nodes and clears the stale flag.
QRect myGraphicsView::selection_rect(bool recompute)
{
    if (recompute) {
        // A null rectangle is ignored by united, so the origin is not drawn into the result. With
        // nothing selected it stays null, which zoom_to_selection tests for.
        QRect r(0, 0, 0, 0);
        for (const object_data *object : qAsConst(selected_objects))
            r = r.united(object->drag_rect());
        for (const myComponent *component : qAsConst(selected_components))
            r = r.united(component->rect);
        cached_selection_rect = r;
        collect_selection_nodes();
        selection_rect_stale = 0;
        // Called last, so a listener finds the new rectangle and nodes, and can ask for the
        // rectangle with the cleared flag without starting another recompute.
        if (shell_hooks.selection_changed)
            shell_hooks.selection_changed();
    }
    return cached_selection_rect;
}

static void add_selection_nodes(QList<node_data *> &list, address_set &seen, const object_data *object)
{
    // The set answers the duplicate test without searching the list: two wires meeting at one node
    // add it once. Null ends are skipped.
    auto add = [&](node_data *node) {
        if (node && !seen.contains(node)) {
            seen.insert(node);
            list.append(node);
        }
    };
    switch (object->kind) {
    case kind_wire:
        add(object->node1);
        add(object->node2);
        break;
    case kind_pin:
    case kind_pad:
    case kind_via:
    case kind_port:
    case kind_power:
        add(object->node1);
        break;
    default:
        break;
    }
}

void myGraphicsView::collect_selection_nodes()
{
    selection_nodes.clear();
    address_set seen;
    for (const object_data *object : qAsConst(selected_objects))
        add_selection_nodes(selection_nodes, seen, object);
    for (const myComponent *component : qAsConst(selected_components)) {
        for (const object_data *object : component->objects)
            add_selection_nodes(selection_nodes, seen, object);
    }
}
