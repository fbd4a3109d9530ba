#pragma once
// Clearances of the board checks (internal units). The DRC dialog edits
// them and every new board-kind view resets them; they are never stored.

#include <QtGlobal>

extern qint32 drc_line_line;
extern qint32 drc_line_via;
extern qint32 drc_via_via;
extern qint32 insulation_line_line;
extern qint32 insulation_line_via;
extern qint32 insulation_via_via;
extern bool realtime_drc_enabled;
extern bool low_insulation_check;

// The value a new board view gives all six clearances.
constexpr qint32 default_clearance = 5000;
