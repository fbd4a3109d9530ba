#pragma once
// Program-wide state of the canvas painters and of routing.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>

struct node_data;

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
