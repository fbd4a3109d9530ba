#pragma once
// A grid of cells over a set of rectangles, for looking up those that may
// meet a given one. The cells are as wide as about twice the median
// rectangle and as tall as about twice the median rectangle's height, each
// axis on its own, so that long thin rectangles lying side by side share
// few cells, and there are no more cells than a few per rectangle.

#include <QtGlobal>
#include <vector>

struct grid_box {
    qint64 left, top, right, bottom;
    bool meets(const grid_box &b) const
    {
        return left <= b.right && b.left <= right && top <= b.bottom && b.top <= bottom;
    }
};

class cell_grid {
public:
    // Sizes the grid for the boxes (none: a grid of no cells).
    void size_for(const std::vector<grid_box> &boxes);
    // The same with square cells about twice the median of the boxes'
    // longer sides: at least half of the boxes then lie over four cells at
    // most, however long they are along either axis.
    void size_for_square(const std::vector<grid_box> &boxes);
    // The cells the box lies over, columns c0..c1 and rows r0..r1; false
    // when it lies over none.
    bool cell_range(const grid_box &b, qint64 &c0, qint64 &r0, qint64 &c1, qint64 &r1) const;
    qint64 cell_count() const { return columns * rows; }
    qint64 cell_at(qint64 column, qint64 row) const { return row * columns + column; }
    // A box over more cells than this is better kept aside from the cells.
    static constexpr qint64 most_cells_of_an_entry = 64;

private:
    void size_cells(const std::vector<grid_box> &boxes, bool square);
    qint64 origin_x = 0, origin_y = 0;
    int shift_x = 0, shift_y = 0;
    qint64 columns = 0, rows = 0;
};
