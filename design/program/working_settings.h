#pragma once
// The working settings: the typed program-wide values of the document
// style settings that the canvas, the dialogs, the file writer and the
// outputs read. The colours live in the rows of layer_table and
// colour_items (design/records/static_tables.h).

#include <QtGlobal>

// Pen widths, pad and via sizes and drills in internal units; font and ident
// heights in text-height steps; layers as layer_table indexes; booleans 0 or 1.
extern qint32 sch_pen_width_normal;
extern qint32 sch_pen_width_frame;
extern qint32 sch_pen_width_wire;
extern quint8 sch_fill_polygon;
extern qint8 sch_font_height;
extern quint8 sch_font_bold;
extern quint8 sch_font_italic;
extern qint32 pcb_pen_width_copper;
extern qint32 pcb_pen_width_silk;
extern qint32 pcb_pen_width_paste;
extern qint32 pcb_pen_width_mask;
extern qint32 pcb_pen_width_board;
extern qint32 pcb_pen_width_help;
extern quint8 pcb_fill_polygon;
extern qint8 pcb_font_height;
extern quint8 pcb_font_bold;
extern quint8 pcb_font_italic;
extern qint8 pcb_pad_shape;
extern qint32 pcb_pad_width;
extern qint32 pcb_pad_height;
extern quint8 pcb_pad_layer_from;
extern quint8 pcb_pad_layer_to;
extern qint32 pcb_pad_drill;
extern qint32 pcb_via_width;
extern quint8 pcb_via_layer_from;
extern quint8 pcb_via_layer_to;
extern qint32 pcb_via_drill;
extern double sch_artistic_grid;  // internal units
extern quint8 pcb_grid_visible;
extern double pcb_grid_size;  // thou or millimetres, as pcb_grid_thou says
extern quint8 pcb_grid_thou;
extern qint8 pcb_grid_snap;  // 'N' none, 'G' grid, 'I' nodes and grid
extern quint8 pcb_pad_via_filled;
extern qint32 pcb_ident_height;

// Current values of settings_table -> working settings and row colours,
// after replace_unusable_values.
void apply_settings();

// Every current value of settings_table that the program cannot use takes
// its factory value: values the canvas divides by or loops over (grids,
// font and ident heights, pad and via sizes and drills, layers, pad shape,
// snap letter) that lie outside what the settings dialog offers, and a
// colour that names none. An unusable board grid size takes the factory
// size together with the factory unit.
void replace_unusable_values();

// A board grid size, in thou or else millimetres, that the canvas can snap
// to and draw: a step of at least one internal unit and at most the
// scene's span.
bool board_grid_acceptable(double size, bool thou);

// Working settings and row colours -> current values of settings_table,
// each as a value of its entry's type.
void capture_settings();
