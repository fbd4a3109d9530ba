/*
 * Swaps a node's net with the kept one; a second swap restores it, so redo and undo are identical.
 */
#include "canvas/commands/change_pad_net_id.h"

#include <utility>

#include "design/records/node_data.h"

change_pad_net_id::change_pad_net_id(qint32 net_, node_data *node_) : node(node_), net(net_) {}

change_pad_net_id::~change_pad_net_id() = default;

void change_pad_net_id::undo()
{
    std::swap(node->net, net);
}

void change_pad_net_id::redo()
{
    std::swap(node->net, net);
}
