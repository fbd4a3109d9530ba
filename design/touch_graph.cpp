#include "design/touch_graph.h"

#include "design/object_data.h"

touch_graph::touch_graph(const QList<object_data *> &objects) : list(objects), index(objects, 0)
{
    adjacency.resize(list.size());
    built.fill(false, list.size());
}

const QVector<int> &touch_graph::touching(int i)
{
    if (!built.at(i)) {
        built[i] = true;
        index.candidates(list.at(i), scratch);
        QVector<int> &out = adjacency[i];
        for (int j : qAsConst(scratch)) {
            if (j != i && !insulation_check_pair(list.at(i), list.at(j)))
                out.append(j);
        }
    }
    return adjacency.at(i);
}

int touch_graph::position_of(const object_data *object)
{
    if (positions.isEmpty()) {
        for (int i = list.size() - 1; i >= 0; --i)
            positions.insert(list.at(i), i);
    }
    return positions.value(object, -1);
}
