#pragma once
// The primitive each object becomes for the pair test of the clearance
// engine, and the squared distances between primitives.

#include <QPoint>
#include <QPolygon>
#include <QVarLengthArray>
#include <QtGlobal>

struct object_data;

namespace clearance_geometry {
// Products and sums of squares of coordinate differences, in 128 bits
// where 64 do not hold them.
using wide = __int128;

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
    // Every point's coordinates lie in [-2^30, 2^30), so that the distances
    // are worked out in 64-bit products (note_range); false, the default,
    // takes the 128-bit ones, which hold every coordinate.
    bool small = false;
};

// Builds the primitive, its range noted.
void build_primitive(const object_data *o, primitive &p);
// Sets p.small from p's points, after they were changed in place.
void note_range(primitive &p);
// Whether some part of a comes within the clearance (whose square is c2,
// whose magnitude is reach) of b. The segments of either may be put in the
// order of their left ends.
bool primitives_too_close(primitive &a, primitive &b, wide c2, qint64 reach);
// The same answer in 128-bit products whatever the points' range.
bool primitives_too_close_exact(primitive &a, primitive &b, wide c2, qint64 reach);
// The primitive build_primitive makes of a track, of a pad or via with a
// node that is neither rectangular nor an oval, and of a rounded pad, as a
// point (1) or a segment (2); 0 for the other objects.
quint8 simple_form(const object_data *o, QPoint &from, QPoint &to);
// primitives_too_close of two such primitives.
bool simple_too_close(quint8 a, const QPoint &a1, const QPoint &a2, quint8 b, const QPoint &b1, const QPoint &b2,
                      wide c2);
}  // namespace clearance_geometry
