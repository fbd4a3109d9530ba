// A uniform grid over the copper objects of a list, by the rectangles that
// hold their clearance primitives, widened by each object's growth and by
// half the largest working clearance (the other half, for an odd one, goes
// to the query). Two objects whose widened rectangles do not meet are
// farther apart than any clearance the pair test could use, so the test
// would pass them. The cells are kept flat, sorted by cell; objects too
// large for the cells are kept aside, and every query tests their
// rectangles.
//
// An object's rectangle and a query's may share several cells; the object
// is named only in the cell that holds the top left corner of where the two
// rectangles meet, so that no position is named twice.

#include <algorithm>
#include <cmath>

#include "design/board/clearance_index.h"
#include "design/records/object_data.h"

namespace {
constexpr qint64 max_cells_per_object = 64;
}

clearance_index::clearance_index(const QList<object_data *> &list, qint64 max_clearance)
{
    rebuild(list, max_clearance);
}

void clearance_index::rebuild(const QList<object_data *> &list, qint64 max_clearance)
{
    rebuild(list, max_clearance, [](int, const object_data *) { return 0; });
}

void clearance_index::ask_ahead(const QList<object_data *> &list, int i)
{
    if (i >= object_ahead) {
        // Every line of the object, the last one (its marks) included.
        const char *o = reinterpret_cast<const char *>(list.at(i - object_ahead));
        __builtin_prefetch(o);
        __builtin_prefetch(o + 64);
        __builtin_prefetch(o + 128);
        __builtin_prefetch(o + sizeof(object_data) - 1);
    }
}

void clearance_index::start(const QList<object_data *> &list, qint64 max_clearance)
{
    reach = std::max<qint64>(0, max_clearance);
    half = (reach + 1) / 2;
    shift = 0;
    origin_x = origin_y = 0;
    columns = rows = 0;
    cell_entry_count = 0;
    large.clear();
    is_large.clear();
    run_start.clear();
    entries.clear();
    entries.reserve(size_t(list.size()));
}

void clearance_index::add(int position, const object_data *o, qint32 key)
{
    clearance_extent e;
    if (!is_copper(o) || !clearance_extent_of(o, e))
        return;
    const qint64 g = e.growth + half;
    entries.push_back(
        {{squeeze(e.left - g), squeeze(e.top - g), squeeze(e.right + g), squeeze(e.bottom + g)}, position, key});
}

void clearance_index::build()
{
    indexed = int(entries.size());
    if (!indexed)
        return;
    box whole = entries.front().b;
    sizes.clear();
    sizes.reserve(entries.size());
    for (const entry &e : entries) {
        const box &b = e.b;
        sizes.push_back(std::max(b.right - b.left, b.bottom - b.top));
        whole.left = std::min(whole.left, b.left);
        whole.top = std::min(whole.top, b.top);
        whole.right = std::max(whole.right, b.right);
        whole.bottom = std::max(whole.bottom, b.bottom);
    }
    // Cells of the power of two at or above twice the median object, and
    // no more cells than a few per object; the odd large object goes to a
    // list of its own.
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    const qint64 wanted = 2 * (qint64(sizes[sizes.size() / 2]) + 1);
    while ((qint64(1) << shift) < wanted)
        ++shift;
    origin_x = whole.left;
    origin_y = whole.top;
    const double limit = 4.0 * indexed + 64;
    while (double(cell_of(whole.right - origin_x) + 1) * double(cell_of(whole.bottom - origin_y) + 1) > limit)
        ++shift;
    columns = cell_of(whole.right - origin_x) + 1;
    rows = cell_of(whole.bottom - origin_y) + 1;
    const size_t cell_count = size_t(columns * rows);
    // Count the entries of each run, then place them from the last entry
    // to the first, each at the end of its run's part still free: each
    // run's entries keep the order of the entries, and every count becomes
    // its run's start.
    is_large.assign(entries.size(), 0);
    run_start.assign(cell_count * runs_per_cell + 1, 0);
    const auto run_of = [](qint64 c, qint64 r, qint64 c0, qint64 r0) {
        if (c == c0)
            return r == r0 ? run_home : run_column;
        return r == r0 ? run_row : run_rest;
    };
    qint64 c0, r0, c1, r1;
    for (size_t k = 0; k < entries.size(); ++k) {
        cell_range(entries[k].b, c0, r0, c1, r1);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > max_cells_per_object) {
            is_large[k] = 1;
            large.push_back(int(k));
            continue;
        }
        for (qint64 r = r0; r <= r1; ++r) {
            for (qint64 c = c0; c <= c1; ++c)
                ++run_start[size_t(r * columns + c) * runs_per_cell + size_t(run_of(c, r, c0, r0))];
        }
    }
    for (size_t k = 0; k + 1 < run_start.size(); ++k)
        run_start[k + 1] += run_start[k];
    // Every slot is written below.
    cell_entry_count = size_t(run_start.back());
    if (cell_entries.size() < cell_entry_count)
        cell_entries.resize(cell_entry_count);
    for (size_t k = entries.size(); k-- > 0;) {
        if (is_large[k])
            continue;
        cell_range(entries[k].b, c0, r0, c1, r1);
        for (qint64 r = r0; r <= r1; ++r) {
            for (qint64 c = c0; c <= c1; ++c)
                cell_entries[size_t(
                    --run_start[size_t(r * columns + c) * runs_per_cell + size_t(run_of(c, r, c0, r0))])] = entries[k];
        }
    }
    keyed_groups = grouped;
}

void clearance_index::group_cell(size_t cell) const
{
    if (key_end_size < cell_entry_count) {
        // Every slot read is written first: only those of grouped cells.
        key_end.reset(new int[cell_entry_count]);
        key_end_size = cell_entry_count;
    }
    const int *run = &run_start[cell * runs_per_cell];
    for (int k = 0; k < runs_per_cell; ++k) {
        const int from = run[k], to = run[k + 1];
        const auto first = cell_entries.begin() + from;
        std::stable_sort(first, cell_entries.begin() + to,
                         [](const entry &a, const entry &b) { return a.key < b.key; });
        int end = to;
        for (int q = to - 1; q >= from; --q) {
            if (q + 1 < to && cell_entries[size_t(q)].key != cell_entries[size_t(q) + 1].key)
                end = q + 1;
            key_end[size_t(q)] = end;
        }
    }
}

bool clearance_index::cell_range(const box &b, qint64 &c0, qint64 &r0, qint64 &c1, qint64 &r1) const
{
    c0 = cell_of(qint64(b.left) - origin_x);
    r0 = cell_of(qint64(b.top) - origin_y);
    c1 = std::min<qint64>(columns - 1, b.right < origin_x ? -1 : cell_of(qint64(b.right) - origin_x));
    r1 = std::min<qint64>(rows - 1, b.bottom < origin_y ? -1 : cell_of(qint64(b.bottom) - origin_y));
    return c0 <= c1 && r0 <= r1;
}

void clearance_index::candidates(const object_data *object, QVector<int> &out) const
{
    out.clear();
    clearance_extent e;
    if (!indexed || !clearance_extent_of(object, e))
        return;
    candidates(e, out);
}

void clearance_index::candidates(const clearance_extent &e, QVector<int> &out) const
{
    out.clear();
    if (!indexed)
        return;
    const qint64 g = e.growth + reach - half;
    const box q{squeeze(e.left - g), squeeze(e.top - g), squeeze(e.right + g), squeeze(e.bottom + g)};
    for_each_in_cells(q, [&out](const entry &s) { out.append(s.position); });
    for (int k : large) {
        const entry &s = entries[size_t(k)];
        if (meet(q, s.b))
            out.append(s.position);
    }
    std::sort(out.begin(), out.end());
}
