#include "canvas/paint/paint_records.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

#include "canvas/paint/paint_extents.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/large_page_allocator.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

namespace picture_records {

namespace {

// Beyond this many changed objects and nodes a full paint costs less than
// the pieces.
constexpr int most_changed = 256;

quint8 pin_text_flags(const object_data *o)
{
    const myComponent *source = o->owner;
    if (!source && file_type == file_symbol && current_view_data)
        source = current_view_data->own_component;
    return source ? quint8(1 | source->pinnumbervisible << 1 | source->pinnamevisible << 2) : 0;
}

qint32 node_flags(const node_data *n)
{
    return n ? 1 | n->moving << 1 : 0;
}

QPoint node_point(const node_data *n)
{
    return n ? n->point : QPoint();
}

// The record of one object as its painters read it. A moving object's
// offset is not in it: the drag offset is part of the view's state, and a
// paint with another offset paints everything.
struct object_record {
    const object_data *key = nullptr;
    std::array<qint32, 24> values{};
    double pen = 0;
    QString text;
    QVector<QPoint> points;
    QVector<QPoint> lines;
    // What its painting can cover, in scene units.
    QRect extent;
};

// The record of one node: its junction and, through its owner, the pad,
// via or hole it paints.
struct node_record {
    const node_data *key = nullptr;
    const object_data *owner = nullptr;
    std::array<qint32, 8> values{};
    QRect extent;
};

template <class record>
using record_vector = std::vector<record, large_page_allocator<record>>;

// The records of the view that holds the picture. There is one such view,
// so there is one set of records; their storage is kept when a view lets
// them go, so that the first paint after an open does not allocate and
// fault in a few megabytes again; the first paint of a large board writes
// them in large pages.
struct record_store {
    record_vector<object_record> objects;
    record_vector<node_record> nodes;
    void clear()
    {
        objects.clear();
        nodes.clear();
    }
};

// Never destroyed, so that a view destroyed late at exit can still let go.
record_store &records()
{
    static record_store *const store = new record_store;
    return *store;
}

}  // namespace

void object_values(const object_data *o, object_values_t &v)
{
    // A wire is drawn between its own points; its nodes count only while it moves.
    const bool nodes_read = o->kind != kind_wire || o->moving;
    const bool pin = o->kind == kind_pin || o->kind == kind_partpin;
    v[0] = o->kind | o->selected << 8 | o->layer << 16 | o->layerto << 24;
    v[1] = o->moving | quint8(o->textheight) << 8 | o->bold << 16 | o->italic << 24;
    v[2] = o->shape | o->fillpolygon << 8 | o->textposition << 16 | o->highlight << 24;
    v[3] = o->textmirror | (pin ? pin_text_flags(o) << 24 : 0);
    v[4] = o->point1.x(), v[5] = o->point1.y();
    v[6] = o->point2.x(), v[7] = o->point2.y();
    v[8] = o->width, v[9] = o->height, v[10] = o->drill;
    // The corners, not the size: an object across the whole range is wider than an int.
    v[11] = o->rect.left(), v[12] = o->rect.top(), v[13] = o->rect.right(), v[14] = o->rect.bottom();
    v[15] = o->text_anchor.x(), v[16] = o->text_anchor.y();
    v[17] = o->number_anchor.x(), v[18] = o->number_anchor.y();
    v[19] = o->number;
    if (nodes_read) {
        v[3] |= node_flags(o->node1) << 8 | node_flags(o->node2) << 16;
        const QPoint a = node_point(o->node1), b = node_point(o->node2);
        v[20] = a.x(), v[21] = a.y(), v[22] = b.x(), v[23] = b.y();
    } else {
        v[20] = v[21] = v[22] = v[23] = 0;
    }
}

namespace {

// A node paints junctions and, through its owner, pads, vias and holes.
void node_values(const node_data *n, bool junctions, std::array<qint32, 8> &v)
{
    v.fill(0);
    v[0] = n->point.x(), v[1] = n->point.y();
    // Only a sheet draws junctions and open ends.
    if (junctions)
        v[2] = n->connected.size();
    v[3] = n->moving;
    if (const object_data *owner = n->owner) {
        v[4] = owner->kind | owner->layer << 8 | owner->layerto << 16 | owner->moving << 24;
        v[3] |= owner->selected << 8 | owner->highlight << 16;
        v[5] = owner->width, v[6] = owner->height, v[7] = owner->drill;
    }
}

bool same_object(const object_record &e, const object_data *o, const std::array<qint32, 24> &v)
{
    return e.key == o && e.values == v && same_bits(e.pen, o->penwidth) && same_value(e.text, o->text)
           && same_value(e.points, o->points) && same_value(e.lines, o->lines);
}

bool shows_junctions()
{
    const myGraphicsView *shown = current_view;
    return shown && shown->is_schematic;
}

// Whether the record still describes the object; when not, it is made to.
bool keep_object(object_record &e, const object_data *o)
{
    std::array<qint32, 24> v;
    object_values(o, v);
    if (same_object(e, o, v)) {
        // The offset may have changed since the extent was measured.
        if (o->moving)
            e.extent = object_extent(o);
        return true;
    }
    e.key = o;
    e.values = v;
    e.pen = o->penwidth;
    e.text = o->text;
    e.points = o->points;
    e.lines = o->lines;
    e.extent = object_extent(o);
    return false;
}

bool same_node(const node_record &e, const node_data *n, const std::array<qint32, 8> &v)
{
    return e.key == n && e.owner == n->owner && e.values == v;
}

bool keep_node(node_record &e, const node_data *n)
{
    std::array<qint32, 8> v;
    node_values(n, shows_junctions(), v);
    if (same_node(e, n, v)) {
        if (n->owner && n->owner->moving)
            e.extent = node_extent(n);
        return true;
    }
    e.key = n;
    e.owner = n->owner;
    e.values = v;
    e.extent = node_extent(n);
    return false;
}

// How far ahead of its pass the records check asks for the memory of the
// objects and nodes it compares: a large board's objects do not fit the
// cache, and a pass that waits for each in turn is bound by memory
// latency. Only hints to the cache: nothing is read early.
constexpr int ask_ahead = 16;

void ask_for(const object_data *o)
{
    const char *at = reinterpret_cast<const char *>(o);
    for (size_t b = 0; b < sizeof(object_data); b += 64)
        __builtin_prefetch(at + b);
}

void ask_for(const node_data *n)
{
    __builtin_prefetch(n);
}

// What the record reads through the item, once the item has arrived.
void ask_beyond(const object_data *o)
{
    if (o->kind != kind_wire && o->node1)
        __builtin_prefetch(o->node1);
}

void ask_beyond(const node_data *n)
{
    if (n->owner)
        ask_for(n->owner);
}
// Asks for the memory of the items the pass comes to a little later.
template <class item>
void ask_ahead_of(const QList<item *> &list, int i)
{
    if (i + ask_ahead < list.size())
        ask_for(list.at(i + ask_ahead));
    if (i + ask_ahead / 2 < list.size())
        ask_beyond(list.at(i + ask_ahead / 2));
}

bool keep_record(object_record &e, const object_data *o)
{
    return keep_object(e, o);
}

bool keep_record(node_record &e, const node_data *n)
{
    return keep_node(e, n);
}

// The records of one list made afresh in the kept storage, or kept where
// they still hold when the list has as many items as before.
template <class record, class item>
void remake(record_vector<record> &kept, const QList<item *> &list)
{
    if (kept.size() == size_t(list.size())) {
        for (int i = 0; i < list.size(); ++i) {
            ask_ahead_of(list, i);
            keep_record(kept[size_t(i)], list.at(i));
        }
        return;
    }
    kept.clear();
    kept.reserve(size_t(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        ask_ahead_of(list, i);
        record e;
        keep_record(e, list.at(i));
        kept.push_back(std::move(e));
    }
}

// A record against the item it stands for, brought up to date: false when
// so much changed that the whole picture is cheaper. Inlined in the pass
// over every item, as a call costs about as much as the check of an item
// that did not change.
template <class record, class item>
Q_ALWAYS_INLINE bool check_record(record &e, const item *now, QVector<QRect> &changed, qint64 &reach)
{
    const QRect before = e.extent;
    if (keep_record(e, now))
        return true;
    changed << before << e.extent;
    reach = std::max(reach, overhang(now, e.extent));
    return changed.size() <= 2 * most_changed;
}

// Between the common front and back items went out, came in or moved in
// the order. One that stayed keeps its record; one that now comes before an
// item it came after is painted again, with what it overlaps.
template <class record, class item>
void sync_middle(record_vector<record> &records, const QList<item *> &list, int front, int back,
                 QVector<QRect> &changed, qint64 &reach)
{
    const int old_count = int(records.size());
    const int count = list.size();
    QHash<const void *, int> former;
    former.reserve(old_count - back - front);
    for (int i = front; i < old_count - back; ++i)
        former.insert(records[size_t(i)].key, i);
    // The records between them are made in order, then put in place.
    std::vector<record> middle;
    middle.reserve(size_t(count - back - front));
    int last = -1;
    for (int i = front; i < count - back; ++i) {
        record e;
        const auto found = former.find(list.at(i));
        const bool stayed = found != former.end();
        bool in_order = false;
        if (stayed) {
            std::swap(e, records[size_t(found.value())]);
            in_order = found.value() > last;
            last = std::max(last, found.value());
            former.erase(found);
        }
        const QRect before = e.extent;
        if (!keep_record(e, list.at(i)) || !in_order) {
            if (stayed)
                changed << before;
            changed << e.extent;
            reach = std::max(reach, overhang(list.at(i), e.extent));
        }
        middle.push_back(std::move(e));
    }
    for (const int i : qAsConst(former))
        changed << records[size_t(i)].extent;
    records.erase(records.begin() + front, records.begin() + (old_count - back));
    records.insert(records.begin() + front, std::make_move_iterator(middle.begin()),
                   std::make_move_iterator(middle.end()));
}

// One list compared with its records, which are brought up to date: false
// when so much changed that the whole picture is cheaper.
template <class record, class item>
bool sync(record_vector<record> &records, const QList<item *> &list, QVector<QRect> &changed, qint64 &reach)
{
    const int old_count = int(records.size());
    const int count = list.size();
    // The common front and back are compared one by one.
    int front = 0;
    for (; front < old_count && front < count && records[size_t(front)].key == list.at(front); ++front) {
        if (front + ask_ahead < count)
            ask_for(list.at(front + ask_ahead));
        if (front + ask_ahead / 2 < count)
            ask_beyond(list.at(front + ask_ahead / 2));
        if (!check_record(records[size_t(front)], list.at(front), changed, reach))
            return false;
    }
    int back = 0;
    for (; back < old_count - front && back < count - front
           && records[size_t(old_count - 1 - back)].key == list.at(count - 1 - back);
         ++back) {
        if (!check_record(records[size_t(old_count - 1 - back)], list.at(count - 1 - back), changed, reach))
            return false;
    }
    if (front + back == old_count && front + back == count)
        return true;
    if (old_count + count - 2 * (front + back) > 4 * most_changed)
        return false;
    sync_middle(records, list, front, back, changed, reach);
    return changed.size() <= 2 * most_changed;
}

const QList<object_data *> &shown_objects()
{
    static const QList<object_data *> no_objects;
    const myGraphicsScene *scene = current_scene;
    return scene ? scene->object_list : no_objects;
}

const QList<node_data *> &shown_nodes()
{
    static const QList<node_data *> no_nodes;
    const myGraphicsView *shown = current_view;
    return shown ? shown->nodes : no_nodes;
}

}  // namespace

qint64 record_all()
{
    // A record that still holds keeps its extent: what differs is measured again.
    // Records of another list are made afresh in the kept storage.
    record_store &kept = records();
    const QList<object_data *> &objects = shown_objects();
    remake(kept.objects, objects);
    qint64 reach = 0;
    for (int i = 0; i < objects.size(); ++i)
        reach = std::max(reach, overhang(objects.at(i), kept.objects[size_t(i)].extent));
    remake(kept.nodes, shown_nodes());
    return reach;
}

bool records_hold()
{
    const myGraphicsScene *scene = current_scene;
    const myGraphicsView *shown = current_view;
    const record_store &kept = records();
    if (!scene || !shown || kept.objects.size() != size_t(scene->object_list.size())
        || kept.nodes.size() != size_t(shown->nodes.size()))
        return false;
    object_values_t v;
    for (int i = 0; i < scene->object_list.size(); ++i) {
        const object_data *o = scene->object_list.at(i);
        object_values(o, v);
        if (!same_object(kept.objects[size_t(i)], o, v))
            return false;
    }
    const bool junctions = shows_junctions();
    std::array<qint32, 8> w;
    for (int i = 0; i < shown->nodes.size(); ++i) {
        const node_data *n = shown->nodes.at(i);
        node_values(n, junctions, w);
        if (!same_node(kept.nodes[size_t(i)], n, w))
            return false;
    }
    return true;
}

bool collect_changed(QVector<QRect> &changed, qint64 &reach)
{
    record_store &kept = records();
    return sync(kept.objects, shown_objects(), changed, reach) && sync(kept.nodes, shown_nodes(), changed, reach);
}

void forget()
{
    records().clear();
}

}  // namespace picture_records
