#pragma once
// The print and PDF rendering below the print dialog: the fit factor of a
// sheet's page on the paper, the transformation from drawing units to
// printer pixels, and the painting of the current document on a printer in
// a colour mode. Every colour changed for a print is put back by a scope
// guard, also when the print fails.

#include <QColor>
#include <QPoint>
#include <QTransform>

#include "design/records/design_types.h"

class QPrinter;
struct scene_data;

// The colour modes: colour, gray levels, every colour black with white
// drill holes.
enum print_colour_mode : char { print_colour = 'C', print_grayscale = 'G', print_black = 'B' };

// While it lives, every layer and workspace colour is opaque black and the
// board background, in which drill holes are painted, opaque white; the
// colours are put back when it goes.
class black_print_colours_scope {
public:
    black_print_colours_scope();
    ~black_print_colours_scope();
    black_print_colours_scope(const black_print_colours_scope &) = delete;
    black_print_colours_scope &operator=(const black_print_colours_scope &) = delete;

private:
    QColor saved_layers[layer_count];
    QColor saved_items[colour_item_count];
};

// The factor that fits a page of page_width x page_height internal units
// onto a paper rectangle of paper_width x paper_height pixels at dpi_x x
// dpi_y, in whichever orientation the page lies. 1 for a page without area
// or a paper without pixels, which nothing can be fitted to.
double fit_scale(double page_width, double page_height, double dpi_x, double dpi_y, double paper_width,
                 double paper_height);

// The centre of the union of the drag rectangles of the scene's objects
// (integer mean of the edges, cut toward zero); the origin for an empty
// scene.
QPoint objects_centre(const scene_data &scene);

// Drawing point p (internal units, y downward) to printer pixels:
// paper_centre + scale * dots * (p - centre), with dots the printer's
// resolution per internal unit in x and y; mirrored, the horizontal part of
// scale * dots * (p - centre) changes sign.
QTransform print_matrix(const QPoint &paper_centre, double dots_x, double dots_y, double scale, const QPointF &centre,
                        bool mirror);

// Paints the current document through the matrix on the printer, in the
// colour mode: straight on the printer (PDF), or into a transparent image of
// the page first that is then drawn on the printer (paper). False when
// the painter cannot begin on the printer, the page image cannot be
// allocated or the printer cannot finish the page.
bool paint_on_printer(QPrinter &printer, const QTransform &matrix, char colour_mode, bool through_image);
