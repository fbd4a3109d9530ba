#include "design/board/reach_index.h"

#include <algorithm>

#include "design/records/object_data.h"

quint64 reach_index::looked = 0;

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
    std::vector<box> boxes;
    boxes.reserve(entries.size());
    for (const entry &s : entries)
        boxes.push_back(s.b);
    grid.size_for(boxes);
    cells.resize(size_t(grid.cell_count()));
    qint64 c0, r0, c1, r1;
    for (size_t k = 0; k < entries.size(); ++k) {
        grid.cell_range(entries[k].b, c0, r0, c1, r1);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > cell_grid::most_cells_of_an_entry) {
            large.push_back(int(k));
            continue;
        }
        for (qint64 r = r0; r <= r1; ++r) {
            for (qint64 c = c0; c <= c1; ++c)
                cells[size_t(grid.cell_at(c, r))].push_back(int(k));
        }
    }
}
