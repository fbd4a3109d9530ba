/*
 * Moves the wires that part from a pin onto a new node at the same point. The constructor chooses
 * them once, by comparing selection bytes; redo and undo then walk the new node's wire list to
 * repoint their ends.
 */
#include "canvas/commands/disconnect_pin.h"

#include "canvas/commands/command_support.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

disconnect_pin::disconnect_pin(object_data *pin_) : pin(pin_), new_node(new node_data), pin_node(pin_->node1)
{
    new_node->point = pin_node->point;
    for (object_data *wire : qAsConst(pin_node->connected)) {
        if (wire->selected != pin->selected)
            new_node->connected.append(wire);
    }
}

disconnect_pin::~disconnect_pin()
{
    if (held)
        delete new_node;
}

void disconnect_pin::undo()
{
    held = take_node(new_node);
    forget_node(new_node);
    for (object_data *wire : qAsConst(new_node->connected)) {
        if (wire->node1 == new_node)
            wire->node1 = pin_node;
        if (wire->node2 == new_node)
            wire->node2 = pin_node;
    }
    // Assigning the saved list also brings back the wires' former order, which appending them
    // would not.
    pin_node->connected = pin_wires;
}

void disconnect_pin::redo()
{
    pin_wires = pin_node->connected;
    put_node(new_node);
    held = false;
    for (object_data *wire : qAsConst(new_node->connected)) {
        // Each end is tested on its own, so a wire with both ends at the pin node moves over
        // whole.
        if (wire->node1 == pin_node)
            wire->node1 = new_node;
        if (wire->node2 == pin_node)
            wire->node2 = new_node;
        pin_node->connected.removeAll(wire);
    }
}
