#pragma once
// Filled polygons that others of one pass hide whole. While a layer is
// painted in one opaque colour, its pixels are the union of what each
// object paints, whatever the order; a filled polygon each of whose pixels
// another polygon of the pass surely paints adds none and can be left out,
// so that a pile of large overlapping polygons costs about one.
//
// Both sides are judged with a margin of two pixels around every edge, far
// wider than the raster engine's rounding of where a pixel is sampled and
// where a cosmetic outline runs: a pixel surely painted by a polygon has its
// centre inside it and no edge within the margin; a pixel a polygon can
// paint (fill or outline) has its centre inside it or an edge within the
// margin. Per device row the cover keeps one run of columns that polygons
// already kept surely paint.

#include <QPolygon>
#include <vector>

class polygon_cover {
public:
    // The device's pixel columns and rows.
    polygon_cover(int width, int height);

    // Whether every pixel of the device that the filled polygon (fill and
    // one-pixel outline, odd-even rule) can paint is surely painted by the
    // polygons added so far.
    bool hides(const QPolygon &polygon) const;
    // Whether every pixel of the device within two pixels of the box (its
    // corners' columns and rows) is surely painted: then so is every pixel
    // of a polygon inside it.
    bool hides_box(const QRect &box) const;
    // Adds the pixels that the filled polygon surely paints.
    void add(const QPolygon &polygon);

private:
    struct run {
        int left = 0;
        int right = -1;  // empty while right < left
    };
    int width_;
    int height_;
    std::vector<run> rows_;
    // Per row, while a polygon is added: the x where its edges cross the
    // row's centre line, and the columns near an edge.
    std::vector<std::vector<double>> crossings_;
    std::vector<std::vector<run>> near_;
    std::vector<int> touched_;

    // The steps of add: the columns near each edge and the crossings of
    // its rows, then per row touched what is surely painted.
    void add_near(int row, int from, int to);
    void add_near_edge(const QPoint &a, const QPoint &b);
    void add_crossings(const QPoint &a, const QPoint &b);
    void keep_row(int row);
    // The columns from at to end inside the polygon, without the near runs
    // from the k-th on (k moves past those left of at).
    static void keep_inside(run &kept, int at, int end, const std::vector<run> &near, size_t &k);
    static void keep_piece(run &kept, int from, int to);
};
