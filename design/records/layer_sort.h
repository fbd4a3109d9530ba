#pragma once
// The objects of a scene in the order of its layer-sorted list: highest
// layer first, the objects of one layer in the order they came.

#include <QList>

struct object_data;

// The same order as std::stable_sort by descending layer, each object's
// layer read once.
void sort_objects_by_layer(QList<object_data *> &list);
