#pragma once
// The board's ratsnest (design/records/ratsnest_line.h) built from its pads'
// nets and copper groups.

#include "design/records/ratsnest_line.h"

// Empties ratsnest_lines, renumbers the copper groups of the current
// document and appends the lines of every net that its pads carry, in
// increasing net order up to the highest net of a pad node.
void rebuild_ratsnest();
// Appends the lines of one net: a tree over the net's pads grown by the
// shortest missing connection, pads of one copper group counting as one.
void build_net_ratsnest(qint32 net);
