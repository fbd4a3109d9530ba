#pragma once
// The attributes of each object element as the stored files hold them, in
// the order the writer puts them: the name, the form of the value, where it
// stands and the field of the record it keeps. The reader and the writer
// both go through these lists, so that an attribute read is an attribute
// written.

#include <QtGlobal>

#include "design/stored/stored_context.h"

struct node_data;
struct object_data;

// The form of an attribute's value, and the field it keeps where the form
// does not name one of the attribute's own.
enum class stored_format : quint8 {
    layer,          // layer key: layer, and layerto the same
    layer_from,     // pads and vias: their layer range, held from the bottom
    layer_to,       //   to the top where the file had it so
    point,          // point1
    points,         // x, y pairs: points
    outline,        // points, of one corner never
    hatch,          // pairs of segment ends: lines; empty, with empty_hatch_mark
    wire_end,       // a node reference: node
    owned_node,     // the node the object owns: node1
    node_net,       // the net of the owned node
    coordinate,     // a size within the coordinate range: number
    integer,        // number
    text,           // a stored text: text
    yes_no,         // "Y" or "N": flag
    text_height,    // textheight
    text_position,  // textposition
    side_mirror,    // "Y" or "N" where it is not the layer's side: textmirror
    pen_width,      // penwidth
    pin_shape,      // shape
    port_shape,     // shape
    power_shape,    // shape
    pad_shape,      // shape
    plane_spacing,  // a plane's hatch spacing: penwidth
    plane_grid,     // a plane's hatch grid: width
    plane_style,    // a plane's style: shape
};

// Beside an empty hatch of a board saved filled: "Y", the plane was filled
// and got no copper. An empty hatch without it is a fill still to be made.
constexpr const char *empty_hatch_mark = "filled";

// Where an attribute stands: in every element of its kind, or only in those
// of a board, or of a project file, or of a board saved filled (the reader
// takes a hatch wherever one stands).
enum class stored_when : quint8 { always, on_board, in_project, filled };

struct stored_object_attribute {
    const char *name;
    stored_format format;
    stored_when when;
    quint8 object_data::*flag;
    qint32 object_data::*number;
    node_data *object_data::*node;

    bool stands_in(const stored_context &context) const
    {
        switch (when) {
        case stored_when::always:
            return true;
        case stored_when::on_board:
            return !context.schematic;
        case stored_when::in_project:
            return context.project;
        case stored_when::filled:
            return context.filled;
        }
        return false;
    }
};

// One stored kind: its attributes and the fields it derives from them or
// fixes, which no attribute holds.
struct stored_object_kind {
    const stored_object_attribute *begin;
    const stored_object_attribute *end;
    void (*derive)(object_data &object, const stored_context &context);
};

// By object kind; the one of a kind that is never stored has no attributes.
constexpr int stored_object_kind_count = 16;
extern const stored_object_kind stored_object_kinds[stored_object_kind_count];

// The kind's description; none for a kind that is never stored.
inline const stored_object_kind *stored_object_kind_of(quint8 kind)
{
    return kind < stored_object_kind_count && stored_object_kinds[kind].begin ? &stored_object_kinds[kind] : nullptr;
}
