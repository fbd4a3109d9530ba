/*
 * Merges one node into another and can part them again. The constructor decides which node stays
 * and looks for a wire that joins the two; redo takes that wire out, repoints the other wires of
 * the removed node and notes in moved_end which end it changed. Undo reads those notes to turn the
 * ends back, then restores both wire lists from their copies.
 */
#include "canvas/commands/join_node.h"

#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

join_node::join_node(node_data *a, node_data *b)
{
    // When neither node has an owner, a is the one that goes.
    if (!a->owner) {
        kept_node = b;
        removed_node = a;
    } else {
        kept_node = a;
        removed_node = b;
    }
    for (object_data *object : qAsConst(removed_node->connected)) {
        if ((object->node1 == kept_node && object->node2 == removed_node)
            || (object->node1 == removed_node && object->node2 == kept_node))
            joining_wire = object;
    }
}

join_node::~join_node()
{
    if (!done)
        return;
    for (const list_slot<node_data> &slot : qAsConst(node_slot))
        delete slot.record;
    for (const list_slot<object_data> &slot : qAsConst(wire_slot))
        delete slot.record;
}

void join_node::undo()
{
    put_back_into_list(command_view()->nodes, node_slot);
    // moved_end runs parallel to the list as redo left it, without the joining wire, so this loop
    // must come before removed_wires is assigned back. With wires w1, j, w2 and j joining, redo
    // leaves w1, w2 and notes such as 1, 2; in the full list the second note would fall on j
    // instead of w2.
    const QList<object_data *> &moved = removed_node->connected;
    for (int i = 0; i < moved.size() && i < moved_end.size(); ++i) {
        object_data *object = moved.at(i);
        if (moved_end.at(i) == 1)
            object->node1 = removed_node;
        else if (moved_end.at(i) == 2)
            object->node2 = removed_node;
    }
    kept_node->connected = kept_wires;
    if (joining_wire) {
        put_back_into_list(command_scene()->object_list, wire_slot);
        if (wire_was_selected && !wire_slot.isEmpty())
            joining_wire->set_selected(1);
    }
    removed_node->connected = removed_wires;
    for (object_data *object : qAsConst(removed_node->connected))
        refresh_geometry(object);
    if (joining_wire)
        refresh_geometry(joining_wire);
    done = false;
    raise_refresh_flags(refresh_selection_rect | refresh_plane_sketch);
}

void join_node::redo()
{
    kept_wires = kept_node->connected;
    removed_wires = removed_node->connected;
    if (joining_wire) {
        // The selection is read here because forget_records, further down, deselects the wire.
        wire_was_selected = joining_wire->selected;
        wire_slot = take_from_list(command_scene()->object_list, record_set(QList<object_data *>{joining_wire}));
        // The joining wire leaves both lists before the loop, which therefore does not repoint it:
        // its ends still name both nodes when undo brings it back.
        kept_node->connected.removeAll(joining_wire);
        removed_node->connected.removeAll(joining_wire);
    }
    moved_end.clear();
    for (object_data *object : qAsConst(removed_node->connected)) {
        kept_node->connected.append(object);
        if (object->node1 == removed_node) {
            object->node1 = kept_node;
            moved_end.append(1);
        } else if (object->node2 == removed_node) {
            object->node2 = kept_node;
            moved_end.append(2);
        } else {
            moved_end.append(0);
        }
        refresh_geometry(object);
    }
    node_slot = take_from_list(command_view()->nodes, record_set(QList<node_data *>{removed_node}));
    QList<object_data *> gone_wire;
    if (joining_wire)
        gone_wire.append(joining_wire);
    forget_records(gone_wire, {removed_node}, {});
    done = true;
    raise_refresh_flags(refresh_selection_rect | refresh_plane_sketch);
}
