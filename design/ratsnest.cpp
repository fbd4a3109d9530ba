// The ratsnest. Per net, the pads of the net in list order form the rest;
// the first pad's copper group starts the tree; then, as long as pads are
// left, the shortest (rest pad, tree pad) pair joins the tree with all rest
// pads of its group. Ties go to the earlier rest pad, then to the tree pad
// that joined first. Every rest pad keeps its nearest tree pad, updated as
// pads join, which picks the same pairs as comparing all of them each time.

#include "design/ratsnest.h"

#include <QMap>
#include <algorithm>

#include "design/board_connectivity.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/view_data.h"

QVector<ratsnest_line> ratsnest_lines;

namespace {
constexpr quint64 no_distance = 9000000000000000000ULL;

// Unsigned, so that even the farthest coordinates a file may hold cannot
// overflow the sum.
quint64 squared_distance(const object_data *p, const object_data *s)
{
    const qint64 dx = qint64(p->node1->point.x()) - s->node1->point.x();
    const qint64 dy = qint64(p->node1->point.y()) - s->node1->point.y();
    return quint64(dx * dx) + quint64(dy * dy);
}

void build_lines(qint32 net, const QVector<object_data *> &pads)
{
    if (pads.isEmpty())
        return;
    struct candidate {
        object_data *pad;
        quint64 best;
        object_data *nearest;
    };
    QVector<candidate> rest;
    QVector<object_data *> joined;
    const qint32 first_group = pads.first()->group;
    for (object_data *p : pads) {
        if (p->group == first_group)
            joined.append(p);
        else
            rest.append({p, no_distance, nullptr});
    }
    auto consider = [&rest](const QVector<object_data *> &newcomers) {
        for (candidate &c : rest) {
            for (object_data *s : newcomers) {
                const quint64 d = squared_distance(c.pad, s);
                if (d < c.best) {
                    c.best = d;
                    c.nearest = s;
                }
            }
        }
    };
    consider(joined);
    while (!rest.isEmpty()) {
        int pick = -1;
        quint64 best = no_distance;
        for (int i = 0; i < rest.size(); ++i) {
            if (rest.at(i).best < best) {
                best = rest.at(i).best;
                pick = i;
            }
        }
        if (pick < 0)
            pick = 0;  // only for distances beyond any board; keeps the loop finite
        const candidate chosen = rest.at(pick);
        ratsnest_lines.append({net, chosen.pad->node1, chosen.nearest ? chosen.nearest->node1 : nullptr});
        QVector<object_data *> newcomers;
        QVector<candidate> left;
        for (const candidate &c : qAsConst(rest)) {
            if (c.pad->group == chosen.pad->group)
                newcomers.append(c.pad);
            else
                left.append(c);
        }
        rest = left;
        consider(newcomers);
    }
}

// Pads of the current document by the net of their node, in list order.
QMap<qint32, QVector<object_data *>> pads_by_net(qint32 lowest, qint32 highest)
{
    QMap<qint32, QVector<object_data *>> nets;
    if (!current_scene_data)
        return nets;
    for (object_data *o : qAsConst(current_scene_data->object_list)) {
        if (o->kind == kind_pad && o->node1 && o->node1->net >= lowest && o->node1->net <= highest)
            nets[o->node1->net].append(o);
    }
    return nets;
}
}  // namespace

void rebuild_ratsnest()
{
    ratsnest_lines.clear();
    if (!current_view_data)
        return;
    qint32 highest = 0;
    for (const node_data *node : qAsConst(current_view_data->nodes)) {
        if (node->owner && node->owner->kind == kind_pad)
            highest = std::max(highest, node->net);
    }
    // The nets the pads carry, rather than every number up to the highest.
    const QMap<qint32, QVector<object_data *>> nets = pads_by_net(1, highest);
    // Only a net of two pads or more can have a line; the copper groups,
    // whose cost grows with the tracks that touch one another, are needed
    // for nothing else here.
    const bool any_line = std::any_of(nets.constBegin(), nets.constEnd(),
                                      [](const QVector<object_data *> &pads) { return pads.size() > 1; });
    if (!any_line)
        return;
    number_copper_groups();
    for (auto it = nets.constBegin(); it != nets.constEnd(); ++it)
        build_lines(it.key(), it.value());
}

void build_net_ratsnest(qint32 net)
{
    build_lines(net, pads_by_net(net, net).value(net));
}
