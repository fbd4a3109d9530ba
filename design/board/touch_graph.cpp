// The touch graph. A full build tests each candidate pair once and links
// both ways; a refresh matches the list's objects with the ones held (by
// pointer and by the geometry the pair test reads), drops the links of the
// objects that changed or went, and tests the changed and added objects
// against the index (for the objects it still holds as they are) and against
// the loose ones; the links stay mutual. Past a few hundred loose objects a
// full build is cheaper.
//
// The pair test gives the same answer either way round when both objects
// grow the clearance by a whole, non-negative amount (the growths then add
// exactly); for any other object each direction is tested, and a graph that
// holds one is built afresh on any change, as its links need not be mutual.

#include "design/board/touch_graph.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "design/board/clearance.h"
#include "design/board/touch_geometry.h"
#include "design/board/touch_pair_shapes.h"
#include "design/font/vector_font.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

namespace {
constexpr int max_loose = 512;
// Boards of no more objects than this look for hubs before the pass over
// the pairs.
constexpr int search_first_up_to = 2048;

// Whether the objects at these positions are enough copper polygons,
// rectangles, ellipses, texts and the other kinds compared by every field,
// and rectangular pads, to make a hub of shapes or of copies, which a full
// build finds.
bool enough_shapes(const QList<object_data *> &list, const QVector<int> &changed)
{
    int count = 0;
    for (const int c : changed) {
        const object_data *o = list.at(c);
        if ((touch_geometry::compared_by_every_field(o->kind) || (o->kind == kind_pad && o->shape == pad_rectangle))
            && is_copper(o) && ++count >= touch_graph::hub_minimum)
            return true;
    }
    return false;
}
}  // namespace

touch_graph::touch_graph() = default;

touch_graph::touch_graph(const QList<object_data *> &objects)
{
    refresh(objects);
}

touch_graph::~touch_graph() = default;

int touch_graph::position_of(const object_data *object)
{
    if (positions.isEmpty()) {
        for (int i = list.size() - 1; i >= 0; --i)
            positions.insert(list.at(i), i);
    }
    return positions.value(object, -1);
}

const touch_graph::flat_relation &touch_graph::flat()
{
    if (flattened_valid && flattened_generation == generation && flattened.start.size() == size_t(list.size()) + 1)
        return flattened;
    const int n = adjacency.size();
    flattened.start.resize(size_t(n) + 1);
    size_t total = 0;
    for (int i = 0; i < n; ++i) {
        flattened.start[size_t(i)] = int(total);
        total += size_t(adjacency.at(i).size());
    }
    flattened.start[size_t(n)] = int(total);
    flattened.targets.resize(total);
    int *out = flattened.targets.data();
    for (const QVector<int> &links : qAsConst(adjacency))
        out = std::copy(links.begin(), links.end(), out);
    flattened_generation = generation;
    flattened_valid = true;
    return flattened;
}

bool touch_graph::comparable(const QList<object_data *> &objects) const
{
    const bool now_schematic = current_view_data && current_view_data->is_schematic;
    return built && now_schematic == schematic && vector_font.isSharedWith(font_seen) && objects.size() == list.size();
}

bool touch_graph::unchanged_other(int i, const object_data *object) const
{
    return touch_geometry::same(shapes[size_t(i)], more[size_t(i)].get(), object);
}

void touch_graph::refresh(const QList<object_data *> &objects)
{
    const working_clearance_scope zero(0, 0, 0);
    const bool now_schematic = current_view_data && current_view_data->is_schematic;
    const QList<object_data *> before = list;
    list = objects;
    // The font is shared with the copy kept at the last build until a glyph
    // is changed, loaded or removed.
    if (!built || now_schematic != schematic || !vector_font.isSharedWith(font_seen)) {
        schematic = now_schematic;
        rebuild();
        return;
    }
    const int n = list.size();
    QVector<int> changed;
    QVector<int> old_to_new;
    bool same_positions = n == before.size();
    const quint64 version_before = generation;
    if (same_positions) {
        for (int i = 0; i < n && same_positions; ++i) {
            const object_data *o = list.at(i);
            if (o != before.at(i))
                same_positions = false;
            else if (!touch_geometry::same(shapes[size_t(i)], more[size_t(i)].get(), o))
                changed.append(i);
        }
        if (same_positions && changed.isEmpty()) {
            last = refresh_none;
            return;
        }
    }
    ++generation;
    before_last = 0;
    changed_last.clear();
    if (!same_positions) {
        changed.clear();
        QHash<const object_data *, int> old_positions;
        old_positions.reserve(before.size());
        for (int i = before.size() - 1; i >= 0; --i)
            old_positions.insert(before.at(i), i);
        old_to_new.fill(-1, before.size());
        for (int p = 0; p < n; ++p) {
            const object_data *o = list.at(p);
            const int old = old_positions.value(o, -1);
            if (old >= 0 && old_to_new.at(old) < 0
                && touch_geometry::same(shapes[size_t(old)], more[size_t(old)].get(), o))
                old_to_new[old] = p;
            else
                changed.append(p);
        }
    }
    positions.clear();
    if (changed.size() + loose.size() > max_loose || enough_shapes(list, changed)
        || !update(changed, old_to_new, same_positions)) {
        rebuild();
        return;
    }
    last = refresh_partial;
    if (same_positions) {
        before_last = version_before;
        changed_last = changed;
    }
}

void touch_graph::rebuild()
{
    before_last = 0;
    changed_last.clear();
    font_seen = vector_font;
    ++generation;
    last = refresh_full;
    built = true;
    positions.clear();
    loose.clear();
    const int n = list.size();
    shapes.resize(size_t(n));
    more.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        shapes[size_t(i)] = touch_geometry::of(list.at(i), more[size_t(i)]);
    adjacency = QVector<QVector<int>>(n);
    links_held = 0;
    // The last build's index storage serves this one.
    if (!index)
        index = std::make_unique<clearance_index>();
    index_position.resize(n);
    for (int i = 0; i < n; ++i)
        index_position[i] = i;
    in_index.fill(true, n);
    QVector<bool> exact(n);
    inexact = 0;
    for (int i = 0; i < n; ++i) {
        exact[i] = touch_geometry::exact_growth(list.at(i));
        inexact += !exact.at(i);
    }
    // Each candidate pair once, in the index's order: the pairs whose
    // rectangles meet are the candidates of each of their objects. Every
    // member of a hub touches each of the others, so a board on which fewer
    // than hub_minimum objects touch hub_minimum - 1 others or more has no
    // hub: on a board of more than a few thousand objects the pass runs
    // without looking for them until that many objects are that crowded,
    // one object touches four times as many, or the links pass a quarter of
    // the budget (a board's objects touch a few others each). Then the hubs
    // are looked for; where there are none the pass goes on, else it is
    // made again with the pairs a hub holds passed by: with the objects of
    // a hub keyed by one of their hubs, the index steps over a cell's
    // entries of that key at once, and a pair sharing another hub is left
    // out here. On a smaller board the hubs are looked for first, as the
    // pairs of a crowd of large shapes may cost far more than the search.
    touch_pair_shapes pairs(list);
    crowds = hub_relation();
    std::vector<qint32> keys;
    std::vector<std::pair<int, int>> found;  // (object, linked object)
    found.reserve(size_t(n) * 2);
    std::vector<int> counts(size_t(n), 0);
    // Past the budget the pass over the pairs ends, and the components are
    // found afresh below.
    const size_t budget = inexact ? std::numeric_limits<size_t>::max() : links_budget(n);
    bool over = false, searched = false, hubs_held = false;
    // Set by the link that passes the links' room or makes the objects
    // crowded: the next pair looks for hubs first, once, then past the
    // budget ends the pass.
    bool halt = false;
    int high = 0;  // objects of at least hub_minimum - 1 links
    // Links past a quarter of the budget, many more than a board's objects
    // have, tell of a crowd too, before so many objects have met it.
    const auto room_to = [&found](size_t limit) {
        return std::ptrdiff_t(std::min<size_t>(limit, size_t(std::numeric_limits<std::ptrdiff_t>::max())))
               - std::ptrdiff_t(found.size());
    };
    std::ptrdiff_t room = room_to(std::min(budget, links_budget(n) / 4));
    const auto add = [&found, &counts, &high, &room, &halt](int from, int to) {
        found.push_back({from, to});
        const int count = ++counts[size_t(from)];
        if (--room < 0 || (count == hub_minimum - 1 && ++high >= hub_minimum) || count == 4 * hub_minimum)
            halt = true;
    };
    const auto search = [&] {
        searched = true;
        find_hubs(pairs, keys);
        return !crowds.empty();
    };
    const auto test = [&](int i, int j) {
        if (halt) {
            halt = false;
            if (!searched && search())
                return true;
            if (found.size() > budget) {
                over = halt = true;
                return true;
            }
            room = room_to(budget);
        }
        if (hubs_held && share_hub(i, j))
            return false;
        const bool ab = pairs.touch(i, j);
        const bool ba = exact.at(i) && exact.at(j) ? ab : pairs.touch(j, i);
        if (ab)
            add(i, j);
        if (ba)
            add(j, i);
        return false;
    };
    if (n <= search_first_up_to)
        search();
    if (crowds.empty()) {
        index->rebuild(list, 0);
        index->for_each_pair(test);
    }
    // A pass that ended with its last pair before it looked.
    if (halt && !over && !searched)
        search();
    if (!crowds.empty()) {
        found.clear();
        std::fill(counts.begin(), counts.end(), 0);
        over = halt = false;
        room = room_to(budget);
        hubs_held = true;
        index->rebuild_grouped(list, 0, [&keys](int i, const object_data *) { return keys[size_t(i)]; });
        index->for_each_pair_of_other_keys(test);
    }
    components_only = over;
    component.clear();
    if (over) {
        std::vector<std::pair<int, int>>().swap(found);
        crowds = hub_relation();
        find_components(pairs);
        return;
    }
    // Each object's list made once at its size, its links in increasing
    // order.
    std::vector<int *> fill(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        if (counts[size_t(i)]) {
            adjacency[i] = QVector<int>(counts[size_t(i)]);
            fill[size_t(i)] = adjacency[i].data();
        }
    }
    for (const std::pair<int, int> &l : found)
        *fill[size_t(l.first)]++ = l.second;
    links_held = found.size();
    for (int i = 0; i < n; ++i) {
        if (counts[size_t(i)] > 1) {
            int *const links = fill[size_t(i)] - counts[size_t(i)];
            std::sort(links, links + counts[size_t(i)]);
        }
    }
}

QVector<int> touch_graph::touching_all(int i)
{
    if (components_only)
        return links_of(i);
    QVector<int> out = adjacency.at(i);
    if (!crowds.empty()) {
        for (int p = crowds.start[size_t(i)]; p < crowds.start[size_t(i) + 1]; ++p) {
            for (const int m : crowds.members[size_t(crowds.hub[size_t(p)])]) {
                if (m != i)
                    out.append(m);
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    return out;
}

// Puts b among a's links, in order, unless a's links are sorted later.
void touch_graph::link(int a, int b, bool sorted_a)
{
    QVector<int> &links = adjacency[a];
    if (sorted_a)
        links.insert(std::lower_bound(links.begin(), links.end(), b), b);
    else
        links.append(b);
    ++links_held;
}

bool touch_graph::update(const QVector<int> &changed, const QVector<int> &old_to_new, bool same_positions)
{
    // A change among crowds is found afresh, hubs and all.
    if (inexact > 0 || !crowds.empty())
        return false;
    for (int c : changed) {
        if (!touch_geometry::exact_growth(list.at(c)))
            return false;
    }
    QVector<bool> is_changed(list.size(), false);
    for (int c : changed)
        is_changed[c] = true;
    // A list mostly new is built afresh: it may hold links again.
    if (components_only && 2 * changed.size() > list.size())
        return false;
    if (components_only) {
        std::vector<quint8> open;
        open_components(changed, old_to_new, same_positions, open);
        carry_over(changed, old_to_new, same_positions, is_changed);
        return loose.size() <= max_loose && update_components(changed, is_changed, open);
    }
    carry_over(changed, old_to_new, same_positions, is_changed);
    return loose.size() <= max_loose && link_changed(changed, is_changed);
}

// The links, shapes and index flags of the kept objects at their positions
// now, the changed objects' shapes taken afresh and the changed copper
// among the loose objects.
void touch_graph::carry_over(const QVector<int> &changed, const QVector<int> &old_to_new, bool same_positions,
                             const QVector<bool> &is_changed)
{
    const int n = list.size();
    if (same_positions) {
        for (int c : changed) {
            for (int q : qAsConst(adjacency.at(c))) {
                QVector<int> &links = adjacency[q];
                const auto at = std::lower_bound(links.begin(), links.end(), c);
                if (at != links.end() && *at == c) {
                    links.erase(at);
                    --links_held;
                }
            }
            links_held -= size_t(adjacency.at(c).size());
            adjacency[c].clear();
            in_index[c] = false;
            shapes[size_t(c)] = touch_geometry::of(list.at(c), more[size_t(c)]);
        }
        QVector<int> kept_loose;
        for (int l : qAsConst(loose)) {
            if (!is_changed.at(l))
                kept_loose.append(l);
        }
        loose = kept_loose;
    } else {
        // Carry the kept objects' links, shapes, components and index flags
        // over to their new positions.
        QVector<QVector<int>> links(n);
        std::vector<geometry> moved_shapes(static_cast<size_t>(n));
        std::vector<std::unique_ptr<more_geometry>> moved_more(static_cast<size_t>(n));
        QVector<bool> moved_in_index(n, false);
        std::vector<int> moved_component(components_only ? size_t(n) : 0, -1);
        links_held = 0;
        bool monotonic = true;
        int last_new = -1;
        for (int old = 0; old < old_to_new.size(); ++old) {
            const int p = old_to_new.at(old);
            if (p < 0)
                continue;
            if (p < last_new)
                monotonic = false;
            last_new = p;
            QVector<int> &out = links[p];
            out = std::move(adjacency[old]);
            int kept = 0;
            for (int q : qAsConst(out)) {
                const int to = old_to_new.at(q);
                if (to >= 0)
                    out[kept++] = to;
            }
            out.resize(kept);
            links_held += size_t(kept);
            moved_shapes[size_t(p)] = shapes[size_t(old)];
            moved_more[size_t(p)] = std::move(more[size_t(old)]);
            moved_in_index[p] = in_index.at(old);
            if (components_only)
                moved_component[size_t(p)] = component[size_t(old)];
        }
        if (!monotonic) {
            for (QVector<int> &l : links)
                std::sort(l.begin(), l.end());
        }
        for (int c : changed)
            moved_shapes[size_t(c)] = touch_geometry::of(list.at(c), moved_more[size_t(c)]);
        adjacency = std::move(links);
        shapes = std::move(moved_shapes);
        more = std::move(moved_more);
        in_index = std::move(moved_in_index);
        if (components_only)
            component = std::move(moved_component);
        for (int &p : index_position) {
            if (p >= 0)
                p = old_to_new.at(p);
        }
        QVector<int> kept_loose;
        for (int l : qAsConst(loose)) {
            const int p = old_to_new.at(l);
            if (p >= 0)
                kept_loose.append(p);
        }
        loose = kept_loose;
    }
    for (int c : changed) {
        if (is_copper(list.at(c)))
            loose.append(c);
    }
    std::sort(loose.begin(), loose.end());
}

// The changed objects against the index's current objects and against the
// loose ones; a pair of changed objects from its lower position. Past the
// budget the graph is built afresh, which then holds the components.
bool touch_graph::link_changed(const QVector<int> &changed, const QVector<bool> &is_changed)
{
    size_t held = links_held;
    const size_t budget = links_budget(list.size());
    touch_pair_shapes pairs(list);
    for (int c : changed) {
        for (const int q : near_positions(c)) {
            if (q == c || (is_changed.at(q) && q < c) || !pairs.touch(c, q))
                continue;
            held += 2;
            if (held > budget)
                return false;
            link(c, q, false);
            link(q, c, !is_changed.at(q));
        }
    }
    for (int c : changed)
        std::sort(adjacency[c].begin(), adjacency[c].end());
    return true;
}

// The copper positions that may touch the one at c: the index's candidates
// it still holds as they are, and the loose ones.
const QVector<int> &touch_graph::near_positions(int c)
{
    near_found.clear();
    const object_data *a = list.at(c);
    if (!is_copper(a))
        return near_found;
    index->candidates(a, scratch);
    for (int k : qAsConst(scratch)) {
        const int p = index_position.at(k);
        if (p >= 0 && in_index.at(p))
            near_found.append(p);
    }
    near_found += loose;
    return near_found;
}

touch_graph &kept_touch_graph()
{
    static touch_graph graph;
    return graph;
}

touch_graph &shared_touch_graph(const QList<object_data *> &objects)
{
    touch_graph &graph = kept_touch_graph();
    graph.refresh(objects);
    return graph;
}
