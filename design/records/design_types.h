#pragma once
// Small enumerations shared by the records, the stored files and the canvas.
// The letters and names double as the values written to the stored files.

#include <cstdint>

// What a drawn object is; the names are the XML element names.
enum object_kind : quint8 {
    kind_wire = 0,
    kind_polyline = 1,
    kind_ellipse = 2,
    kind_rectangle = 3,
    kind_polygon = 4,
    kind_text = 5,
    kind_ident = 6,
    kind_value = 7,
    kind_pin = 8,
    kind_pad = 9,
    kind_via = 10,
    kind_port = 11,
    kind_power = 12,
    kind_groundplane = 13,
    kind_outline = 14,  // only while an outline is drawn; never stored
    kind_partpin = 15,
};

// Direction of a text; side of a pin's, port's or power symbol's name.
enum text_position : quint8 {
    pos_top = 'T',
    pos_left = 'L',
    pos_right = 'R',
    pos_bottom = 'B',
};

enum pin_shape : quint8 { pin_none = 0, pin_line = 1, pin_clock = 2, pin_dot = 3, pin_dot_clock = 4 };
enum port_shape : quint8 { port_generic = 0, port_input = 1, port_output = 2, port_bidirectional = 3 };
enum power_shape : quint8 {
    power_ground = 0,
    power_signal_ground = 1,
    power_earth_ground = 2,
    power_circle = 3,
    power_bar = 4
};
enum pad_shape : quint8 { pad_round = 0, pad_rectangle = 1, pad_rounded_rectangle = 2 };
enum groundplane_style : quint8 { plane_full = 0, plane_medium = 1, plane_thin = 2 };

// Rows of the layer table.
enum layer_index : quint8 {
    layer_normal = 0,
    layer_frame = 1,
    layer_wire = 2,
    layer_board = 3,
    layer_paste_top = 4,
    layer_silk_top = 5,
    layer_mask_top = 6,
    layer_copper_top = 7,
    layer_copper_bottom = 8,
    layer_mask_bottom = 9,
    layer_silk_bottom = 10,
    layer_paste_bottom = 11,
    layer_help = 12,
};

constexpr int layer_count = 13;
constexpr int colour_item_count = 14;
