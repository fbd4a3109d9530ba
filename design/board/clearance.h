#pragma once
// The clearance engine: whether two copper objects of a board are far enough
// apart, and the board checks built on that pair test. Every test reads the
// three working clearances drc_line_line, drc_line_via and drc_via_via
// (clearance_state.h) and works on the current document's object list.
// The pair test is in clearance_shape.h, the extents it starts from in
// clearance_extent.h and the broad phase of the board checks in
// clearance_index.h.

#include "design/board/clearance_extent.h"
#include "design/board/clearance_index.h"
#include "design/board/clearance_shape.h"
#include "design/board/clearance_state.h"

struct object_data;

// Marks (highlight) both objects of every too-close pair of copper objects
// of different nets in the current document, after deselecting everything,
// switching the net highlight on and clearing the old highlights.
void insulation_check_all();

// False as soon as one copper object of another net is too close to the
// object (which need not be in the list); else true.
bool insulation_check_object(const object_data *object);

// insulation_check_object with the working clearances at 0: false when the
// object touches or crosses copper of another net.
bool crossing_check_object(const object_data *object);

// The realtime check of a route segment in one pass over the list: a
// crossing where crossing_check_object is false; else, with with_low, a low
// insulation where insulation_check_object is false; else clear.
enum class realtime_finding { clear, crossing, low_insulation };
realtime_finding realtime_clearance_check(const object_data *object, bool with_low);
