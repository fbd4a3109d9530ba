// A uniform grid over the copper objects of a list, by the rectangles that
// hold their clearance primitives, widened by each object's growth. Two
// objects whose widened rectangles, one of them widened again by the
// largest working clearance, share no cell are farther apart than any
// clearance the pair test could use, so the test would pass them. Objects
// too large for the cells are kept aside with their rectangles, which the
// query's rectangle must meet.

#include <algorithm>
#include <cmath>

#include "design/clearance.h"
#include "design/object_data.h"

namespace {
constexpr qint64 max_cells_per_object = 64;
}

clearance_index::clearance_index(const QList<object_data *> &list, qint64 max_clearance)
    : reach(std::max<qint64>(0, max_clearance)), cell(1)
{
    QVector<box> boxes(list.size());
    QVector<bool> used(list.size(), false);
    QVector<qint64> sizes;
    sizes.reserve(list.size());
    bool first = true;
    box all{0, 0, -1, -1};
    for (int i = 0; i < list.size(); ++i) {
        const object_data *o = list.at(i);
        clearance_extent e;
        if (!is_copper(o) || !clearance_extent_of(o, e))
            continue;
        const box b{e.left - e.growth, e.top - e.growth, e.right + e.growth, e.bottom + e.growth};
        boxes[i] = b;
        used[i] = true;
        ++indexed;
        sizes.append(std::max(b.right - b.left, b.bottom - b.top) + 1);
        if (first) {
            all = b;
            first = false;
        } else {
            all.left = std::min(all.left, b.left);
            all.top = std::min(all.top, b.top);
            all.right = std::max(all.right, b.right);
            all.bottom = std::max(all.bottom, b.bottom);
        }
    }
    seen.fill(0, list.size());
    if (!indexed)
        return;
    // Cells about twice the median object, and no more cells than a few
    // per object; the odd large object goes to a list of its own.
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    const qint64 span_x = all.right - all.left + 1;
    const qint64 span_y = all.bottom - all.top + 1;
    cell = std::max<qint64>(1, 2 * sizes.at(sizes.size() / 2) + reach);
    const double limit = 4.0 * indexed + 64;
    while (double(span_x / cell + 1) * double(span_y / cell + 1) > limit)
        cell *= 2;
    origin_x = all.left;
    origin_y = all.top;
    columns = span_x / cell + 1;
    rows = span_y / cell + 1;
    cells.resize(int(columns * rows));
    for (int i = 0; i < list.size(); ++i) {
        if (!used.at(i))
            continue;
        qint64 c0, r0, c1, r1;
        cell_range(boxes.at(i), c0, r0, c1, r1);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > max_cells_per_object) {
            large.append(i);
            large_boxes.append(boxes.at(i));
            continue;
        }
        for (qint64 r = r0; r <= r1; ++r) {
            for (qint64 c = c0; c <= c1; ++c)
                cells[int(r * columns + c)].append(i);
        }
    }
}

bool clearance_index::cell_range(const box &b, qint64 &c0, qint64 &r0, qint64 &c1, qint64 &r1) const
{
    c0 = std::max<qint64>(0, (b.left - origin_x) / cell);
    r0 = std::max<qint64>(0, (b.top - origin_y) / cell);
    c1 = std::min<qint64>(columns - 1, b.right < origin_x ? -1 : (b.right - origin_x) / cell);
    r1 = std::min<qint64>(rows - 1, b.bottom < origin_y ? -1 : (b.bottom - origin_y) / cell);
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
    if (++stamp == 0) {
        seen.fill(0);
        stamp = 1;
    }
    const qint64 g = e.growth + reach;
    const box b{e.left - g, e.top - g, e.right + g, e.bottom + g};
    qint64 c0, r0, c1, r1;
    if (cell_range(b, c0, r0, c1, r1)) {
        for (qint64 r = r0; r <= r1; ++r) {
            for (qint64 c = c0; c <= c1; ++c) {
                for (int i : cells.at(int(r * columns + c))) {
                    if (seen.at(i) != stamp) {
                        seen[i] = stamp;
                        out.append(i);
                    }
                }
            }
        }
    }
    // A large object is named when its rectangle meets the widened one,
    // the condition that sharing a cell stands for.
    for (int k = 0; k < large.size(); ++k) {
        const box &l = large_boxes.at(k);
        if (l.left <= b.right && b.left <= l.right && l.top <= b.bottom && b.top <= l.bottom)
            out.append(large.at(k));
    }
    std::sort(out.begin(), out.end());
}
