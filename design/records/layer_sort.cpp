#include "design/records/layer_sort.h"

#include <vector>

#include "design/records/object_data.h"

void sort_objects_by_layer(QList<object_data *> &list)
{
    const int n = list.size();
    if (n < 2)
        return;
    // A count per layer gives each layer's first place, highest layer
    // first; the objects are then set down in the order they came.
    std::vector<quint8> layers(static_cast<size_t>(n));
    int count[256] = {};
    QList<object_data *>::iterator objects = list.begin();
    for (int i = 0; i < n; ++i) {
        layers[size_t(i)] = objects[i]->layer;
        ++count[layers[size_t(i)]];
    }
    int next[256];
    int at = 0;
    for (int layer = 255; layer >= 0; --layer) {
        next[layer] = at;
        at += count[layer];
    }
    std::vector<object_data *> sorted(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        sorted[size_t(next[layers[size_t(i)]]++)] = objects[i];
    for (int i = 0; i < n; ++i)
        objects[i] = sorted[size_t(i)];
}
