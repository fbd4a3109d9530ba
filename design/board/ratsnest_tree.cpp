// The pair is found without comparing every rest pad with every tree pad:
// each tree pad keeps its nearest rest pad (the earliest of equally near
// ones), found in a k-d tree of the rest, in a queue ordered by (distance,
// rest pad, tree pad). Leaving the rest only makes a tree pad's nearest
// farther, so a queued pair is never nearer than the tree pad's nearest is
// now; the first pair whose rest pad is still in the rest is therefore the
// shortest, with the same ties. A pair whose rest pad has joined the tree
// is replaced by the tree pad's new nearest when it comes up, looked for
// only as far as may matter (search_bound); where none lies that near, the
// tree pad is queued at the next distance it may have, with no rest pad
// (-1, before every pair of that distance), and looks farther when that
// comes up.

#include "design/board/ratsnest_tree.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "design/board/ratsnest_rest_tree.h"

namespace {
// (distance, rest pad, tree pad's place in the tree, tree pad), ordered by
// the first three: the rest pad (from -1) and the place packed in one
// word after the distance.
struct queued_pair {
    quint64 distance;
    quint64 rest_and_place;
    int tree_pad;

    queued_pair() = default;
    queued_pair(quint64 distance, int rest_pad, int joined, int tree_pad)
        : distance(distance), rest_and_place((quint64(quint32(rest_pad + 1)) << 32) | quint32(joined)),
          tree_pad(tree_pad)
    {
    }
    int rest_pad() const { return int(rest_and_place >> 32) - 1; }
    int joined() const { return int(quint32(rest_and_place)); }
    bool operator>(const queued_pair &o) const
    {
        return distance > o.distance || (distance == o.distance && rest_and_place > o.rest_and_place);
    }
};

// The pads by group, each group's in list order: members[group_start[g],
// group_start[g + 1]) are group g's, groups numbered by their copper group.
struct pads_by_group {
    std::vector<int> group_of, group_start, members;

    void sort(const std::vector<qint32> &groups)
    {
        const int k = int(groups.size());
        static std::vector<std::pair<qint32, int>> by_group;
        by_group.resize(size_t(k));
        for (int i = 0; i < k; ++i)
            by_group[size_t(i)] = {groups[size_t(i)], i};
        if (k < 256)
            std::sort(by_group.begin(), by_group.end());
        else
            sort_by_digits(by_group);
        group_of.resize(size_t(k));
        members.resize(size_t(k));
        group_start.clear();
        for (int m = 0; m < k; ++m) {
            if (m == 0 || by_group[size_t(m)].first != by_group[size_t(m) - 1].first)
                group_start.push_back(m);
            members[size_t(m)] = by_group[size_t(m)].second;
            group_of[size_t(members[size_t(m)])] = int(group_start.size()) - 1;
        }
        group_start.push_back(k);
    }
    int size_of(int g) const { return group_start[size_t(g) + 1] - group_start[size_t(g)]; }

    // The pairs, given in increasing order of pad, put in increasing order
    // of group and pad as std::sort puts them, a byte of the group at a
    // time from the lowest (a stable counting sort for each byte, a byte
    // all pairs share passed over): in time growing with the pads alone.
    static void sort_by_digits(std::vector<std::pair<qint32, int>> &pairs)
    {
        static std::vector<std::pair<qint32, int>> sorted;
        sorted.resize(pairs.size());
        for (int shift = 0; shift < 32; shift += 8) {
            const auto digit = [shift](qint32 g) { return size_t(((quint32(g) ^ 0x80000000u) >> shift) & 0xffu); };
            size_t first[257] = {};
            for (const auto &p : pairs)
                ++first[digit(p.first) + 1];
            if (first[digit(pairs.front().first) + 1] == pairs.size())
                continue;
            for (size_t d = 1; d < 257; ++d)
                first[d] += first[d - 1];
            for (const auto &p : pairs)
                sorted[first[digit(p.first)]++] = p;
            pairs.swap(sorted);
        }
    }
};

class tree_growth {
public:
    tree_growth(const std::vector<QPoint> &points, const pads_by_group &pads) : points(points), pads(pads) {}

    void grow(std::vector<ratsnest_join> &joins)
    {
        const int start = pads.group_of[0];
        static std::vector<int> rest;
        rest.clear();
        for (const int m : pads.members) {
            if (pads.group_of[size_t(m)] != start)
                rest.push_back(m);
        }
        tree.build(points, rest);
        queue.clear();
        queue.reserve(points.size());  // a pair or none for each tree pad
        joined = 0;
        join(start, false);
        int left = int(rest.size());
        int first_left = 0;  // in list order
        while (left > 0) {
            ratsnest_join j = shortest();
            if (j.rest_pad < 0) {
                // Only where every pad left lies 3 x 10^9 units or more from
                // every tree pad, beyond the squares compared: the first of
                // them in list order joins with no tree pad (a line not
                // drawn), which keeps the loop finite.
                while (!tree.contains(first_left))
                    ++first_left;
                j.rest_pad = first_left;
            }
            joins.push_back(j);
            const int g = pads.group_of[size_t(j.rest_pad)];
            left -= pads.size_of(g);
            join(g, true);
        }
    }

private:
    const std::vector<QPoint> &points;
    const pads_by_group &pads;
    static ratsnest_rest_tree tree;
    static std::vector<queued_pair> queue;  // a heap, the least pair on top
    int joined = 0;

    // The group's pads leave the rest (when they were in it) and each
    // queues its nearest rest pad.
    void join(int g, bool from_the_rest)
    {
        const int from = pads.group_start[size_t(g)], to = pads.group_start[size_t(g) + 1];
        if (from_the_rest) {
            for (int m = from; m < to; ++m)
                tree.remove(pads.members[size_t(m)]);
        }
        for (int m = from; m < to; ++m)
            queue_nearest(pads.members[size_t(m)], joined++, ratsnest_rest_tree::no_distance);
    }

    // How far a tree pad whose queued pair at the distance has gone
    // looks again: no farther than the pair below the top or 4 times the
    // distance (twice as far), whichever is farther. Only a pair nearer
    // than the next one is taken now; a tree pad deep inside the tree,
    // whose nearest rest pad lies far off, is looked at again only when
    // the pairs reach its distance, which most never do, and each time
    // twice as far.
    static quint64 search_bound(quint64 distance)
    {
        quint64 next = ratsnest_rest_tree::no_distance;
        for (size_t k = 1; k < 3 && k < queue.size(); ++k)
            next = std::min(next, queue[k].distance);
        const quint64 wider =
            distance >= ratsnest_rest_tree::no_distance / 4 ? ratsnest_rest_tree::no_distance : 4 * distance;
        return std::max(next, wider);
    }

    // The tree pad's nearest rest pad within the squared distance within,
    // queued; when there is none, the next distance it may have, queued
    // as a pair of no rest pad (-1), unless no distance is left.
    bool nearest_pair(int tree_pad, int place, quint64 within, queued_pair &pair)
    {
        quint64 d = 0;
        const int p = tree.nearest(tree_pad, within, &d);
        if (p >= 0)
            pair = queued_pair(d, p, place, tree_pad);
        else if (within < ratsnest_rest_tree::no_distance)
            pair = queued_pair(within + 1, -1, place, tree_pad);
        else
            return false;
        return true;
    }

    void queue_nearest(int tree_pad, int place, quint64 within)
    {
        queued_pair pair;
        if (nearest_pair(tree_pad, place, within, pair)) {
            queue.push_back(pair);
            std::push_heap(queue.begin(), queue.end(), std::greater<queued_pair>());
        }
    }

    // The top pair replaced by the pair, which sinks to its place.
    static void replace_top(const queued_pair &pair)
    {
        const size_t n = queue.size();
        size_t at = 0;
        for (;;) {
            size_t child = 2 * at + 1;
            if (child >= n)
                break;
            if (child + 1 < n && queue[child] > queue[child + 1])
                ++child;
            if (!(pair > queue[child]))
                break;
            queue[at] = queue[child];
            at = child;
        }
        queue[at] = pair;
    }

    // The shortest pair of a rest pad and a tree pad; {-1, -1} when the
    // queue holds none.
    ratsnest_join shortest()
    {
        while (!queue.empty()) {
            const queued_pair top = queue.front();
            const int rest_pad = top.rest_pad();
            if (rest_pad >= 0 && tree.contains(rest_pad))
                return {rest_pad, top.tree_pad};
            queued_pair next;
            if (nearest_pair(top.tree_pad, top.joined(), search_bound(top.distance), next)) {
                replace_top(next);
            } else {
                std::pop_heap(queue.begin(), queue.end(), std::greater<queued_pair>());
                queue.pop_back();
            }
        }
        return {-1, -1};
    }
};

ratsnest_rest_tree tree_growth::tree;
std::vector<queued_pair> tree_growth::queue;
}  // namespace

void grow_ratsnest_tree(const std::vector<QPoint> &points, const std::vector<qint32> &groups,
                        std::vector<ratsnest_join> &joins)
{
    if (points.empty())
        return;
    // A net whose copper joins all its pads has no line.
    if (std::all_of(groups.begin(), groups.end(), [&groups](qint32 g) { return g == groups.front(); }))
        return;
    static pads_by_group pads;
    pads.sort(groups);
    tree_growth(points, pads).grow(joins);
}
