// The analysis of each free track or via floods, within the copper of its
// group (minus the candidates found so far and minus itself), from the last
// pad of the group, and looks whether every pad is reached. The groups are
// put back after each analysis, so the members of every group are gathered
// once, in list order, and the candidates are left out when a group is used:
// the same members, in the same order, as a scan of the whole list.

#include "design/board_clean_up.h"

#include <QHash>
#include <QSet>

#include "design/board_connectivity.h"
#include "design/object_data.h"
#include "design/view_data.h"

QList<object_data *> clean_up_candidates()
{
    QList<object_data *> candidates;
    if (!current_scene_data)
        return candidates;
    number_copper_groups();
    const QList<object_data *> &list = current_scene_data->object_list;
    QHash<qint32, QList<object_data *>> groups;
    for (object_data *o : list) {
        if (o->group != -1)
            groups[o->group].append(o);
    }
    QSet<const object_data *> chosen;
    for (object_data *r : list) {
        if (r->owner || (r->kind != kind_wire && r->kind != kind_via))
            continue;
        const qint32 s = r->group;
        if (s == -1) {
            candidates.append(r);
            chosen.insert(r);
            continue;
        }
        QList<object_data *> members;
        int pads = 0;
        object_data *last_pad = nullptr;
        for (object_data *o : groups.value(s)) {
            if (chosen.contains(o) || o == r)
                continue;
            members.append(o);
            if (o->kind == kind_pad) {
                ++pads;
                last_pad = o;
            }
        }
        if (pads < 2) {
            candidates.append(r);
            chosen.insert(r);
            continue;
        }
        for (object_data *o : qAsConst(members))
            o->group = -1;
        last_pad->group = s;
        flood_group_in_list(members, last_pad);
        bool all_joined = true;
        for (const object_data *o : qAsConst(members)) {
            if (o->kind == kind_pad && o->group != s)
                all_joined = false;
        }
        for (object_data *o : qAsConst(members))
            o->group = s;
        if (all_joined) {
            candidates.append(r);
            chosen.insert(r);
        }
    }
    return candidates;
}
