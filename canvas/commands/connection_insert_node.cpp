/*
 * Splits a wire into two halves at a middle node and can put the single wire back. The constructor
 * makes both halves and links them to the middle node; redo swaps them into the scene for the wire
 * and rewrites the end nodes' wire lists, which undo restores from copies. Two flags record which
 * side of the swap the command owns, and the destructor deletes by them.
 */
#include "canvas/commands/connection_insert_node.h"

#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

static object_data *half_of(const object_data *wire, node_data *from, node_data *to)
{
    auto *half = new object_data(kind_wire);
    half->node1 = from;
    half->node2 = to;
    half->layer = wire->layer;
    half->layerto = wire->layerto;
    half->penwidth = wire->penwidth;
    return half;
}

// The middle node's wire list is filled here and not in redo, so repeated undo and redo do not add
// the halves again.
connection_insert_node::connection_insert_node(object_data *wire_, node_data *middle_node_)
    : wire(wire_), first_half(half_of(wire_, wire_->node1, middle_node_)),
      second_half(half_of(wire_, middle_node_, wire_->node2)), middle_node(middle_node_)
{
    middle_node->connected.append(first_half);
    middle_node->connected.append(second_half);
    refresh_geometry(first_half);
    refresh_geometry(second_half);
}

connection_insert_node::~connection_insert_node()
{
    if (halves_held) {
        delete first_half;
        delete second_half;
    }
    if (wire_held)
        delete wire;
}

void connection_insert_node::undo()
{
    myGraphicsScene *scene = command_scene();
    wire->node2->connected = end2_wires;
    wire->node1->connected = end1_wires;
    put_back_into_list(scene->object_list, wire_slot);
    wire_held = false;
    wire->set_selected(0);
    take_from_list(scene->object_list, record_set(QList<object_data *>{first_half, second_half}));
    forget_records({first_half, second_half}, {}, {});
    halves_held = true;
    command_view()->hover_wire = nullptr;
    raise_refresh_flags(refresh_selection_rect | refresh_plane_sketch);
}

void connection_insert_node::redo()
{
    myGraphicsScene *scene = command_scene();
    // Both lists are copied before any relinking: undo assigns them back whole, which also
    // restores the wire's place in each.
    end1_wires = wire->node1->connected;
    end2_wires = wire->node2->connected;
    scene->insert_object(first_half);
    first_half->set_selected(0);
    scene->insert_object(second_half);
    second_half->set_selected(0);
    halves_held = false;
    wire_slot = take_from_list(scene->object_list, record_set(QList<object_data *>{wire}));
    // A wire that was not in the scene leaves an empty slot and does not pass to this command.
    wire_held = !wire_slot.isEmpty();
    forget_object(wire);
    wire->node1->connected.removeAll(wire);
    wire->node1->connected.append(first_half);
    wire->node2->connected.removeAll(wire);
    wire->node2->connected.append(second_half);
    command_view()->hover_wire = nullptr;
    raise_refresh_flags(refresh_selection_rect | refresh_plane_sketch);
}
