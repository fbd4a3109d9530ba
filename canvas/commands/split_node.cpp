/*
 * Splits a node in two by handing the wires and the owner that are not moving to a second node at
 * the same point. The constructor decides who stays from the moving flags, so these must be set
 * before it runs. Redo changes the links in both directions, node to wire and wire to node, and
 * undo reverses both.
 */
#include "canvas/commands/split_node.h"

#include "canvas/commands/command_support.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

split_node::split_node(node_data *node_) : new_node(new node_data), node(node_)
{
    new_node->point = node->point;
    for (object_data *object : qAsConst(node->connected)) {
        if (!object->moving)
            staying.append(object);
    }
    owner_stays = node->owner && !node->owner->moving;
}

split_node::~split_node()
{
    // The new node belongs to the command before the first redo and after an undo in which
    // take_node returned true; otherwise it must not be freed here.
    if (held)
        delete new_node;
}

void split_node::undo()
{
    for (object_data *object : qAsConst(staying)) {
        new_node->connected.removeAll(object);
        if (object->node1 == new_node)
            object->node1 = node;
        if (object->node2 == new_node)
            object->node2 = node;
    }
    // Putting the saved list back whole also restores the order of the wires, which appending them
    // would not.
    node->connected = node_wires;
    if (owner_stays) {
        node->owner = new_node->owner;
        new_node->owner = nullptr;
        if (node->owner)
            node->owner->node1 = node;
    }
    held = take_node(new_node);
    forget_node(new_node);
    raise_refresh_flags(refresh_selection_rect | refresh_plane_sketch);
}

void split_node::redo()
{
    node_wires = node->connected;
    for (object_data *object : qAsConst(staying)) {
        node->connected.removeAll(object);
        new_node->connected.append(object);
        if (object->node1 == node)
            object->node1 = new_node;
        if (object->node2 == node)
            object->node2 = new_node;
    }
    if (owner_stays) {
        new_node->owner = node->owner;
        node->owner = nullptr;
        new_node->owner->node1 = new_node;
    }
    put_node(new_node);
    held = false;
    raise_refresh_flags(refresh_selection_rect | refresh_plane_sketch);
}
