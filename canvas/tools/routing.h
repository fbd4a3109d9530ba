#pragma once
// Routing with the connection tool: every click after the first commits one
// straight segment of the route (a wire on a sheet, a track on a board) with
// its end nodes, splitting a wire that a new node lands on; "Finish here"
// and "Finish on via" end the route from its pop-up menu. All segments of
// one route are one undo macro. While a board route starts from a pad, the
// dynamic ratsnest points from the cursor at the nearest pad of the route's
// net that its copper does not reach yet.

#include <QList>
#include <QtGlobal>

class myGraphicsView;
struct node_data;

// Clearance violations the user accepted in the running route; while not 0
// no further question is asked.
extern quint8 accepted_violations;
// The connection nodes of the pads the dynamic ratsnest may point at.
extern QList<node_data *> ratsnest_candidates;

// The net of a board route that starts on the node, -1 for none: the net
// of the copper of the pad or via it belongs to, as connectivity found it
// (a via placed at a track's end in free space has a node of its own,
// which no track marks, and takes its net from the track it touches); the
// node's own mark otherwise.
qint32 route_start_net(const node_data *node);

// The segment from previous_press_point to press_point would have no length.
bool route_segment_is_empty();

// Adds the route's segment from previous_press_point to press_point; false
// when it has no length or the user stepped back from a clearance
// violation. When the segment reaches an existing node or a wire the route
// ends, otherwise the next segment starts at its end. With finishing set the
// caller ends the route itself: no next segment is made and the route's
// macro stays open for what the caller adds.
bool connection_add_segment(myGraphicsView *view, bool finishing = false);

// Splits the first horizontal or vertical wire of the active layer (other
// than the segment being drawn) that passes through the node strictly
// between its ends; true when one was split.
bool connection_check_junction(myGraphicsView *view, node_data *node);

// Ends the route at the right-click point, adding the segment to it.
void connection_finish_here(myGraphicsView *view);
// As connection_finish_here, then a via with the board's via settings at
// the end.
void connection_finish_on_via(myGraphicsView *view);

// "Wire Width" while a route is drawn: the pen width dialog of the segment
// being drawn, whose accepted width the following segments take over (no
// undo step). False when no route is being drawn.
bool route_wire_width(myGraphicsView *view);

// Fills ratsnest_candidates for a route starting at the node and switches
// the dynamic ratsnest on when there are any.
void collect_ratsnest_candidates(myGraphicsView *view, node_data *node);
// ratsnest_target := the candidate nearest to the node (the earlier one of
// equally near candidates); unchanged without candidates.
void find_nearest_ratsnest_target(const node_data *node);
