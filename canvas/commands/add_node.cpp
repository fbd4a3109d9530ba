/*
 * Moves one node into and out of the current document's node list. The held flag tracks who owns
 * the node: while it is out of the document, the command deletes it with itself.
 */
#include "canvas/commands/add_node.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/node_data.h"

add_node::add_node(node_data *node_) : node(node_) {}

add_node::~add_node()
{
    if (held)
        delete node;
}

void add_node::undo()
{
    // Ownership returns only if the node really was in the list, so a node not found there is not
    // deleted later.
    held = take_node(node);
    forget_node(node);
    command_view()->selection_nodes.removeAll(node);
    raise_refresh_flags(refresh_selection_rect | refresh_plane_sketch);
}

void add_node::redo()
{
    put_node(node);
    command_view()->selection_nodes.append(node);
    held = false;
    raise_refresh_flags(refresh_selection_rect | refresh_plane_sketch);
}
