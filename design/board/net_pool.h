#pragma once
// The copper a net spread may still reach, for a spread over copper whose
// touching pairs are too many to hold. A spread from an object of net N
// looks, in list order, at the objects touching it whose net is neither N
// nor a conflict; the pool answers the next such candidate after a given
// place without looking at the others one by one: the objects are held in
// the cells of the grids of cell_levels, each cell (and each grid's list of
// all its objects) in list order with a tree over it that tells which nets its objects hold
// (one, two, or more) and the rectangle they lie in, so that a run of
// objects of the spread's own net or of conflicts, or lying elsewhere, is
// passed over at once. The candidates answered only meet the object's
// rectangle; the caller tests whether they touch it.

#include <QtGlobal>
#include <vector>

#include "design/board/cell_levels.h"

class touch_pair_shapes;

class net_pool {
public:
    // The positions given (increasing), with their nets now; each is held
    // by its shape's rectangle (one without a shape is never answered).
    net_pool(const std::vector<int> &positions, const std::vector<qint32> &nets, touch_pair_shapes &shapes);

    // The least position after `after` whose rectangle meets the object's
    // at position `object` and whose net is not own and not negative; -1
    // when there is none.
    int next(int object, int after, qint32 own);
    // The net of a held position changed.
    void set_net(int position, qint32 net);
    // A held position is answered no more.
    void take_out(int position) { set_net(position, -1); }
    // The nodes of the cells' trees looked at by every pool so far (a
    // measure of the pools' work).
    static quint64 looked_at() { return looked; }

private:
    // Which nets the live objects under a node of a cell's tree hold:
    // none (a == none), one (b == none), two, or more than two.
    struct nets_held {
        qint32 a, b;
        bool more;
    };
    static constexpr qint32 none = -2147483647 - 1;
    static nets_held join(const nets_held &x, const nets_held &y);
    static bool holds_other(const nets_held &h, qint32 own)
    {
        return h.more || (h.a != none && h.a != own) || (h.b != none && h.b != own);
    }
    struct cell {
        size_t first;  // the cell's first slot in `order` and in its tree's leaves
        int size;      // its lists
        int leaves;    // a power of two at or above size
        size_t tree;   // its tree's first node in `trees` (2 * leaves nodes, node 1 the root)
    };
    int member_of(int position) const;
    int first_other(const cell &c, int after, qint32 own, const grid_box &near) const;
    void update(const cell &c, int slot, int member, qint32 net);
    void join_node(size_t tree, int node);
    void lay_out(const std::vector<std::vector<int>> &lists);

    std::vector<int> positions;   // member -> position
    std::vector<grid_box> boxes;  // member -> rectangle
    std::vector<quint8> has_box;  // member
    std::vector<cell> cells;      // per list of the levels
    std::vector<int> order;       // each cell's members in list order
    std::vector<nets_held> trees;
    std::vector<grid_box> tree_boxes;         // per node of the trees, the rectangle its live members lie in
    std::vector<size_t> placed_from;          // member -> first of its places
    std::vector<std::pair<int, int>> places;  // (cell, slot) of each member's entries
    cell_levels levels;
    inline static quint64 looked = 0;
};
