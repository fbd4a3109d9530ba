#pragma once
// Copper nets and copper groups of a board. The pads' nodes hold the net
// ids the netlist update gave them; the nets spread from there over the
// tracks and vias joined through nodes, then into copper that touches copper
// of a net (the clearance pair test with all working clearances at 0). Two
// nets meeting give -1. Groups number the sets of touching copper, nets
// aside. Nothing here is stored or undoable: every run overwrites the
// computed net and group fields.
//
// Apart from update_board_connectivity, which takes the project's board,
// the routines work on the current document.

#include <QList>
#include <utility>
#include <vector>

struct node_data;
struct object_data;

// The same for the current document.
void compute_board_connectivity();

// Gives the mark to the node and to every free or via node joined to it
// over tracks; never enters a pad node.
void mark_node_net(node_data *node, qint32 mark);
// Object nets from the node marks, then spread over touching copper.
void assign_copper_nets();
// Spreads the object's positive net into touching copper of net 0 and marks
// conflicts (run by assign_copper_nets, with the clearances at 0).
void propagate_net(object_data *object);
// Every object's group := -1, then the groups of touching copper 1, 2, ...
void number_copper_groups();
// number_copper_groups in two halves around a look at the board's pads:
// the pass over the current document's list, which stores no group yet
// and gives the pads whose node's net is 1 or more, with that net, in list
// order; then the groups stored, as number_copper_groups stores them, on
// the list as the pass found it. The first may be called without the
// second, which leaves every group as it was.
void gather_pads_for_copper_groups(std::vector<std::pair<qint32, object_data *>> &pads);
void finish_copper_groups();
// Gives the object's group to every copper object of group <= 0 that
// touches it, and so on (run by number_copper_groups).
void flood_group(object_data *object);
// The same within the objects of a list.
void flood_group_in_list(const QList<object_data *> &list, object_data *object);
// Some copper object of the current document with the object's net touches it.
bool touches_same_net(const object_data *object);
