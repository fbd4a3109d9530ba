// The pictures of the connection objects: pins, part pins, ports, power
// symbols, pads, vias and ground planes.

#include <cmath>

#include "canvas/paint/object_painter.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"

using namespace painter_detail;

namespace {
// Local coordinates of a symbol: (a, b) is the origin + a * d + b * n.
struct local_frame {
    // Unit axes d and n let each pin and power symbol be described once and turned by choosing the
    // axes. They take only the values -1, 0 and 1, so coordinates stay whole.
    QPoint origin;
    int dx = 1, dy = 0, nx = 0, ny = 1;
    // With origin (1000, 1000) and the axes of pos_left, at(20000, 4000) is (-19000, 5000).
    QPoint at(qint64 a, qint64 b) const
    {
        return QPoint(int(origin.x() + a * dx + b * nx), int(origin.y() + a * dy + b * ny));
    }
};

// The d axis points from the connection point along the stem. The n axis is not mirrored between
// opposite directions, which is enough because the pin shapes are symmetrical about the stem. On
// false only the origin has been set, and the caller draws no symbol.
bool pin_frame(quint8 position, const QPoint &origin, local_frame &f)
{
    f.origin = origin;
    switch (position) {
    case pos_right:
        f.dx = 1, f.dy = 0, f.nx = 0, f.ny = 1;
        return true;
    case pos_left:
        f.dx = -1, f.dy = 0, f.nx = 0, f.ny = 1;
        return true;
    case pos_top:
        f.dx = 0, f.dy = -1, f.nx = 1, f.ny = 0;
        return true;
    case pos_bottom:
        f.dx = 0, f.dy = 1, f.nx = 1, f.ny = 0;
        return true;
    default:
        return false;
    }
}

// u along the stem (up for "R", down for "L", left for "T", right for "B"),
// v across it toward +x or +y.
bool power_frame(quint8 position, const QPoint &origin, local_frame &f)
{
    // The same position value gives other axes here than in pin_frame(): for pos_right a pin runs
    // toward +x, while a power symbol rises toward -y.
    f.origin = origin;
    switch (position) {
    case pos_right:
        f.dx = 0, f.dy = -1, f.nx = 1, f.ny = 0;
        return true;
    case pos_left:
        f.dx = 0, f.dy = 1, f.nx = 1, f.ny = 0;
        return true;
    case pos_top:
        f.dx = -1, f.dy = 0, f.nx = 0, f.ny = 1;
        return true;
    case pos_bottom:
        f.dx = 1, f.dy = 0, f.nx = 0, f.ny = 1;
        return true;
    default:
        return false;
    }
}

// Both ends are mapped to whole device points separately, so lines that share a local point also
// meet on the device.
void line(QPainter *painter, const QTransform &m, const local_frame &f, qint64 a1, qint64 b1, qint64 a2, qint64 b2)
{
    painter->drawLine(m.map(f.at(a1, b1)), m.map(f.at(a2, b2)));
}

// The cross of an unconnected pin, port or power symbol, then the symbol pen.
void cross_and_symbol_pen(const object_data *o, const QPoint &p, QPainter *painter, const QTransform &m)
{
    // The cross has a one-pixel pen at every zoom, while its arms grow with the scene. It must be
    // drawn before the pen is changed to the scaled symbol width.
    if (o->node1 && o->node1->connected.isEmpty()) {
        use_pen(painter, 0);
        painter->drawLine(m.map(p + QPoint(-1000, -1000)), m.map(p + QPoint(1000, 1000)));
        painter->drawLine(m.map(p + QPoint(-1000, 1000)), m.map(p + QPoint(1000, -1000)));
    }
    // Callers rely on this state for all that follows, including the empty brush that keeps
    // circles and open outlines unfilled.
    use_pen(painter, scaled(m, 1000));
    painter->setBrush(Qt::NoBrush);
}

void dot_circle(QPainter *painter, const QTransform &m, const local_frame &f)
{
    // Centre 17500 and radius 2500 cover 15000 to 20000 along the stem, exactly the part by which
    // the dotted shapes shorten their line.
    const QPoint c = m.map(f.at(17500, 0));
    const int r = scaled(m, 2500);
    painter->drawEllipse(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r));
}

// Draws for both pins and part pins, with the pen already set by the caller. The point p includes
// the offset of a move, but the text anchors do not, so the offset is added to them separately.
void paint_pin_at(const object_data *o, const QPoint &p, QPainter *painter, const QTransform &m)
{
    local_frame f;
    if (pin_frame(o->textposition, p, f)) {
        switch (o->shape) {
        case pin_line:
            line(painter, m, f, 0, 0, 20000, 0);
            break;
        // The two strokes of the clock mark start 4000 to each side of the stem's end and meet at
        // 24000, beyond it.
        case pin_clock:
            line(painter, m, f, 0, 0, 20000, 0);
            line(painter, m, f, 20000, 4000, 24000, 0);
            line(painter, m, f, 20000, -4000, 24000, 0);
            break;
        case pin_dot:
            line(painter, m, f, 0, 0, 15000, 0);
            dot_circle(painter, m, f);
            break;
        case pin_dot_clock:
            line(painter, m, f, 0, 0, 15000, 0);
            dot_circle(painter, m, f);
            line(painter, m, f, 20000, 4000, 24000, 0);
            line(painter, m, f, 20000, -4000, 24000, 0);
            break;
        default:
            break;
        }
    }
    // In a symbol file a pin may have no owner; the component being edited then decides about
    // number and name. If there is none either, no text is drawn.
    const myComponent *source = o->owner;
    if (!source && file_type == file_symbol && current_view_data)
        source = current_view_data->own_component;
    if (!source)
        return;
    const QPoint shift = shift_of(o);
    if (source->pinnumbervisible)
        draw_text(o, QString::number(o->number), o->number_anchor + shift, painter, m);
    if (source->pinnamevisible && !o->text.isEmpty())
        draw_text(o, o->text, o->text_anchor + shift, painter, m);
}

// The node is used without a test, so callers must have checked node1.
void paint_port(const object_data *o, QPainter *painter, const QTransform &m)
{
    const QPoint p = o->node1->point + shift_of(o);
    cross_and_symbol_pen(o, p, painter, m);
    // The call yields only success or failure; the corners are read from the shared outline_points
    // and must be used before another call can replace them. On failure the cross and the text are
    // still drawn.
    if (o->port_power_outline(p.x(), p.y())) {
        const QPoint *q = outline_points;
        // Connects the node to the outline at q[5], which is also a corner of the shapes that
        // include it.
        painter->drawLine(m.map(p), m.map(q[5]));
        QVector<QPoint> outline;
        // All shapes share four corners. Input adds q[5], output adds q[4], and the remaining
        // shapes add both, giving a hexagon.
        switch (o->shape) {
        case port_generic:
            outline = {q[3], q[2], q[0], q[1]};
            break;
        case port_input:
            outline = {q[3], q[2], q[0], q[1], q[5]};
            break;
        case port_output:
            outline = {q[3], q[2], q[4], q[0], q[1]};
            break;
        default:
            outline = {q[3], q[2], q[4], q[0], q[1], q[5]};
            break;
        }
        QPolygon polygon;
        for (const QPoint &point : outline)
            polygon << m.map(point);
        if (o->fillpolygon) {
            painter->setBrush(default_brush);
            painter->drawPolygon(polygon);
        } else {
            // drawPolygon() closes its outline by itself but drawPolyline() does not, so the first
            // point is repeated.
            polygon << polygon.first();
            painter->drawPolyline(polygon);
        }
    }
    draw_text(o, o->text, o->text_anchor + shift_of(o), painter, m);
}

// Like paint_port() this needs a node. An unknown position or shape leaves out the symbol but not
// the cross or the text.
void paint_power(const object_data *o, QPainter *painter, const QTransform &m)
{
    const QPoint p = o->node1->point + shift_of(o);
    cross_and_symbol_pen(o, p, painter, m);
    local_frame f;
    if (power_frame(o->textposition, p, f)) {
        switch (o->shape) {
        // Three bars, 2000 apart along the stem, shrink from 12000 to 8000 to 4000 in length.
        case power_ground:
            line(painter, m, f, 0, 0, 2500, 0);
            line(painter, m, f, 2500, -6000, 2500, 6000);
            line(painter, m, f, 4500, -4000, 4500, 4000);
            line(painter, m, f, 6500, -2000, 6500, 2000);
            break;
        case power_signal_ground:
            line(painter, m, f, 0, 0, 2500, 0);
            line(painter, m, f, 2500, -4500, 2500, 4500);
            line(painter, m, f, 2500, -4500, 7000, 0);
            line(painter, m, f, 2500, 4500, 7000, 0);
            break;
        case power_earth_ground:
            line(painter, m, f, 0, 0, 2500, 0);
            line(painter, m, f, 2500, -6000, 2500, 6000);
            // Three parallel slanted strokes: k = -4000 runs from (2500, -4000) to (6500, -8000)
            // in local coordinates.
            for (int k : {-4000, 0, 4000})
                line(painter, m, f, 2500, k, 6500, k - 4000);
            break;
        case power_circle:
            line(painter, m, f, 0, 0, 3000, 0);
            // The axes can swap the corners: for pos_top the first one lies to the right of the
            // second, and normalized() puts them in order.
            painter->drawEllipse(QRect(m.map(f.at(3000, -2000)), m.map(f.at(7000, 2000))).normalized());
            break;
        case power_bar:
            line(painter, m, f, 0, 0, 5000, 0);
            line(painter, m, f, 5000, -5000, 5000, 5000);
            break;
        default:
            break;
        }
    }
    // For power symbols this flag decides whether the text appears, not whether anything is
    // filled.
    if (o->fillpolygon)
        draw_text(o, o->text, o->text_anchor + shift_of(o), painter, m);
}

void paint_pad(const object_data *o, QPainter *painter, const QTransform &m)
{
    const QPoint p = o->node1->point + shift_of(o);
    const QPoint c = m.map(p);
    // Filled pads have no pen, so their size comes from the shape alone; otherwise a one-pixel
    // outline is drawn.
    if (pcb_pad_via_filled) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(default_brush);
    } else {
        use_pen(painter, 0);
        painter->setBrush(Qt::NoBrush);
    }
    // A via is drawn round whatever its shape field holds.
    const quint8 shape = o->kind == kind_via ? quint8(pad_round) : o->shape;
    const double scale = std::fabs(m.m11());
    switch (shape) {
    case pad_round: {
        // Half axes are truncated before doubling: at scale 0.25 a width of 30 gives 3.75, so rx
        // is 3 and the box is 6 pixels wide.
        const int rx = int(std::trunc(scale * o->width * 0.5));
        const int ry = int(std::trunc(scale * o->height * 0.5));
        draw_ellipse(painter, QRect(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry));
        break;
    }
    case pad_rectangle:
    case pad_rounded_rectangle: {
        const QPoint corner = m.map(p - QPoint(o->width / 2, o->height / 2));
        int left = corner.x();
        // In a mirrored view the mapped corner is the right one on the device, so the width is
        // taken off: corner 100 and 40 pixels give left 60.
        if (m.m11() < 0)
            left = int(std::trunc(corner.x() - scale * o->width));
        const QRect box(left, corner.y(), scaled(m, o->width), scaled(m, o->height));
        if (shape == pad_rectangle) {
            draw_rect(painter, box);
        } else {
            // Half the shorter side as radius turns the short ends into full half circles.
            const double radius = scale * std::min(o->width, o->height) * 0.5;
            painter->drawRoundedRect(box, radius, radius, Qt::AbsoluteSize);
        }
        break;
    }
    default:
        break;
    }
}

// Draws up to two pictures: a dotted outline while sketching or editing, and the hatch unless only
// sketches are wanted. During editing both appear.
void paint_ground_plane(const object_data *o, QPainter *painter, const QTransform &m)
{
    const view_data *view = current_view_data;
    const bool sketch = view && view->ground_plane_sketch;
    const bool editing = placement_pending && view && (view->tool == tool_ground_plane || view->tool == tool_edit_node);
    use_pen(painter, 0);
    painter->setBrush(Qt::NoBrush);
    if (sketch || editing) {
        // A working copy, so that showing a drag does not alter the object's own points.
        QVector<QPoint> points = o->points;
        if (o->moving) {
            if (view && view->tool == tool_edit_node) {
                // While a node is edited only the hovered corner follows the mouse; with other
                // tools the whole outline does. The index is checked because it may name no
                // corner.
                if (view->hover_index >= 0 && view->hover_index < points.size())
                    points[view->hover_index] += drag_delta;
            } else {
                for (QPoint &q : points)
                    q += drag_delta;
            }
        }
        QPolygon polygon(points.size());
        for (int i = 0; i < points.size(); ++i)
            polygon[i] = m.map(points.at(i));
        default_pen.setStyle(Qt::DotLine);
        painter->setPen(default_pen);
        painter->drawPolygon(polygon);
        // default_pen is shared by the painting code, so the dotted style is taken back at once
        // and set on the painter again for the hatch.
        default_pen.setStyle(Qt::SolidLine);
        painter->setPen(default_pen);
    }
    if (sketch)
        return;
    const qint32 grid = o->width;
    int width = 0;
    // At scale 0.25 and a grid of 1000 the widths are 250, 125 and 62 pixels, the last cut from
    // 62.5. Other shapes keep 0, a one-pixel line.
    switch (o->shape) {
    case plane_full:
        width = scaled(m, grid);
        break;
    case plane_medium:
        width = scaled(m, grid / 2);
        break;
    case plane_thin:
        width = scaled(m, grid / 4);
        break;
    default:
        break;
    }
    use_pen(painter, width);
    // Only the hatch lines that reach the device.
    const QRectF area = device_area(painter);
    // Line ends are stored in pairs; clearing the lowest bit drops an odd last point, so 7 becomes
    // 6 and ends[i + 1] stays in range.
    const int n = o->lines.size() & ~1;
    QVector<QLine> hatch;
    hatch.reserve(n / 2);
    const point_mapper mapper(m);
    const QPoint *ends = o->lines.constData();
    for (int i = 0; i < n; i += 2) {
        const QLine line(mapper.map(ends[i]), mapper.map(ends[i + 1]));
        // The pen width takes part in the test because a thick line can colour the device although
        // its centre lies outside.
        if (segment_reaches(area, line.p1(), line.p2(), width))
            hatch.append(line);
    }
    draw_lines_once(painter, hatch);
}
}  // namespace

// The node checks belong here: the port, power and pad routines read node1 without testing it.
// Objects lacking their node are not drawn.
void paint_connection_object(const object_data *o, QPainter *painter, const QTransform &m)
{
    switch (o->kind) {
    case kind_pin:
        if (o->node1) {
            const QPoint p = o->node1->point + shift_of(o);
            cross_and_symbol_pen(o, p, painter, m);
            paint_pin_at(o, p, painter, m);
        }
        break;
    case kind_partpin:
        // For a part pin, drill is compared with the part number of the edited component, so only
        // pins of the part now shown appear, and only in a symbol file.
        if (file_type == file_symbol && current_view_data && current_view_data->own_component
            && o->drill == current_view_data->own_component->part) {
            // The symbol pen is set directly because this kind is placed by point1 and gets no
            // cross for a missing connection.
            use_pen(painter, scaled(m, 1000));
            painter->setBrush(Qt::NoBrush);
            paint_pin_at(o, o->point1 + shift_of(o), painter, m);
        }
        break;
    case kind_port:
        if (o->node1)
            paint_port(o, painter, m);
        break;
    case kind_power:
        if (o->node1)
            paint_power(o, painter, m);
        break;
    case kind_pad:
    case kind_via:
        if (o->node1)
            paint_pad(o, painter, m);
        break;
    case kind_groundplane:
        // A plane is drawn from its own points and lines, so it needs no node.
        paint_ground_plane(o, painter, m);
        break;
    default:
        break;
    }
}
