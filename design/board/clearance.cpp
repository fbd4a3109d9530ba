// The board checks of the clearance engine: every pair of a board, one
// object against the board, and the realtime check of a route segment.

#include "design/board/clearance.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <vector>

#include "design/board/clearance_state.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

namespace {
// An object's layers as the checks compare them.
struct layer_range {
    quint8 layer = 0, layerto = 0;
    // object_data::on_layers of this object with the other's layers; a pin,
    // for which it always holds, has no primitive and never gets here.
    bool overlaps(const layer_range &other) const
    {
        const int from = qint8(other.layer);
        const int to = qint8(other.layerto);
        return layer > from ? layer <= to : from <= layerto;
    }
};

// What the insulation check reads of a copper object before its shape.
struct pair_filter {
    qint32 net = 0;
    layer_range layers;
    bool layers_overlap(const pair_filter &other) const { return layers.overlaps(other.layers); }
};
}  // namespace

void insulation_check_all()
{
    deselect_all();
    net_highlight_on = 1;
    // What clear_highlight clears: the view's nodes here, the objects' marks
    // while the index reads the objects below (a mark is stored only where
    // one is set).
    if (const view_data *view = current_view_data) {
        for (node_data *node : view->nodes) {
            if (node->highlight)
                node->highlight = 0;
        }
    }
    if (!current_scene_data)
        return;
    const QList<object_data *> &list = current_scene_data->object_list;
    const qint64 reach = std::max({std::llabs(drc_line_line), std::llabs(drc_line_via), std::llabs(drc_via_via)});
    // The index and the tables below keep their storage from the last
    // check: on a large board, fresh pages cost more than filling them.
    // The layers of the objects at hand, taken while the index reads the
    // objects (the index keeps their nets as its keys); a copper object's
    // shape is made when a pair first needs it and kept for all its other
    // pairs.
    static clearance_index index;
    static std::vector<layer_range> layers;
    layers.resize(size_t(list.size()));
    index.rebuild_grouped(list, reach, [&list](int i, const object_data *o) {
        if (o->highlight)
            list.at(i)->highlight = 0;
        layers[size_t(i)] = {o->layer, o->layerto};
        return o->net;
    });
    // The slots are filled when a pair first needs a shape: on a board
    // whose copper keeps its clearances, none does.
    static std::vector<int> shape_slot;
    shape_slot.clear();
    std::deque<clearance_shape> shapes;
    const auto shape_of = [&list, &shapes](int i) -> const clearance_shape & {
        if (shape_slot.empty())
            shape_slot.assign(size_t(list.size()), -1);
        int &slot = shape_slot[size_t(i)];
        if (slot < 0) {
            slot = int(shapes.size());
            shapes.emplace_back(list.at(i));
        }
        return shapes[size_t(slot)];
    };
    // Each pair of two nets from its earlier object, the entries of a cell
    // grouped by net so that many of one net at one place are passed over
    // at once; a pair whose objects are both marked already cannot mark
    // more, and is passed over.
    // The marks at hand by list position, so that the index passes over
    // the marked ones without reading the objects.
    static std::vector<quint8> marks;
    marks.assign(size_t(list.size()), 0);
    index.for_each_pair_to_mark(
        [&list, &shape_of](int i, int j) {
            if (!layers[size_t(i)].overlaps(layers[size_t(j)]))
                return;
            if (insulation_check_shapes(shape_of(i), shape_of(j)))
                return;
            marks[size_t(i)] = marks[size_t(j)] = 1;
            list.at(i)->highlight = 1;
            list.at(j)->highlight = 1;
        },
        [](int i) { return marks[size_t(i)] != 0; });
}

namespace {
// The objects of a large board lie apart in memory and do not fit the
// caches: a pass over the list asks for each object this many positions
// early, and for the node of a pad or via (whose point its extent holds)
// half as many, when the object itself has arrived.
constexpr int scan_ahead = 32;

void ask_for_object(const object_data *o)
{
    const char *at = reinterpret_cast<const char *>(o);
    __builtin_prefetch(at);
    __builtin_prefetch(at + offsetof(object_data, point2) + sizeof o->point2 - 1);
    __builtin_prefetch(at + offsetof(object_data, height) + sizeof o->height - 1);
}

void ask_for_node(const object_data *o)
{
    if ((o->kind == kind_pad || o->kind == kind_via) && o->node1)
        __builtin_prefetch(o->node1);
}

qint64 largest_working_clearance()
{
    return std::max({std::llabs(drc_line_line), std::llabs(drc_line_via), std::llabs(drc_via_via)});
}

// Passes found, in list order, each copper object of another net on the
// object's layers whose extent lies within reach + both growths of the
// probe's, with its extent and the gap between the two extents; false from
// found ends the scan.
template <class Found>
void scan_near(const object_data *object, const clearance_shape &probe, qint64 reach, Found &&found)
{
    const clearance_extent &pe = probe.extent();
    // Layers compared as on_layers does, at hand: a pin, for which it always
    // holds, has no primitive, so the pair test passes it anyway.
    const pair_filter copper{0, {layer_copper_top, layer_copper_bottom}};
    const pair_filter own{object->net, {object->layer, object->layerto}};
    const QList<object_data *> &list = current_scene_data->object_list;
    const int n = list.size();
    for (int i = 0; i < n; ++i) {
        if (i + scan_ahead < n)
            ask_for_object(list.at(i + scan_ahead));
        if (i + scan_ahead / 2 < n)
            ask_for_node(list.at(i + scan_ahead / 2));
        const object_data *q = list.at(i);
        const pair_filter f{q->net, {q->layer, q->layerto}};
        if (f.net == own.net || !f.layers_overlap(copper) || !own.layers_overlap(f))
            continue;
        clearance_extent e;
        if (!clearance_extent_of(q, e))
            continue;
        const qint64 gap = extent_gap(pe, e);
        if (gap > reach + pe.growth + e.growth)
            continue;
        if (!found(q, e, gap))
            return;
    }
}
}  // namespace

bool insulation_check_object(const object_data *object)
{
    if (!current_scene_data)
        return true;
    // The object's extent and primitive made once; a pair whose extents lie
    // farther apart than any clearance the pair could use passes before its
    // clearance is worked out.
    const clearance_shape probe(object);
    if (!probe.valid())
        return true;
    bool clear = true;
    clearance_shape other;
    scan_near(object, probe, largest_working_clearance(), [&](const object_data *q, const clearance_extent &, qint64) {
        other = clearance_shape(q);
        clear = insulation_check_shapes(probe, other);
        return clear;
    });
    return clear;
}

bool crossing_check_object(const object_data *object)
{
    const working_clearance_scope zero(0, 0, 0);
    return insulation_check_object(object);
}

realtime_finding realtime_clearance_check(const object_data *object, bool with_low)
{
    if (!current_scene_data)
        return realtime_finding::clear;
    const clearance_shape probe(object);
    if (!probe.valid())
        return realtime_finding::clear;
    // One pass with the reach of the insulation check (or of the crossing
    // check alone): a crossing anywhere outweighs a low insulation found
    // before it, so the pass ends only at a crossing.
    const qint64 reach = with_low ? largest_working_clearance() : 0;
    bool crossing = false, low = false;
    clearance_shape other;
    scan_near(object, probe, reach, [&](const object_data *q, const clearance_extent &e, qint64 gap) {
        other = clearance_shape(q);
        if (gap <= probe.extent().growth + e.growth) {
            const working_clearance_scope zero(0, 0, 0);
            crossing = !insulation_check_shapes(probe, other);
        }
        if (!crossing && with_low && !low)
            low = !insulation_check_shapes(probe, other);
        return !crossing;
    });
    if (crossing)
        return realtime_finding::crossing;
    return low ? realtime_finding::low_insulation : realtime_finding::clear;
}
