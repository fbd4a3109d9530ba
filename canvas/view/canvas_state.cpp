/*
 * Defines the shared canvas state and derives all three selection colours from one.
 */
#include "canvas/view/canvas_state.h"

QColor selection_colour;
QColor selection_colour_inverse;
QColor selection_colour_translucent;
QImage layer_image;
QPoint ratsnest_target;
QPoint ruler_start;

void set_selection_colours(const QColor &colour)
{
    selection_colour = colour;
    // Each channel is mirrored: (255, 128, 0) becomes (0, 127, 255), fully opaque.
    selection_colour_inverse = QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue(), 255);
    selection_colour_translucent = colour;
    selection_colour_translucent.setAlpha(128);
}
