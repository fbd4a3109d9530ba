#pragma once
// The one painter of design objects, on screen, on paper, in the library
// preview and in the hit test. It draws in device pixels: every point is
// mapped through the given scene-to-device matrix (the painter's own matrix
// is off), every length is scaled by |m11| and truncated, and a width of 0
// pixels is a one-pixel line. It draws with default_pen and default_brush,
// whose colour the caller sets; it sets their width and style.

#include <QPainter>
#include <QTransform>

struct object_data;

void paint_object(const object_data *object, QPainter *painter, const QTransform &matrix);

// Shared by the painter's branches.
namespace painter_detail {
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
// drawEllipse with the painter's pen and brush. The raster engine bends an
// ellipse of more than 32767 pixels across out of place, so such a one is
// flattened here, only where it passes the device.
void draw_ellipse(QPainter *painter, const QRect &box);
}  // namespace painter_detail

// Pins, part pins, ports, power symbols, pads, vias and ground planes.
void paint_connection_object(const object_data *object, QPainter *painter, const QTransform &matrix);
