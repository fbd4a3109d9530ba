/*
 * Lays a grid over a set of boxes and maps a box to the cells it covers. Sizing picks power-of-two
 * cell sides from median box sizes, so lookups need only a subtraction and a shift. It must run
 * before lookups, which use the origin, shifts and counts it leaves.
 */
#include "design/board/cell_grid.h"

#include <algorithm>

namespace {
// The least power of two at or above twice the value and one.
int cell_shift_for(qint64 size)
{
    // A size of 10 wants 22, giving shift 5, cells of 32; a negative size counts as 0.
    const qint64 wanted = 2 * (std::max<qint64>(size, 0) + 1);
    int shift = 0;
    while (shift < 62 && (qint64(1) << shift) < wanted)
        ++shift;
    return shift;
}

qint64 cell_along(qint64 offset, int shift)
{
    // Offsets before the origin are clamped to cell 0, so callers must reject boxes wholly before
    // it themselves.
    return offset <= 0 ? 0 : offset >> shift;
}
}  // namespace

void cell_grid::size_for(const std::vector<grid_box> &boxes)
{
    size_cells(boxes, false);
}

void cell_grid::size_for_square(const std::vector<grid_box> &boxes)
{
    size_cells(boxes, true);
}

void cell_grid::size_cells(const std::vector<grid_box> &boxes, bool square)
{
    // Zero columns mark an empty grid, for which cell_range returns false.
    columns = rows = 0;
    if (boxes.empty())
        return;
    grid_box whole = boxes.front();
    std::vector<qint64> widths, heights;
    widths.reserve(boxes.size());
    heights.reserve(square ? 0 : boxes.size());
    for (const grid_box &b : boxes) {
        if (square) {
            // In square mode widths holds each box's longer side, and heights stays empty.
            widths.push_back(std::max(b.right - b.left, b.bottom - b.top));
        } else {
            widths.push_back(b.right - b.left);
            heights.push_back(b.bottom - b.top);
        }
        whole.left = std::min(whole.left, b.left);
        whole.top = std::min(whole.top, b.top);
        whole.right = std::max(whole.right, b.right);
        whole.bottom = std::max(whole.bottom, b.bottom);
    }
    const size_t middle = boxes.size() / 2;
    std::nth_element(widths.begin(), widths.begin() + qint64(middle), widths.end());
    shift_x = cell_shift_for(widths[middle]);
    if (square) {
        shift_y = shift_x;
    } else {
        std::nth_element(heights.begin(), heights.begin() + qint64(middle), heights.end());
        shift_y = cell_shift_for(heights[middle]);
    }
    origin_x = whole.left;
    origin_y = whole.top;
    // No more cells than a few per box: the axis of more cells is made
    // coarser first.
    const double limit = 4.0 * double(boxes.size()) + 64;
    // Two boxes allow 72 cells: a 3200 x 10 extent at shift 5 has 101 columns and one row, so
    // shift_x becomes 6, leaving 51.
    for (;;) {
        columns = cell_along(whole.right - origin_x, shift_x) + 1;
        rows = cell_along(whole.bottom - origin_y, shift_y) + 1;
        if (double(columns) * double(rows) <= limit)
            break;
        if (columns >= rows)
            ++shift_x;
        else
            ++shift_y;
    }
}

bool cell_grid::cell_range(const grid_box &b, qint64 &c0, qint64 &r0, qint64 &c1, qint64 &r1) const
{
    if (columns == 0)
        return false;
    c0 = cell_along(b.left - origin_x, shift_x);
    r0 = cell_along(b.top - origin_y, shift_y);
    // The -1 puts c1 below c0 for a box wholly left of the grid; one wholly to the right has c0
    // past the last column.
    c1 = std::min<qint64>(columns - 1, b.right < origin_x ? -1 : cell_along(b.right - origin_x, shift_x));
    r1 = std::min<qint64>(rows - 1, b.bottom < origin_y ? -1 : cell_along(b.bottom - origin_y, shift_y));
    return c0 <= c1 && r0 <= r1;
}
