#include "canvas/paint/render_cache.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "canvas/tools/paste_buffer.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

namespace {

// Pixels every dirty rectangle is grown by on each side: the painters round
// points and widths to whole pixels and round caps reach a pixel further.
constexpr int pixel_margin = 3;
// Beyond these a full paint costs less than the pieces.
constexpr int most_changed = 256;
constexpr int most_pieces = 16;

// Only one view keeps a picture: a second view that paints takes it over,
// so that going through many sheets holds no picture per sheet.
render_cache *picture_holder = nullptr;

// Raw bytes of plain values, appended in order.
class state_writer {
public:
    explicit state_writer(QByteArray &bytes) : bytes_(bytes) {}
    template <class T>
    void add(const T &value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        bytes_.append(reinterpret_cast<const char *>(&value), int(sizeof value));
    }
    void add_colour(const QColor &colour)
    {
        add(qint32(colour.spec()));
        add(colour.rgba64());
    }
    void add_transform(const QTransform &t)
    {
        for (double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            add(v);
    }
    // A title block text: what its row is measured and laid out from. Its
    // anchor is not: the page frame's painter places it in its row at every
    // paint, and the text's geometry puts it back at the text's point.
    void add_title_text(const object_data *o)
    {
        add(quintptr(o));
        if (!o)
            return;
        add(o->rect);
        add(o->textheight);
        add(o->bold);
        add(o->italic);
        add(o->textposition);
        add(o->textmirror);
        add(qint32(o->text.size()));
        bytes_.append(reinterpret_cast<const char *>(o->text.constData()), o->text.size() * int(sizeof(QChar)));
    }

private:
    QByteArray &bytes_;
};

qint32 clamped(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Half a width in whole scene units, one more for the rounding; a width no
// file holds reaches as far as anything can.
qint64 half_width(double width)
{
    if (!std::isfinite(width))
        return std::numeric_limits<qint32>::max();
    return qint64(std::min(std::fabs(width) / 2, 2147483647.0)) + 1;
}

struct box {
    qint64 left = std::numeric_limits<qint64>::max();
    qint64 top = std::numeric_limits<qint64>::max();
    qint64 right = std::numeric_limits<qint64>::min();
    qint64 bottom = std::numeric_limits<qint64>::min();
    bool empty() const { return left > right; }
    void add(qint64 x, qint64 y, qint64 reach)
    {
        left = std::min(left, x - reach);
        right = std::max(right, x + reach);
        top = std::min(top, y - reach);
        bottom = std::max(bottom, y + reach);
    }
    void add(const QPoint &p, qint64 reach) { add(p.x(), p.y(), reach); }
    void add(const QRect &r)
    {
        if (r.isNull())
            return;
        add(std::min(r.left(), r.right()), std::min(r.top(), r.bottom()), 0);
        add(std::max(r.left(), r.right()), std::max(r.top(), r.bottom()), 0);
    }
    void grow(qint64 by)
    {
        if (!empty()) {
            left -= by, top -= by;
            right += by, bottom += by;
        }
    }
    QRect rect() const
    {
        if (empty())
            return QRect();
        return QRect(QPoint(clamped(left), clamped(top)), QPoint(clamped(right), clamped(bottom)));
    }
};

qint64 pad_reach(const object_data *pad)
{
    return qint64(std::max({std::abs(double(pad->width)), std::abs(double(pad->height)), std::abs(double(pad->drill))})
                  / 2)
           + 2;
}

// The stroke-font pen of an object's texts reaches this far past the strokes.
qint64 text_reach(const object_data *o)
{
    return qint64(std::abs(o->textheight) * 60 * 2.6 / 2) + 2;
}

// Everything the painting of an object can cover, in scene units.
box object_extent(const object_data *o)
{
    box b;
    b.add(o->drag_rect());
    const QPoint shift = o->moving ? drag_delta : QPoint();
    switch (o->kind) {
    case kind_wire:
        b.add(o->point1 + shift, half_width(o->penwidth));
        b.add(o->point2 + shift, half_width(o->penwidth));
        break;
    case kind_pad:
    case kind_via:
        if (o->node1)
            b.add(o->node1->point + shift, pad_reach(o));
        break;
    case kind_polyline:
    case kind_polygon:
    case kind_groundplane:
        // The box of the points, then grown by the half pen: each point
        // grown alike gives the same.
        if (!o->points.isEmpty()) {
            box corners;
            for (const QPoint &p : o->points)
                corners.add(p, 0);
            const qint64 reach = half_width(o->penwidth);
            b.add(corners.left + shift.x(), corners.top + shift.y(), reach);
            b.add(corners.right + shift.x(), corners.bottom + shift.y(), reach);
        }
        for (const QPoint &p : o->lines)
            b.add(p, 1);
        break;
    case kind_ellipse:
    case kind_rectangle:
        b.add(o->point1 + shift, half_width(o->penwidth));
        b.add(qint64(o->point1.x()) + shift.x() + o->width, qint64(o->point1.y()) + shift.y() + o->height,
              half_width(o->penwidth));
        break;
    case kind_text:
    case kind_ident:
    case kind_value:
        b.grow(text_reach(o));
        break;
    default:
        // Pins, ports and power symbols: their pens and texts.
        b.grow(text_reach(o) + 1000);
        break;
    }
    return b;
}

// How far the painting reaches past the cached rectangle that the scene's
// painters test against.
qint64 overhang(const object_data *o, const QRect &extent)
{
    const QRect r = o->drag_rect();
    if (r.isNull() || extent.isNull())
        return 0;
    const QRect n = r.normalized();
    return std::max({qint64(n.left()) - extent.left(), qint64(n.top()) - extent.top(),
                     qint64(extent.right()) - n.right(), qint64(extent.bottom()) - n.bottom(), qint64(0)});
}

// Nodes are tested against the painted area with their reach already.
qint64 overhang(const node_data *, const QRect &)
{
    return 0;
}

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

// The records of the view that holds the picture. There is one such view,
// so there is one set of records; their storage is kept when a view lets
// them go, so that the first paint after an open does not allocate and
// fault in a few megabytes again.
struct record_store {
    std::vector<object_record> objects;
    std::vector<node_record> nodes;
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

void object_values(const object_data *o, std::array<qint32, 24> &v)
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

QRect node_extent(const node_data *n)
{
    box b;
    qint64 reach = 2001;
    QPoint p = n->point;
    if (n->owner) {
        reach = std::max(reach, pad_reach(n->owner));
        if (n->owner->moving)
            p += drag_delta;
    }
    b.add(p, reach);
    return b.rect();
}

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class T>
bool same_value(const T &stored, const T &now)
{
    return stored.isSharedWith(now) || stored == now;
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
            e.extent = object_extent(o).rect();
        return true;
    }
    e.key = o;
    e.values = v;
    e.pen = o->penwidth;
    e.text = o->text;
    e.points = o->points;
    e.lines = o->lines;
    e.extent = object_extent(o).rect();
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

object_record new_object_record(const object_data *o)
{
    object_record e;
    keep_object(e, o);
    return e;
}

node_record new_node_record(const node_data *n)
{
    node_record e;
    keep_node(e, n);
    return e;
}

// A pin, port or power symbol marks a node without wires with a cross.
bool node_unwired(const object_data *o)
{
    return o->node1 && o->node1->connected.isEmpty();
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

// The pixels a scene rectangle can touch.
QRect device_rect(const QTransform &world, const QRect &extent)
{
    if (extent.isNull())
        return QRect();
    const QRectF scene(QPointF(extent.left(), extent.top()), QPointF(extent.right() + 1.0, extent.bottom() + 1.0));
    const QRectF mapped = world.mapRect(scene);
    // Far outside the device: clamp before converting to pixels.
    const double limit = 1e9;
    const QRectF bounded = mapped.intersected(QRectF(-limit, -limit, 2 * limit, 2 * limit));
    if (bounded.isEmpty())
        return QRect();
    return bounded.toAlignedRect().adjusted(-pixel_margin, -pixel_margin, pixel_margin, pixel_margin);
}

bool opaque_backgrounds()
{
    for (int item : {colour_sch_background, colour_sch_page, colour_pcb_background}) {
        if (colour_items[item].colour.alpha() != 255)
            return false;
    }
    return true;
}

// The image format of the painter's device, or Invalid when the cache cannot stand in for it.
QImage::Format cache_format(const QPaintDevice *device)
{
    switch (device->devType()) {
    case QInternal::Image: {
        const QImage::Format f = static_cast<const QImage *>(device)->format();
        return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied ? f : QImage::Format_Invalid;
    }
    case QInternal::Widget:
    case QInternal::Pixmap:
        return QImage::Format_ARGB32_Premultiplied;
    default:
        return QImage::Format_Invalid;
    }
}

// Whether the view shows a board with planes, not sketched: an edit
// changes how every one of them looks, hatched or empty.
bool hatched_planes_shown(const myGraphicsView *shown, const myGraphicsScene *scene)
{
    if (!shown || shown->is_schematic || shown->ground_plane_sketch || !scene)
        return false;
    return std::any_of(scene->object_list.begin(), scene->object_list.end(),
                       [](const object_data *o) { return o->kind == kind_groundplane; });
}

// The shown view's planes sketched for a while.
class plane_sketch_scope {
public:
    explicit plane_sketch_scope(myGraphicsView *view) : view_(view), kept_(view->ground_plane_sketch)
    {
        view->ground_plane_sketch = 1;
    }
    ~plane_sketch_scope() { view_->ground_plane_sketch = kept_; }
    plane_sketch_scope(const plane_sketch_scope &) = delete;
    plane_sketch_scope &operator=(const plane_sketch_scope &) = delete;

private:
    myGraphicsView *view_;
    quint8 kept_;
};

// The user has left the view alone this long before its sketched picture is made.
constexpr int sketch_delay_ms = 250;

}  // namespace

bool paints_alike(const object_data *a, const object_data *b)
{
    std::array<qint32, 24> v;
    object_values(a, v);
    std::array<qint32, 24> w;
    object_values(b, w);
    return v == w && same_bits(a->penwidth, b->penwidth) && node_unwired(a) == node_unwired(b) && a->text == b->text
           && same_value(a->points, b->points) && same_value(a->lines, b->lines);
}

// h with two 32-bit values mixed in: a few instructions a pair, where a
// hash of the bytes takes several a byte (it is found for every object of
// every paint).
static void mix(quint64 &h, qint32 a, qint32 b)
{
    h = (h ^ (quint64(quint32(a)) << 32 | quint32(b))) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
}

size_t paint_hash(const object_data *o)
{
    std::array<qint32, 24> v;
    object_values(o, v);
    quint64 h = 0;
    for (size_t i = 0; i < v.size(); i += 2)
        mix(h, v[i], v[i + 1]);
    h = qHash(o->text, uint(h)) ^ h << 32;
    h ^= size_t(o->points.size()) * 0x9e3779b97f4a7c15ULL ^ size_t(o->lines.size()) << 20 ^ size_t(node_unwired(o));
    for (const QPoint &p : o->points)
        mix(h, p.x(), p.y());
    return size_t(h);
}

render_cache::render_cache() = default;

render_cache::~render_cache()
{
    if (picture_holder == this) {
        records().clear();
        picture_holder = nullptr;
    }
}

bool render_cache::sketched_pending() const
{
    return sketch_timer_ && sketch_timer_->isActive();
}

void render_cache::drop_sketched()
{
    sketched_ready_ = false;
    sketched_ = QImage();
    sketched_state_.clear();
    sketched_dirty_.clear();
    if (sketch_timer_)
        sketch_timer_->stop();
}

bool render_cache::records_hold() const
{
    const myGraphicsScene *scene = current_scene;
    const myGraphicsView *shown = current_view;
    const record_store &kept = records();
    if (!scene || !shown || kept.objects.size() != size_t(scene->object_list.size())
        || kept.nodes.size() != size_t(shown->nodes.size()))
        return false;
    std::array<qint32, 24> v;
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

void render_cache::follow_paint(myGraphicsView *view, const QVector<QRect> &dirty)
{
    if (last_paint == paint_blit)
        return;
    if (last_paint == paint_partial && sketched_ready_) {
        sketched_dirty_ += dirty;
        if (sketched_dirty_.size() <= 4 * most_pieces)
            return;
    }
    drop_sketched();
    if (!hatched_planes_shown(current_view, current_scene))
        return;
    if (!sketch_timer_) {
        sketch_timer_ = std::make_unique<QTimer>();
        sketch_timer_->setSingleShot(true);
        sketch_timer_->setInterval(sketch_delay_ms);
        QObject::connect(sketch_timer_.get(), &QTimer::timeout, view, [this, view] { prepare_sketched(view); });
    }
    // Each paint of a hatched picture puts it off again: while the user
    // zooms or scrolls, the pictures would only be thrown away.
    sketch_timer_->start();
}

void render_cache::prepare_sketched(myGraphicsView *view)
{
    if (sketch_timer_)
        sketch_timer_->stop();
    myGraphicsView *shown = current_view;
    if (!enabled || !valid_ || sketched_ready_ || picture_holder != this || !hatched_planes_shown(shown, current_scene))
        return;
    // Anything changed since the last paint is painted soon, and the
    // sketched picture made after it.
    if (painter_state_ + document_state(view) != global_ || !font_.isSharedWith(vector_font) || !records_hold())
        return;
    {
        const plane_sketch_scope sketch(shown);
        sketched_ = QImage(image_.size(), image_.format());
        render_picture(view, sketched_);
        sketched_state_ = painter_state_ + document_state(view);
    }
    sketched_dirty_.clear();
    sketched_ready_ = true;
}

void render_cache::clear()
{
    valid_ = false;
    image_ = QImage();
    global_.clear();
    font_.clear();
    overhang_ = 0;
    drop_sketched();
    if (picture_holder == this) {
        records().clear();
        picture_holder = nullptr;
    }
}

QByteArray render_cache::painter_state(QPainter *painter)
{
    QByteArray bytes;
    state_writer w(bytes);
    // The painter and its device.
    const QPaintDevice *device = painter->device();
    w.add(qint32(device->width()));
    w.add(qint32(device->height()));
    w.add(qint32(cache_format(device)));
    w.add_transform(painter->worldTransform());
    w.add(painter->viewport());
    w.add(painter->window());
    w.add(qint32(painter->renderHints()));
    return bytes;
}

QByteArray render_cache::document_state(myGraphicsView *view) const
{
    QByteArray bytes;
    bytes.reserve(2048);
    state_writer w(bytes);
    // The view that paints: background, page and grid.
    w.add(quintptr(view));
    w.add(view->is_schematic);
    w.add(view->preview);
    w.add(view->page_width);
    w.add(view->page_height);
    w.add(view->origin);
    w.add(view->tool);
    w.add_transform(view->transform());
    w.add(qint32(view->width()));
    w.add(qint32(view->height()));
    w.add(view->mapToScene(QPoint(0, 0)));
    w.add(view->mapToScene(QPoint(view->width(), view->height())));
    w.add(snap_step(view));
    w.add(pcb_grid_visible);
    w.add(file_type);
    // The document rendered and the state its painters read.
    w.add(quintptr(current_view));
    w.add(quintptr(current_scene));
    w.add(quintptr(current_view_data));
    if (const myGraphicsView *shown = current_view) {
        w.add(shown->is_schematic);
        w.add(shown->preview);
        w.add(shown->tool);
        w.add(shown->ground_plane_sketch);
        w.add(shown->page_width);
        w.add(shown->page_height);
        for (const layer_flag &flag : shown->layer_flags)
            w.add(flag.visible);
        if (shown->tool == tool_edit_node)
            w.add(shown->hover_index);
        for (const object_data *t : {shown->title_organization, shown->title_title, shown->title_doc_num,
                                     shown->title_rev, shown->title_date, shown->title_page})
            w.add_title_text(t);
    }
    if (const view_data *data = current_view_data) {
        if (const myComponent *own = data->own_component) {
            w.add(own->part);
            w.add(own->pinnumbervisible);
            w.add(own->pinnamevisible);
        }
    }
    if (const myGraphicsScene *scene = current_scene)
        w.add(scene->paint_literal);
    w.add(pcb_pad_via_filled);
    w.add(net_highlight_on);
    w.add(placement_pending);
    w.add(drag_delta);
    // Colours and the pens the painters start from.
    for (const colour_row &row : colour_items)
        w.add_colour(row.colour);
    for (const layer_row &row : layer_table) {
        w.add_colour(row.colour);
        w.add(row.conductive);
    }
    w.add_colour(selection_colour);
    w.add(qint32(default_pen.capStyle()));
    w.add(qint32(default_pen.joinStyle()));
    w.add(default_pen.miterLimit());
    w.add(default_pen.isCosmetic());
    w.add(qint32(default_brush.style()));
    return bytes;
}

bool render_cache::paint(myGraphicsView *view, QPainter *painter)
{
    last_paint = paint_direct;
    QPaintDevice *device = painter->device();
    const myGraphicsView *shown = current_view;
    const bool floating_paste = shown && shown->tool == tool_add && placement_pending;
    const QTransform world = painter->worldTransform();
    // Switched off, the records and the picture stay as they are: they
    // still describe each other. The library preview is small and painted
    // beside a document; it does not take the picture over.
    if (!enabled || view->preview)
        return false;
    if (!device || floating_paste || !opaque_backgrounds()) {
        clear();
        return false;
    }
    const QImage::Format format = cache_format(device);
    if (format == QImage::Format_Invalid || device->devicePixelRatioF() != 1.0 || world.type() > QTransform::TxScale
        || painter->viewport() != QRect(0, 0, device->width(), device->height())
        || (painter->viewTransformEnabled() && painter->window() != painter->viewport())
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0) {
        clear();
        return false;
    }
    if (picture_holder && picture_holder != this)
        picture_holder->clear();
    picture_holder = this;
    // The title block's texts as its painter will lay them out, the date
    // as shown for the whole paint.
    const bool title_block = shown && shown->is_schematic && file_type == file_project;
    const shown_title_date_scope shown_date(title_block ? shown->title_date : nullptr);
    if (title_block) {
        update_sheet_title_fields();
        for (object_data *t : {shown->title_organization, shown->title_title, shown->title_doc_num, shown->title_rev})
            if (t)
                t->update_geometry();
    }
    const QSize size(device->width(), device->height());
    painter_state_ = painter_state(painter);
    world_ = world;
    hints_ = int(painter->renderHints());
    const QByteArray state = painter_state_ + document_state(view);
    const bool same_font = font_.isSharedWith(vector_font);
    bool same_setting = valid_ && state == global_ && same_font && image_.size() == size && image_.format() == format;
    // The planes turned sketched: the picture kept for that, with what was
    // painted since it was made.
    QVector<QRect> carried;
    if (!same_setting && valid_ && sketched_ready_ && state == sketched_state_ && same_font && sketched_.size() == size
        && sketched_.format() == format) {
        image_.swap(sketched_);
        carried = sketched_dirty_;
        drop_sketched();
        same_setting = true;
    }
    // The origin cross-hair's dashes are painted whole.
    const bool cross_hair = file_type != file_project || (!view->is_schematic && view->tool == tool_set_origin);
    QVector<QRect> dirty;
    if (!same_setting || !collect_dirty(world, dirty, carried) || (cross_hair && !dirty.isEmpty())) {
        if (image_.size() != size || image_.format() != format)
            image_ = QImage(size, format);
        render_full(view);
        last_paint = paint_full;
    } else if (!dirty.isEmpty()) {
        render_dirty(view, painter, dirty);
        last_paint = paint_partial;
    } else {
        last_paint = paint_blit;
    }
    if (last_paint != paint_blit) {
        // Painting lays out the title block: what it leaves is what the
        // next paint compares with.
        global_ = painter_state_ + document_state(view);
        font_ = vector_font;
        valid_ = true;
    }
    follow_paint(view, dirty);
    painter->save();
    painter->resetTransform();
    painter->drawImage(QPoint(0, 0), image_);
    painter->restore();
    return true;
}

void render_cache::record_all()
{
    // A record that still holds keeps its extent: what differs is measured again.
    // Records of another list are made afresh in the kept storage.
    overhang_ = 0;
    record_store &kept = records();
    static const QList<object_data *> no_objects;
    static const QList<node_data *> no_nodes;
    const myGraphicsScene *scene = current_scene;
    const myGraphicsView *shown = current_view;
    const QList<object_data *> &objects = scene ? scene->object_list : no_objects;
    const QList<node_data *> &nodes = shown ? shown->nodes : no_nodes;
    const auto ask = [](const auto &list, int i) {
        if (i + ask_ahead < list.size())
            ask_for(list.at(i + ask_ahead));
        if (i + ask_ahead / 2 < list.size())
            ask_beyond(list.at(i + ask_ahead / 2));
    };
    if (kept.objects.size() == size_t(objects.size())) {
        for (int i = 0; i < objects.size(); ++i) {
            ask(objects, i);
            keep_object(kept.objects[size_t(i)], objects.at(i));
        }
    } else {
        kept.objects.clear();
        kept.objects.reserve(size_t(objects.size()));
        for (int i = 0; i < objects.size(); ++i) {
            ask(objects, i);
            kept.objects.push_back(new_object_record(objects.at(i)));
        }
    }
    for (int i = 0; i < objects.size(); ++i)
        overhang_ = std::max(overhang_, overhang(objects.at(i), kept.objects[size_t(i)].extent));
    if (kept.nodes.size() == size_t(nodes.size())) {
        for (int i = 0; i < nodes.size(); ++i) {
            ask(nodes, i);
            keep_node(kept.nodes[size_t(i)], nodes.at(i));
        }
    } else {
        kept.nodes.clear();
        kept.nodes.reserve(size_t(nodes.size()));
        for (int i = 0; i < nodes.size(); ++i) {
            ask(nodes, i);
            kept.nodes.push_back(new_node_record(nodes.at(i)));
        }
    }
}

bool render_cache::collect_dirty(const QTransform &world, QVector<QRect> &dirty, const QVector<QRect> &carried)
{
    // Scene extents of what changed: the old and the new of each.
    QVector<QRect> changed;
    auto sync = [&](auto &records, const auto &list, auto keep) {
        using record = typename std::decay_t<decltype(records)>::value_type;
        const int old_count = int(records.size());
        const int count = list.size();
        auto check = [&](int at, int index) {
            record &e = records[size_t(at)];
            const QRect before = e.extent;
            if (keep(e, list.at(index)))
                return true;
            changed << before << e.extent;
            overhang_ = std::max(overhang_, overhang(list.at(index), e.extent));
            return changed.size() <= 2 * most_changed;
        };
        // The common front and back are compared one by one.
        int front = 0;
        for (; front < old_count && front < count && records[size_t(front)].key == list.at(front); ++front) {
            if (front + ask_ahead < count)
                ask_for(list.at(front + ask_ahead));
            if (front + ask_ahead / 2 < count)
                ask_beyond(list.at(front + ask_ahead / 2));
            if (!check(front, front))
                return false;
        }
        int back = 0;
        for (; back < old_count - front && back < count - front
               && records[size_t(old_count - 1 - back)].key == list.at(count - 1 - back);
             ++back) {
            if (!check(old_count - 1 - back, count - 1 - back))
                return false;
        }
        if (front + back == old_count && front + back == count)
            return true;
        // Between them objects went out, came in or moved in the order. One
        // that stayed keeps its record; one that now comes before an object
        // it came after is painted again, with what it overlaps.
        if (old_count + count - 2 * (front + back) > 4 * most_changed)
            return false;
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
            if (!keep(e, list.at(i)) || !in_order) {
                if (stayed)
                    changed << before;
                changed << e.extent;
                overhang_ = std::max(overhang_, overhang(list.at(i), e.extent));
            }
            middle.push_back(std::move(e));
        }
        for (const int i : qAsConst(former))
            changed << records[size_t(i)].extent;
        records.erase(records.begin() + front, records.begin() + (old_count - back));
        records.insert(records.begin() + front, std::make_move_iterator(middle.begin()),
                       std::make_move_iterator(middle.end()));
        return changed.size() <= 2 * most_changed;
    };
    static const QList<object_data *> no_objects;
    static const QList<node_data *> no_nodes;
    const myGraphicsScene *scene = current_scene;
    const myGraphicsView *shown = current_view;
    record_store &kept = records();
    if (!sync(kept.objects, scene ? scene->object_list : no_objects, keep_object))
        return false;
    if (!sync(kept.nodes, shown ? shown->nodes : no_nodes, keep_node))
        return false;
    if (changed.isEmpty() && carried.isEmpty())
        return true;
    // Objects drawn shifted are painted whole.
    if (drag_delta != QPoint(0, 0))
        return false;
    QRegion region;
    for (const QRect &extent : qAsConst(changed)) {
        const QRect pixels = device_rect(world, extent) & image_.rect();
        if (!pixels.isEmpty())
            region += pixels;
    }
    for (const QRect &pixels : carried)
        region += pixels;
    if (region.isEmpty())
        return true;
    qint64 area = 0;
    for (const QRect &r : region)
        area += qint64(r.width()) * r.height();
    if (area * 3 > qint64(image_.width()) * image_.height())
        return false;
    if (region.rectCount() > most_pieces) {
        const QRect all = region.boundingRect();
        if (qint64(all.width()) * all.height() * 3 > qint64(image_.width()) * image_.height())
            return false;
        dirty.append(all);
    } else
        dirty = QVector<QRect>(region.begin(), region.end());
    return true;
}

void render_cache::render_full(myGraphicsView *view)
{
    render_picture(view, image_);
    record_all();
}

void render_cache::render_picture(myGraphicsView *view, QImage &image) const
{
    QPainter p(&image);
    p.setRenderHints(QPainter::RenderHints(hints_));
    p.setWorldTransform(world_);
    const QRectF all = world_.inverted().mapRect(QRectF(image.rect()).adjusted(-1, -1, 1, 1));
    view->paint_picture(&p, all);
}

void render_cache::render_dirty(myGraphicsView *view, QPainter *painter, const QVector<QRect> &dirty)
{
    const QTransform world = painter->worldTransform();
    const QTransform back = world.inverted();
    const double scale = std::fabs(world.m11()) > 0 ? std::fabs(world.m11()) : 1;
    const double reach = double(overhang_) + (pixel_margin + 1) / scale;
    QPainter p(&image_);
    p.setRenderHints(painter->renderHints());
    for (const QRect &piece : dirty) {
        // The clip in pixels, then the scene's transform.
        p.resetTransform();
        p.setClipRect(piece);
        p.setWorldTransform(world);
        const QRectF area = back.mapRect(QRectF(piece)).adjusted(-reach, -reach, reach, reach);
        view->render_area = area;
        view->paint_picture(&p, back.mapRect(QRectF(piece).adjusted(-1, -1, 1, 1)));
    }
    view->render_area = QRectF();
}
