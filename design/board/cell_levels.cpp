#include "design/board/cell_levels.h"

#include <algorithm>
#include <utility>

void cell_levels::place(const std::vector<grid_box> &boxes, std::vector<int> members)
{
    // All in grids sized for most of them, unless the cells a query looks at
    // hold many boxes on the whole: then long boxes along either axis and the
    // others in grids of their own, where that holds far fewer (a grid sized
    // for most of them holds the others in cells far longer than they are:
    // stacked tracks crossing stacked tracks); a query then looks at more
    // grids, which pays only where it spares many boxes.
    const size_t count = members.size();
    std::vector<int> classes[3];
    for (const int k : members) {
        const grid_box &b = boxes[size_t(k)];
        const qint64 w = b.right - b.left, h = b.bottom - b.top;
        classes[w >= long_aspect * h ? 0 : h >= long_aspect * w ? 1 : 2].push_back(k);
    }
    place_alike(boxes, std::move(members));
    const double together = crowding();
    if (together <= crowded_cells * double(count)
        || std::count_if(classes, classes + 3, [](const std::vector<int> &c) { return !c.empty(); }) < 2)
        return;
    cell_levels apart;
    for (std::vector<int> &c : classes) {
        if (!c.empty())
            apart.place_alike(boxes, std::move(c));
    }
    if (4 * apart.crowding() < together)
        *this = std::move(apart);
}

// The sum over the cells of the squares of their boxes: the boxes the
// queries of all of them look at, near enough.
double cell_levels::crowding() const
{
    double sum = 0;
    for (const level &l : levels) {
        for (size_t c = 0; c < size_t(l.grid.cell_count()); ++c) {
            const double size = double(lists[l.first + c].size());
            sum += size * size;
        }
    }
    return sum;
}

void cell_levels::place_alike(const std::vector<grid_box> &boxes, std::vector<int> members)
{
    std::vector<grid_box> these;
    std::vector<int> fit, spill;
    const auto width = [&boxes](int k) { return boxes[size_t(k)].right - boxes[size_t(k)].left; };
    const auto height = [&boxes](int k) { return boxes[size_t(k)].bottom - boxes[size_t(k)].top; };
    while (!members.empty()) {
        these.clear();
        for (const int k : members)
            these.push_back(boxes[size_t(k)]);
        level l;
        l.grid.size_for(these);
        fit.clear();
        spill.clear();
        qint64 c0, r0, c1, r1;
        for (const int k : members) {
            l.grid.cell_range(boxes[size_t(k)], c0, r0, c1, r1);
            ((c1 - c0 + 1) * (r1 - r0 + 1) > cell_grid::most_cells_of_an_entry ? spill : fit).push_back(k);
        }
        if (2 * spill.size() > members.size()) {
            std::vector<int> wide, tall;
            for (const int k : members)
                (width(k) >= height(k) ? wide : tall).push_back(k);
            if (!wide.empty() && !tall.empty()) {
                place_alike(boxes, std::move(wide));
                members.swap(tall);
                continue;
            }
            const auto longest = [&](int k) { return std::max(width(k), height(k)); };
            const auto by_longest = [&longest](int x, int y) { return longest(x) < longest(y); };
            const auto range = std::minmax_element(members.begin(), members.end(), by_longest);
            if (longest(*range.second) <= 2 * longest(*range.first) + 1) {
                // Alike: in square cells as large, every one over four
                // cells at most.
                l.grid.size_for_square(these);
                fit = members;
                spill.clear();
            } else {
                const auto middle = members.begin() + qint64(members.size() / 2);
                std::nth_element(members.begin(), middle, members.end(), by_longest);
                std::vector<int> shorter(members.begin(), middle);
                members.erase(members.begin(), middle);
                place_alike(boxes, std::move(shorter));
                continue;
            }
        }
        l.first = lists.size();
        l.members = fit.size();
        lists.resize(lists.size() + size_t(l.grid.cell_count()) + 1);
        for (const int k : fit) {
            l.grid.cell_range(boxes[size_t(k)], c0, r0, c1, r1);
            for (qint64 r = r0; r <= r1; ++r) {
                for (qint64 c = c0; c <= c1; ++c)
                    lists[l.first + size_t(l.grid.cell_at(c, r))].push_back(k);
            }
        }
        lists[l.first + size_t(l.grid.cell_count())] = fit;
        levels.push_back(std::move(l));
        members.swap(spill);
    }
}
