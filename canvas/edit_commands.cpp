/*
 * Carries out edits on a view's selection: deletion, side change, turns and mirrorings, wire
 * width, and the extension of a selection along a track or net. The edits push their undo commands
 * inside one macro, so that a single undo reverses them together; where parts are removed or
 * transformed, a preparation runs first in the same macro. The selecting functions set the
 * selected flags directly and push nothing.
 */
#include "canvas/edit_commands.h"

#include "canvas/commands/change_footprint_side.h"
#include "canvas/commands/change_wire_width.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/commands/mirror_comp.h"
#include "canvas/commands/mirror_node.h"
#include "canvas/commands/mirror_obj.h"
#include "canvas/commands/rotate_comp.h"
#include "canvas/commands/rotate_node.h"
#include "canvas/commands/rotate_obj.h"
#include "canvas/current_document.h"
#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"
#include "canvas/removal_preparation.h"
#include "canvas/selection_topology.h"
#include "canvas/tool_support.h"
#include "design/board_connectivity.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"

namespace {

// Callers run this inside their undo macro and ahead of their own commands, and clear
// move_prepared once the macro is closed.
void prepare_removal(myGraphicsView *view)
{
    if (view->is_schematic)
        disconnect_moved_pins();
    else
        prepare_board_delete();
}

bool has_selection(const myGraphicsView *view)
{
    return view && (!view->selected_objects.isEmpty() || !view->selected_components.isEmpty());
}

// The walk of a track chain goes on through the node.
bool chain_passes(const node_data *node, bool connected)
{
    // An owner other than a via ends the chain whatever the connected argument says. Without
    // connected, a branch ends it too: a node with 2 wires lets the walk through, one with 3 does
    // not.
    const object_data *owner = node->owner;
    if (owner && owner->kind != kind_via)
        return false;
    return connected || node->connected.size() < 3;
}

}  // namespace

void delete_selection_of(myGraphicsView *view, const QString &macro_text)
{
    if (!has_selection(view))
        return;
    view->escape();
    {
        updates_off_scope updates(view);
        undo_macro_scope macro(view, macro_text);
        prepare_removal(view);
        view->undo_stack.push(new delete_selection);
    }
    // The preparation was for this removal, not for a move to come.
    move_prepared = 0;
    net_highlight_on = 0;
}

void change_selection_side(myGraphicsView *view, const QString &macro_text)
{
    if (!view || view->is_schematic || view->selected_components.isEmpty())
        return;
    {
        updates_off_scope updates(view);
        undo_macro_scope macro(view, macro_text);
        prepare_board_delete();
        // A push runs the command's redo at once, so the loop goes over a copy of the list that a
        // change of the selection cannot disturb.
        const QList<myComponent *> components = view->selected_components;
        for (myComponent *component : components)
            view->undo_stack.push(new change_footprint_side(component));
    }
    move_prepared = 0;
}

void transform_selection(myGraphicsView *view, transform_kind kind, const QString &macro_text)
{
    if (!has_selection(view))
        return;
    // The centre is taken once, before anything moves, so that nodes, objects and components all
    // transform about the same point.
    const QPoint centre = view->transform_centre();
    const qint32 cx = centre.x(), cy = centre.y();
    const bool rotate = kind == transform_kind::rotate_right || kind == transform_kind::rotate_left;
    // Rotate right and mirror horizontal give 1, the other kinds 0. The undo of a rotation works
    // by flipping this bit.
    const quint8 byte = (kind == transform_kind::rotate_right || kind == transform_kind::mirror_horizontal) ? 1 : 0;
    view->collect_selection_nodes();
    {
        updates_off_scope updates(view);
        undo_macro_scope macro(view, macro_text);
        prepare_removal(view);
        // Read after the preparation, so that any change it makes to the selection's nodes is
        // included.
        const QList<node_data *> nodes = view->selection_nodes;
        for (node_data *node : nodes) {
            if (rotate)
                view->undo_stack.push(new rotate_node(cx, cy, node, byte));
            else
                view->undo_stack.push(new mirror_node(cx, cy, node, byte));
        }
        // Nodes, free objects and components each get their own commands. A rotate_node refreshes
        // the wires at its node, a rotate_obj turns the object itself, and a rotate_comp turns the
        // component's anchor and all objects in its list.
        const QList<object_data *> objects = view->selected_objects;
        for (object_data *object : objects) {
            if (rotate)
                view->undo_stack.push(new rotate_obj(cx, cy, object, byte));
            else
                view->undo_stack.push(new mirror_obj(cx, cy, object, byte));
        }
        const QList<myComponent *> components = view->selected_components;
        for (myComponent *component : components) {
            if (rotate)
                view->undo_stack.push(new rotate_comp(cx, cy, component, byte));
            else
                view->undo_stack.push(new mirror_comp(cx, cy, component, byte));
        }
        // Joining waits until everything stands in its new place, and stays inside the macro.
        if (view->is_schematic)
            join_selected_nodes();
    }
    move_prepared = 0;
}

void change_selection_wire_width(myGraphicsView *view, double penwidth, const QString &macro_text)
{
    if (!view || view->selected_objects.isEmpty())
        return;
    updates_off_scope updates(view);
    undo_macro_scope macro(view, macro_text);
    // Each selected object gets a command, since its kind is not tested here. Selected components
    // are left out.
    const QList<object_data *> objects = view->selected_objects;
    for (object_data *object : objects)
        view->undo_stack.push(new change_wire_width(object, penwidth));
}

void select_track_chain(object_data *object, bool connected)
{
    // A worklist in place of recursion: a long run must not exhaust the stack.
    object->set_selected(1);
    QList<object_data *> pending{object};
    while (!pending.isEmpty()) {
        const object_data *o = pending.takeLast();
        for (node_data *n : {o->node1, o->node2}) {
            if (!n || !chain_passes(n, connected))
                continue;
            const QList<object_data *> wires = n->connected;
            for (object_data *wire : wires) {
                // The selected flag doubles as the visited mark: a wire enters the worklist at
                // most once, so a closed loop of tracks still ends the walk. A wire that was
                // selected beforehand is not walked through.
                if (wire->selected)
                    continue;
                wire->set_selected(1);
                pending.append(wire);
            }
        }
    }
}

void select_track_of_selection(myGraphicsView *view, bool connected)
{
    if (!view || view->selected_objects.isEmpty())
        return;
    // Only the first selected object starts a walk; the others just stay selected.
    object_data *first = view->selected_objects.first();
    updates_off_scope updates(view);
    select_track_chain(first, connected);
    view->selection_rect_stale = 1;
}

void select_net_of_selection(myGraphicsView *view)
{
    if (!view || view->selected_objects.isEmpty())
        return;
    // The nets are recomputed before they are read below. For the board this goes through
    // update_board_connectivity, which makes the board the current document for the computation.
    if (view == board_view)
        update_board_connectivity();
    else
        compute_board_connectivity();
    const object_data *first = view->selected_objects.first();
    // A start without a first node, or with a net below 1 there, selects nothing.
    if (!first->node1 || first->node1->net < 1)
        return;
    // The net of the track's end: a track between two nets carries -1, and
    // that must not select every other conflict on the board.
    const qint32 net = first->node1->net;
    updates_off_scope updates(view);
    const QList<object_data *> objects = view->scene->object_list;
    // The wire's own net must match exactly. From a track whose node1 is on net 5 and whose other
    // end is on net 7, the wires of net 5 are selected.
    for (object_data *o : objects)
        if (o->kind == kind_wire && o->net == net && !o->selected)
            o->set_selected(1);
    view->selection_rect_stale = 1;
}
