// Cached geometry of the drawn objects: the bounding rectangle, the text
// anchors and the fields that follow from other records.

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

// Shared by all ports: each successful port_power_outline call overwrites it, so read the points
// before asking for another port. After a failed call it still holds the previous port's outline.
QPoint outline_points[6];

namespace {
// The smallest rectangle holding r and the span between two corners.
void unite(QRect &r, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    // Both corners are inclusive and may come in either order, so equal corners still give a span
    // of one unit by one.
    const QRect span(QPoint(int(std::min(x1, x2)), int(std::min(y1, y2))),
                     QPoint(int(std::max(x1, x2)), int(std::max(y1, y2))));
    r = r.isNull() ? span : r.united(span);
}

// Cuts toward zero; what no coordinate sum reaches (and NaN) stays in bounds.
qint64 cut_to_int64(double v)
{
    // The bound is far above any 32-bit coordinate, so ordinary values pass unchanged, yet low
    // enough that adding a position and a size cannot overflow 64 bits.
    return std::isfinite(v) ? qint64(std::trunc(std::clamp(v, -1e12, 1e12))) : 0;
}

int clamp_to_int(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A rectangle written (x, y, w, h): the corners (x, y), (x + w - 1, y + h - 1).
void unite_xywh(QRect &r, qint64 x, qint64 y, qint64 w, qint64 h)
{
    // A zero height puts the far corner one unit above the near one; unite reorders them, so a
    // flat line at y = 0 covers rows -1 and 0 instead of vanishing.
    unite(r, x, y, x + w - 1, y + h - 1);
}

QRect node_square(const QPoint &p)
{
    // Covers p - 1000 to p + 999 on both axes. Pins, ports and power symbols start from this
    // square, so their rectangle is not empty even when the direction or shape is unknown.
    return QRect(p.x() - 1000, p.y() - 1000, 2000, 2000);
}

// Direction of a pin or port and the axis across it.
bool direction_of(quint8 position, int &dx, int &dy, int &nx, int &ny)
{
    // The axis across is the positive one for both opposite directions, so only dx and dy change
    // sign between left and right or top and bottom.
    switch (position) {
    case pos_right:
        dx = 1, dy = 0, nx = 0, ny = 1;
        return true;
    case pos_left:
        dx = -1, dy = 0, nx = 0, ny = 1;
        return true;
    case pos_top:
        dx = 0, dy = -1, nx = 1, ny = 0;
        return true;
    case pos_bottom:
        dx = 0, dy = 1, nx = 1, ny = 0;
        return true;
    default:
        // The four outputs stay unset here, so a caller must test the result before using them.
        return false;
    }
}

const myComponent *text_source(const object_data *object)
{
    if (object->owner)
        return object->owner;
    return current_view_data ? current_view_data->own_component : nullptr;
}

// Visibility of a pin's texts: its component, or the symbol being edited.
const myComponent *pin_source(const object_data *object)
{
    if (object->owner)
        return object->owner;
    // Narrower than text_source: a free pin finds a component only in a symbol file. With none,
    // pin_geometry lays out neither number nor name.
    if (file_type == file_symbol && current_view_data)
        return current_view_data->own_component;
    return nullptr;
}
}  // namespace

// Half the stroke width of the text pen: the margin of a text's rectangle.
static qint32 text_margin(const object_data *o)
{
    // For a text height of 10 the margin is 10 * 60 * 0.9 = 540 units, or 780 when bold.
    return qint32(std::trunc(o->textheight * 60 * (o->bold ? 1.3 : 0.9)));
}

// Unites r with the rectangle of a text whose extents are e, laid out at an
// anchor.
static void unite_extents(QRect &r, const object_data *o, const QRect &e, const QPoint &anchor)
{
    const qint32 m = text_margin(o);
    // The extents are those at (0, 0), so the anchor shifts them and the margin widens them: left
    // 200, anchor 5000 and margin 540 give a left edge of 4660.
    unite(r, qint64(e.left()) + anchor.x() - m, qint64(e.top()) + anchor.y() - m, qint64(e.right()) + anchor.x() + m,
          qint64(e.bottom()) + anchor.y() + m);
}

// Unites r with the rectangle of a text laid out at an anchor.
static void unite_text(QRect &r, const object_data *o, const QString &text, const QPoint &anchor)
{
    unite_extents(r, o, o->text_extents(text), anchor);
}

QRect object_data::text_rect(const QString &text, const QPoint &anchor) const
{
    QRect r;
    unite_text(r, this, text, anchor);
    return r;
}

static void text_geometry(object_data *o)
{
    // An empty text gets a null rectangle, which adds nothing to its component's union;
    // text_anchor keeps its earlier value.
    if (o->text.isEmpty()) {
        o->rect = QRect();
        return;
    }
    const QRect e = o->text_extents(o->text);
    QPoint anchor = o->point1;
    // On a schematic, left and bottom texts are anchored a whole text length away from point1.
    // Extents from 0 to 2999 put a left text's anchor at x - 3000. On a board the anchor is point1
    // itself.
    if (current_view_data && current_view_data->is_schematic) {
        // In 64 bits: the extents of a long text span up to half the
        // coordinate range.
        if (o->textposition == pos_left)
            anchor.rx() = int(qint64(o->point1.x()) - (qint64(e.right()) - e.left()) - 1);
        else if (o->textposition == pos_bottom)
            anchor.ry() = int(qint64(o->point1.y()) + (qint64(e.bottom()) - e.top()) + 1);
    }
    o->text_anchor = anchor;
    // The extents do not depend on the anchor: the text is laid out once.
    QRect r;
    unite_extents(r, o, e, anchor);
    o->rect = r;
}

// Grows the rectangle from the node square by the mark, the number and the name in turn. Each
// anchor is set only when its text is shown; otherwise it keeps the value of an earlier call.
static void pin_geometry(object_data *o, const QPoint &p)
{
    const qint64 x = p.x();
    const qint64 y = p.y();
    QRect r = node_square(p);
    int dx, dy, nx, ny;
    const bool known = direction_of(o->textposition, dx, dy, nx, ny);
    if (known) {
        // The mark: a line of 20000, with a clock or dot at its end.
        qint64 length = 0, half = 0;
        switch (o->shape) {
        case pin_line:
            length = 20000;
            break;
        case pin_clock:
        case pin_dot_clock:
            length = 24000;
            half = 4000;
            break;
        case pin_dot:
            length = 20000;
            half = 2500;
            break;
        // Here length stays 0, so the mark is skipped and only the node square and the texts
        // count.
        default:
            break;
        }
        if (length) {
            // Local span from (0, -half) to (length, +half) as a rectangle
            // (x, y, w, h) in the table's form.
            qint64 rx, ry, rw, rh;
            // A pin_dot pointing left from (0, 0) gives rx = -20000, ry = -2500, rw = 20000 and rh
            // = 5000, hence corners (-20000, -2500) and (-1, 2499).
            if (dy == 0) {
                rx = dx > 0 ? x : x - length;
                ry = y - half;
                rw = length;
                rh = 2 * half;
            } else {
                rx = x - half;
                ry = dy > 0 ? y : y - length;
                rw = 2 * half;
                rh = length;
            }
            unite_xywh(r, rx, ry, rw, rh);
        }
    }
    const myComponent *source = pin_source(o);
    // Since known has ruled out every other letter, the default branches of the two switches below
    // stand for pos_bottom.
    if (source && known) {
        if (source->pinnumbervisible) {
            const QString n = QString::number(o->number);
            const qint32 wn = o->text_width(n);
            switch (o->textposition) {
            case pos_right:
                o->number_anchor = QPoint(int(x), int(y - 2000));
                break;
            case pos_left:
                // Stepping back by the width keeps the number beside the node: with x = 0 and wn =
                // 3000 the anchor is at -3000.
                o->number_anchor = QPoint(int(x - wn), int(y - 2000));
                break;
            case pos_top:
                o->number_anchor = QPoint(int(x - 2000), int(y));
                break;
            default:
                o->number_anchor = QPoint(int(x - 2000), int(y + wn));
                break;
            }
            unite_text(r, o, n, o->number_anchor);
        }
        if (source->pinnamevisible && !o->text.isEmpty()) {
            const qint32 wt = o->text_width(o->text);
            switch (o->textposition) {
            case pos_right:
                // The longest mark is 24000, so an offset of 25000 starts the name clear of it,
                // whatever the pin's shape.
                o->text_anchor = QPoint(int(x + 25000), int(y + 2500));
                break;
            case pos_left:
                o->text_anchor = QPoint(int(x - 25000 - wt), int(y + 2500));
                break;
            case pos_top:
                o->text_anchor = QPoint(int(x + 2500), int(y - 25000));
                break;
            default:
                o->text_anchor = QPoint(int(x + 2500), int(y + 25000 + wt));
                break;
            }
            unite_text(r, o, o->text, o->text_anchor);
        }
    }
    o->rect = r;
}

bool object_data::port_power_outline(qint32 x, qint32 y) const
{
    int dx, dy, nx, ny;
    // Both checks come before any write, which is what leaves outline_points untouched on failure.
    if (!direction_of(textposition, dx, dy, nx, ny) || shape > port_bidirectional)
        return false;
    // The text starts 7500 from the node, so it ends at l - 5000, where an output's point begins
    // to taper. A width of 10000 gives l = 22500, with the text from 7500 to 17500.
    const qint64 l = qint64(text_width(text)) + 12500;
    const qint64 near_end = (shape == port_input || shape == port_bidirectional) ? 7500 : 2500;
    const qint64 far_end = (shape == port_output || shape == port_bidirectional) ? l - 5000 : l;
    // Here a runs along the port's direction and b across it: for pos_top, (2500, 0) becomes (x, y
    // - 2500) and (2500, 5000) becomes (x + 5000, y - 2500).
    auto local = [&](qint64 a, qint64 b) { return QPoint(int(x + a * dx + b * nx), int(y + a * dy + b * ny)); };
    outline_points[0] = local(far_end, -5000);
    outline_points[1] = local(near_end, -5000);
    outline_points[2] = local(far_end, 5000);
    outline_points[3] = local(near_end, 5000);
    // The last two points are the tips on the centre line. Where an end is flat, its tip lies
    // level with that end's two corners: a generic port has near_end = 2500 and far_end = l.
    outline_points[4] = local(l, 0);
    outline_points[5] = local(2500, 0);
    return true;
}

static void port_geometry(object_data *o, const QPoint &p)
{
    QRect r = node_square(p);
    // For an unknown shape or direction the rectangle stays the node square and text_anchor is not
    // changed.
    if (o->port_power_outline(p.x(), p.y())) {
        for (const QPoint &q : outline_points)
            unite(r, q.x(), q.y(), q.x(), q.y());
        const qint64 x = p.x();
        const qint64 y = p.y();
        const qint64 w = o->text_width(o->text);
        switch (o->textposition) {
        case pos_right:
            o->text_anchor = QPoint(int(x + 7500), int(y + 2500));
            break;
        case pos_left:
            o->text_anchor = QPoint(int(x - 7500 - w), int(y + 2500));
            break;
        case pos_top:
            o->text_anchor = QPoint(int(x + 2500), int(y - 7500));
            break;
        default:
            o->text_anchor = QPoint(int(x + 2500), int(y + 7500 + w));
            break;
        }
    }
    o->rect = r;
}

// The stem direction of a power symbol and the axis across it.
static bool power_axes(quint8 position, int &ux, int &uy, int &vx, int &vy)
{
    // The stem stands at right angles to the direction the letter names: pos_right points up the
    // screen and pos_top to the left. The table of direction_of therefore cannot be used for power
    // symbols.
    switch (position) {
    case pos_right:
        ux = 0, uy = -1, vx = 1, vy = 0;
        return true;
    case pos_left:
        ux = 0, uy = 1, vx = 1, vy = 0;
        return true;
    case pos_top:
        ux = -1, uy = 0, vx = 0, vy = 1;
        return true;
    case pos_bottom:
        ux = 1, uy = 0, vx = 0, vy = 1;
        return true;
    default:
        return false;
    }
}

static void power_geometry(object_data *o, const QPoint &p)
{
    // One row for each power_shape, in the order of the enumeration: two opposite corners, each as
    // a distance along the stem and one across it.
    static const int corners[5][4] = {
        {0, -6000, 6500, 6000}, {0, -4500, 7000, 4500}, {0, -8000, 6500, 6000},
        {0, -2000, 7000, 2000}, {0, -5000, 5000, 5000},
    };
    QRect r = node_square(p);
    int ux, uy, vx, vy;
    const qint64 x = p.x();
    const qint64 y = p.y();
    // The shape is checked before it is used as an index, because the table ends at power_bar.
    if (power_axes(o->textposition, ux, uy, vx, vy) && o->shape <= power_bar) {
        const int *c = corners[o->shape];
        // A power_circle with pos_right at (0, 0) yields the corners (-2000, 0) and (2000, -7000);
        // unite puts them in order.
        unite(r, x + qint64(c[0]) * ux + qint64(c[1]) * vx, y + qint64(c[0]) * uy + qint64(c[1]) * vy,
              x + qint64(c[2]) * ux + qint64(c[3]) * vx, y + qint64(c[2]) * uy + qint64(c[3]) * vy);
    }
    if (o->fillpolygon) {
        // Half the width centres the name on the node: a width of 6000 puts the anchor at x -
        // 3000, or at y + 3000 for the top and bottom positions.
        const qint64 half = o->text_width(o->text) / 2;
        bool known = true;
        switch (o->textposition) {
        case pos_right:
            o->text_anchor = QPoint(int(x - half), int(y - 7800));
            break;
        case pos_left:
            o->text_anchor = QPoint(int(x - half), int(y + 15000));
            break;
        case pos_top:
            o->text_anchor = QPoint(int(x - 7800), int(y + half));
            break;
        case pos_bottom:
            o->text_anchor = QPoint(int(x + 15000), int(y + half));
            break;
        default:
            known = false;
            break;
        }
        if (known && !o->text.isEmpty())
            unite_text(r, o, o->text, o->text_anchor);
    }
    o->rect = r;
}

static QRect points_box(const QVector<QPoint> &points, qint64 grow)
{
    if (points.isEmpty())
        return QRect();
    // Starting from the first point instead of zero keeps the origin out of the box; 64 bits keep
    // the later addition of grow from overflowing.
    qint64 x1 = points.first().x(), x2 = x1, y1 = points.first().y(), y2 = y1;
    for (const QPoint &p : points) {
        x1 = std::min<qint64>(x1, p.x());
        x2 = std::max<qint64>(x2, p.x());
        y1 = std::min<qint64>(y1, p.y());
        y2 = std::max<qint64>(y2, p.y());
    }
    QRect r;
    unite(r, x1 - grow, y1 - grow, x2 + grow, y2 + grow);
    return r;
}

void object_data::update_geometry()
{
    // This must come first, because update_rect unites the cached rectangles, this object's
    // included. It also walks all the owner's objects, so a loop over many objects does better
    // with update_own_geometry.
    update_own_geometry();
    if (owner)
        owner->update_rect();
}

void object_data::update_own_geometry()
{
    // A pen width no file holds (NaN, infinite, beyond any coordinate) widens nothing
    // past the coordinate range instead of overflowing the conversion.
    const double half = std::isfinite(penwidth) ? std::clamp(penwidth * 0.5, -2147483648.0, 2147483647.0) : 0.0;
    const qint64 hp = qint64(std::trunc(half));
    switch (kind) {
    case kind_wire: {
        // The nodes hold the true ends of a wire, so they must be moved before this runs; an end
        // without a node keeps its own point.
        if (node1)
            point1 = node1->point;
        if (node2)
            point2 = node2->point;
        const double dx = std::fabs(double(point2.x()) - point1.x());
        const double dy = std::fabs(double(point2.y()) - point1.y());
        const double minx = std::min(point1.x(), point2.x());
        const double miny = std::min(point1.y(), point2.y());
        // Written (x, y, w, h) with the far corner reckoned in 64 bits: a wire
        // across the whole coordinate range is wider than an int holds.
        const qint64 x = cut_to_int64(minx - penwidth / 2);
        const qint64 y = cut_to_int64(miny - penwidth / 2);
        const qint64 w = cut_to_int64(dx + penwidth);
        const qint64 h = cut_to_int64(dy + penwidth);
        // A wire from (0, 0) to (10000, 0) with a pen of 1000 has x = y = -500, w = 11000 and h =
        // 1000, so it covers (-500, -500) to (10499, 499).
        rect =
            QRect(QPoint(clamp_to_int(x), clamp_to_int(y)), QPoint(clamp_to_int(x + w - 1), clamp_to_int(y + h - 1)));
        break;
    }
    case kind_polyline:
        rect = points_box(points, hp);
        break;
    case kind_ellipse:
    case kind_rectangle: {
        QRect r;
        // The far corner is inclusive, hence the -1: x = 0, width 10000 and hp = 500 cover -500 to
        // 10499.
        unite(r, qint64(point1.x()) - hp, qint64(point1.y()) - hp, qint64(point1.x()) + width - 1 + hp,
              qint64(point1.y()) + height - 1 + hp);
        rect = r;
        break;
    }
    case kind_polygon:
    case kind_groundplane:
        rect = points_box(points, fillpolygon ? 0 : hp);
        break;
    case kind_text:
        text_geometry(this);
        break;
    case kind_ident:
        // On a board the common setting replaces the object's own height at every update. It must
        // be set before text_geometry, whose extents and margin depend on it.
        if (current_view_data && !current_view_data->is_schematic)
            textheight = qint8(pcb_ident_height & 0xff);
        if (owner) {
            text = owner->ident;
            // Parts count from 1: ident "U1" with part 2 becomes "U1B". A component with a single
            // part gets no letter.
            if (owner->partcount > 1)
                text += QChar(ushort('A' + owner->part - 1));
        } else if (const myComponent *own = text_source(this)) {
            text = own->ident;
        }
        text_geometry(this);
        break;
    case kind_value:
        // Without a source the object's present text is kept and measured.
        if (const myComponent *source = text_source(this))
            text = source->value;
        text_geometry(this);
        break;
    case kind_pin:
        if (node1)
            pin_geometry(this, node1->point);
        else
            rect = QRect();
        break;
    case kind_partpin:
        // A part pin is placed by point1, not by a node, and takes up no room outside symbol
        // files.
        if (file_type == file_symbol)
            pin_geometry(this, point1);
        else
            rect = QRect();
        break;
    case kind_pad:
    case kind_via: {
        if (!node1) {
            rect = QRect();
            break;
        }
        const qint64 x = node1->point.x();
        const qint64 y = node1->point.y();
        QRect r;
        unite_xywh(r, x - width / 2, y - height / 2, width, height);
        // A hole wider than the copper enlarges the rectangle: width 5000 alone covers x - 2500 to
        // x + 2499, while a drill of 6000 extends that to x - 3000 and x + 2999.
        if (layer != layerto)
            unite_xywh(r, x - drill / 2, y - drill / 2, drill, drill);
        rect = r;
        break;
    }
    case kind_port:
        if (node1)
            port_geometry(this, node1->point);
        else
            rect = QRect();
        break;
    case kind_power:
        if (node1)
            power_geometry(this, node1->point);
        else
            rect = QRect();
        break;
    // Other kinds, such as kind_outline, keep the rectangle they had.
    default:
        break;
    }
}
