#pragma once
// The main window's edit commands on the selection of the current graphic
// document: Delete, Change Footprint Side, the four transforms, Wire Width
// and the growing of the selection along tracks. Each change is one undo
// macro on the view's stack, named by the text given (the action's text).
// A move, drag or route in progress is ended first, as Escape ends it.

#include <QString>
#include <QtGlobal>

class myGraphicsView;
struct object_data;

// Removes the selection (with the connections removal prepares first).
void delete_selection_of(myGraphicsView *view, const QString &macro_text);

// Flips every selected footprint to the other board side; the track runs
// hanging on their pads go in the same step.
void change_selection_side(myGraphicsView *view, const QString &macro_text);

enum class transform_kind { rotate_right, rotate_left, mirror_horizontal, mirror_vertical };
// Turns or mirrors every selected node, object and component about the
// selection's transform centre.
void transform_selection(myGraphicsView *view, transform_kind kind, const QString &macro_text);

// The pen width given to every selected object (the routing case is the
// caller's: it has no undo step).
void change_selection_wire_width(myGraphicsView *view, double penwidth, const QString &macro_text);

// Selects the object and the wires reached from it: through plain corners
// and vias with fewer than three wires, or (connected) through every free
// or via node; never through a pad, pin, port or power symbol.
void select_track_chain(object_data *object, bool connected);
// Select Track / Select Connected Tracks from the first selected object.
void select_track_of_selection(myGraphicsView *view, bool connected);
// Select Net: every wire or track of the net the first selected object's
// first end carries after the board's connectivity is brought up to date.
void select_net_of_selection(myGraphicsView *view);
