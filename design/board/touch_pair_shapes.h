#pragma once
// The pair test on the objects of a list, each object's extent and
// primitive made when a pair first needs them and kept for the others: a
// copper text is laid out once per build, not once for every neighbour.

#include <QList>
#include <deque>
#include <vector>

#include "design/board/clearance.h"

struct object_data;

class touch_pair_shapes {
public:
    explicit touch_pair_shapes(const QList<object_data *> &list) : list(list), shape_slots(size_t(list.size()), -1) {}
    bool touch(int a, int b) { return !insulation_check_shapes(shape(a), shape(b)); }
    const clearance_shape &shape(int i)
    {
        int &slot = shape_slots[size_t(i)];
        if (slot < 0) {
            slot = int(shapes.size());
            shapes.emplace_back(list.at(i));
            ++made_count;
        }
        return shapes[size_t(slot)];
    }
    // Shapes made by every pair test so far (a measure of their work: a
    // copper text's shape is its laid-out strokes).
    static quint64 made() { return made_count; }

private:
    const QList<object_data *> &list;
    std::vector<int> shape_slots;
    std::deque<clearance_shape> shapes;
    inline static quint64 made_count = 0;
};
