// The pair test of the clearance engine and the board checks on top of it.
//
// Each object becomes one primitive (a circle, a segment, a polygon or the
// strokes of a text); the pair's clearance grows by each object's half
// width, and every distance is a squared distance in integers that hold it
// at every coordinate the reader accepts (128 bits: see `wide`),
// compared with the squared clearance: equal is too close.
//
// Before any primitive is built, the pair is passed when the rectangles
// holding the two primitives' points lie farther apart than the pair's
// clearance. Every point a distance test measures lies in those rectangles
// (a segment's nearest point, truncated, stays within the segment's own
// rectangle), so that early exit never passes a pair the distance tests
// would find too close.

#include "design/board/clearance.h"

#include <QPolygon>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <vector>

#include "design/board/clearance_state.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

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

working_clearance_scope::working_clearance_scope(qint32 line_line, qint32 line_via, qint32 via_via)
    : saved_line_line(drc_line_line), saved_line_via(drc_line_via), saved_via_via(drc_via_via)
{
    drc_line_line = line_line;
    drc_line_via = line_via;
    drc_via_via = via_via;
}

working_clearance_scope::~working_clearance_scope()
{
    drc_line_line = saved_line_line;
    drc_line_via = saved_line_via;
    drc_via_via = saved_via_via;
}

namespace {
bool is_via_kind(const object_data *o)
{
    return o->kind == kind_pad || o->kind == kind_via;
}

bool has_primitive(const object_data *o)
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
    if (!has_primitive(o))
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

namespace {
// The points of a track, pad or via fit in the primitive itself, so that
// making and freeing one for each object of a board costs no allocation of
// its own; longer outlines and texts go to the heap.
struct primitive {
    QVarLengthArray<QPoint, 2> points;    // circle centre, text dots
    QVarLengthArray<QPoint, 8> segments;  // pairs of ends: a segment, polygon edges, text strokes
    QVarLengthArray<QPoint, 2> reps;      // points tested for lying inside a filled polygon
    bool stroke_reps = false;             // the first point of every segment is one too (a text)
    bool area = false;                    // closed and filled: the inside is copper
    QPolygon outline;
    // Whether the segments stand in the order of their left ends, as the
    // first sweep over them leaves them (segments_too_close_swept), so that
    // a shape compared with many others is sorted once; the order of the
    // segments makes no difference to any test.
    bool by_left = false;
};

void polygon_primitive(primitive &p, const QVector<QPoint> &points, bool closed, bool filled)
{
    const int n = points.size();
    for (int i = 1; i < n; ++i) {
        p.segments.append(points.at(i - 1));
        p.segments.append(points.at(i));
    }
    if (n > 0) {
        if (closed) {
            p.segments.append(points.first());
            p.segments.append(points.last());
        }
        p.reps.append(points.first());
        if (closed && filled) {
            p.area = true;
            p.outline = QPolygon(points);
        }
    }
}

void build_primitive(const object_data *o, primitive &p)
{
    switch (o->kind) {
    case kind_wire:
        p.segments = {o->point1, o->point2};
        p.reps = {o->point1};
        break;
    case kind_polyline:
        polygon_primitive(p, o->points, false, o->fillpolygon);
        break;
    case kind_polygon:
        polygon_primitive(p, o->points, true, o->fillpolygon);
        break;
    case kind_rectangle: {
        const int x = o->point1.x(), y = o->point1.y();
        const QVector<QPoint> corners = {QPoint(x, y), QPoint(x, y + o->height), QPoint(x + o->width, y + o->height),
                                         QPoint(x + o->width, y)};
        polygon_primitive(p, corners, true, o->fillpolygon);
        break;
    }
    case kind_ellipse: {
        QVector<QPoint> outline;
        o->to_polygon(outline);
        polygon_primitive(p, outline, true, true);
        break;
    }
    case kind_text: {
        QVector<QPoint> dots, strokes;
        o->layout_text(o->text, o->text_anchor.x(), o->text_anchor.y(), dots, strokes);
        p.points.append(dots.constData(), dots.size());
        p.segments.append(strokes.constData(), strokes.size());
        p.reps = p.points;
        p.stroke_reps = true;
        break;
    }
    case kind_pad:
    case kind_via: {
        const QPoint c = o->node1->point;
        const int w = o->width, h = o->height;
        if (o->shape == pad_rectangle) {
            const int hw = w / 2, hh = h / 2;
            const QVector<QPoint> corners = {QPoint(c.x() - hw, c.y() - hh), QPoint(c.x() - hw, c.y() + hh),
                                             QPoint(c.x() + hw, c.y() + hh), QPoint(c.x() + hw, c.y() - hh)};
            polygon_primitive(p, corners, true, true);
        } else if (o->shape == pad_rounded_rectangle) {
            const int g = int(std::llabs(qint64(w) - h) / 2);
            if (w > h)
                p.segments = {QPoint(c.x() - g, c.y()), QPoint(c.x() + g, c.y())};
            else if (h > w)
                p.segments = {QPoint(c.x(), c.y() - g), QPoint(c.x(), c.y() + g)};
            else
                p.segments = {c, c};
            p.reps = {p.segments[0]};
        } else if (w == h) {
            p.points = {c};
            p.reps = {c};
        } else {
            QVector<QPoint> outline;
            o->to_polygon(outline);
            polygon_primitive(p, outline, true, true);
        }
        break;
    }
    default:
        break;
    }
}

// Products and sums of squares of coordinate differences: a difference of
// two 32-bit coordinates needs 33 bits, and the sum of two such squares
// does not fit 64 bits (a segment across the coordinate range on the
// diagonal has |B - A|^2 = 2^63). Between points of magnitude below 2^30,
// as nearly all are, the differences stay below 2^31 and the products and
// sums of two fit 64 bits, which they are computed in; the others in 128
// bits, with the same values.
using wide = __int128;

inline bool small(const QPoint &p)
{
    return quint64(qint64(p.x()) + (qint64(1) << 30)) < (quint64(1) << 31)
           && quint64(qint64(p.y()) + (qint64(1) << 30)) < (quint64(1) << 31);
}

template <class T>
T squared_distance_in(qint64 ax, qint64 ay, qint64 bx, qint64 by)
{
    const T dx = ax - bx;
    const T dy = ay - by;
    return dx * dx + dy * dy;
}

wide squared_distance(const QPoint &a, const QPoint &b)
{
    if (small(a) && small(b))
        return squared_distance_in<qint64>(a.x(), a.y(), b.x(), b.y());
    return squared_distance_in<wide>(a.x(), a.y(), b.x(), b.y());
}

// The point of A -> B nearest to P is within c of it, the products in T.
template <class T>
bool point_near_segment_in(const QPoint &p, const QPoint &a, const QPoint &b, wide c2)
{
    qint64 nx = a.x(), ny = a.y();
    if (a != b) {
        const qint64 ex = qint64(b.x()) - a.x();
        const qint64 ey = qint64(b.y()) - a.y();
        const T dot = T(qint64(p.x()) - a.x()) * ex + T(qint64(p.y()) - a.y()) * ey;
        const T length2 = T(ex) * ex + T(ey) * ey;
        const double t = double(dot) / double(length2);
        if (t > 1) {
            nx = b.x();
            ny = b.y();
        } else if (t >= 0) {
            nx = qint64(std::trunc(double(a.x()) + t * double(ex)));
            ny = qint64(std::trunc(double(a.y()) + t * double(ey)));
        }
    }
    // The nearest point lies within the segment's rectangle.
    return squared_distance_in<T>(p.x(), p.y(), nx, ny) <= c2;
}

bool point_near_segment(const QPoint &p, const QPoint &a, const QPoint &b, wide c2)
{
    if (small(p) && small(a) && small(b))
        return point_near_segment_in<qint64>(p, a, b, c2);
    return point_near_segment_in<wide>(p, a, b, c2);
}

template <class T>
bool segments_cross_in(const QPoint &a1, const QPoint &a2, const QPoint &b1, const QPoint &b2)
{
    const qint64 ax = qint64(a2.x()) - a1.x(), ay = qint64(a2.y()) - a1.y();
    const qint64 bx = qint64(b2.x()) - b1.x(), by = qint64(b2.y()) - b1.y();
    const T d = T(bx) * ay - T(by) * ax;
    if (d == 0)
        return false;
    const qint64 oy = qint64(b1.y()) - a1.y();
    const qint64 ox = qint64(a1.x()) - b1.x();
    const double u = double(T(ax) * oy + T(ay) * ox) / double(d);
    const double s = double(T(bx) * oy + T(by) * ox) / double(d);
    return u >= 0 && u <= 1 && s >= 0 && s <= 1;
}

bool segment_near_segment(const QPoint &a1, const QPoint &a2, const QPoint &b1, const QPoint &b2, wide c2)
{
    if (small(a1) && small(a2) && small(b1) && small(b2))
        return segments_cross_in<qint64>(a1, a2, b1, b2) || point_near_segment_in<qint64>(a1, b1, b2, c2)
               || point_near_segment_in<qint64>(a2, b1, b2, c2) || point_near_segment_in<qint64>(b1, a1, a2, c2)
               || point_near_segment_in<qint64>(b2, a1, a2, c2);
    return segments_cross_in<wide>(a1, a2, b1, b2) || point_near_segment_in<wide>(a1, b1, b2, c2)
           || point_near_segment_in<wide>(a2, b1, b2, c2) || point_near_segment_in<wide>(b1, a1, a2, c2)
           || point_near_segment_in<wide>(b2, a1, a2, c2);
}

bool reps_inside(const primitive &filled, const primitive &other)
{
    if (!filled.area)
        return false;
    for (const QPoint &r : other.reps) {
        if (filled.outline.containsPoint(r, Qt::OddEvenFill))
            return true;
    }
    for (int i = 0; other.stroke_reps && i + 1 < other.segments.size(); i += 2) {
        if (filled.outline.containsPoint(other.segments.at(i), Qt::OddEvenFill))
            return true;
    }
    return false;
}

void sort_by_left(primitive &p)
{
    if (p.by_left)
        return;
    p.by_left = true;
    QPoint *const points = p.segments.data();
    const size_t n = size_t(p.segments.size() / 2);
    const auto left = [points](size_t k) { return std::min(points[2 * k].x(), points[2 * k + 1].x()); };
    // A text's strokes come glyph by glyph from left to right, nearly in
    // order: they are put in order in place by insertion while that moves
    // few of them, and sorted otherwise.
    size_t moves = 0;
    size_t k = 1;
    for (; k < n && moves <= 8 * n; ++k) {
        const QPoint from = points[2 * k], to = points[2 * k + 1];
        const int x = std::min(from.x(), to.x());
        size_t at = k;
        while (at > 0 && left(at - 1) > x) {
            points[2 * at] = points[2 * at - 2];
            points[2 * at + 1] = points[2 * at - 1];
            --at;
            ++moves;
        }
        points[2 * at] = from;
        points[2 * at + 1] = to;
    }
    if (k >= n)
        return;
    struct segment {
        QPoint from, to;
        int left;
    };
    std::vector<segment> all;
    all.reserve(n);
    for (size_t m = 0; m < n; ++m)
        all.push_back({points[2 * m], points[2 * m + 1], left(m)});
    std::sort(all.begin(), all.end(), [](const segment &l, const segment &r) { return l.left < r.left; });
    for (size_t m = 0; m < n; ++m) {
        points[2 * m] = all[m].from;
        points[2 * m + 1] = all[m].to;
    }
}

// Whether some segment of a comes within the clearance of some segment of
// b, for primitives of many segments each (two large polygons, long texts):
// a sweep along x over the segments' extents, each widened by reach (the
// clearance's magnitude) on a's side, tests only the pairs whose extents
// meet on both axes. A pair whose extents lie farther apart than reach
// passes segment_near_segment (a crossing lies in both extents, a nearest
// point within its segment's), so the answer is that of testing every pair.
// Each primitive's segments are sorted once (sort_by_left) and the two
// merged here; widening all of a's by the same reach keeps their order.
bool segments_too_close_swept(primitive &a, primitive &b, wide c2, qint64 reach)
{
    sort_by_left(a);
    sort_by_left(b);
    struct extent {
        qint64 left, right, top, bottom;
        int first;  // of the segment's two points in its primitive
    };
    const auto extent_of = [](const primitive &p, int first, qint64 grow) {
        const QPoint &s1 = p.segments.at(first);
        const QPoint &s2 = p.segments.at(first + 1);
        return extent{qint64(std::min(s1.x(), s2.x())) - grow, qint64(std::max(s1.x(), s2.x())) + grow,
                      qint64(std::min(s1.y(), s2.y())) - grow, qint64(std::max(s1.y(), s2.y())) + grow, first};
    };
    // The open extents of either shape, their storage kept from call to
    // call: a board's shapes meet many others.
    thread_local std::vector<extent> open_a, open_b;
    open_a.clear();
    open_b.clear();
    const int end_a = a.segments.size() - 1, end_b = b.segments.size() - 1;
    int i = 0, j = 0;
    while (i < end_a || j < end_b) {
        bool take_a = j >= end_b;
        if (i < end_a && j < end_b)
            take_a = qint64(std::min(a.segments.at(i).x(), a.segments.at(i + 1).x())) - reach
                     <= std::min(b.segments.at(j).x(), b.segments.at(j + 1).x());
        const extent e = take_a ? extent_of(a, i, reach) : extent_of(b, j, 0);
        (take_a ? i : j) += 2;
        std::vector<extent> &others = take_a ? open_b : open_a;
        size_t kept = 0;
        for (const extent &o : others) {
            if (o.right < e.left)
                continue;
            others[kept++] = o;
            if (o.bottom < e.top || e.bottom < o.top)
                continue;
            const int first_a = take_a ? e.first : o.first;
            const int first_b = take_a ? o.first : e.first;
            if (segment_near_segment(a.segments.at(first_a), a.segments.at(first_a + 1), b.segments.at(first_b),
                                     b.segments.at(first_b + 1), c2))
                return true;
        }
        others.resize(kept);
        (take_a ? open_a : open_b).push_back(e);
    }
    return false;
}

// Above this many pairs of segments the sweep is cheaper.
constexpr qint64 swept_pairs = 4096;

bool primitives_too_close(primitive &a, primitive &b, wide c2, qint64 reach)
{
    for (const QPoint &p : a.points) {
        for (const QPoint &q : b.points) {
            if (squared_distance(p, q) <= c2)
                return true;
        }
        for (int j = 0; j + 1 < b.segments.size(); j += 2) {
            if (point_near_segment(p, b.segments.at(j), b.segments.at(j + 1), c2))
                return true;
        }
    }
    for (const QPoint &q : b.points) {
        for (int i = 0; i + 1 < a.segments.size(); i += 2) {
            if (point_near_segment(q, a.segments.at(i), a.segments.at(i + 1), c2))
                return true;
        }
    }
    if (qint64(a.segments.size() / 2) * qint64(b.segments.size() / 2) > swept_pairs) {
        if (segments_too_close_swept(a, b, c2, reach))
            return true;
    } else {
        for (int i = 0; i + 1 < a.segments.size(); i += 2) {
            for (int j = 0; j + 1 < b.segments.size(); j += 2) {
                if (segment_near_segment(a.segments.at(i), a.segments.at(i + 1), b.segments.at(j), b.segments.at(j + 1),
                                         c2))
                    return true;
            }
        }
    }
    return reps_inside(b, a) || reps_inside(a, b);
}
}  // namespace

bool area_outline(const object_data *object, QVector<QPoint> &outline)
{
    switch (object->kind) {
    case kind_polygon:
    case kind_rectangle:
    case kind_ellipse:
    case kind_pad:
    case kind_via:
        break;
    default:
        return false;
    }
    if (!has_primitive(object))
        return false;
    if (object->kind == kind_polygon) {
        // What build_primitive takes as the outline of a polygon, without
        // making its edges.
        if (!object->fillpolygon)
            return false;
        outline = object->points;
        return true;
    }
    primitive p;
    build_primitive(object, p);
    if (!p.area)
        return false;
    outline = p.outline;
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

bool insulation_check_pair(const object_data *a, const object_data *b)
{
    if (!a->on_layers(qint8(b->layer), qint8(b->layerto)))
        return true;
    clearance_extent ea, eb;
    if (!clearance_extent_of(a, ea) || !clearance_extent_of(b, eb))
        return true;
    const qint64 c = pair_clearance(a, b);
    if (extent_gap(ea, eb) > std::llabs(c))
        return true;
    primitive pa, pb;
    build_primitive(a, pa);
    build_primitive(b, pb);
    return !primitives_too_close(pa, pb, wide(c) * c, std::llabs(c));
}

struct clearance_shape::built {
    primitive shape;
};

namespace {
// The primitive build_primitive makes of a track, of a pad or via with a
// node that is neither rectangular nor an oval, and of a rounded pad, as a
// point or a segment (without reps: such a primitive has no area); 0 for
// the other objects.
quint8 simple_form(const object_data *o, QPoint &from, QPoint &to)
{
    switch (o->kind) {
    case kind_wire:
        from = o->point1;
        to = o->point2;
        return 2;
    case kind_pad:
    case kind_via: {
        if (!o->node1 || o->shape == pad_rectangle)
            return 0;
        const QPoint c = o->node1->point;
        const int w = o->width, h = o->height;
        if (o->shape == pad_rounded_rectangle) {
            const int g = int(std::llabs(qint64(w) - h) / 2);
            if (w > h) {
                from = QPoint(c.x() - g, c.y());
                to = QPoint(c.x() + g, c.y());
            } else if (h > w) {
                from = QPoint(c.x(), c.y() - g);
                to = QPoint(c.x(), c.y() + g);
            } else {
                from = to = c;
            }
            return 2;
        }
        if (w != h)
            return 0;
        from = c;
        return 1;
    }
    default:
        return 0;
    }
}

// primitives_too_close of two such primitives.
bool simple_too_close(quint8 a, const QPoint &a1, const QPoint &a2, quint8 b, const QPoint &b1, const QPoint &b2,
                      wide c2)
{
    if (a == 1 && b == 1)
        return squared_distance(a1, b1) <= c2;
    if (a == 1)
        return point_near_segment(a1, b1, b2, c2);
    if (b == 1)
        return point_near_segment(b1, a1, a2, c2);
    return segment_near_segment(a1, a2, b1, b2, c2);
}
}  // namespace

clearance_shape::clearance_shape(const object_data *object) : source(object)
{
    has_extent = object && clearance_extent_of(object, box);
    if (has_extent)
        simple = simple_form(object, from, to);
}

void clearance_shape::refresh()
{
    has_extent = source && clearance_extent_of(source, box);
    simple = has_extent ? simple_form(source, from, to) : 0;
    if (!kept)
        return;
    primitive &p = kept->shape;
    if (has_extent && source->kind == kind_wire && p.segments.size() == 2 && p.reps.size() == 1) {
        // What build_primitive makes of a wire, in place.
        p.segments[0] = source->point1;
        p.segments[1] = source->point2;
        p.reps[0] = source->point1;
        p.by_left = false;
        return;
    }
    kept.reset();
}

clearance_shape::~clearance_shape() = default;
clearance_shape::clearance_shape(clearance_shape &&) noexcept = default;
clearance_shape &clearance_shape::operator=(clearance_shape &&) noexcept = default;

// The steps of insulation_check_pair, with the extents and primitives kept.
bool insulation_check_shapes(const clearance_shape &a, const clearance_shape &b)
{
    const object_data *oa = a.source;
    const object_data *ob = b.source;
    if (!a.has_extent || !b.has_extent || !oa->on_layers(qint8(ob->layer), qint8(ob->layerto)))
        return true;
    const qint64 c = pair_clearance(oa, ob);
    if (extent_gap(a.box, b.box) > std::llabs(c))
        return true;
    if (a.simple && b.simple)
        return !simple_too_close(a.simple, a.from, a.to, b.simple, b.from, b.to, wide(c) * c);
    for (const clearance_shape *s : {&a, &b}) {
        if (!s->kept) {
            s->kept.reset(new clearance_shape::built);
            build_primitive(s->source, s->kept->shape);
        }
    }
    return !primitives_too_close(a.kept->shape, b.kept->shape, wide(c) * c, std::llabs(c));
}

namespace {
// An object's layers as the checks compare them.
struct layer_range {
    quint8 layer = 0, layerto = 0;
    // object_data::on_layers of this object with the other's layers; a pin,
    // for which it always holds, has no primitive and never gets here.
    bool overlaps(const layer_range &other) const
    {
        const int from = qint8(other.layer);
        const int to = qint8(other.layerto);
        return layer > from ? layer <= to : from <= layerto;
    }
};

// What the insulation check reads of a copper object before its shape.
struct pair_filter {
    qint32 net = 0;
    layer_range layers;
    bool layers_overlap(const pair_filter &other) const { return layers.overlaps(other.layers); }
};
}  // namespace

void insulation_check_all()
{
    deselect_all();
    net_highlight_on = 1;
    // What clear_highlight clears: the view's nodes here, the objects' marks
    // while the index reads the objects below (a mark is stored only where
    // one is set).
    if (const view_data *view = current_view_data) {
        for (node_data *node : view->nodes) {
            if (node->highlight)
                node->highlight = 0;
        }
    }
    if (!current_scene_data)
        return;
    const QList<object_data *> &list = current_scene_data->object_list;
    const qint64 reach = std::max({std::llabs(drc_line_line), std::llabs(drc_line_via), std::llabs(drc_via_via)});
    // The index and the tables below keep their storage from the last
    // check: on a large board, fresh pages cost more than filling them.
    // The layers of the objects at hand, taken while the index reads the
    // objects (the index keeps their nets as its keys); a copper object's
    // shape is made when a pair first needs it and kept for all its other
    // pairs.
    static clearance_index index;
    static std::vector<layer_range> layers;
    layers.resize(size_t(list.size()));
    index.rebuild_grouped(list, reach, [&list](int i, const object_data *o) {
        if (o->highlight)
            list.at(i)->highlight = 0;
        layers[size_t(i)] = {o->layer, o->layerto};
        return o->net;
    });
    // The slots are filled when a pair first needs a shape: on a board
    // whose copper keeps its clearances, none does.
    static std::vector<int> shape_slot;
    shape_slot.clear();
    std::deque<clearance_shape> shapes;
    const auto shape_of = [&list, &shapes](int i) -> const clearance_shape & {
        if (shape_slot.empty())
            shape_slot.assign(size_t(list.size()), -1);
        int &slot = shape_slot[size_t(i)];
        if (slot < 0) {
            slot = int(shapes.size());
            shapes.emplace_back(list.at(i));
        }
        return shapes[size_t(slot)];
    };
    // Each pair of two nets from its earlier object, the entries of a cell
    // grouped by net so that many of one net at one place are passed over
    // at once; a pair whose objects are both marked already cannot mark
    // more.
    index.for_each_pair_of_other_keys([&list, &shape_of](int i, int j) {
        if (!layers[size_t(i)].overlaps(layers[size_t(j)]))
            return;
        object_data *a = list.at(i);
        object_data *b = list.at(j);
        if ((a->highlight && b->highlight) || insulation_check_shapes(shape_of(i), shape_of(j)))
            return;
        a->highlight = 1;
        b->highlight = 1;
    });
}

namespace {
// The objects of a large board lie apart in memory and do not fit the
// caches: a pass over the list asks for each object this many positions
// early, and for the node of a pad or via (whose point its extent holds)
// half as many, when the object itself has arrived.
constexpr int scan_ahead = 32;

void ask_for_object(const object_data *o)
{
    const char *at = reinterpret_cast<const char *>(o);
    __builtin_prefetch(at);
    __builtin_prefetch(at + offsetof(object_data, point2) + sizeof o->point2 - 1);
    __builtin_prefetch(at + offsetof(object_data, height) + sizeof o->height - 1);
}

void ask_for_node(const object_data *o)
{
    if ((o->kind == kind_pad || o->kind == kind_via) && o->node1)
        __builtin_prefetch(o->node1);
}

qint64 largest_working_clearance()
{
    return std::max({std::llabs(drc_line_line), std::llabs(drc_line_via), std::llabs(drc_via_via)});
}

// Passes found, in list order, each copper object of another net on the
// object's layers whose extent lies within reach + both growths of the
// probe's, with its extent and the gap between the two extents; false from
// found ends the scan.
template <class Found>
void scan_near(const object_data *object, const clearance_shape &probe, qint64 reach, Found &&found)
{
    const clearance_extent &pe = probe.extent();
    // Layers compared as on_layers does, at hand: a pin, for which it always
    // holds, has no primitive, so the pair test passes it anyway.
    const pair_filter copper{0, {layer_copper_top, layer_copper_bottom}};
    const pair_filter own{object->net, {object->layer, object->layerto}};
    const QList<object_data *> &list = current_scene_data->object_list;
    const int n = list.size();
    for (int i = 0; i < n; ++i) {
        if (i + scan_ahead < n)
            ask_for_object(list.at(i + scan_ahead));
        if (i + scan_ahead / 2 < n)
            ask_for_node(list.at(i + scan_ahead / 2));
        const object_data *q = list.at(i);
        const pair_filter f{q->net, {q->layer, q->layerto}};
        if (f.net == own.net || !f.layers_overlap(copper) || !own.layers_overlap(f))
            continue;
        clearance_extent e;
        if (!clearance_extent_of(q, e))
            continue;
        const qint64 gap = extent_gap(pe, e);
        if (gap > reach + pe.growth + e.growth)
            continue;
        if (!found(q, e, gap))
            return;
    }
}
}  // namespace

bool insulation_check_object(const object_data *object)
{
    if (!current_scene_data)
        return true;
    // The object's extent and primitive made once; a pair whose extents lie
    // farther apart than any clearance the pair could use passes before its
    // clearance is worked out.
    const clearance_shape probe(object);
    if (!probe.valid())
        return true;
    bool clear = true;
    clearance_shape other;
    scan_near(object, probe, largest_working_clearance(), [&](const object_data *q, const clearance_extent &, qint64) {
        other = clearance_shape(q);
        clear = insulation_check_shapes(probe, other);
        return clear;
    });
    return clear;
}

bool crossing_check_object(const object_data *object)
{
    const working_clearance_scope zero(0, 0, 0);
    return insulation_check_object(object);
}

realtime_finding realtime_clearance_check(const object_data *object, bool with_low)
{
    if (!current_scene_data)
        return realtime_finding::clear;
    const clearance_shape probe(object);
    if (!probe.valid())
        return realtime_finding::clear;
    // One pass with the reach of the insulation check (or of the crossing
    // check alone): a crossing anywhere outweighs a low insulation found
    // before it, so the pass ends only at a crossing.
    const qint64 reach = with_low ? largest_working_clearance() : 0;
    bool crossing = false, low = false;
    clearance_shape other;
    scan_near(object, probe, reach, [&](const object_data *q, const clearance_extent &e, qint64 gap) {
        other = clearance_shape(q);
        if (gap <= probe.extent().growth + e.growth) {
            const working_clearance_scope zero(0, 0, 0);
            crossing = !insulation_check_shapes(probe, other);
        }
        if (!crossing && with_low && !low)
            low = !insulation_check_shapes(probe, other);
        return !crossing;
    });
    if (crossing)
        return realtime_finding::crossing;
    return low ? realtime_finding::low_insulation : realtime_finding::clear;
}
