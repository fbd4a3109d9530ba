#pragma once
// What the painting of an object or node can cover, in scene units, and how
// far it reaches past the cached rectangle that the scene's painters test
// against.

#include <QRect>

struct node_data;
struct object_data;

namespace picture_records {

// Everything the painting of an object can cover.
QRect object_extent(const object_data *o);
QRect node_extent(const node_data *n);
// How far the painting reaches past the cached rectangle that the scene's
// painters test against.
qint64 overhang(const object_data *o, const QRect &extent);
// Nodes are tested against the painted area with their reach already.
inline qint64 overhang(const node_data *, const QRect &)
{
    return 0;
}

}  // namespace picture_records
