// Objects prepared for the pair test, and the pair test itself: the
// extents first, then the primitives.

#include "design/board/clearance_shape.h"

#include <cstdlib>

#include "design/board/clearance_primitive.h"
#include "design/records/object_data.h"

bool insulation_check_pair(const object_data *a, const object_data *b)
{
    if (!a->on_layers(qint8(b->layer), qint8(b->layerto)))
        return true;
    clearance_extent ea, eb;
    if (!clearance_extent_of(a, ea) || !clearance_extent_of(b, eb))
        return true;
    const qint64 c = pair_clearance(a, b);
    // The sign of c is dropped here. With c = 5000 a gap of 5001 passes at once, while 5000 goes
    // on to the exact test, where an equal distance counts as too close.
    if (extent_gap(ea, eb) > std::llabs(c))
        return true;
    clearance_geometry::primitive pa, pb;
    clearance_geometry::build_primitive(a, pa);
    clearance_geometry::build_primitive(b, pb);
    // The primitives are tested against the square of c and its magnitude: 25000000 and 5000 for c
    // = 5000 and -5000 alike.
    return !clearance_geometry::primitives_too_close(pa, pb, clearance_geometry::wide(c) * c, std::llabs(c));
}

struct clearance_shape::built {
    clearance_geometry::primitive shape;
};

clearance_shape::clearance_shape(const object_data *object) : source(object)
{
    has_extent = object && clearance_extent_of(object, box);
    if (has_extent)
        simple = clearance_geometry::simple_form(object, from, to);
}

void clearance_shape::refresh()
{
    // Worked out again in full, since a changed object may have lost its extent; simple then drops
    // to 0 and meeting_points gives nothing.
    has_extent = source && clearance_extent_of(source, box);
    simple = has_extent ? clearance_geometry::simple_form(source, from, to) : 0;
    if (!kept)
        return;
    clearance_geometry::primitive &p = kept->shape;
    // Only a kept primitive that already has a wire's layout, two entries in segments and one in
    // reps, is overwritten in place; any other is dropped below and built again from source by the
    // next test that needs it.
    if (has_extent && source->kind == kind_wire && p.segments.size() == 2 && p.reps.size() == 1) {
        // What build_primitive makes of a wire, in place.
        p.segments[0] = source->point1;
        p.segments[1] = source->point2;
        p.reps[0] = source->point1;
        p.by_left = false;
        clearance_geometry::note_range(p);
        return;
    }
    kept.reset();
}

// Defaulted here, where built is complete: unique_ptr needs the full type to delete it, so these
// cannot move into the header.
clearance_shape::~clearance_shape() = default;
clearance_shape::clearance_shape(clearance_shape &&) noexcept = default;
clearance_shape &clearance_shape::operator=(clearance_shape &&) noexcept = default;

// The steps of insulation_check_pair, with the extents and primitives kept.
bool insulation_check_shapes(const clearance_shape &a, const clearance_shape &b)
{
    const object_data *oa = a.source;
    const object_data *ob = b.source;
    // The has_extent checks come first because a shape made without an object has a null source,
    // and oa and ob are read right after.
    if (!a.has_extent || !b.has_extent || !oa->on_layers(qint8(ob->layer), qint8(ob->layerto)))
        return true;
    const qint64 c = pair_clearance(oa, ob);
    if (extent_gap(a.box, b.box) > std::llabs(c))
        return true;
    if (a.simple && b.simple)
        return !clearance_geometry::simple_too_close(a.simple, a.from, a.to, b.simple, b.from, b.to,
                                                     clearance_geometry::wide(c) * c);
    // Reached when at least one shape is not simple. Since kept is mutable, the first such test
    // fills it through the const reference and later ones reuse it.
    for (const clearance_shape *s : {&a, &b}) {
        if (!s->kept) {
            s->kept.reset(new clearance_shape::built);
            clearance_geometry::build_primitive(s->source, s->kept->shape);
        }
    }
    return !clearance_geometry::primitives_too_close(a.kept->shape, b.kept->shape, clearance_geometry::wide(c) * c,
                                                     std::llabs(c));
}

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
    if (!has_clearance_primitive(object))
        return false;
    if (object->kind == kind_polygon) {
        // What build_primitive takes as the outline of a polygon, without
        // making its edges.
        if (!object->fillpolygon)
            return false;
        outline = object->points;
        return true;
    }
    clearance_geometry::primitive p;
    clearance_geometry::build_primitive(object, p);
    // The caller's outline is written only on success; every false return leaves it as it was.
    if (!p.area)
        return false;
    outline = p.outline;
    return true;
}
