#pragma once
// Which copper objects of a list touch which: the clearance pair test with
// the working clearances at 0. A grid index names the candidates and the
// pair test decides, each pair once. Where many tracks, pads or vias meet
// at one point on one copper layer, where many filled copper shapes on
// one layer all hold one point inside them, or where many copper texts or
// shapes are copies of one another, every two of them touch: such a
// crowd is held as one hub of its members rather than as its pairs, so that the
// relation's size and the time to find it stay linear in the objects
// however many meet there. Where touching pairs are many in any other
// arrangement, the graph holds the connected components of the copper
// rather than its pairs. The graph can be kept between calls:
// refresh compares the list with what it held, object by object, and tests
// again only the objects that were added or whose geometry changed, so a
// refresh of an unchanged board is one pass over the list.

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QVector>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "design/font/char_symbol.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

class clearance_index;
class touch_pair_shapes;

class touch_graph {
public:
    touch_graph();
    // The graph of the list as it is now.
    explicit touch_graph(const QList<object_data *> &objects);
    ~touch_graph();
    touch_graph(const touch_graph &) = delete;
    touch_graph &operator=(const touch_graph &) = delete;

    // Brings the graph up to date with the list as it is now.
    void refresh(const QList<object_data *> &objects);
    // The same, calling visit(i, object) once for every position of the
    // list; while the list is found as it was, in the same pass over it,
    // so that work on every object costs no second pass over a large
    // board. The visits come before the graph is up to date. Each such
    // pass goes the other way along the list from the one before (the
    // first one from its start), so that it starts with the objects the
    // last one read last, which a large board still has in the cache.
    template <class Visit>
    void refresh_visiting(const QList<object_data *> &objects, Visit &&visit);
    // Whether the last refresh_visiting went from the end of the list to
    // its start.
    bool visited_backward() const { return backward; }

    // The positions, in list order, of the copper objects touching the one
    // at position i (i itself left out) other than through a hub.
    const QVector<int> &touching(int i) const { return adjacency.at(i); }
    // The hubs: each a list of positions, in list order, of which every two
    // touch each other; a pair held by a hub is not among the links above.
    // The hubs of position i are hub_of[hub_start[i]] up to
    // hub_of[hub_start[i + 1]], with the place of i in each (slot_in_hub).
    struct hub_relation {
        std::vector<std::vector<int>> members;
        std::vector<int> start;  // empty when there are no hubs
        std::vector<int> hub;
        std::vector<int> slot;
        bool empty() const { return members.empty(); }
    };
    const hub_relation &hubs() const { return crowds; }
    // Every position touching the one at position i, links and hub members
    // alike, in list order (for checks; a walk takes the hubs as they are).
    QVector<int> touching_all(int i);
    // Where a crowd meeting at one point becomes a hub.
    static constexpr int hub_minimum = 24;
    // The searches for hubs of every build so far: a build looks for them
    // only where hub_minimum objects touch hub_minimum - 1 others or more.
    static quint64 hub_searches() { return searches; }
    // The links not held by hubs of every position in two flat arrays, for
    // walks over the whole relation: those of position i are
    // targets[start[i]] up to targets[start[i + 1]]. Made again after the
    // relation changed.
    struct flat_relation {
        std::vector<int> start;
        std::vector<int> targets;
    };
    const flat_relation &flat();
    // Whether the links and hubs above hold the whole relation. A build
    // whose links would pass links_budget of the list's size, of objects
    // for which the pair test is symmetric, holds only the connected copper
    // instead, so that its memory stays linear in the objects however many
    // of their pairs touch: components() then names each position's
    // component and touching() is empty (a net spread over such copper
    // asks its candidates of a net_pool). A refresh of such a graph
    // floods again only the components that a changed or removed object was
    // in and those a changed object touches now.
    bool holds_links() const { return !components_only; }
    static size_t links_budget(int n) { return 32 * size_t(n) + 4096; }
    // Per position, its component of touching copper, numbered from 0 in
    // the order of their first positions; -1 for what is not copper. Only
    // while holds_links() is false.
    const std::vector<int> &components() const { return component; }
    // The position of an object in the list, -1 when it is not there.
    int position_of(const object_data *object);
    // How far ahead of its pass over the list a refresh asks for the
    // objects' memory, and the request for the part of an object the pair
    // test's fields lie in: a large board's objects do not fit the cache,
    // and a pass that waits for each in turn is bound by memory latency.
    static constexpr int prefetch_distance = 40;
    // The first fields of the object, up to its nodes: every kind is
    // compared by its kind and layers first, and a pass reads the nodes of
    // a track, pad or via.
    static void prefetch_object(const object_data *object)
    {
        const char *at = reinterpret_cast<const char *>(object);
        __builtin_prefetch(at);
        __builtin_prefetch(at + offsetof(object_data, node2) + sizeof object->node2 - 1);
    }
    // Once they have arrived, the rest of what a track, pad or via is
    // compared by (a track's pen, a pad's or via's size) and the node of a
    // pad or via, whose point the pair test reads; the other kinds are few,
    // and most of them not copper.
    static void prefetch_node_point(const object_data *object)
    {
        const char *at = reinterpret_cast<const char *>(object);
        if (object->kind == kind_wire) {
            __builtin_prefetch(at + offsetof(object_data, penwidth) + sizeof object->penwidth - 1);
        } else if (object->kind == kind_pad || object->kind == kind_via) {
            __builtin_prefetch(at + offsetof(object_data, height) + sizeof object->height - 1);
            if (object->node1)
                __builtin_prefetch(object->node1);
        }
    }
    // The list as of the last refresh.
    const QList<object_data *> &objects() const { return list; }

    // What the last refresh did: nothing (the list was as before), a
    // partial update of the objects that changed, or a full build.
    enum refresh_kind { refresh_none, refresh_partial, refresh_full };
    refresh_kind last_refresh() const { return last; }
    // Changes whenever a refresh changes the list or the relation.
    quint64 version() const { return generation; }
    // When the last refresh that changed the version was a partial one that
    // kept every object at its position: the version before it and the
    // positions whose objects it tested again. Otherwise the previous
    // version is 0.
    quint64 previous_version() const { return before_last; }
    const QVector<int> &last_changed() const { return changed_last; }

    // What the pair test reads of an object, and whether it was copper:
    // the fields a track, pad or via is compared by in a small record (one
    // of them is passed over for each object, however large the board),
    // the rest for the other kinds beside it, in a record of their own. For
    // a track a and b are its ends, for a pad or via a is its node's point
    // and b its width and height; for the other kinds a and b are point1
    // and point2, and the node's point and the size are with the rest.
    struct more_geometry {
        quint8 fillpolygon = 0, bold = 0, italic = 0, textposition = 0, textmirror = 0;
        qint8 textheight = 0;
        qint32 width = 0, height = 0;
        QPoint node_point, text_anchor;
        QRect rect;
        QVector<QPoint> points;
        QString text;
    };
    struct geometry {
        quint8 kind = 0, layer = 0, layerto = 0, shape = 0;
        bool copper = false, has_node = false;
        QPoint a, b;
        double penwidth = 0;  // of a track and of the other kinds
    };

private:
    // Whether the list can be compared with the one held position by
    // position, and whether the object at position i is the one held there
    // with the geometry held.
    bool comparable(const QList<object_data *> &objects) const;
    bool unchanged_at(int i, const object_data *object) const
    {
        if (object != list.at(i))
            return false;
        const geometry &g = shapes[size_t(i)];
        if (g.kind != object->kind)
            return false;
        // A track, pad or via compared here, in the pass over the list; the
        // other kinds by every field. An object that is copper neither then
        // nor now has no links: its other fields are not read.
        switch (object->kind) {
        case kind_wire:
            if (!g.copper && !copper_now(object))
                return true;
            return g.layer == object->layer && g.layerto == object->layerto && g.a == object->point1
                   && g.b == object->point2 && std::memcmp(&g.penwidth, &object->penwidth, sizeof g.penwidth) == 0;
        case kind_pad:
        case kind_via:
            if (!g.copper && !copper_now(object))
                return true;
            return g.layer == object->layer && g.layerto == object->layerto && g.shape == object->shape
                   && g.b.x() == object->width && g.b.y() == object->height && g.has_node == (object->node1 != nullptr)
                   && (!object->node1 || g.a == object->node1->point);
        default:
            if (!g.copper && !copper_now(object))
                return true;
            return unchanged_other(i, object);
        }
    }
    bool unchanged_other(int i, const object_data *object) const;
    // is_copper(object), at hand: object_data::on_layers of the two copper
    // layers.
    static bool copper_now(const object_data *object)
    {
        if (object->kind == kind_pin)
            return true;
        const int from = layer_copper_top, to = layer_copper_bottom;
        return object->layer > from ? object->layer <= to : from <= object->layerto;
    }
    void rebuild();
    void find_hubs(touch_pair_shapes &pairs, std::vector<qint32> &keys);
    void find_area_hubs(std::vector<int> &hub_count);
    void find_copy_hubs(std::vector<int> &hub_count, touch_pair_shapes &pairs);
    bool share_hub(int a, int b) const;
    void find_components(touch_pair_shapes &pairs);
    void flood_components(const std::vector<int> &members, int first, touch_pair_shapes &pairs);
    QVector<int> links_of(int i);
    bool update(const QVector<int> &changed, const QVector<int> &old_to_new, bool same_positions);
    void carry_over(const QVector<int> &changed, const QVector<int> &old_to_new, bool same_positions,
                    const QVector<bool> &is_changed);
    bool link_changed(const QVector<int> &changed, const QVector<bool> &is_changed);
    void open_components(const QVector<int> &changed, const QVector<int> &old_to_new, bool same_positions,
                         std::vector<quint8> &open) const;
    bool update_components(const QVector<int> &changed, const QVector<bool> &is_changed, std::vector<quint8> &open);
    const QVector<int> &near_positions(int c);
    void link(int a, int b, bool sorted_a);

    QList<object_data *> list;
    std::vector<geometry> shapes;
    std::vector<std::unique_ptr<more_geometry>> more;  // per position, for the other kinds
    QVector<QVector<int>> adjacency;
    size_t links_held = 0;  // the sizes of adjacency's lists, added up
    bool components_only = false;
    std::vector<int> component;
    hub_relation crowds;
    flat_relation flattened;
    quint64 flattened_generation = 0;
    bool flattened_valid = false;
    bool built = false;
    bool schematic = false;
    bool backward = true;  // so that the first pass goes forward
    refresh_kind last = refresh_full;
    quint64 generation = 0;
    quint64 before_last = 0;
    QVector<int> changed_last;
    // The index holds the objects as they were at the last full build: its
    // positions map to the current ones, and copper objects changed or
    // added since (loose) are compared with directly.
    std::unique_ptr<clearance_index> index;
    QVector<int> index_position;  // index position -> list position, -1 once gone or changed
    QVector<bool> in_index;       // per list position: the index holds its current geometry
    QVector<int> loose;
    int inexact = 0;  // objects for which the pair test may not be symmetric
    // The stroke font the relation was found with: a copper text's strokes
    // come from it, so a changed glyph builds the graph afresh.
    QHash<qint32, char_symbol> font_seen;
    QVector<int> scratch;
    QVector<int> near_found;
    QHash<const object_data *, int> positions;
    inline static quint64 searches = 0;
};

// The graph of one list kept between calls (the board's), refreshed.
touch_graph &shared_touch_graph(const QList<object_data *> &objects);
// The same graph as the last refresh left it.
touch_graph &kept_touch_graph();

template <class Visit>
void touch_graph::refresh_visiting(const QList<object_data *> &objects, Visit &&visit)
{
    const int n = objects.size();
    backward = !backward;
    const int step = backward ? -1 : 1;
    const int end = backward ? -1 : n;
    int i = backward ? n - 1 : 0;
    if (comparable(objects)) {
        for (; i != end; i += step) {
            const int far = i + step * prefetch_distance;
            if (far >= 0 && far < n)
                prefetch_object(objects.at(far));
            const int near = i + step * (prefetch_distance / 2);
            if (near >= 0 && near < n)
                prefetch_node_point(objects.at(near));
            if (!unchanged_at(i, objects.at(i)))
                break;
            visit(i, objects.at(i));
        }
        if (i == end) {
            list = objects;
            last = refresh_none;
            return;
        }
    }
    for (; i != end; i += step)
        visit(i, objects.at(i));
    refresh(objects);
}
