#pragma once
// The edges of an outline rounded onto the grid of the file's numbers so
// that no two of them cross (snap rounding).
//
// The plane is cut into cells, one around each point of the grid, each
// holding its lower and left sides (its upper side along an axis whose
// numbers are all below 0, so that a crossing half-way between two grid
// points goes away from 0, as the file's y on a board does); a cell is hot when an end of an edge or
// a crossing of two edges lies in it. Each edge becomes the path through the
// grid points of the hot cells it passes, in the order it passes them. The
// pieces of these paths meet only at their ends or lie on each other,
// whatever the edges were (snap rounding: Hobby; Guibas and Marimont). No
// piece runs through the grid point of a hot cell but at its ends: a cell
// is the same square around each grid point, so an edge that passes two
// cells passes, between them, every cell whose grid point lies on the
// segment between theirs. So
// the rounding settles in one pass, and every point of an edge moves by at
// most a cell.
//
// The file has no number 0: along an axis that the edges' ends lie on both
// sides of, the cells are two units wide and each point stands on its
// cell's odd middle; elsewhere the cells are one unit wide and the ends stay
// where they are, and no crossing lies beyond the ends' range.

#include <vector>

#include "outputs/region_contours_geometry.h"

namespace region_contours_detail {

// The pieces of the rounded edges, each once for every edge that runs along
// it; an edge that rounds to a point gives none.
std::vector<edge> snap_rounded(const std::vector<edge> &edges);

}  // namespace region_contours_detail
