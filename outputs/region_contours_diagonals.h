#pragma once
// A piece of a region's area that cannot be written as one contour with
// cut-ins (its holes touch it, or one another, at corners where no cut-in
// may start), cut into pieces that each can. The outer loop runs
// counter-clockwise, each hole inside it clockwise, and no two of their
// edges meet but at their ends. The work grows with the cube of the piece's
// corners: it is for the few pieces that need it.

#include <QPoint>
#include <QVector>

#include <vector>

#include "outputs/region_contours_geometry.h"

namespace region_contours_detail {

// The piece less its holes cut along every diagonal that fits (a segment
// between two corners that meets no side or diagonal but at its ends and
// runs inside the piece), taken in turn, until none does. What is left are
// faces that no diagonal cuts: triangles, with maybe corners on their sides
// where those run straight on, and no face whose border passes a corner
// twice (such a face could be cut further). Then each diagonal is taken out
// again where the faces on its two sides share no other corner, so that
// the face they make still passes each corner once. Each face left is a
// contour of its own.
void cut_along_diagonals(const std::vector<pt> &outer, const std::vector<std::vector<pt>> &holes,
                         QVector<QVector<QPoint>> &pieces);

}  // namespace region_contours_detail
