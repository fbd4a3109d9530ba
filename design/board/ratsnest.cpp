// The ratsnest: the pads of each net, gathered from the board, and the
// lines of their trees (design/ratsnest_tree).

#include "design/board/ratsnest.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QHash>

#include "design/board/board_connectivity.h"
#include "design/board/ratsnest_tree.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

namespace {
void build_lines(qint32 net, const QVector<object_data *> &pads)
{
    // A net whose copper joins all its pads has no line, as on a routed
    // board nearly every net: its pads are not gathered for the tree.
    if (pads.isEmpty())
        return;
    const qint32 first_group = pads.first()->group;
    if (std::all_of(pads.begin(), pads.end(), [first_group](const object_data *p) { return p->group == first_group; }))
        return;
    static std::vector<QPoint> points;
    static std::vector<qint32> groups;
    static std::vector<ratsnest_join> joins;
    points.resize(size_t(pads.size()));
    groups.resize(size_t(pads.size()));
    for (int i = 0; i < pads.size(); ++i) {
        points[size_t(i)] = pads.at(i)->node1->point;
        groups[size_t(i)] = pads.at(i)->group;
    }
    joins.clear();
    grow_ratsnest_tree(points, groups, joins);
    for (const ratsnest_join &j : joins)
        ratsnest_lines.append(
            {net, pads.at(j.rest_pad)->node1, j.tree_pad >= 0 ? pads.at(j.tree_pad)->node1 : nullptr});
}

// The pads of the current document whose node's net lies in [lowest,
// highest], by net and within a net in list order.
void pads_by_net(qint32 lowest, qint32 highest, std::vector<std::pair<qint32, object_data *>> &pads)
{
    pads.clear();
    if (!current_scene_data)
        return;
    for (object_data *o : qAsConst(current_scene_data->object_list)) {
        if (o->kind == kind_pad && o->node1 && o->node1->net >= lowest && o->node1->net <= highest)
            pads.emplace_back(o->node1->net, o);
    }
    std::stable_sort(pads.begin(), pads.end(),
                     [](const std::pair<qint32, object_data *> &a, const std::pair<qint32, object_data *> &b) {
                         return a.first < b.first;
                     });
}

// The lines are those of the nets up to the highest net of a pad node of
// the document's node list. When the pad of the highest net gathered has
// its own node and that node is in the list, no pad is above it; else the
// nodes are looked at.
void drop_nets_above_the_pad_nodes(std::vector<std::pair<qint32, object_data *>> &pads)
{
    if (pads.empty())
        return;
    const auto top = std::max_element(pads.begin(), pads.end(),
                                      [](const std::pair<qint32, object_data *> &a,
                                         const std::pair<qint32, object_data *> &b) { return a.first < b.first; });
    const node_data *node = top->second->node1;
    const QList<node_data *> &nodes = current_view_data->nodes;
    const int at = node->list_position;
    if (node->owner == top->second && at >= 0 && at < nodes.size() && nodes.at(at) == node)
        return;
    qint32 highest = 0;
    for (const node_data *n : nodes) {
        if (n->owner && n->owner->kind == kind_pad)
            highest = std::max(highest, n->net);
    }
    pads.erase(std::remove_if(pads.begin(), pads.end(),
                              [highest](const std::pair<qint32, object_data *> &p) { return p.first > highest; }),
               pads.end());
}

// By net, keeping the list order within a net: counted when the nets are
// not far more than the pads.
void sort_by_net(std::vector<std::pair<qint32, object_data *>> &pads)
{
    if (pads.empty())
        return;
    qint32 highest = 0;
    for (const auto &p : pads)
        highest = std::max(highest, p.first);
    if (size_t(highest) > 4 * pads.size() + 4096) {
        std::stable_sort(pads.begin(), pads.end(),
                         [](const std::pair<qint32, object_data *> &a, const std::pair<qint32, object_data *> &b) {
                             return a.first < b.first;
                         });
        return;
    }
    static std::vector<int> first;
    static std::vector<std::pair<qint32, object_data *>> sorted;
    first.assign(size_t(highest) + 2, 0);
    for (const auto &p : pads)
        ++first[size_t(p.first) + 1];
    for (size_t k = 1; k < first.size(); ++k)
        first[k] += first[k - 1];
    sorted.resize(pads.size());
    for (const auto &p : pads)
        sorted[size_t(first[size_t(p.first)]++)] = p;
    pads.swap(sorted);
}

// Whether two pads of the board's list carry one net (of 1 or more): only
// then may a line be drawn. Looked for before the copper groups are brought
// up to date, since their relation costs time that grows with the tracks
// touching one another, which a board of tracks without pads may have in
// the millions. On a board of parts the first few pads answer it.
// The two pads found last time answer at once while they still qualify
// (the board is looked at after every edit, and most edits leave them).
bool two_pads_of_one_net()
{
    static const object_data *seen_first = nullptr, *seen_second = nullptr;
    static int first_at = -1, second_at = -1;
    const QList<object_data *> &list = current_scene_data->object_list;
    const auto pad_net = [](const object_data *o) {
        return o->kind == kind_pad && o->node1 && o->node1->net >= 1 ? o->node1->net : 0;
    };
    if (first_at >= 0 && first_at != second_at && second_at < list.size() && list.at(first_at) == seen_first
        && list.at(second_at) == seen_second) {
        const qint32 net = pad_net(seen_first);
        if (net >= 1 && pad_net(seen_second) == net)
            return true;
    }
    QHash<qint32, int> nets;
    for (int i = 0; i < list.size(); ++i) {
        const qint32 net = pad_net(list.at(i));
        if (net < 1)
            continue;
        const auto found = nets.constFind(net);
        if (found != nets.constEnd()) {
            first_at = found.value();
            second_at = i;
            seen_first = list.at(first_at);
            seen_second = list.at(i);
            return true;
        }
        nets.insert(net, i);
    }
    return false;
}

// Calls net_pads(net, pads) for each net of the sorted pads in turn.
template <class F>
void for_each_net(const std::vector<std::pair<qint32, object_data *>> &pads, F &&net_pads)
{
    QVector<object_data *> of_net;
    for (size_t k = 0; k < pads.size();) {
        const qint32 net = pads[k].first;
        of_net.clear();
        for (; k < pads.size() && pads[k].first == net; ++k)
            of_net.append(pads[k].second);
        net_pads(net, of_net);
    }
}
}  // namespace

void rebuild_ratsnest()
{
    ratsnest_lines.clear();
    if (!current_view_data || !current_scene_data)
        return;
    // The pads with a net, gathered in the pass that brings the copper
    // groups up to date; the groups, whose cost grows with the tracks that
    // touch one another, are stored only when a net of two pads or more
    // may have a line.
    if (!two_pads_of_one_net())
        return;
    static std::vector<std::pair<qint32, object_data *>> pads;
    gather_pads_for_copper_groups(pads);
    drop_nets_above_the_pad_nodes(pads);
    sort_by_net(pads);
    bool any_line = false;
    for (size_t k = 1; k < pads.size() && !any_line; ++k)
        any_line = pads[k].first == pads[k - 1].first;
    if (!any_line)
        return;
    finish_copper_groups();
    for_each_net(pads, build_lines);
}

void build_net_ratsnest(qint32 net)
{
    std::vector<std::pair<qint32, object_data *>> pads;
    pads_by_net(net, net, pads);
    QVector<object_data *> of_net;
    for (const auto &p : pads)
        of_net.append(p.second);
    build_lines(net, of_net);
}
