#pragma once
// The nets of a board's copper spread over its touch relation: every copper
// object with a net, in list order, spreads it into touching copper as
// propagate_net does, then the nets are stored in the objects.

#include <QtGlobal>
#include <vector>

#include "design/board/copper_walks.h"
#include "design/board/hub_walks.h"

class touch_graph;

// The nets the spread starts from and ends with, kept between calls: a
// board's nets are found after every edit.
struct spread_state {
    copper_walk::nets_at_hand nets;
    std::vector<qint32> stored;  // the objects' own nets, read with the rest
    std::vector<quint8> copper;
    std::vector<copper_walk::frame> stack;
    copper_walk::hub_nets hubs;
    std::vector<copper_walk::hub_frame> hub_stack;
    void resize(int n)
    {
        nets.nets.resize(size_t(n));
        nets.owners.resize(size_t(n));
        nets.changed.clear();
        stored.resize(size_t(n));
        copper.resize(size_t(n));
    }
};

spread_state &kept_spread();
// Every copper object with a net spreads it as it stands when its turn
// comes; then every object's net is stored.
void spread_and_store(touch_graph &graph, spread_state &state);
// The nets of the graph's objects from their nodes' marks, spread and
// stored.
void assign_nets_in(touch_graph &graph);
