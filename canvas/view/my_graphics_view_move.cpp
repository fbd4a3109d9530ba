// The commands of a finished move or drag, the splitting and joining of a
// dragged node, and the relinking of nodes from the scene.

#include <QCoreApplication>

#include "canvas/commands/command_support.h"
#include "canvas/commands/connection_move_node.h"
#include "canvas/commands/join_node.h"
#include "canvas/commands/move_comp.h"
#include "canvas/commands/move_obj.h"
#include "canvas/commands/select_obj.h"
#include "canvas/commands/split_node.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/selection_topology.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// A node that goes with a drag: its owner moves, or every wire on it is
// selected (a node without wires counts as moving).
static bool moves_with_drag(const node_data *node)
{
    // An owner settles the question alone, so the wires count for free nodes only. A free node
    // with three wires of which two are selected stays behind.
    if (node->owner)
        return node->owner->moving;
    for (const object_data *wire : node->connected) {
        if (!wire->selected)
            return false;
    }
    return true;
}

void myGraphicsView::finish_move(char mode)
{
    const qint32 dx = drag_delta.x();
    const qint32 dy = drag_delta.y();
    // For a drag, or a move that was not prepared, the undo macro starts here. Otherwise one must
    // already be open, because the endMacro below runs in both cases.
    const bool open_macro = mode == 'D' || !move_prepared;
    if (open_macro) {
        undo_stack.beginMacro(mode == 'D' ? QCoreApplication::translate("myGraphicsView", "Drag")
                                          : QCoreApplication::translate("myGraphicsView", "Move"));
    }
    // The loops walk copies of the lists, because push runs a command's redo at once and that may
    // change the selection while it is being read.
    const QList<object_data *> objects = selected_objects;
    for (object_data *object : objects) {
        if (object->kind == kind_wire) {
            undo_stack.push(new select_obj(object));
        } else if (object->kind == kind_via) {
            // A via pushes no move_obj here; the wires on its node get a select_obj instead, and
            // its node is dealt with in the node loop below.
            if (object->node1) {
                const QList<object_data *> wires = object->node1->connected;
                for (object_data *wire : wires)
                    undo_stack.push(new select_obj(wire));
            }
        } else if (object->moving) {
            undo_stack.push(new move_obj(dx, dy, object));
        }
    }
    const QList<myComponent *> parts = selected_components;
    for (myComponent *component : parts)
        undo_stack.push(new move_comp(dx, dy, component));
    // In move mode every node the selection touches goes with it, as the
    // move showed it; in drag mode only those the drag carries.
    const QList<node_data *> touched = selection_nodes;
    for (node_data *node : touched) {
        if (mode == 'M' || moves_with_drag(node))
            undo_stack.push(new connection_move_node(dx, dy, node));
    }
    // Joining comes after the node moves, when the nodes have reached their final points, and
    // before endMacro, so that one undo takes back both.
    if (is_schematic)
        join_selected_nodes();
    undo_stack.endMacro();
    move_prepared = 0;
}

void myGraphicsView::split_node_for_drag(node_data *node)
{
    // A free node with two wires or fewer is left whole. An owned node, or one where three wires
    // meet, gets a split_node command.
    if (node && (node->owner || node->connected.size() >= 3))
        undo_stack.push(new split_node(node));
}

node_data *myGraphicsView::join_coincident_nodes(node_data *node)
{
    const qint8 first = node_first_layer(node);
    const qint8 last = node_last_layer(node);
    for (node_data *other : qAsConst(nodes)) {
        if (other == node || other->point != node->point)
            continue;
        if (node->owner && other->owner)
            continue;
        if (!node_on_layers(other, first, last))
            continue;
        // The removed node is asked for before the push, since the undo stack owns the command
        // from then on. Returning at once also avoids going on through a node list that the join
        // may have changed.
        auto *join = new join_node(node, other);
        node_data *gone = join->removed();
        undo_stack.push(join);
        return gone;
    }
    return nullptr;
}

void myGraphicsView::relink_node(node_data *node)
{
    relink_nodes({node});
}

void myGraphicsView::relink_nodes(const QList<node_data *> &list)
{
    if (list.isEmpty())
        return;
    // Collecting the nodes in a set lets one pass over the scene relink the whole list.
    const address_set wanted = record_set(list);
    for (node_data *node : list) {
        node->owner = nullptr;
        node->connected.clear();
    }
    // Without a scene the nodes stay as just cleared, with no owner and no wires.
    if (!scene)
        return;
    for (object_data *object : qAsConst(scene->object_list)) {
        switch (object->kind) {
        case kind_wire:
            if (object->node1 && wanted.contains(object->node1))
                object->node1->connected.append(object);
            // A wire with both ends on the same node is entered there once, not twice.
            if (object->node2 && object->node2 != object->node1 && wanted.contains(object->node2))
                object->node2->connected.append(object);
            break;
        case kind_pin:
        case kind_pad:
        case kind_via:
        case kind_port:
        case kind_power:
            if (object->node1 && wanted.contains(object->node1))
                object->node1->owner = object;
            break;
        default:
            break;
        }
    }
}
