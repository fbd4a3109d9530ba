#pragma once
// What the pair test reads of an object, in the records the touch graph
// keeps: the records taken and compared, their hash, and whether an
// object's growth of the clearance keeps the pair test symmetric.

#include <QtGlobal>
#include <cstring>
#include <memory>

#include "design/board/touch_graph.h"

struct object_data;

namespace touch_geometry {
// Whether the object's kind is compared by every field (all but tracks,
// pads and vias).
bool compared_by_every_field(quint8 kind);
// The record of the object, and the rest of it for the other kinds (else
// none).
touch_graph::geometry of(const object_data *o, std::unique_ptr<touch_graph::more_geometry> &more);
// Whether the two hold the same bits (a NaN is the same as itself).
inline bool same_bits(double a, double b)
{
    quint64 x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
// Whether the pair test would answer for the object as it did when the
// record was taken.
bool same(const touch_graph::geometry &g, const touch_graph::more_geometry *more, const object_data *o);
// Whether the object's growth of the clearance is a whole, non-negative
// amount, so that the pair test is symmetric for it.
bool exact_growth(const object_data *o);
// A hash of everything the pair test reads of an object compared by every
// field, and whether two such records hold the same of it.
uint hash(const touch_graph::geometry &g, const touch_graph::more_geometry &m);
bool same_records(const touch_graph::geometry &g, const touch_graph::more_geometry &m, const touch_graph::geometry &h,
                  const touch_graph::more_geometry &k);
}  // namespace touch_geometry
