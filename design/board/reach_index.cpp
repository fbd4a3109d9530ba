/*
 * Builds what visit_near walks: grown boxes as entries, placed in the grid under their entry
 * numbers.
 */
#include "design/board/reach_index.h"

#include <utility>

#include "design/records/object_data.h"

quint64 reach_index::looked = 0;

reach_index::reach_index(const QList<object_data *> &list)
{
    for (int i = 0; i < list.size(); ++i) {
        const object_data *o = list.at(i);
        clearance_extent e;
        if (!is_copper(o) || !clearance_extent_of(o, e))
            continue;
        // Skipped objects shift the numbering: if position 0 is skipped, position 1 becomes entry
        // 0, so i is kept.
        entries.push_back({{e.left - e.growth, e.top - e.growth, e.right + e.growth, e.bottom + e.growth}, i});
    }
    if (entries.empty())
        return;
    held.assign(entries.size(), 1);
    // 0 matches no query at first, as visit_near raises query to 1 before its first look.
    seen.assign(entries.size(), 0);
    std::vector<grid_box> boxes;
    std::vector<int> all(entries.size());
    boxes.reserve(entries.size());
    for (size_t k = 0; k < all.size(); ++k) {
        boxes.push_back(entries[k].b);
        all[k] = int(k);
    }
    cells.place(boxes, std::move(all));
}
