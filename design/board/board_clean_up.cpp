// The analysis of each free track or via asks whether, within the copper of
// its group minus the candidates found so far and minus itself, every pad is
// reached from the last pad of the group. The touch relation of the copper
// (the pair test with the clearances at 0) does not change during the run:
// the board's kept graph, which the numbering of the groups brings up to
// date, serves every analysis; the groups themselves end as they were
// numbered, as the flood within the members with their groups cleared and
// put back leaves them.

#include "design/board/board_clean_up.h"

#include <QHash>
#include <QVector>
#include <vector>

#include "design/board/board_connectivity.h"
#include "design/board/touch_graph.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

namespace {
// The pads of the group reached from its last pad over its copper left
// (neither chosen nor the object at position k), for a touch graph that
// holds no links: a flood within those objects.
int pads_joined_in_list(const QList<object_data *> &list, const QVector<int> &group, const QVector<bool> &chosen, int k,
                        int last_pad)
{
    QList<object_data *> left;
    QVector<qint32> groups_before;
    for (const int i : group) {
        if (chosen.at(i) || i == k)
            continue;
        left.append(list.at(i));
        groups_before.append(list.at(i)->group);
        list.at(i)->group = 0;
    }
    object_data *from = list.at(last_pad);
    from->group = 1;
    flood_group_in_list(left, from);
    int joined = 0;
    for (int m = 0; m < left.size(); ++m) {
        object_data *o = left.at(m);
        if (o->group == 1 && o->kind == kind_pad)
            ++joined;
        o->group = groups_before.at(m);
    }
    return joined;
}
}  // namespace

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
            if (!dispensable && !touch.holds_links()) {
                dispensable = pads_joined_in_list(list, groups.value(s), chosen, k, last_pad) == pads;
            } else if (!dispensable) {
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
