// The analysis of each free track or via asks whether, within the copper of
// its group minus the candidates found so far and minus itself, every pad is
// reached from the last pad of the group. The touch relation of the copper
// (the pair test with the clearances at 0) does not change during the run:
// the board's kept graph, which the numbering of the groups brings up to
// date, serves every analysis; the groups themselves end as they were
// numbered, as the flood within the members with their groups cleared and
// put back leaves them.

#include "design/board_clean_up.h"

#include <QHash>
#include <QVector>
#include <vector>

#include "design/board_connectivity.h"
#include "design/object_data.h"
#include "design/touch_graph.h"
#include "design/view_data.h"

QList<object_data *> clean_up_candidates()
{
    QList<object_data *> candidates;
    if (!current_scene_data)
        return candidates;
    // The numbering brings the board's kept touch graph up to date with the
    // list: the analysis walks that graph rather than finding it again.
    number_copper_groups();
    const QList<object_data *> &list = current_scene_data->object_list;
    const touch_graph &touch = kept_touch_graph();
    QHash<qint32, QVector<int>> groups;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->group != -1)
            groups[list.at(i)->group].append(i);
    }
    QVector<bool> chosen(list.size(), false);
    QVector<int> reached_in(list.size(), -1);  // the analysis that reached each object last
    QVector<int> stack;
    // Every two members of a hub touch: the first member an analysis
    // reaches reaches the others, so each hub is walked once per analysis.
    const touch_graph::hub_relation &hubs = touch.hubs();
    std::vector<int> hub_reached_in(hubs.members.size(), -1);
    for (int k = 0; k < list.size(); ++k) {
        object_data *r = list.at(k);
        if (r->owner || (r->kind != kind_wire && r->kind != kind_via))
            continue;
        const qint32 s = r->group;
        bool dispensable = s == -1;
        if (!dispensable) {
            int pads = 0, last_pad = -1;
            for (int i : groups.value(s)) {
                if (!chosen.at(i) && i != k && list.at(i)->kind == kind_pad) {
                    ++pads;
                    last_pad = i;
                }
            }
            dispensable = pads < 2;
            if (!dispensable) {
                int joined = 1;
                reached_in[last_pad] = k;
                stack = {last_pad};
                // The walk may stop once every pad is reached.
                const auto reach = [&](int q) {
                    if (reached_in.at(q) == k || chosen.at(q) || q == k || list.at(q)->group != s)
                        return;
                    reached_in[q] = k;
                    if (list.at(q)->kind == kind_pad)
                        ++joined;
                    stack.append(q);
                };
                while (!stack.isEmpty() && joined < pads) {
                    const int o = stack.takeLast();
                    for (int q : touch.touching(o))
                        reach(q);
                    if (hubs.empty())
                        continue;
                    for (int p = hubs.start[size_t(o)]; p < hubs.start[size_t(o) + 1]; ++p) {
                        const int h = hubs.hub[size_t(p)];
                        if (hub_reached_in[size_t(h)] == k)
                            continue;
                        hub_reached_in[size_t(h)] = k;
                        for (const int q : hubs.members[size_t(h)])
                            reach(q);
                    }
                }
                dispensable = joined == pads;
            }
        }
        if (dispensable) {
            candidates.append(r);
            chosen[k] = true;
        }
    }
    return candidates;
}
