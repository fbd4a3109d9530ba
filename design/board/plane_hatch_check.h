#pragma once
// Whether a ground plane's stored hatch is one the fill could have given its
// outline. The fill writes horizontal and vertical segments only, each with
// its copper inside the outline; a stored segment that runs another way, or
// leaves the outline, was not made by the fill of this outline (a hand, an
// outline moved in the file), and its copper cannot be trusted.

#include <QVector>

class QPoint;
class QPolygon;

// True when every segment of the hatch (pairs of ends) is horizontal or
// vertical (one of no length counts as either) and every point of it lies
// within the outline by the odd-even rule, its edges included. An empty hatch is within any outline; a segment
// is within no outline of fewer than three corners.
bool hatch_within_outline(const QPolygon &outline, const QVector<QPoint> &lines);
