/*
 * Draws one design object in device pixels, choosing the drawing routine by the object's kind.
 * Wires and texts go out as lines through a line batch, a local one or one the caller shares
 * between objects; the other shapes set default_pen and draw on the painter, and pins, pads and
 * the like are handed on. An object being dragged has drag_delta added to its scene points before
 * the matrix maps them. The pen, brush, drag offset and current view are shared state, read or
 * changed on each call as the kind needs.
 */
#include "canvas/paint/object_painter.h"

#include <cmath>
#include <cstdlib>

#include "design/records/design_state.h"
#include "design/records/geometry.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"

namespace painter_detail {

// The absolute value keeps lengths positive under a mirroring matrix: m11 = -0.05 and a length of
// 50 give 2.5, so 2 pixels.
int scaled(const QTransform &matrix, double length)
{
    return saturate_to_int(std::fabs(matrix.m11()) * length);
}

void use_pen(QPainter *painter, int width)
{
    // The shared pen keeps this width and style after the call, so each branch that draws with it
    // sets it anew. A negative width counts as 0, since QPen takes none below that.
    default_pen.setWidth(width > 0 ? width : 0);
    default_pen.setStyle(Qt::SolidLine);
    painter->setPen(default_pen);
}

QPoint shift_of(const object_data *object)
{
    // In scene units: add it before mapping, not to device points.
    return object->moving ? drag_delta : QPoint(0, 0);
}

}  // namespace painter_detail

using namespace painter_detail;

// A line one pixel off 45 degrees becomes an exact diagonal: the far end
// moves one pixel toward the near one.
static QPoint nudged(const QPoint &m1, QPoint m2)
{
    // Lines along an axis must leave here: (0,0) to (1,0) also differs by one and would shrink to
    // a point below.
    if (m1.x() == m2.x() || m1.y() == m2.y())
        return m2;
    // Device points of far ends can lie at the ends of the int range.
    const qint64 ax = std::abs(qint64(m1.x()) - m2.x());
    const qint64 ay = std::abs(qint64(m1.y()) - m2.y());
    // From (0,0) to (10,9) the distances are 10 and 9, so the far end moves to (9,9). The step
    // goes toward m1 and so cannot leave the int range.
    if (ax - ay == 1)
        m2.rx() += m1.x() > m2.x() ? 1 : -1;
    else if (ay - ax == 1)
        m2.ry() += m1.y() > m2.y() ? 1 : -1;
    return m2;
}

// The points of an outline, shifted while moving: all of them, or in the
// edit-node tool only the vertex being dragged.
static QVector<QPoint> moved_points(const object_data *object)
{
    // A copy, so that the shifts below leave the object's stored points as they are until the drag
    // ends.
    QVector<QPoint> points = object->points;
    if (!object->moving)
        return points;
    const view_data *view = current_view_data;
    // With no current view the whole outline moves. In the edit-node tool an index outside the
    // points moves nothing.
    if (view && view->tool == tool_edit_node) {
        if (view->hover_index >= 0 && view->hover_index < points.size())
            points[view->hover_index] += drag_delta;
    } else {
        for (QPoint &p : points)
            p += drag_delta;
    }
    return points;
}

static QPolygon mapped(const QVector<QPoint> &points, const QTransform &matrix)
{
    QPolygon polygon(points.size());
    for (int i = 0; i < points.size(); ++i)
        polygon[i] = matrix.map(points.at(i));
    return polygon;
}

// The pixel rectangle of an ellipse or rectangle object.
static QRect shape_box(const object_data *object, const QTransform &matrix)
{
    const QPoint corner = matrix.map(object->point1 + shift_of(object));
    // Sizes are scaled by themselves rather than taken from a mapped far corner, so that rounding
    // does not change them with the object's position.
    const int w = scaled(matrix, object->width);
    const int h = scaled(matrix, object->height);
    // A mirroring matrix maps point1 to the right-hand side: with m11 = -1, corner x 100 and width
    // 40 the left edge is 60. QRect corners are inclusive, hence the right one at 60 + 40 - 1 =
    // 99.
    int left = corner.x();
    if (matrix.m11() < 0)
        left = saturate_to_int(corner.x() - std::fabs(matrix.m11()) * object->width);
    // Far corners of shapes at the ends of the coordinate range saturate
    // instead of overflowing.
    return QRect(QPoint(left, corner.y()),
                 QPoint(saturate_to_int(double(left) + w - 1.0), saturate_to_int(double(corner.y()) + h - 1.0)));
}

static void batch_wire(const object_data *object, line_batch &batch, const QTransform &matrix)
{
    QPoint a = object->point1;
    QPoint b = object->point2;
    if (object->moving) {
        // Each end follows its own node, so a wire with one moving node stretches while its other
        // end stays put.
        if (object->node1 && object->node1->moving)
            a += drag_delta;
        if (object->node2 && object->node2->moving)
            b += drag_delta;
    }
    // The width is chosen before the line is added, since a shared batch may still hold the width
    // of the object before.
    batch.use_width(scaled(matrix, object->penwidth));
    const point_mapper mapper(matrix);
    const QPoint m1 = mapper.map(a);
    batch.add_line(m1, nudged(m1, mapper.map(b)));
}

static void paint_wire(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    line_batch batch(painter, false);
    batch_wire(object, batch, matrix);
}

static void paint_polyline(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    const int width = scaled(matrix, object->penwidth);
    use_pen(painter, width);
    const QVector<QPoint> points = moved_points(object);
    // Also keeps first() below from being called on an empty vector.
    if (points.size() < 2)
        return;
    const QRectF area = device_area(painter);
    QPoint from = matrix.map(points.first());
    for (int i = 1; i < points.size(); ++i) {
        const QPoint to = matrix.map(points.at(i));
        draw_segment(painter, area, from, nudged(from, to), width);
        // The next segment starts at the mapped vertex, not the nudged end, so nudges do not add
        // up along the line.
        from = to;
    }
}

static void paint_ellipse_or_rectangle(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    use_pen(painter, scaled(matrix, object->penwidth));
    // The painter keeps its last brush, so an unfilled shape has to clear it explicitly.
    painter->setBrush(object->fillpolygon ? default_brush : QBrush(Qt::NoBrush));
    const QRect box = shape_box(object, matrix);
    if (object->kind == kind_ellipse)
        draw_ellipse(painter, box);
    else
        draw_rect(painter, box);
}

static void paint_polygon(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    if (object->fillpolygon) {
        // A filled polygon ignores penwidth and gets a one-pixel border; drawPolygon closes the
        // outline in both cases.
        use_pen(painter, 0);
        painter->setBrush(default_brush);
    } else {
        use_pen(painter, scaled(matrix, object->penwidth));
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawPolygon(mapped(moved_points(object), matrix));
}

static void paint_outline_segment(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    const view_data *view = current_view_data;
    const int count = object->points.size();
    if (!view || count < 2)
        return;
    const int i = view->hover_index;
    if (i < 0 || i >= count)
        return;
    // hover_index names the vertex where the segment ends. With 4 points, index 2 draws from 1 to
    // 2, and index 0 draws the closing side from 3 to 0.
    const QPoint &from = object->points.at(i == 0 ? count - 1 : i - 1);
    const int width = scaled(matrix, object->penwidth);
    use_pen(painter, width);
    draw_segment(painter, device_area(painter), matrix.map(from), matrix.map(object->points.at(i)), width);
}

// A kind without a case draws nothing. kind_outline is the one paint_outline puts in place for the
// length of a call.
void paint_object(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    switch (object->kind) {
    case kind_wire:
        paint_wire(object, painter, matrix);
        break;
    case kind_polyline:
        paint_polyline(object, painter, matrix);
        break;
    case kind_ellipse:
    case kind_rectangle:
        paint_ellipse_or_rectangle(object, painter, matrix);
        break;
    case kind_polygon:
        paint_polygon(object, painter, matrix);
        break;
    case kind_text:
    case kind_ident:
    case kind_value:
        draw_text(object, object->text, object->text_anchor + shift_of(object), painter, matrix);
        break;
    case kind_pin:
    case kind_partpin:
    case kind_pad:
    case kind_via:
    case kind_port:
    case kind_power:
    case kind_groundplane:
        paint_connection_object(object, painter, matrix);
        break;
    case kind_outline:
        paint_outline_segment(object, painter, matrix);
        break;
    default:
        break;
    }
}

// Keep in step with paint_object_into, which treats each kind accepted here other than a wire as a
// text.
bool paints_into_batch(const object_data *object)
{
    switch (object->kind) {
    case kind_wire:
    case kind_text:
    case kind_ident:
    case kind_value:
        return true;
    default:
        return false;
    }
}

// Other kinds are passed over without a sign, so test paints_into_batch first and use paint_object
// for them.
void paint_object_into(const object_data *object, line_batch &batch, const QTransform &matrix)
{
    if (object->kind == kind_wire)
        batch_wire(object, batch, matrix);
    else if (paints_into_batch(object))
        batch_text(object, object->text, object->text_anchor + shift_of(object), batch, matrix);
}

void object_data::paint_outline(QPainter *painter, const QTransform &matrix)
{
    // paint_object picks its branch from the kind, so the object itself is changed for the call
    // and put back after it. Anything that reads the kind meanwhile sees kind_outline.
    const quint8 saved = kind;
    kind = kind_outline;
    paint_object(this, painter, matrix);
    kind = saved;
}
