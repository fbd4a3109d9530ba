// The primitives of the pair test: what each object becomes, and the
// squared distances between them.
//
// Each object becomes one primitive (a circle, a segment, a polygon or the
// strokes of a text); the pair's clearance grows by each object's half
// width, and every distance is a squared distance in integers that hold it
// at every coordinate the reader accepts (128 bits: see `wide`),
// compared with the squared clearance: equal is too close.

#include "design/board/clearance_primitive.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "design/board/clearance_extent.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace clearance_geometry {
namespace {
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
}  // namespace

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
    note_range(p);
}

namespace {
// Products and sums of squares of coordinate differences: a difference of
// two 32-bit coordinates needs 33 bits, and the sum of two such squares
// does not fit 64 bits (a segment across the coordinate range on the
// diagonal has |B - A|^2 = 2^63). Between points whose coordinates lie in
// [-2^30, 2^30), as nearly all do, the differences stay below 2^31 and the
// products and sums of two fit 64 bits, which they are computed in; the
// others in 128 bits, with the same values. The choice is made once for a
// pair of primitives (primitive::small), not for each of their points.

// The top bit of x + 2^30 in 32 bits is clear exactly for x in [-2^30, 2^30).
inline quint32 range_bits(const QPoint &p)
{
    return (quint32(p.x()) + (quint32(1) << 30)) | (quint32(p.y()) + (quint32(1) << 30));
}

template <class T>
T squared_distance_in(qint64 ax, qint64 ay, qint64 bx, qint64 by)
{
    const T dx = ax - bx;
    const T dy = ay - by;
    return dx * dx + dy * dy;
}

// The point of A -> B nearest to P is within c of it, the products in T.
template <class T>
bool point_near_segment_in(const QPoint &p, const QPoint &a, const QPoint &b, T c2)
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

template <class T>
bool segment_near_segment_in(const QPoint &a1, const QPoint &a2, const QPoint &b1, const QPoint &b2, T c2)
{
    return segments_cross_in<T>(a1, a2, b1, b2) || point_near_segment_in<T>(a1, b1, b2, c2)
           || point_near_segment_in<T>(a2, b1, b2, c2) || point_near_segment_in<T>(b1, a1, a2, c2)
           || point_near_segment_in<T>(b2, a1, a2, c2);
}

// The squared clearance for the 64-bit products: every squared distance
// between small points lies below 2^63, so a larger one answers as the
// largest 64-bit value does.
qint64 narrowed(wide c2)
{
    return c2 > wide(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(c2);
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
template <class T>
bool segments_too_close_swept(primitive &a, primitive &b, T c2, qint64 reach)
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
            if (segment_near_segment_in<T>(a.segments.at(first_a), a.segments.at(first_a + 1), b.segments.at(first_b),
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

template <class T>
bool too_close_in(primitive &a, primitive &b, T c2, qint64 reach)
{
    for (const QPoint &p : a.points) {
        for (const QPoint &q : b.points) {
            if (squared_distance_in<T>(p.x(), p.y(), q.x(), q.y()) <= c2)
                return true;
        }
        for (int j = 0; j + 1 < b.segments.size(); j += 2) {
            if (point_near_segment_in<T>(p, b.segments.at(j), b.segments.at(j + 1), c2))
                return true;
        }
    }
    for (const QPoint &q : b.points) {
        for (int i = 0; i + 1 < a.segments.size(); i += 2) {
            if (point_near_segment_in<T>(q, a.segments.at(i), a.segments.at(i + 1), c2))
                return true;
        }
    }
    if (qint64(a.segments.size() / 2) * qint64(b.segments.size() / 2) > swept_pairs) {
        if (segments_too_close_swept<T>(a, b, c2, reach))
            return true;
    } else {
        for (int i = 0; i + 1 < a.segments.size(); i += 2) {
            for (int j = 0; j + 1 < b.segments.size(); j += 2) {
                if (segment_near_segment_in<T>(a.segments.at(i), a.segments.at(i + 1), b.segments.at(j),
                                               b.segments.at(j + 1), c2))
                    return true;
            }
        }
    }
    return reps_inside(b, a) || reps_inside(a, b);
}
}  // namespace

void note_range(primitive &p)
{
    quint32 bits = 0;
    for (const QPoint &q : p.points)
        bits |= range_bits(q);
    for (const QPoint &q : p.segments)
        bits |= range_bits(q);
    p.small = !(bits >> 31);
}

bool primitives_too_close(primitive &a, primitive &b, wide c2, qint64 reach)
{
    if (a.small && b.small)
        return too_close_in<qint64>(a, b, narrowed(c2), reach);
    return too_close_in<wide>(a, b, c2, reach);
}

bool primitives_too_close_exact(primitive &a, primitive &b, wide c2, qint64 reach)
{
    return too_close_in<wide>(a, b, c2, reach);
}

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
    if (!((range_bits(a1) | range_bits(a2) | range_bits(b1) | range_bits(b2)) >> 31)) {
        const qint64 c = narrowed(c2);
        if (a == 1 && b == 1)
            return squared_distance_in<qint64>(a1.x(), a1.y(), b1.x(), b1.y()) <= c;
        if (a == 1)
            return point_near_segment_in<qint64>(a1, b1, b2, c);
        if (b == 1)
            return point_near_segment_in<qint64>(b1, a1, a2, c);
        return segment_near_segment_in<qint64>(a1, a2, b1, b2, c);
    }
    if (a == 1 && b == 1)
        return squared_distance_in<wide>(a1.x(), a1.y(), b1.x(), b1.y()) <= c2;
    if (a == 1)
        return point_near_segment_in<wide>(a1, b1, b2, c2);
    if (b == 1)
        return point_near_segment_in<wide>(b1, a1, a2, c2);
    return segment_near_segment_in<wide>(a1, a2, b1, b2, c2);
}
}  // namespace clearance_geometry
