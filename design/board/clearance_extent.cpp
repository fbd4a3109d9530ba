// The rectangles that hold the pair test's primitives, and the clearance
// of a pair.
//
// Before any primitive is built, the pair is passed when the rectangles
// holding the two primitives' points lie farther apart than the pair's
// clearance. Every point a distance test measures lies in those rectangles
// (a segment's nearest point, truncated, stays within the segment's own
// rectangle), so that early exit never passes a pair the distance tests
// would find too close.

#include "design/board/clearance_extent.h"

#include <QRect>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "design/board/clearance_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

bool is_copper(const object_data *object)
{
    return object->on_layers(layer_copper_top, layer_copper_bottom);
}

qint64 text_copper_half_width(const object_data *text)
{
    // 60 x height x 0.9 (bold) or 0.7 is a whole 54 or 42 x height; the
    // double 0.7 lies below 0.7 and would cut 42 x 3 to 125.
    return qint64(text->textheight) * (text->bold ? 54 : 42);
}

namespace {
// Inlined where the extents are made: it is asked of every object of every
// board check.
inline bool primitive_of(const object_data *o)
{
    switch (o->kind) {
    case kind_wire:
    case kind_ellipse:
    case kind_rectangle:
        return true;
    case kind_polyline:
    case kind_polygon:
        return !o->points.isEmpty();
    case kind_text:
        return !o->text.isEmpty();
    case kind_pad:
    case kind_via:
        return o->node1 != nullptr;
    default:
        return false;
    }
}
}  // namespace

bool has_clearance_primitive(const object_data *o)
{
    return primitive_of(o);
}

namespace {
bool is_via_kind(const object_data *o)
{
    return o->kind == kind_pad || o->kind == kind_via;
}

qint64 add_truncated(qint64 c, double amount)
{
    return qint64(std::trunc(double(c) + amount));
}

// The clearance after the object's growth.
qint64 grow(qint64 c, const object_data *o)
{
    switch (o->kind) {
    case kind_wire:
    case kind_polyline:
    case kind_polygon:
    case kind_rectangle:
        return add_truncated(c, 0.5 * o->penwidth);
    case kind_text:
        return c + text_copper_half_width(o);
    case kind_pad:
    case kind_via:
        if (o->shape == pad_round && o->width == o->height)
            return c + o->width / 2;
        if (o->shape == pad_rounded_rectangle)
            return c + std::min(o->width, o->height) / 2;
        return c;
    default:
        return c;
    }
}

qint64 base_clearance(const object_data *a, const object_data *b)
{
    const bool va = is_via_kind(a);
    const bool vb = is_via_kind(b);
    if (va && vb)
        return drc_via_via;
    if (va || vb)
        return drc_line_via;
    return drc_line_line;
}

void take(clearance_extent &e, qint64 x, qint64 y, bool &first)
{
    if (first) {
        e.left = e.right = x;
        e.top = e.bottom = y;
        first = false;
        return;
    }
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
    e.top = std::min(e.top, y);
    e.bottom = std::max(e.bottom, y);
}

void around(clearance_extent &e, const QPoint &p, qint64 hx, qint64 hy)
{
    e.left = p.x() - hx;
    e.right = p.x() + hx;
    e.top = p.y() - hy;
    e.bottom = p.y() + hy;
}

// The growth an object adds, as a bound on its size either way.
qint64 growth_bound(const object_data *o)
{
    return std::llabs(grow(0, o)) + 1;
}
}  // namespace

bool clearance_extent_of(const object_data *o, clearance_extent &e)
{
    if (!primitive_of(o))
        return false;
    bool first = true;
    switch (o->kind) {
    case kind_wire:
        take(e, o->point1.x(), o->point1.y(), first);
        take(e, o->point2.x(), o->point2.y(), first);
        break;
    case kind_polyline:
    case kind_polygon:
        for (const QPoint &p : o->points)
            take(e, p.x(), p.y(), first);
        break;
    case kind_rectangle:
        take(e, o->point1.x(), o->point1.y(), first);
        take(e, qint64(o->point1.x()) + o->width, qint64(o->point1.y()) + o->height, first);
        break;
    case kind_ellipse: {
        const qint64 rx = o->width / 2;
        const qint64 ry = o->height / 2;
        const QPoint centre(o->point1.x() + int(rx), o->point1.y() + int(ry));
        around(e, centre, std::llabs(rx) + 1, std::llabs(ry) + 1);
        break;
    }
    case kind_text: {
        const QRect &r = o->rect;
        if (r.right() >= r.left() && r.bottom() >= r.top()) {
            // The cached rectangle holds the laid-out text and its pen; the
            // margin covers a height whose sign would shrink it instead.
            const qint64 k = 2 * std::llabs(qint64(std::trunc(o->textheight * 60.0 * 1.3))) + 2;
            e.left = r.left() - k;
            e.top = r.top() - k;
            e.right = qint64(r.right()) + k;
            e.bottom = qint64(r.bottom()) + k;
        } else {
            QVector<QPoint> dots, strokes;
            o->layout_text(o->text, o->text_anchor.x(), o->text_anchor.y(), dots, strokes);
            for (const QPoint &p : qAsConst(dots))
                take(e, p.x(), p.y(), first);
            for (const QPoint &p : qAsConst(strokes))
                take(e, p.x(), p.y(), first);
            if (first)
                return false;
        }
        break;
    }
    case kind_pad:
    case kind_via: {
        const QPoint p = o->node1->point;
        const qint64 hx = std::llabs(qint64(o->width / 2));
        const qint64 hy = std::llabs(qint64(o->height / 2));
        if (o->shape == pad_round && o->width == o->height)
            around(e, p, 0, 0);
        else if (o->shape == pad_rounded_rectangle)
            around(e, p, o->width > o->height ? std::llabs(qint64(o->width) - o->height) / 2 : 0,
                   o->height > o->width ? std::llabs(qint64(o->width) - o->height) / 2 : 0);
        else
            around(e, p, hx + 1, hy + 1);
        break;
    }
    default:
        return false;
    }
    e.growth = growth_bound(o);
    return true;
}

qint64 extent_gap(const clearance_extent &a, const clearance_extent &b)
{
    return std::max(std::max(b.left - a.right, a.left - b.right), std::max(b.top - a.bottom, a.top - b.bottom));
}

qint64 pair_clearance(const object_data *a, const object_data *b)
{
    return grow(grow(base_clearance(a, b), a), b);
}
