#pragma once
// Program-wide state of the canvas painters and of routing.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>

struct node_data;

// Rows of colour_items (design/records/static_tables.h).
enum colour_item_index : int {
    colour_sch_background = 0,
    colour_sch_page = 1,
    colour_sch_grid = 2,
    colour_sch_selection = 3,
    colour_pcb_background = 4,
    colour_pcb_grid = 5,
    colour_pad_through = 6,
    colour_pad_top = 7,
    colour_pad_bottom = 8,
    colour_via = 9,
    colour_buried_via = 10,
    colour_ratsnest = 11,
    colour_dynamic_ratsnest = 12,
    colour_pcb_selection = 13,
};

// The selection colour of the kind of view being painted, its inverse and a
// translucent form for tool previews; rewritten at every background paint.
extern QColor selection_colour;
extern QColor selection_colour_inverse;
extern QColor selection_colour_translucent;
// Off-screen image of one copper layer in outline mode, kept between paints.
extern QImage layer_image;

// End of the dynamic ratsnest line (drawn while dynamic_ratsnest_on).
extern QPoint ratsnest_target;
// The ruler's first point.
extern QPoint ruler_start;

// Sets the three selection colours from one colour.
void set_selection_colours(const QColor &colour);
