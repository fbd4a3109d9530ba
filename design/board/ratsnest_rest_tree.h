#pragma once
// The pads of one net not yet joined to its ratsnest tree, in a k-d tree,
// the pads leaving it one by one: the pad nearest to a point is found with
// the earliest (lowest index) of equally near ones.
//
// A search starts in the cell of the point and widens to the cells around
// it only as far as a nearer pad may lie: a pad of the tree searches from
// the leaf it had while in the rest, where its nearest pads usually are,
// so that the search costs about the same whatever the net's size.

#include <vector>

#include <QPoint>

class ratsnest_rest_tree {
public:
    // No pair at this squared distance or farther is ever drawn.
    static constexpr quint64 no_distance = 9000000000000000000ULL;

    // The rest: the members (indexes into points, which must outlive the
    // tree's use).
    void build(const std::vector<QPoint> &points, const std::vector<int> &members);
    // The pad leaves the rest; the boxes above it shrink to the pads left.
    void remove(int i);
    bool contains(int i) const { return in_rest[size_t(i)] != 0; }
    // The rest pad nearest to the point of pad i (a member or not) at the
    // squared distance within or less (and less than no_distance), the
    // earliest of equally near ones; -1 when there is none.
    int nearest(int i, quint64 within, quint64 *distance);

    // The squared distance of two points; a sum beyond 64 bits counts as
    // no distance.
    static quint64 squared_distance(qint32 ax, qint32 ay, qint32 bx, qint32 by);

private:
    // A pad of the rest (or one that has left it) at its point.
    struct entry {
        qint32 x, y;
        int pad;
    };
    struct cell {
        // The box of the cell's pads left in the rest; empty (left beyond
        // right) when none is left.
        qint32 left, right, top, bottom;
        // The part of the plane the cell was made for: every pad outside
        // it lies on or beyond one of its sides (64 bits, the sides of the
        // whole plane beyond every coordinate).
        qint64 area_left, area_right, area_top, area_bottom;
        int from, to;  // in order; a leaf's pads left are order[from, from + live)
        int low, high;
        int parent;
        int live;
        int first;  // the earliest pad of the rest in the cell
    };
    static constexpr int leaf_size = 16;
    const std::vector<QPoint> *at = nullptr;
    std::vector<entry> order;
    std::vector<cell> cells;
    std::vector<int> leaf_of;
    std::vector<int> place_of;  // in order
    std::vector<char> in_rest;
    quint64 best = no_distance;  // of the search running
    int best_index = 0;
    qint64 reach_left = 0, reach_right = 0, reach_top = 0, reach_bottom = 0;  // of the best
    bool reach_taken = false;                                                 // for the best as it is

    int split(int from, int to, int parent, qint64 area[4], qint32 bounds[4]);
    bool shrink(cell &c);
    int leaf_holding(const QPoint &p) const;
    bool passed_by(const cell &c, quint64 reach) const;
    void search_leaf(const cell &c, qint32 x, qint32 y);
    void search(const cell &c, qint32 x, qint32 y);
    void take_the_best_reach(qint32 x, qint32 y);
    bool holds_the_best(const cell &c, qint32 x, qint32 y);
    static bool empty(const cell &c) { return c.left > c.right; }
    static quint64 box_distance(const cell &c, qint32 x, qint32 y);
};
