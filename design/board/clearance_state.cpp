#include "design/board/clearance_state.h"

qint32 drc_line_line = default_clearance;
qint32 drc_line_via = default_clearance;
qint32 drc_via_via = default_clearance;
qint32 insulation_line_line = default_clearance;
qint32 insulation_line_via = default_clearance;
qint32 insulation_via_via = default_clearance;
bool realtime_drc_enabled = true;
bool low_insulation_check = true;
