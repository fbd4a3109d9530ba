/*
 * Holds the board checks' settings as process-wide globals and lets a scope object swap the three
 * drc_ clearances for its lifetime.
 */
#include "design/board/clearance_state.h"

qint32 drc_line_line = default_clearance;
qint32 drc_line_via = default_clearance;
qint32 drc_via_via = default_clearance;
qint32 insulation_line_line = default_clearance;
qint32 insulation_line_via = default_clearance;
qint32 insulation_via_via = default_clearance;
bool realtime_drc_enabled = true;
bool low_insulation_check = true;

working_clearance_scope::working_clearance_scope(qint32 line_line, qint32 line_via, qint32 via_via)
    : saved_line_line(drc_line_line), saved_line_via(drc_line_via), saved_via_via(drc_via_via)
{
    drc_line_line = line_line;
    drc_line_via = line_via;
    drc_via_via = via_via;
}

working_clearance_scope::~working_clearance_scope()
{
    // Nested scopes end in reverse order, so each puts back what the enclosing one had set.
    drc_line_line = saved_line_line;
    drc_line_via = saved_line_via;
    drc_via_via = saved_via_via;
}
