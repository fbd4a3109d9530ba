#pragma once
// Whether a segment meets a closed rectangle, by Liang-Barsky clipping
// written out in full: the tests' reference for the painters' quick
// answers and for what an edge of a filled polygon can reach.

#include <QPointF>

// Whether some point of the segment a-b lies inside or on the rectangle
// [left, right] x [top, bottom].
bool segment_meets_box(const QPointF &a, const QPointF &b, double left, double top, double right, double bottom);
