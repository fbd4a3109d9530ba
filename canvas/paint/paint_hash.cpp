#include "canvas/paint/paint_hash.h"

#include <QHash>

#include "canvas/paint/paint_records.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// A pin, port or power symbol marks a node without wires with a cross.
static bool node_unwired(const object_data *o)
{
    return o->node1 && o->node1->connected.isEmpty();
}

bool paints_alike(const object_data *a, const object_data *b)
{
    picture_records::object_values_t v;
    picture_records::object_values(a, v);
    picture_records::object_values_t w;
    picture_records::object_values(b, w);
    return v == w && picture_records::same_bits(a->penwidth, b->penwidth) && node_unwired(a) == node_unwired(b)
           && a->text == b->text && picture_records::same_value(a->points, b->points)
           && picture_records::same_value(a->lines, b->lines);
}

// h with two 32-bit values mixed in: a few instructions a pair, where a
// hash of the bytes takes several a byte (it is found for every object of
// every paint).
static void mix(quint64 &h, qint32 a, qint32 b)
{
    h = (h ^ (quint64(quint32(a)) << 32 | quint32(b))) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
}

size_t paint_hash(const object_data *o)
{
    picture_records::object_values_t v;
    picture_records::object_values(o, v);
    quint64 h = 0;
    for (size_t i = 0; i < v.size(); i += 2)
        mix(h, v[i], v[i + 1]);
    h = qHash(o->text, uint(h)) ^ h << 32;
    h ^= size_t(o->points.size()) * 0x9e3779b97f4a7c15ULL ^ size_t(o->lines.size()) << 20 ^ size_t(node_unwired(o));
    for (const QPoint &p : o->points)
        mix(h, p.x(), p.y());
    return size_t(h);
}
