#pragma once
// The copper groups of a board numbered over its touch graph, the numbers
// kept between runs: while the graph stays as it was they serve as they
// are, and after a change of some objects only their groups are found
// again.

#include <QList>
#include <QVector>
#include <QtGlobal>
#include <algorithm>
#include <vector>

#include "design/board/copper_walks.h"
#include "design/board/touch_graph.h"
#include "design/records/object_data.h"

// The numbers of the groups as the last run left them, per list position;
// each group's first position.
struct group_numbers {
    QVector<qint32> group;
    QVector<int> first;  // first[g - 1] for group g
};

// The groups depend on nothing but the list and its touch relation, so the
// numbers of the last run serve while the graph stays as it was, and after
// a change of some objects only their groups are found again. The numbering
// goes in two halves: the pass that refreshes the graph, which notes the
// objects whose group differs from the numbers held, and the end that
// stores the groups; a caller may look at every object in that pass and
// decide in between whether the groups are wanted at all.
class group_numbering {
public:
    template <class Visit>
    void pass(touch_graph &graph, const QList<object_data *> &objects, Visit &&visit)
    {
        numbering_graph = &graph;
        held =
            numbered_graph == &graph && numbered_version == graph.version() && numbered.group.size() == objects.size();
        differing.clear();
        graph.refresh_visiting(objects, [this, &visit](int i, object_data *o) {
            if (held && o->group != numbered.group.at(i))
                differing.push_back(i);
            visit(i, o);
        });
        if (graph.visited_backward())
            std::reverse(differing.begin(), differing.end());
    }
    // Stores the groups after the pass, the list and its objects as the
    // pass found them.
    void finish();

private:
    void number_all(touch_graph &graph);

    group_numbers numbered;
    quint64 numbered_version = 0;
    const touch_graph *numbered_graph = nullptr;
    touch_graph *numbering_graph = nullptr;
    bool held = false;
    std::vector<int> differing;
    std::vector<quint8> copper;
    std::vector<copper_walk::frame> stack;
    std::vector<quint8> hubs_done;
    std::vector<int> hub_stack;
};

group_numbering &kept_numbering();
