#pragma once
// Integer geometry helpers on internal units (1/100000 inch).

#include <QPoint>
#include <QRect>

// A quarter turn of (x, y) about (cx, cy): direction nonzero is clockwise on
// screen (y grows downward), 0 the other way. The two undo each other.
QPoint rotate_point_90(qint32 x, qint32 y, qint32 cx, qint32 cy, quint8 direction);

// The mirror image about the vertical line x = ax (axis nonzero) or the
// horizontal line y = ay (axis 0).
QPoint mirror_point(qint32 x, qint32 y, qint32 ax, qint32 ay, quint8 axis);

// The normalised rectangle spanned by two corners; equal corners give an
// empty rectangle.
QRect rect_from_corners(qint32 x1, qint32 y1, qint32 x2, qint32 y2);

// Rounds with an offset of 0.05 away from zero (2.94 gives 2, 2.96 gives 3).
qint32 round_to_int(double value);

// Cuts a double toward zero into a 32-bit integer, saturating at the ends of
// the range (NaN gives 0) instead of the undefined conversion.
qint32 saturate_to_int(double value);
