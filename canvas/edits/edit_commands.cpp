#include "canvas/edits/edit_commands.h"

#include <QVector>

#include "canvas/commands/change_footprint_side.h"
#include "canvas/commands/change_wire_width.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/commands/mirror_comp.h"
#include "canvas/commands/mirror_node.h"
#include "canvas/commands/mirror_obj.h"
#include "canvas/commands/rotate_comp.h"
#include "canvas/commands/rotate_node.h"
#include "canvas/commands/rotate_obj.h"
#include "canvas/edits/removal_preparation.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/selection_topology.h"
#include "design/board/board_connectivity.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {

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
    view->escape();
    {
        updates_off_scope updates(view);
        undo_macro_scope macro(view, macro_text);
        prepare_board_delete();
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
    // A move or route in progress ends first: its macro must not take in
    // this one, and the move it prepared is not this command's to clear.
    view->escape();
    const QPoint centre = view->transform_centre();
    const qint32 cx = centre.x(), cy = centre.y();
    const bool rotate = kind == transform_kind::rotate_right || kind == transform_kind::rotate_left;
    const quint8 byte = (kind == transform_kind::rotate_right || kind == transform_kind::mirror_horizontal) ? 1 : 0;
    view->collect_selection_nodes();
    {
        updates_off_scope updates(view);
        undo_macro_scope macro(view, macro_text);
        prepare_removal(view);
        const QList<node_data *> nodes = view->selection_nodes;
        for (node_data *node : nodes) {
            if (rotate)
                view->undo_stack.push(new rotate_node(cx, cy, node, byte));
            else
                view->undo_stack.push(new mirror_node(cx, cy, node, byte));
        }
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
        if (view->is_schematic)
            join_selected_nodes();
    }
    move_prepared = 0;
}

void change_selection_wire_width(myGraphicsView *view, double penwidth, const QString &macro_text)
{
    if (!view || view->selected_objects.isEmpty())
        return;
    view->escape();
    updates_off_scope updates(view);
    undo_macro_scope macro(view, macro_text);
    const QList<object_data *> objects = view->selected_objects;
    for (object_data *object : objects)
        view->undo_stack.push(new change_wire_width(object, penwidth));
}

void select_track_chain(object_data *object, bool connected)
{
    // Depth first, as the recursion would go: the ends of an object in turn
    // (node1, then node2), on each the wires in list order, every wire's own
    // chain walked before its next sibling. The order of selection reaches
    // copies and files. An explicit stack, so that a long run cannot
    // exhaust the call stack.
    struct frame {
        object_data *object;
        int next_end;                // 0: node1 is next, 1: node2, 2: done
        QList<object_data *> wires;  // of the end being walked (a copy)
        int next_wire;
    };
    object->set_selected(1);
    QVector<frame> stack{{object, 0, {}, 0}};
    while (!stack.isEmpty()) {
        frame &top = stack.last();
        if (top.next_wire < top.wires.size()) {
            object_data *wire = top.wires.at(top.next_wire++);
            if (!wire->selected) {
                wire->set_selected(1);
                stack.append({wire, 0, {}, 0});
            }
            continue;
        }
        if (top.next_end == 2) {
            stack.removeLast();
            continue;
        }
        node_data *n = top.next_end == 0 ? top.object->node1 : top.object->node2;
        ++top.next_end;
        top.wires = n && chain_passes(n, connected) ? n->connected : QList<object_data *>();
        top.next_wire = 0;
    }
}

void select_track_of_selection(myGraphicsView *view, bool connected)
{
    if (!view || view->selected_objects.isEmpty())
        return;
    view->escape();
    object_data *first = view->selected_objects.first();
    updates_off_scope updates(view);
    select_track_chain(first, connected);
    view->selection_rect_stale = 1;
}

void select_net_of_selection(myGraphicsView *view)
{
    if (!view || view->selected_objects.isEmpty())
        return;
    view->escape();
    if (view == board_view)
        update_board_connectivity();
    else
        compute_board_connectivity();
    const object_data *first = view->selected_objects.first();
    if (!first->node1 || first->node1->net < 1)
        return;
    // The net of the track's end: a track between two nets carries -1, and
    // that must not select every other conflict on the board.
    const qint32 net = first->node1->net;
    updates_off_scope updates(view);
    const QList<object_data *> objects = view->scene->object_list;
    for (object_data *o : objects)
        if (o->kind == kind_wire && o->net == net && !o->selected)
            o->set_selected(1);
    view->selection_rect_stale = 1;
}
