#pragma once
// The contours of a filled area as a Gerber region may hold them. A region's
// contour must not cross or touch itself: two of its edges meet only where
// one follows the other, or as a cut-in, a pair of edges that run over each
// other exactly, one each way (with the edges that meet at the cut-in's
// ends). A polygon drawn by hand may cross itself (a bow-tie, a star); its
// area, filled as the canvas and the clearance check fill it (a point is
// inside when a ray from it crosses the outline an odd number of times), is
// then given as several contours that do not.
//
// Points are in the units of the file's numbers (1/10000 inch, y as
// written), so that what is checked is what a reader of the file sees; the
// number format has no zero, so no point computed here has a coordinate 0.

#include <QPoint>
#include <QVector>

// True when the closed outline (its last point joined to its first) may be
// a region's contour as it stands. Repeated corners (edges of no length)
// are passed over.
bool region_contour_is_simple(const QVector<QPoint> &outline);

// The filled area of the closed outline as contours that each may be a
// region's contour: the outline itself, unchanged, when it may be one;
// otherwise the pieces of its area, each piece with its holes joined by
// cut-ins (or, where no cut-in fits, cut into triangles), with every
// crossing on a point of the grid near it: the area's border moves by less
// than a cell, a unit of the file along each axis (two along an axis on
// which the outline has corners on both sides of 0: the file has no number
// 0). Empty when the area is empty.
QVector<QVector<QPoint>> simple_region_contours(const QVector<QPoint> &outline);
