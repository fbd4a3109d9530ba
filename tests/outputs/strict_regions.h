#pragma once
// A strict reading of the regions of a Gerber layer file: the contours as
// the file's integer coordinates give them, whether each may be a region's
// contour, and whether together they fill the area of the outline drawn.

#include <QByteArray>
#include <QPair>
#include <QPoint>
#include <QPolygonF>
#include <QString>
#include <QVector>

using outline = QVector<QPoint>;

// The top copper layer file of one filled copper polygon of these points.
QByteArray filled_polygon_layer(const outline &points);

// The contours of every region of the file, each closed on its first point
// (the closing record left out); false when a region is not made of closed
// contours of coordinate records.
bool region_contours(const QByteArray &text, QVector<outline> &contours);

// Why the contour may not be a region's, empty when it may: two of its
// edges meet other than at the corner where one follows the other, unless
// they are a cut-in (the same edge both ways) or meet at a corner of a
// cut-in and nowhere else. Edges of no length are passed over.
QString fault_of(const outline &contour);

// Why the segments are not drawn apart, empty when they are: two of them
// meet other than at an end of both, unless they are the same segment, or
// one has no length.
QString fault_of_segments(const QVector<QPair<QPoint, QPoint>> &segments);

// The points of an outline in the file's numbers, as the writer puts them.
outline in_file(const outline &points);

// Points of a grid over the outline's box where the contours' area and the
// outline's odd-even area disagree: each point must lie in exactly as many
// contours as the outline holds it (one or none), a contour holding a point
// when it winds around it (so a contour that bounds an area twice shows).
// Points within margin of the outline are passed over: a crossing is
// written at a point of the file's grid near it.
int area_disagreements(const outline &file_outline, const QVector<outline> &contours, int samples = 120,
                       double margin = 1.0);

double distance_to_outline(const QPointF &p, const QPolygonF &polygon);
