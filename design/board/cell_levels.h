#pragma once
// Rectangles of any size and extent in grids for looking up those that may
// meet a given one. The first grid's cells are sized for most of them (see
// cell_grid), or, where its cells would hold many on the whole, those long
// along x, those long along y and the others each in grids of their own; a rectangle over too many of its cells goes to
// another grid beside it, sized for those; where more than half of them would be too large (some long along one axis,
// others along the other, or sizes far apart), the wider ones are held apart from the taller ones, and among alike ones
// the half of the shorter longest sides apart from the rest, with square cells where the longest sides are alike.
// Rectangles then share cells only with rectangles of about their own size and shape, in no more grids than twice the
// logarithm of their number.
//
// Each grid's cells are numbered lists of the rectangles over them, and
// each grid has one list more of all of its rectangles: a query over more
// cells of a grid than it holds rectangles looks at that list instead.

#include <cstddef>
#include <vector>

#include "design/board/cell_grid.h"

class cell_levels {
public:
    // Places the boxes at the given places of the vector (each once).
    void place(const std::vector<grid_box> &boxes, std::vector<int> members);
    // The lists, by number: each grid's cells row by row, then its list of
    // all of them.
    std::vector<std::vector<int>> lists;
    // Calls visit(number) for every list a query of the box looks at: every
    // box placed that meets it is in one of them.
    template <class F>
    void for_each_list(const grid_box &q, F &&visit) const;
    size_t grid_count() const { return levels.size(); }

private:
    // A box this many times wider than tall, or taller than wide, is long.
    static constexpr qint64 long_aspect = 8;
    // Where the cells looked at hold more boxes on the whole than this many
    // for each box, long ones are tried apart from the others.
    static constexpr double crowded_cells = 16;
    void place_alike(const std::vector<grid_box> &boxes, std::vector<int> members);
    double crowding() const;
    struct level {
        cell_grid grid;
        size_t first;    // its first cell's list
        size_t members;  // its boxes, all of them in list first + cell count
    };
    std::vector<level> levels;
};

template <class F>
void cell_levels::for_each_list(const grid_box &q, F &&visit) const
{
    for (const level &l : levels) {
        qint64 c0, r0, c1, r1;
        if (!l.grid.cell_range(q, c0, r0, c1, r1))
            continue;
        if (double(c1 - c0 + 1) * double(r1 - r0 + 1) > double(l.members)) {
            visit(l.first + size_t(l.grid.cell_count()));
            continue;
        }
        for (qint64 r = r0; r <= r1; ++r) {
            for (qint64 c = c0; c <= c1; ++c)
                visit(l.first + size_t(l.grid.cell_at(c, r)));
        }
    }
}
