#include "shape_distance.h"

#include <QVector>
#include <cmath>

#include "design/board/clearance_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {
using real = long double;

struct spot {
    real x, y;
};

// A copper object as plain geometry: single points, segments, and closed
// outlines whose inside is copper.
struct shape {
    QVector<spot> points;
    QVector<spot> segments;  // pairs of ends
    QVector<QVector<spot>> areas;
    bool exists = false;
    // The widening of the clearance: half the pen width, cut toward zero,
    // or a whole amount.
    bool by_pen = false;
    real pen = 0;
    qint64 added = 0;
    // The rectangle holding every point.
    real left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
};

qint64 widen(const shape &s, qint64 c)
{
    return s.by_pen ? qint64(std::trunc(real(c) + s.pen / 2)) : c + s.added;
}

spot at(const QPoint &p)
{
    return {real(p.x()), real(p.y())};
}

void add_chain(shape &s, const QVector<spot> &corners, bool closed, bool filled)
{
    if (corners.isEmpty())
        return;
    s.exists = true;
    for (int i = 1; i < corners.size(); ++i)
        s.segments << corners.at(i - 1) << corners.at(i);
    if (closed)
        s.segments << corners.last() << corners.first();
    if (corners.size() == 1)
        s.points << corners.first();
    if (closed && filled)
        s.areas << corners;
}

QVector<spot> points_of(const QVector<QPoint> &points)
{
    QVector<spot> out;
    for (const QPoint &p : points)
        out << at(p);
    return out;
}

// A whole unit toward zero; a value that is a whole number but for the
// rounding of the long double stays that number.
real cut(real v)
{
    const real whole = std::round(v);
    return std::fabs(v - whole) < 1e-6L ? whole : std::trunc(v);
}

// The outline of an ellipse of the given size around a centre.
QVector<spot> round_outline(qint64 cx, qint64 cy, qint64 width, qint64 height)
{
    const qint64 rx = width / 2, ry = height / 2;
    const int step = width <= 20000 && height <= 20000 ? 10 : (width > 40000 || height > 40000 ? 2 : 5);
    const real pi = std::acos(real(-1));
    QVector<spot> out;
    for (int a = 0; a < 360; a += step) {
        const real angle = a * pi / 180;
        out << spot{cut(cx + std::cos(angle) * rx), cut(cy + std::sin(angle) * ry)};
    }
    return out;
}

// The shape of an object and the widening of the clearance it brings.
shape shape_of(const object_data *o)
{
    shape s;
    switch (o->kind) {
    case kind_wire:
        s.exists = true;
        s.segments << at(o->point1) << at(o->point2);
        s.by_pen = true;
        s.pen = o->penwidth;
        break;
    case kind_polyline:
    case kind_polygon:
        add_chain(s, points_of(o->points), o->kind == kind_polygon, o->fillpolygon);
        s.by_pen = true;
        s.pen = o->penwidth;
        break;
    case kind_rectangle: {
        const real x = o->point1.x(), y = o->point1.y();
        add_chain(s, {{x, y}, {x, y + o->height}, {x + o->width, y + o->height}, {x + o->width, y}}, true,
                  o->fillpolygon);
        s.by_pen = true;
        s.pen = o->penwidth;
        break;
    }
    case kind_ellipse:
        add_chain(s,
                  round_outline(qint64(o->point1.x()) + o->width / 2, qint64(o->point1.y()) + o->height / 2, o->width,
                                o->height),
                  true, true);
        break;
    case kind_text: {
        if (o->text.isEmpty())
            break;
        QVector<QPoint> dots, strokes;
        o->layout_text(o->text, o->text_anchor.x(), o->text_anchor.y(), dots, strokes);
        s.points = points_of(dots);
        s.segments = points_of(strokes);
        s.exists = true;
        // Stroke half width: 60 x height x 0.9 for bold text, x 0.7 else.
        s.added = qint64(o->textheight) * 60 * (o->bold ? 9 : 7) / 10;
        break;
    }
    case kind_pad:
    case kind_via: {
        if (!o->node1)
            break;
        s.exists = true;
        const qint64 x = o->node1->point.x(), y = o->node1->point.y();
        const qint64 w = o->width, h = o->height;
        if (o->shape == pad_rectangle) {
            const real hw = w / 2, hh = h / 2;
            add_chain(s, {{x - hw, y - hh}, {x - hw, y + hh}, {x + hw, y + hh}, {x + hw, y - hh}}, true, true);
        } else if (o->shape == pad_rounded_rectangle) {
            const real g = std::llabs(w - h) / 2;
            const spot centre{real(x), real(y)};
            if (w > h)
                s.segments << spot{x - g, real(y)} << spot{x + g, real(y)};
            else if (h > w)
                s.segments << spot{real(x), y - g} << spot{real(x), y + g};
            else
                s.segments << centre << centre;
            s.added = std::min(w, h) / 2;
        } else if (w == h) {
            s.points << spot{real(x), real(y)};
            s.added = w / 2;
        } else {
            add_chain(s, round_outline(x, y, w, h), true, true);
        }
        break;
    }
    default:
        break;
    }
    auto take = [&s](const spot &p) {
        s.left = std::min(s.left, p.x);
        s.right = std::max(s.right, p.x);
        s.top = std::min(s.top, p.y);
        s.bottom = std::max(s.bottom, p.y);
    };
    for (const spot &p : qAsConst(s.points))
        take(p);
    for (const spot &p : qAsConst(s.segments))
        take(p);
    for (const QVector<spot> &area : qAsConst(s.areas))
        for (const spot &p : area)
            take(p);
    return s;
}

real squared(real dx, real dy)
{
    return dx * dx + dy * dy;
}

// From a point to a segment, to the nearest point of the segment cut to
// whole units.
real point_segment(const spot &p, const spot &a, const spot &b)
{
    const real ex = b.x - a.x, ey = b.y - a.y;
    const real length = squared(ex, ey);
    if (length == 0)
        return squared(p.x - a.x, p.y - a.y);
    const real t = ((p.x - a.x) * ex + (p.y - a.y) * ey) / length;
    if (t <= 0)
        return squared(p.x - a.x, p.y - a.y);
    if (t >= 1)
        return squared(p.x - b.x, p.y - b.y);
    return squared(p.x - std::trunc(a.x + t * ex), p.y - std::trunc(a.y + t * ey));
}

// Which side of the line a -> b the point p lies on: exact for whole
// coordinates up to 2^31 in a long double's 64-bit mantissa.
int side(const spot &a, const spot &b, const spot &p)
{
    const real v = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool between(const spot &a, const spot &b, const spot &p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y
           && p.y <= std::max(a.y, b.y);
}

// The closed segments share a point.
bool meet(const spot &a1, const spot &a2, const spot &b1, const spot &b2)
{
    const int s1 = side(a1, a2, b1), s2 = side(a1, a2, b2);
    const int s3 = side(b1, b2, a1), s4 = side(b1, b2, a2);
    if (s1 * s2 < 0 && s3 * s4 < 0)
        return true;
    return (s1 == 0 && between(a1, a2, b1)) || (s2 == 0 && between(a1, a2, b2)) || (s3 == 0 && between(b1, b2, a1))
           || (s4 == 0 && between(b1, b2, a2));
}

real segment_segment(const spot &a1, const spot &a2, const spot &b1, const spot &b2)
{
    if (meet(a1, a2, b1, b2))
        return 0;
    return std::min(std::min(point_segment(a1, b1, b2), point_segment(a2, b1, b2)),
                    std::min(point_segment(b1, a1, a2), point_segment(b2, a1, a2)));
}

// Odd-even rule: a point strictly inside the outline.
bool inside(const QVector<spot> &outline, const spot &p)
{
    bool in = false;
    for (int i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const spot &u = outline.at(i), &v = outline.at(j);
        if ((u.y > p.y) != (v.y > p.y) && p.x < u.x + (p.y - u.y) * (v.x - u.x) / (v.y - u.y))
            in = !in;
    }
    return in;
}

// Some point of s lies inside an area of other.
bool reaches_inside(const shape &s, const shape &other)
{
    for (const QVector<spot> &area : other.areas) {
        for (const spot &p : s.points)
            if (inside(area, p))
                return true;
        for (const spot &p : s.segments)
            if (inside(area, p))
                return true;
    }
    return false;
}

real shape_distance2(const shape &a, const shape &b)
{
    if (reaches_inside(a, b) || reaches_inside(b, a))
        return 0;
    real best = INFINITY;
    for (const spot &p : a.points) {
        for (const spot &q : b.points)
            best = std::min(best, squared(p.x - q.x, p.y - q.y));
        for (int j = 0; j + 1 < b.segments.size(); j += 2)
            best = std::min(best, point_segment(p, b.segments.at(j), b.segments.at(j + 1)));
    }
    for (int i = 0; i + 1 < a.segments.size(); i += 2) {
        for (const spot &q : b.points)
            best = std::min(best, point_segment(q, a.segments.at(i), a.segments.at(i + 1)));
        for (int j = 0; j + 1 < b.segments.size(); j += 2)
            best = std::min(
                best, segment_segment(a.segments.at(i), a.segments.at(i + 1), b.segments.at(j), b.segments.at(j + 1)));
    }
    return best;
}

// The gap between the rectangles that hold the two shapes: no point of a
// shape, nor the cut nearest point of one of its segments, lies outside its
// rectangle, so shapes whose rectangles lie farther apart are farther apart.
real box_gap(const shape &a, const shape &b)
{
    return std::max(std::max(b.left - a.right, a.left - b.right), std::max(b.top - a.bottom, a.top - b.bottom));
}

bool layers_overlap(const object_data *a, const object_data *b)
{
    return a->layer <= b->layerto && b->layer <= a->layerto;
}

bool measure(const shape &a, const shape &b, qint64 c0)
{
    if (!a.exists || !b.exists)
        return false;
    const qint64 c = widen(b, widen(a, c0));
    if (c < 0 || box_gap(a, b) > c)
        return false;
    return shape_distance2(a, b) <= real(c) * real(c);
}

bool counts_as_via(const object_data *o)
{
    return o->kind == kind_pad || o->kind == kind_via;
}
}  // namespace

bool shapes_too_close(const object_data *a, const object_data *b, qint64 c0)
{
    return layers_overlap(a, b) && measure(shape_of(a), shape_of(b), c0);
}

static qint64 base_clearance(const object_data *a, const object_data *b)
{
    const bool va = counts_as_via(a), vb = counts_as_via(b);
    return va && vb ? drc_via_via : (va || vb ? drc_line_via : drc_line_line);
}

bool shapes_too_close(const object_data *a, const object_data *b)
{
    return shapes_too_close(a, b, base_clearance(a, b));
}

bool shapes_touch(const object_data *a, const object_data *b)
{
    return shapes_too_close(a, b, 0);
}

struct shape_list::shapes {
    QVector<shape> of;
};

shape_list::shape_list(const QList<object_data *> &objects) : list(objects), built(new shapes)
{
    for (const object_data *o : objects)
        built->of.append(shape_of(o));
}

shape_list::~shape_list() = default;

bool shape_list::too_close(int i, int j) const
{
    const object_data *a = list.at(i), *b = list.at(j);
    return layers_overlap(a, b) && measure(built->of.at(i), built->of.at(j), base_clearance(a, b));
}
