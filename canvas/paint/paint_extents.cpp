/*
 * Works out the scene rectangles that objects and nodes take up, with pen widths, pad sizes, text
 * strokes and the drag offset counted in. An object's box starts from its drag rectangle and is
 * widened according to its kind; a node's is a square around its point. Sums are gathered in 64
 * bits and clamped to 32 only when the box becomes a QRect. The overhang then tells how far such
 * an extent sticks out past the drag rectangle.
 */
#include "canvas/paint/paint_extents.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/records/design_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

namespace picture_records {

namespace {

// Pins to the nearer end instead of wrapping: 3000000000 becomes 2147483647.
qint32 clamped(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Half a width in whole scene units, one more for the rounding; a width no
// file holds reaches as far as anything can.
qint64 half_width(double width)
{
    // Infinity and NaN must be caught before the cast below, which has no defined result for them.
    if (!std::isfinite(width))
        return std::numeric_limits<qint32>::max();
    // A width of 25 gives 12.5, cut to 12, plus 1: 13. The cap comes before the cast so that a
    // huge width still fits.
    return qint64(std::min(std::fabs(width) / 2, 2147483647.0)) + 1;
}

// Starts inside out, with left above right, so the first point added sets all four sides.
struct box {
    qint64 left = std::numeric_limits<qint64>::max();
    qint64 top = std::numeric_limits<qint64>::max();
    qint64 right = std::numeric_limits<qint64>::min();
    qint64 bottom = std::numeric_limits<qint64>::min();
    bool empty() const { return left > right; }
    void add(qint64 x, qint64 y, qint64 reach)
    {
        left = std::min(left, x - reach);
        right = std::max(right, x + reach);
        top = std::min(top, y - reach);
        bottom = std::max(bottom, y + reach);
    }
    void add(const QPoint &p, qint64 reach) { add(p.x(), p.y(), reach); }
    void add(const QRect &r)
    {
        // A null rectangle has no area but does have a position, which would pull the box toward
        // it.
        if (r.isNull())
            return;
        // Taking the smaller and larger sides accepts a rectangle whose corners are swapped.
        add(std::min(r.left(), r.right()), std::min(r.top(), r.bottom()), 0);
        add(std::max(r.left(), r.right()), std::max(r.top(), r.bottom()), 0);
    }
    void grow(qint64 by)
    {
        // Growing an empty box would overflow its extreme starting values.
        if (!empty()) {
            left -= by, top -= by;
            right += by, bottom += by;
        }
    }
    QRect rect() const
    {
        if (empty())
            return QRect();
        return QRect(QPoint(clamped(left), clamped(top)), QPoint(clamped(right), clamped(bottom)));
    }
};

qint64 pad_reach(const object_data *pad)
{
    // The largest of the three sizes counts in both directions: 60 by 40 with a drill of 30 gives
    // 30 + 2 = 32.
    return qint64(std::max({std::abs(double(pad->width)), std::abs(double(pad->height)), std::abs(double(pad->drill))})
                  / 2)
           + 2;
}

// The stroke-font pen of an object's texts reaches this far past the strokes.
qint64 text_reach(const object_data *o)
{
    // 2.6 is the bold pen's factor in batch_text. It is used for plain texts too, whose 1.8 is
    // smaller, so the result covers both.
    return qint64(std::abs(o->textheight) * 60 * 2.6 / 2) + 2;
}

box extent_box(const object_data *o)
{
    box b;
    b.add(o->drag_rect());
    const QPoint shift = o->moving ? drag_delta : QPoint();
    switch (o->kind) {
    case kind_wire:
        b.add(o->point1 + shift, half_width(o->penwidth));
        b.add(o->point2 + shift, half_width(o->penwidth));
        break;
    case kind_pad:
    case kind_via:
        // A pad or via is placed by its node; without one only the drag rectangle counts.
        if (o->node1)
            b.add(o->node1->point + shift, pad_reach(o));
        break;
    case kind_polyline:
    case kind_polygon:
    case kind_groundplane:
        // The box of the points, then grown by the half pen: each point
        // grown alike gives the same.
        if (!o->points.isEmpty()) {
            box corners;
            for (const QPoint &p : o->points)
                corners.add(p, 0);
            const qint64 reach = half_width(o->penwidth);
            b.add(corners.left + shift.x(), corners.top + shift.y(), reach);
            b.add(corners.right + shift.x(), corners.bottom + shift.y(), reach);
        }
        for (const QPoint &p : o->lines)
            b.add(p, 1);
        break;
    case kind_ellipse:
    case kind_rectangle:
        b.add(o->point1 + shift, half_width(o->penwidth));
        // The far corner is summed in 64 bits, as the position plus the size can pass the int
        // range. A negative size works too, since each added point can widen any side.
        b.add(qint64(o->point1.x()) + shift.x() + o->width, qint64(o->point1.y()) + shift.y() + o->height,
              half_width(o->penwidth));
        break;
    case kind_text:
    case kind_ident:
    case kind_value:
        b.grow(text_reach(o));
        break;
    default:
        // Pins, ports and power symbols: their pens and texts.
        b.grow(text_reach(o) + 1000);
        break;
    }
    return b;
}

}  // namespace

QRect object_extent(const object_data *o)
{
    return extent_box(o).rect();
}

QRect node_extent(const node_data *n)
{
    box b;
    // The least reach of a node; a larger pad widens it, so an owner 6000 wide gives 3002.
    qint64 reach = 2001;
    QPoint p = n->point;
    if (n->owner) {
        reach = std::max(reach, pad_reach(n->owner));
        // The node is shifted when its owner is being dragged; a node without an owner stays at
        // its point.
        if (n->owner->moving)
            p += drag_delta;
    }
    b.add(p, reach);
    return b.rect();
}

// The largest distance on any side, never below 0: a drag rectangle from 0 to 100 and an extent
// from -13 to 105 both ways give 13. If either is null the answer is 0.
qint64 overhang(const object_data *o, const QRect &extent)
{
    const QRect r = o->drag_rect();
    if (r.isNull() || extent.isNull())
        return 0;
    const QRect n = r.normalized();
    return std::max({qint64(n.left()) - extent.left(), qint64(n.top()) - extent.top(),
                     qint64(extent.right()) - n.right(), qint64(extent.bottom()) - n.bottom(), qint64(0)});
}

}  // namespace picture_records
