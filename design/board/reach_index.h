#pragma once
// The copper objects of a list in a grid from which a walk takes out the
// objects it is done with, so that a flood over touching copper looks, from
// each object it reaches, only at the objects it has not yet reached or
// passed by. Where many objects all touch one another (tracks meeting at one
// point or crossing there, vias piled up, shapes lying over each other), the
// flood then costs work in their number rather than in their pairs.
//
// The objects lie in the grids of cell_levels, so that objects of any size
// and extent share cells only with objects of about their own size and
// shape.

#include <QList>
#include <QtGlobal>
#include <vector>

#include "design/board/cell_levels.h"
#include "design/board/clearance.h"

struct object_data;

class reach_index {
public:
    // The copper objects of the list that have a clearance primitive, each
    // by its rectangle grown by its growth (the working clearances at 0).
    explicit reach_index(const QList<object_data *> &list);

    // Calls near(position) once for every position still held whose grown
    // rectangle meets the object's, in no particular order: only these can
    // touch the object. The position is taken out when near returns true.
    template <class F>
    void visit_near(const object_data *object, F &&near);

    // Entries looked at by the queries of every index so far (a measure of
    // their work).
    static quint64 looked_at() { return looked; }

private:
    using box = grid_box;
    struct entry {
        box b;
        int position;
    };
    // Looks at entry e of a query's list; false when it is gone from there.
    template <class F>
    bool look(int e, const box &q, F &near);
    template <class F>
    void visit_list(std::vector<int> &entries_here, const box &q, F &near);

    std::vector<entry> entries;
    std::vector<quint8> held;   // per entry
    std::vector<quint32> seen;  // per entry, the query that last looked at it
    quint32 query = 0;
    cell_levels cells;
    static quint64 looked;
};

template <class F>
bool reach_index::look(int e, const box &q, F &near)
{
    ++looked;
    if (!held[size_t(e)])
        return false;
    if (seen[size_t(e)] == query)
        return true;
    seen[size_t(e)] = query;
    const entry &s = entries[size_t(e)];
    if (!q.meets(s.b) || !near(s.position))
        return true;
    held[size_t(e)] = 0;
    return false;
}

// The entries of one cell or of the large ones: those gone are dropped from
// the list as they are met, so that each is met gone at most once there.
template <class F>
void reach_index::visit_list(std::vector<int> &entries_here, const box &q, F &near)
{
    for (size_t k = 0; k < entries_here.size();) {
        if (look(entries_here[k], q, near)) {
            ++k;
            continue;
        }
        entries_here[k] = entries_here.back();
        entries_here.pop_back();
    }
}

template <class F>
void reach_index::visit_near(const object_data *object, F &&near)
{
    clearance_extent e;
    if (entries.empty() || !clearance_extent_of(object, e))
        return;
    ++query;
    const box q{e.left - e.growth, e.top - e.growth, e.right + e.growth, e.bottom + e.growth};
    cells.for_each_list(q, [&](size_t k) { visit_list(cells.lists[k], q, near); });
}
