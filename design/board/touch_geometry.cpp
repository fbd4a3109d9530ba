// The records of what the pair test reads of an object, as the touch graph
// keeps them, and the tests on them.

#include "design/board/touch_geometry.h"

#include <cmath>
#include <cstring>

#include "design/board/clearance.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace touch_geometry {
bool compared_by_every_field(quint8 kind)
{
    return kind != kind_wire && kind != kind_pad && kind != kind_via;
}

// The record of the object, and the rest of it for the other kinds (else
// none).
touch_graph::geometry of(const object_data *o, std::unique_ptr<touch_graph::more_geometry> &more)
{
    touch_graph::geometry g;
    g.kind = o->kind;
    g.copper = is_copper(o);
    g.layer = o->layer;
    g.layerto = o->layerto;
    g.shape = o->shape;
    g.has_node = o->node1 != nullptr;
    more.reset();
    if (o->kind == kind_pad || o->kind == kind_via) {
        if (o->node1)
            g.a = o->node1->point;
        g.b = QPoint(o->width, o->height);
        return g;
    }
    g.penwidth = o->penwidth;
    g.a = o->point1;
    g.b = o->point2;
    if (!compared_by_every_field(o->kind))
        return g;
    more = std::make_unique<touch_graph::more_geometry>();
    touch_graph::more_geometry &m = *more;
    m.width = o->width;
    m.height = o->height;
    m.fillpolygon = o->fillpolygon;
    m.bold = o->bold;
    m.italic = o->italic;
    m.textposition = o->textposition;
    m.textmirror = o->textmirror;
    m.textheight = o->textheight;
    if (o->node1)
        m.node_point = o->node1->point;
    m.text_anchor = o->text_anchor;
    m.rect = o->rect;
    m.points = o->points;
    m.text = o->text;
    return g;
}

// Whether the pair test would answer for the object as it did when g was
// taken. An object that is copper neither then nor now has no links,
// whatever else changed. Of a track the pair test reads only its layers,
// ends and pen (not its nodes: its ends are its points), of a pad or via
// its layers, shape, size and node point; the other kinds are compared by
// everything it may read.
bool same(const touch_graph::geometry &g, const touch_graph::more_geometry *more, const object_data *o)
{
    if (g.kind != o->kind)
        return false;
    if (!g.copper && !is_copper(o))
        return true;
    if (g.layer != o->layer || g.layerto != o->layerto)
        return false;
    switch (o->kind) {
    case kind_wire:
        return g.a == o->point1 && g.b == o->point2 && same_bits(g.penwidth, o->penwidth);
    case kind_pad:
    case kind_via:
        return g.shape == o->shape && g.b.x() == o->width && g.b.y() == o->height && g.has_node == (o->node1 != nullptr)
               && (!o->node1 || g.a == o->node1->point);
    default:
        break;
    }
    const touch_graph::more_geometry &m = *more;
    return g.shape == o->shape && m.fillpolygon == o->fillpolygon && m.bold == o->bold && m.italic == o->italic
           && m.textposition == o->textposition && m.textmirror == o->textmirror && m.textheight == o->textheight
           && g.has_node == (o->node1 != nullptr) && same_bits(g.penwidth, o->penwidth) && m.width == o->width
           && m.height == o->height && g.a == o->point1 && g.b == o->point2
           && (!o->node1 || m.node_point == o->node1->point) && m.text_anchor == o->text_anchor && m.rect == o->rect
           && m.points == o->points && m.text == o->text;
}

// Whether the object's growth of the clearance is a whole, non-negative
// amount, so that the pair test is symmetric for it.
bool exact_growth(const object_data *o)
{
    switch (o->kind) {
    case kind_wire:
    case kind_polyline:
    case kind_polygon:
    case kind_rectangle:
        return o->penwidth >= 0 && o->penwidth <= 1073741824.0 && o->penwidth == std::floor(o->penwidth);
    case kind_text:
        return o->textheight >= 0;
    case kind_pad:
    case kind_via:
        return o->width >= 0 && o->height >= 0;
    default:
        return true;
    }
}

uint hash(const touch_graph::geometry &g, const touch_graph::more_geometry &m)
{
    QtPrivate::QHashCombine combine;
    uint h = 0;
    for (const int v : {int(g.kind),       int(g.layer),      int(g.layerto),
                        int(g.shape),      int(g.has_node),   int(m.fillpolygon),
                        int(m.bold),       int(m.italic),     int(m.textposition),
                        int(m.textmirror), int(m.textheight), m.width,
                        m.height,          g.a.x(),           g.a.y(),
                        g.b.x(),           g.b.y(),           m.node_point.x(),
                        m.node_point.y(),  m.text_anchor.x(), m.text_anchor.y(),
                        m.rect.left(),     m.rect.top(),      m.rect.right(),
                        m.rect.bottom()})
        h = combine(h, v);
    quint64 pen = 0;
    std::memcpy(&pen, &g.penwidth, sizeof pen);
    h = combine(h, pen);
    for (const QPoint &p : m.points)
        h = combine(combine(h, p.x()), p.y());
    return combine(h, m.text);
}

// Whether two records hold the same of everything the pair test reads.
bool same_records(const touch_graph::geometry &g, const touch_graph::more_geometry &m, const touch_graph::geometry &h,
                  const touch_graph::more_geometry &k)
{
    return g.kind == h.kind && g.copper == h.copper && g.layer == h.layer && g.layerto == h.layerto
           && g.shape == h.shape && g.has_node == h.has_node && g.a == h.a && g.b == h.b
           && same_bits(g.penwidth, h.penwidth) && m.fillpolygon == k.fillpolygon && m.bold == k.bold
           && m.italic == k.italic && m.textposition == k.textposition && m.textmirror == k.textmirror
           && m.textheight == k.textheight && m.width == k.width && m.height == k.height && m.node_point == k.node_point
           && m.text_anchor == k.text_anchor && m.rect == k.rect && m.points == k.points && m.text == k.text;
}
}  // namespace touch_geometry
