#pragma once
// The broad phase of the board checks: a grid over the copper objects of a
// list.

#include <QList>
#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <numeric>
#include <type_traits>
#include <vector>

#include "design/board/clearance_extent.h"

struct object_data;

// A broad phase over the copper objects of a list: for an object it names
// every list position whose object could be too close to it under working
// clearances of at most max_clearance. It only leaves out pairs that the
// pair test passes, so running the pair test on the candidates gives the
// same answers as running it on the whole list. Valid while the objects'
// geometry stays as it was when the index was built.
class clearance_index {
public:
    clearance_index() = default;
    clearance_index(const QList<object_data *> &list, qint64 max_clearance);
    // Indexes the list afresh, the same as a new index of it, keeping the
    // storage of the last build for a board of about the same size.
    void rebuild(const QList<object_data *> &list, qint64 max_clearance);
    // The same, calling seen(position, object) for every object of the list
    // as it is read, from the last to the first, so that a caller reading
    // other fields of the objects reads each object's memory once. What seen
    // returns (a qint32) is the object's key, for
    // for_each_pair_of_other_keys.
    template <class F>
    void rebuild(const QList<object_data *> &list, qint64 max_clearance, F &&seen);
    // The same, with the entries of each crowded cell grouped by key, so
    // that for_each_pair_of_other_keys and for_each_pair_to_mark pass over
    // many entries of one key in one step rather than pair by pair.
    template <class F>
    void rebuild_grouped(const QList<object_data *> &list, qint64 max_clearance, F &&seen)
    {
        grouped = true;
        rebuild(list, max_clearance, seen);
        grouped = false;
    }
    // The positions, in increasing order, of the indexed objects that may
    // be too close to the object (the object's own position included when
    // it is in the list).
    void candidates(const object_data *object, QVector<int> &out) const;
    // The same for an object of this extent.
    void candidates(const clearance_extent &extent, QVector<int> &out) const;
    // Calls pair(i, j) once for every pair of indexed positions i < j whose
    // objects may be too close to each other, in no particular order. A
    // pair function that returns a bool ends the pass when it returns true.
    template <class F>
    void for_each_pair(F &&pair) const
    {
        pairs<false>(pair);
    }
    // The same for the pairs whose objects' keys differ.
    template <class F>
    void for_each_pair_of_other_keys(F &&pair) const
    {
        pairs<true>(pair);
    }
    // The pairs of for_each_pair_of_other_keys whose objects are not both
    // marked, where marked(position) tells whether the object at a list
    // position is marked and pair(i, j) may mark either (marks are never
    // taken back). Marked entries are passed over in runs, so that a crowd
    // whose objects all end up marked costs about what its objects cost,
    // not what its pairs cost.
    template <class F, class M>
    void for_each_pair_to_mark(F &&pair, M &&marked) const;
    // The positions of copper objects that have a primitive.
    int indexed_count() const { return indexed; }

private:
    // Rectangles in 32 bits: each coordinate moved by 2^31 and held to the
    // unsigned range. The map keeps the order of coordinates (two that are
    // in order stay in order, some become equal), so two rectangles that
    // meet still meet; only rectangles beyond the range of the points
    // themselves are held, and they merely meet more.
    struct box {
        quint32 left, top, right, bottom;
    };
    static quint32 squeeze(qint64 v)
    {
        const qint64 moved = v + (qint64(1) << 31);
        return quint32(std::min<qint64>(std::max<qint64>(moved, 0), 0xffffffffLL));
    }
    // An indexed object: its rectangle widened by its growth and by half
    // the reach, so that two objects that may be too close have rectangles
    // that meet; its list position and key.
    struct entry {
        box b;
        int position;
        qint32 key;
    };
    static bool meet(const box &a, const box &b)
    {
        // Without a branch per side: whether rectangles meet is no more
        // foreseeable than a coin.
        return (a.left <= b.right) & (b.left <= a.right) & (a.top <= b.bottom) & (b.top <= a.bottom);
    }
    // The objects lie apart in memory: while the list is read, each object
    // is asked for object_ahead positions early, all its lines.
    //
    // The list is read from its end: a computation that went before over
    // the whole list, first to last, has left its last objects in the
    // caches, and on a board larger than the caches the first ones are then
    // those still held for the next such pass.
    static constexpr int object_ahead = 16;
    static void ask_ahead(const QList<object_data *> &list, int i);
    void start(const QList<object_data *> &list, qint64 max_clearance);
    void add(int position, const object_data *object, qint32 key);
    template <bool other_keys, class F>
    void pairs(F &pair) const;
    void build();
    // The cell along one axis of an offset from the origin, 0 for one at or
    // before it.
    qint64 cell_of(qint64 d) const { return d <= 0 ? 0 : d >> shift; }
    bool cell_range(const box &b, qint64 &c0, qint64 &r0, qint64 &c1, qint64 &r1) const;
    // Calls met(entry) once for every entry kept in the cells (the large
    // ones aside) whose rectangle meets q.
    template <class F>
    void for_each_in_cells(const box &q, F &&met) const;
    // Each cell's entries in four runs: those whose first column is the
    // cell's but not their first row, those whose first cell it is, those
    // whose first row it is but not their first column, and the rest.
    // Where a query or another entry starts left of or above the cell, only
    // the runs with the cell's column or row can meet it there first.
    enum { run_column, run_home, run_row, run_rest, runs_per_cell };
    static void ordered_pair(const entry &a, const entry &b, int &i, int &j)
    {
        i = std::min(a.position, b.position);
        j = std::max(a.position, b.position);
    }
    qint64 reach = 0;
    qint64 half = 0;  // the part of the reach each stored rectangle carries
    int shift = 0;    // cells of 2^shift units along each axis
    qint64 origin_x = 0, origin_y = 0;
    qint64 columns = 0, rows = 0;
    int indexed = 0;
    std::vector<entry> entries;  // in the order read, last list position first
    std::vector<int> run_start;  // per cell and run, where its entries start in cell_entries
    // Copies of the entries, run by run (its first cell_entry_count); the
    // order within a run is free, and grouping changes it.
    mutable std::vector<entry> cell_entries;
    size_t cell_entry_count = 0;
    std::vector<int> large;        // entries spanning too many cells, in no cell
    std::vector<quint8> is_large;  // per entry
    // Working storage of a build, kept for the next one.
    std::vector<quint32> sizes;
    // Set by rebuild_grouped for the build. A cell of more than short_run
    // entries is grouped when a pass of pairs of two keys first comes to
    // it: each run's entries ordered by key, and per entry where the
    // entries of its key end in its run. A board without crowds has no
    // such cell, and its pass reads no group.
    bool grouped = false;
    bool keyed_groups = false;
    static constexpr int short_run = 32;
    bool groups_cell(int from, int to) const { return keyed_groups && to - from > short_run; }
    void group_cell(size_t cell) const;
    // One cell's walk: each home entry against the column entries and the
    // home, row and rest entries after it; each column entry against the
    // row entries. A crowded cell is grouped by key first when may_group,
    // ends then set to its key ends.
    template <class A>
    void cell_runs(size_t cell, bool may_group, const int *&ends, const A &against) const;
    mutable std::unique_ptr<int[]> key_end;
    mutable size_t key_end_size = 0;
    // Working storage of for_each_pair_to_mark: per cell entry, an entry
    // at or before the next one whose object is not known to be marked.
    mutable std::vector<int> next_open;
};

template <class F>
void clearance_index::rebuild(const QList<object_data *> &list, qint64 max_clearance, F &&seen)
{
    start(list, max_clearance);
    const int n = list.size();
    for (int i = n; i-- > 0;) {
        ask_ahead(list, i);
        const object_data *o = list.at(i);
        add(i, o, seen(i, o));
    }
    build();
}

// Every pair sharing a cell is met in each cell it shares; it is taken only
// in the cell holding the top left corner of where the two rectangles meet,
// the cell of the larger first column and the larger first row: there one
// of the two starts in the cell (home), or one starts in its column and the
// other in its row.
template <class A>
void clearance_index::cell_runs(size_t cell, bool may_group, const int *&ends, const A &against) const
{
    const entry *const stored = cell_entries.data();
    const int *run = run_start.data() + cell * runs_per_cell;
    const int column_from = run[run_column], home_from = run[run_home], row_from = run[run_row],
              rest_from = run[run_rest], to = run[runs_per_cell];
    ends = nullptr;
    if (may_group && groups_cell(column_from, to)) {
        group_cell(cell);
        ends = key_end.get();
    }
    for (int p = home_from; p < row_from; ++p) {
        against(stored[p], column_from, home_from);
        against(stored[p], p + 1, to);
    }
    for (int p = column_from; p < home_from; ++p)
        against(stored[p], row_from, rest_from);
}

template <bool other_keys, class F>
void clearance_index::pairs(F &pair) const
{
    constexpr bool stoppable = std::is_same<decltype(pair(0, 0)), bool>::value;
    bool stopped = false;
    const auto call = [&](int i, int j) {
        if constexpr (stoppable)
            stopped = pair(i, j);
        else
            pair(i, j);
    };
    const auto done = [&stopped] { return stoppable && stopped; };
    const size_t cells = size_t(columns * rows);
    const entry *const stored = cell_entries.data();
    // In a grouped cell (ends set), the entries of the other's key are
    // passed over at once.
    const int *ends = nullptr;
    const auto against = [stored, &ends, &call, &done](const entry &a, int from, int to) {
        for (int q = from; q < to && !done(); ++q) {
            const entry &b = stored[q];
            if (other_keys && ends && a.key == b.key) {
                q = ends[q] - 1;
                continue;
            }
            if (meet(a.b, b.b) & (!other_keys | (a.key != b.key))) {
                int i, j;
                ordered_pair(a, b, i, j);
                call(i, j);
            }
        }
    };
    for (size_t k = 0; k < cells && !done(); ++k)
        cell_runs(k, other_keys, ends, against);
    int i, j;
    // A large entry meets the others through the cells it covers, and the
    // other large ones directly.
    for (size_t l = 0; l < large.size() && !done(); ++l) {
        const entry &a = entries[size_t(large[l])];
        for (size_t m = l + 1; m < large.size(); ++m) {
            const entry &b = entries[size_t(large[m])];
            if (meet(a.b, b.b) && (!other_keys || a.key != b.key)) {
                ordered_pair(a, b, i, j);
                call(i, j);
            }
        }
        for_each_in_cells(a.b, [&a, &call, &done](const entry &b) {
            if ((other_keys && a.key == b.key) || done())
                return;
            int i, j;
            ordered_pair(a, b, i, j);
            call(i, j);
        });
    }
}

// As pairs<true>, with the entries of marked objects passed over once the
// entry they are paired with is marked too: the next entry not known to be
// marked is found through next_open, whose links are shortened as they are
// followed.
template <class F, class M>
void clearance_index::for_each_pair_to_mark(F &&pair, M &&marked) const
{
    const size_t cells = size_t(columns * rows);
    const entry *const stored = cell_entries.data();
    const int *ends = nullptr;  // as in pairs
    const int stored_count = int(cell_entry_count);
    // Made when a long stretch is first passed over: a board with few
    // marks passes over short stretches only.
    int *open = nullptr;
    // Links never reach past the stretch walked, which lies in the cell at
    // hand: a cell grouped later reorders its entries under links of none.
    const auto open_from = [this, &open, stored, stored_count, &marked](int q, int to) {
        if (!open) {
            next_open.resize(size_t(stored_count) + 1);
            std::iota(next_open.begin(), next_open.end(), 0);
            open = next_open.data();
        }
        int r = q;
        while (r < to) {
            if (open[r] != r) {
                r = open[r];
            } else if (marked(stored[r].position)) {
                open[r] = r + 1;
                ++r;
            } else {
                break;
            }
        }
        while (q < r) {
            const int up = open[q];
            open[q] = r;
            q = up;
        }
        return r;
    };
    const auto against = [stored, &ends, &pair, &marked, &open_from](const entry &a, int from, int to) {
        bool a_marked = marked(a.position);
        for (int q = from; q < to;) {
            if (a_marked) {
                if (to - q > short_run) {
                    q = open_from(q, to);
                    if (q >= to)
                        return;
                } else if (marked(stored[q].position)) {
                    ++q;
                    continue;
                }
            }
            const entry &b = stored[q];
            if (a.key == b.key) {
                q = ends ? ends[q] : q + 1;
                continue;
            }
            if (meet(a.b, b.b)) {
                int i, j;
                ordered_pair(a, b, i, j);
                pair(i, j);
                a_marked = marked(a.position);
            }
            ++q;
        }
    };
    for (size_t k = 0; k < cells; ++k)
        cell_runs(k, true, ends, against);
    // The large entries as pairs<true> takes them.
    const auto unless_both_marked = [&pair, &marked](int i, int j) {
        if (!(marked(i) && marked(j)))
            pair(i, j);
    };
    for (size_t l = 0; l < large.size(); ++l) {
        const entry &a = entries[size_t(large[l])];
        for (size_t m = l + 1; m < large.size(); ++m) {
            const entry &b = entries[size_t(large[m])];
            if (meet(a.b, b.b) && a.key != b.key) {
                int i, j;
                ordered_pair(a, b, i, j);
                unless_both_marked(i, j);
            }
        }
        for_each_in_cells(a.b, [&a, &unless_both_marked](const entry &b) {
            if (a.key == b.key)
                return;
            int i, j;
            ordered_pair(a, b, i, j);
            unless_both_marked(i, j);
        });
    }
}

// The cells of the query's rectangle, or every entry when it covers more
// cells than they hold.
template <class F>
void clearance_index::for_each_in_cells(const box &q, F &&met) const
{
    qint64 c0, r0, c1, r1;
    if (!cell_range(q, c0, r0, c1, r1))
        return;
    if (double(c1 - c0 + 1) * double(r1 - r0 + 1) > double(cell_entry_count)) {
        for (size_t k = 0; k < entries.size(); ++k) {
            if (!is_large[k] && meet(q, entries[k].b))
                met(entries[k]);
        }
        return;
    }
    for (qint64 r = r0; r <= r1; ++r) {
        for (qint64 c = c0; c <= c1; ++c) {
            // Right of the query's first column only the entries that start
            // in this column, below its first row only those that start in
            // this row.
            const int *run = &run_start[size_t(r * columns + c) * runs_per_cell];
            const int from = run[r == r0 ? run_column : run_home];
            const int to = run[c == c0 ? (r == r0 ? runs_per_cell : run_rest) : run_row];
            for (int p = from; p < to; ++p) {
                const entry &s = cell_entries[size_t(p)];
                if (meet(q, s.b))
                    met(s);
            }
        }
    }
}
