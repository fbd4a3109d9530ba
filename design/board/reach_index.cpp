#include "design/board/reach_index.h"

#include <algorithm>

#include "design/records/object_data.h"

quint64 reach_index::looked = 0;

namespace {
constexpr qint64 most_cells_of_an_entry = 64;

// The least power of two at or above twice the value and one.
int cell_shift_for(qint64 size)
{
    const qint64 wanted = 2 * (std::max<qint64>(size, 0) + 1);
    int shift = 0;
    while (shift < 62 && (qint64(1) << shift) < wanted)
        ++shift;
    return shift;
}

qint64 cell_along(qint64 offset, int shift)
{
    return offset <= 0 ? 0 : offset >> shift;
}
}  // namespace

reach_index::reach_index(const QList<object_data *> &list)
{
    for (int i = 0; i < list.size(); ++i) {
        const object_data *o = list.at(i);
        clearance_extent e;
        if (!is_copper(o) || !clearance_extent_of(o, e))
            continue;
        entries.push_back({{e.left - e.growth, e.top - e.growth, e.right + e.growth, e.bottom + e.growth}, i});
    }
    if (entries.empty())
        return;
    held.assign(entries.size(), 1);
    seen.assign(entries.size(), 0);
    box whole = entries.front().b;
    std::vector<qint64> widths, heights;
    widths.reserve(entries.size());
    heights.reserve(entries.size());
    for (const entry &s : entries) {
        widths.push_back(s.b.right - s.b.left);
        heights.push_back(s.b.bottom - s.b.top);
        whole.left = std::min(whole.left, s.b.left);
        whole.top = std::min(whole.top, s.b.top);
        whole.right = std::max(whole.right, s.b.right);
        whole.bottom = std::max(whole.bottom, s.b.bottom);
    }
    const size_t middle = entries.size() / 2;
    std::nth_element(widths.begin(), widths.begin() + qint64(middle), widths.end());
    std::nth_element(heights.begin(), heights.begin() + qint64(middle), heights.end());
    shift_x = cell_shift_for(widths[middle]);
    shift_y = cell_shift_for(heights[middle]);
    origin_x = whole.left;
    origin_y = whole.top;
    // No more cells than a few per object: the axis of more cells is made
    // coarser first.
    const double limit = 4.0 * double(entries.size()) + 64;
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
    cells.resize(size_t(columns * rows));
    qint64 c0, r0, c1, r1;
    for (size_t k = 0; k < entries.size(); ++k) {
        cell_range(entries[k].b, c0, r0, c1, r1);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > most_cells_of_an_entry) {
            large.push_back(int(k));
            continue;
        }
        for (qint64 r = r0; r <= r1; ++r) {
            for (qint64 c = c0; c <= c1; ++c)
                cells[size_t(r * columns + c)].push_back(int(k));
        }
    }
}

bool reach_index::cell_range(const box &b, qint64 &c0, qint64 &r0, qint64 &c1, qint64 &r1) const
{
    c0 = cell_along(b.left - origin_x, shift_x);
    r0 = cell_along(b.top - origin_y, shift_y);
    c1 = std::min<qint64>(columns - 1, b.right < origin_x ? -1 : cell_along(b.right - origin_x, shift_x));
    r1 = std::min<qint64>(rows - 1, b.bottom < origin_y ? -1 : cell_along(b.bottom - origin_y, shift_y));
    return c0 <= c1 && r0 <= r1;
}
