#pragma once
// sch_pen_width_wire -> every wire of every schematic sheet (the symbol
// editor's view too), outside undo; a sheet whose wires changed counts as
// modified until the next save.
void apply_wire_pen_width();
