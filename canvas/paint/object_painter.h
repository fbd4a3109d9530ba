#pragma once
// The one painter of design objects, on screen, on paper, in the library
// preview and in the hit test. It draws in device pixels: every point is
// mapped through the given scene-to-device matrix (the painter's own matrix
// is off), every length is scaled by |m11| and truncated, and a width of 0
// pixels is a one-pixel line. It draws with default_pen and default_brush,
// whose colour the caller sets; it sets their width and style.

#include <QColor>
#include <QLine>
#include <QPainter>
#include <QTransform>
#include <QVector>

#include <memory>

#include "canvas/paint/direct_pixels.h"
#include "canvas/paint/line_batch.h"

struct char_symbol;
struct object_data;

void paint_object(const object_data *object, QPainter *painter, const QTransform &matrix);

// Shared by the painter's branches.
namespace painter_detail {
// QTransform::map of integer points, value for value: for a transform that
// only scales and moves, worked out inline in the same arithmetic
// (m11 x + dx and m22 y + dy, each rounded by qRound); for any other the
// transform's own map.
class point_mapper {
public:
    explicit point_mapper(const QTransform &matrix)
        : matrix_(matrix), plain_(matrix.type() <= QTransform::TxScale), m11_(matrix.m11()), m22_(matrix.m22()),
          dx_(matrix.dx()), dy_(matrix.dy())
    {
    }
    QPoint map(const QPoint &p) const
    {
        if (!plain_)
            return matrix_.map(p);
        return QPoint(qRound(m11_ * p.x() + dx_), qRound(m22_ * p.y() + dy_));
    }

private:
    const QTransform &matrix_;
    bool plain_;
    double m11_, m22_, dx_, dy_;
};
// trunc(|m11| x length), in pixels.
int scaled(const QTransform &matrix, double length);
// default_pen with the given width in pixels, solid, set on the painter.
void use_pen(QPainter *painter, int width);
// The stroke-font text of an object laid out at an anchor and drawn.
void draw_text(const object_data *object, const QString &text, const QPoint &anchor, QPainter *painter,
               const QTransform &matrix);
// The offset of a moving object.
QPoint shift_of(const object_data *object);
// The part of the painter's coordinates that reaches its device.
QRectF device_area(const QPainter *painter);
// A line between device points in a pen of the given width; one that
// cannot reach the device is left out, which changes no pixel.
void draw_segment(QPainter *painter, const QRectF &area, const QPoint &a, const QPoint &b, int width);
bool segment_reaches(const QRectF &area, const QPointF &a, const QPointF &b, double width);
// Lines in the painter's pen, in one call or two. On a raster device, in
// a pen one pixel wide or cosmetic, the lines along the axes are filled as
// the rectangles between their ends, which covers the same pixels in the
// same colour (the raster engine sets such a line from end to end, caps
// included, in a round or square cap) without going pixel by pixel, and
// the others are drawn as lines; anywhere else all are drawn as lines. On
// an image whose pixels may be written directly, in an opaque colour, the
// lines are set there: those along the axes as rectangles, those off them
// within the image pixel by pixel as the engine's stroker steps (see
// direct_pixels).
void draw_lines(QPainter *painter, const QLine *lines, int count);
// As draw_lines; in a pen wider than a pixel, of one opaque colour, where a
// copy of a line adds no pixel, each line is drawn once (the lines are
// sorted and their copies dropped).
void draw_lines_once(QPainter *painter, QVector<QLine> &lines);
// The one switch of the screen's shortcuts (lines set straight into the
// image, copies of lines, glyphs, pads, holes and objects left out, covered
// polygons left out, tiny texts drawn as their ink boxes): while set, every
// object is painted as it comes, line by line. Set for a scope at a time by
// the scene's literal paint and by every print, which is a document rather
// than a screen to keep up with.
extern bool screen_shortcuts_off;
// Turns the screen's shortcuts off while it lives.
class screen_shortcuts_off_scope {
public:
    screen_shortcuts_off_scope() : saved_(screen_shortcuts_off) { screen_shortcuts_off = true; }
    ~screen_shortcuts_off_scope() { screen_shortcuts_off = saved_; }
    screen_shortcuts_off_scope(const screen_shortcuts_off_scope &) = delete;
    screen_shortcuts_off_scope &operator=(const screen_shortcuts_off_scope &) = delete;

private:
    bool saved_;
};
// Below this many pixels to a glyph cell (a capital is 14 cells tall: below
// two pixels) a text cannot be read, and is drawn as the box of its ink.
constexpr double tiny_text_cell = 1.0 / 8;
// The stroke-font text of an object laid out at an anchor, into a batch:
// only the glyphs that can reach the device, or its box when it is too
// small to read (every glyph, under the literal paint).
void batch_text(const object_data *object, const QString &text, const QPoint &anchor, line_batch &batch,
                const QTransform &matrix);
// Remembers in the batch's glyph memory the glyphs of a text that batch_text
// drew before in the batch, without drawing: a text found to be the first
// of a pile after it was drawn then has its glyphs left out of the others.
void remember_text(const object_data *object, line_batch &batch, const QTransform &matrix);
// drawRect with the painter's pen and brush. An outline in a one-pixel
// pen without a fill, within an image whose pixels may be written
// directly, is set as the four lines of its border (the pixels the raster
// engine sets for it).
void draw_rect(QPainter *painter, const QRect &box);
// drawEllipse with the painter's pen and brush. The raster engine bends an
// ellipse of more than 32767 pixels across out of place, so such a one is
// flattened here, only where it passes the device.
void draw_ellipse(QPainter *painter, const QRect &box);
}  // namespace painter_detail

// Whether paint_object_into draws the object: wires and texts.
bool paints_into_batch(const object_data *object);
// A wire or text drawn as paint_object draws it, through a batch.
void paint_object_into(const object_data *object, painter_detail::line_batch &batch, const QTransform &matrix);

// Pins, part pins, ports, power symbols, pads, vias and ground planes.
void paint_connection_object(const object_data *object, QPainter *painter, const QTransform &matrix);
