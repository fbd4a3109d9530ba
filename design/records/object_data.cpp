#include "design/records/object_data.h"

#include <cmath>
#include <limits>

#include "design/records/design_state.h"
#include "design/records/geometry.h"
#include "design/records/node_data.h"
#include "design/records/view_data.h"

object_data::object_data(quint8 kind_) : kind(kind_) {}

QRect object_data::drag_rect() const
{
    if (moving)
        return rect.translated(drag_delta);
    return rect;
}

bool object_data::on_layers(qint8 from, qint8 to) const
{
    if (kind == kind_pin)
        return true;
    const int f = layer;
    const int l = layerto;
    if (f > from)
        return f <= to;
    return from <= l;
}

quint8 object_data::is_visible() const
{
    const view_data *view = current_view_data;
    if (!view)
        return 0;
    for (int i = layer; i <= layerto && i < layer_count; ++i) {
        if (view->layer_flags[i].visible)
            return view->layer_flags[i].visible;
    }
    return 0;
}

void object_data::set_selected(quint8 flag)
{
    if (selected == flag)
        return;
    selected = flag;
    if (owner)
        return;
    view_data *view = current_view_data;
    if (!view)
        return;
    if (flag) {
        if (!view->selected_objects.contains(this))
            view->selected_objects.append(this);
    } else {
        view->selected_objects.removeAll(this);
    }
}

// A vertex coordinate cut toward zero. A value within rounding of a whole
// number is that number: the sine of 30 degrees is a half, not the double
// just below it, so the vertices stay where the exact outline puts them. A
// shape reaching past the 32-bit range (a stored one near the coordinate
// ends) has its vertices there at the range's ends, where every output
// refuses them as outside its format.
static qint32 vertex_coordinate(double value)
{
    const double whole = std::round(value);
    const double cut = std::fabs(value - whole) < 1e-6 ? whole : std::trunc(value);
    return static_cast<qint32>(
        qBound(double(std::numeric_limits<qint32>::min()), cut, double(std::numeric_limits<qint32>::max())));
}

void object_data::to_polygon(QVector<QPoint> &target) const
{
    target.clear();
    const qint32 rx = width / 2;
    const qint32 ry = height / 2;
    QPoint centre;
    if (kind == kind_ellipse)
        centre = QPoint(point1.x() + rx, point1.y() + ry);
    else if (node1)
        centre = node1->point;
    int step = 5;
    if (width <= 20000 && height <= 20000)
        step = 10;
    else if (width > 40000 || height > 40000)
        step = 2;
    // Double precision throughout: single precision moves the vertices of a
    // shape far from the origin by up to 64 units at 2^30, beyond the
    // rectangle centre +- radius that the clearance engine relies on. Every
    // vertex stays within that rectangle: |cos| and |sin| are at most 1 and
    // the rounding of the products and sums never passes a whole bound.
    const double frx = rx;
    const double fry = ry;
    const double fcx = centre.x();
    const double fcy = centre.y();
    target.reserve(360 / step);
    for (int a = 0; a < 360; a += step) {
        const double angle = a * 0.017453292519943295;
        const double c = a == 0 ? 1.0 : std::cos(angle);
        const double s = a == 0 ? 0.0 : std::sin(angle);
        target.append(QPoint(vertex_coordinate(c * frx + fcx), vertex_coordinate(s * fry + fcy)));
    }
}

void object_data::move_by(qint32 dx, qint32 dy)
{
    point1 += QPoint(dx, dy);
    point2 += QPoint(dx, dy);
    for (QPoint &p : points)
        p += QPoint(dx, dy);
}

static bool is_text_kind(quint8 kind)
{
    return kind == kind_text || kind == kind_ident || kind == kind_value;
}

static bool is_labelled_kind(quint8 kind)
{
    return kind == kind_pin || kind == kind_port || kind == kind_power || kind == kind_partpin;
}

static bool on_schematic()
{
    return current_view_data && current_view_data->is_schematic;
}

void object_data::mirror(qint32 ax, qint32 ay, quint8 axis)
{
    auto mirrored = [&](const QPoint &p) { return mirror_point(p.x(), p.y(), ax, ay, axis); };
    switch (kind) {
    case kind_polyline:
    case kind_polygon:
    case kind_groundplane:
        for (QPoint &p : points)
            p = mirrored(p);
        return;
    case kind_ellipse:
    case kind_rectangle:
        point1 = mirrored(point1);
        if (axis)
            point1.rx() -= width;
        else
            point1.ry() -= height;
        return;
    default:
        break;
    }
    const bool text = is_text_kind(kind);
    if (!text && !is_labelled_kind(kind))
        return;  // wires, pads and vias live in their nodes
    if (text) {
        point1 = mirrored(point1);
        if (!on_schematic()) {
            textmirror = !textmirror;
            return;
        }
    }
    const qint32 shift = 720 * qint32(textheight);
    switch (textposition) {
    case pos_left:
    case pos_right:
        if (axis)
            textposition = textposition == pos_left ? pos_right : pos_left;
        else if (text)
            point1.ry() += shift;
        break;
    case pos_top:
    case pos_bottom:
        if (!axis)
            textposition = textposition == pos_top ? pos_bottom : pos_top;
        else if (text)
            point1.rx() += shift;
        break;
    default:
        break;
    }
}

void object_data::rotate(qint32 cx, qint32 cy, quint8 direction)
{
    auto turned = [&](const QPoint &p) { return rotate_point_90(p.x(), p.y(), cx, cy, direction); };
    switch (kind) {
    case kind_pad:
        std::swap(width, height);
        return;
    case kind_polyline:
    case kind_polygon:
    case kind_groundplane:
        for (QPoint &p : points)
            p = turned(p);
        return;
    case kind_ellipse:
    case kind_rectangle:
        point1 = turned(point1);
        if (direction)
            point1.rx() -= height;
        else
            point1.ry() -= width;
        std::swap(width, height);
        return;
    default:
        break;
    }
    const bool text = is_text_kind(kind);
    if (!text && !is_labelled_kind(kind))
        return;  // wires and vias live in their nodes
    bool shift_x = false;
    bool shift_y = false;
    if (text)
        point1 = turned(point1);
    switch (textposition) {
    case pos_left:
        textposition = direction ? pos_top : pos_bottom;
        shift_x = direction;
        break;
    case pos_top:
        textposition = direction ? pos_right : pos_left;
        shift_y = !direction;
        break;
    case pos_right:
        textposition = direction ? pos_bottom : pos_top;
        shift_x = direction;
        break;
    case pos_bottom:
        textposition = direction ? pos_left : pos_right;
        shift_y = !direction;
        break;
    default:
        return;
    }
    if (text && on_schematic()) {
        const qint32 shift = 720 * qint32(textheight);
        if (shift_x)
            point1.rx() += shift;
        if (shift_y)
            point1.ry() += shift;
    }
}
