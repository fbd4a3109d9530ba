#pragma once
// Which copper objects of a list touch which, found lazily and once per
// object: the grid index names the candidates, the pair test decides. The
// relation depends only on geometry while the working clearances stay at 0
// (callers hold a working_clearance_scope of zeros around its use).

#include <QHash>
#include <QList>
#include <QVector>

#include "design/clearance.h"

struct object_data;

class touch_graph {
public:
    explicit touch_graph(const QList<object_data *> &objects);

    // The positions, in list order, of the copper objects touching the one
    // at position i (i itself left out).
    const QVector<int> &touching(int i);
    // The position of an object in the list, -1 when it is not there.
    int position_of(const object_data *object);

    const QList<object_data *> &list;

private:
    clearance_index index;
    QVector<QVector<int>> adjacency;
    QVector<bool> built;
    QVector<int> scratch;
    QHash<const object_data *, int> positions;
};
