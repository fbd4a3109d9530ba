#pragma once
// Building blocks of the stroke font converter: glyph shapes in Hershey
// units, their mapping onto the 20 x 20 cell grid, the marks of accented
// letters and the finished glyph record.

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <initializer_list>

#include "design/font/char_symbol.h"

struct hershey_glyph;

namespace font_grid {

// Hershey units per cell are 3 : 2; the Hershey baseline is at y = 9.
constexpr double cells_per_unit = 2.0 / 3.0;
constexpr double baseline = 9;
constexpr int top_row = -14;
constexpr int bottom_row = 5;
constexpr int last_column = 19;

// A glyph being designed, in Hershey units (y down, baseline at 9).
struct shape {
    double left = 0;
    double right = 0;
    QVector<QVector<QPointF>> paths;
};

// A glyph on the cell grid: its advance and its paths (one point is a dot).
struct grid_glyph {
    int width = 0;
    QVector<QVector<QPoint>> paths;
};

int round_cell(double v);

shape from_hershey(const hershey_glyph &g);
void add_path(shape &s, std::initializer_list<QPointF> points);
shape translated(shape s, double dx, double dy);
// Scales the paths about the point (ax, ay) and the bounds about x = ax.
shape scaled(shape s, double sx, double sy, double ax, double ay);
void append_paths(shape &to, const shape &from);
QRectF ink_rect(const shape &s);
QVector<QPointF> circle(double cx, double cy, double r, int steps);

// Maps a shape onto the grid. vertical scales the height about the baseline
// (accented capitals are made lower to leave room for their mark); a glyph
// that would still leave rows -14 to 5 or pass column 19 is squeezed to fit.
// Hershey's tiny closed paths (the dots of ".", ":", "i") become dots.
grid_glyph to_grid(const shape &s, double vertical = 1.0);

int ink_centre(const grid_glyph &g);
// Drops the dots of a glyph (the i without its dot).
grid_glyph without_dots(grid_glyph g);

// The marks of accented letters. A capital is lowered to row -10 to leave
// rows -12 to -14 for its mark (to row -9 under the ring of rows -11 to
// -14); a small letter's x-height ends at row -9, leaving rows -11 to -14.
enum mark_kind { grave, acute, circumflex, tilde, diaeresis, ring, cedilla };
constexpr double capital_height = 10.0 / 14.0;
constexpr double capital_ring_height = 9.0 / 14.0;

// Adds the mark centred on column c, widening the glyph when the mark
// reaches further out than the letter.
void add_mark(grid_glyph &g, mark_kind mark, bool capital, int c);

// The glyph record of a grid glyph: collinear runs joined, repeated strokes
// and dots dropped, and dots that a stroke end already covers left out.
char_symbol finished(const grid_glyph &g, qint32 code);

}  // namespace font_grid
