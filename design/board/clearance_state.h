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

// Sets the three working clearances for its lifetime and puts the previous
// values back afterwards.
class working_clearance_scope {
public:
    working_clearance_scope(qint32 line_line, qint32 line_via, qint32 via_via);
    ~working_clearance_scope();
    working_clearance_scope(const working_clearance_scope &) = delete;
    working_clearance_scope &operator=(const working_clearance_scope &) = delete;

private:
    qint32 saved_line_line, saved_line_via, saved_via_via;
};
