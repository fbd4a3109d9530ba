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

#include "design/touch_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "design/clearance.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/reach_index.h"
#include "design/vector_font.h"
#include "design/view_data.h"

namespace {
constexpr int max_loose = 512;

bool compared_by_every_field(quint8 kind)
{
    return kind != kind_wire && kind != kind_pad && kind != kind_via;
}

// The record of the object, and the rest of it for the other kinds (else
// none).
touch_graph::geometry geometry_of(const object_data *o, std::unique_ptr<touch_graph::more_geometry> &more)
{
    touch_graph::geometry g;
    g.kind = o->kind;
    g.copper = is_copper(o);
    g.layer = o->layer;
    g.layerto = o->layerto;
    g.shape = o->shape;
    g.has_node = o->node1 != nullptr;
    more.reset();
    if (o->kind == kind_pad || o->kind == kind_via) {
        if (o->node1)
            g.a = o->node1->point;
        g.b = QPoint(o->width, o->height);
        return g;
    }
    g.penwidth = o->penwidth;
    g.a = o->point1;
    g.b = o->point2;
    if (!compared_by_every_field(o->kind))
        return g;
    more = std::make_unique<touch_graph::more_geometry>();
    touch_graph::more_geometry &m = *more;
    m.width = o->width;
    m.height = o->height;
    m.fillpolygon = o->fillpolygon;
    m.bold = o->bold;
    m.italic = o->italic;
    m.textposition = o->textposition;
    m.textmirror = o->textmirror;
    m.textheight = o->textheight;
    if (o->node1)
        m.node_point = o->node1->point;
    m.text_anchor = o->text_anchor;
    m.rect = o->rect;
    m.points = o->points;
    m.text = o->text;
    return g;
}

// Whether the objects at these positions are enough copper polygons,
// rectangles, ellipses, texts and the other kinds compared by every field,
// and rectangular pads, to make a hub of shapes or of copies, which a full
// build finds.
bool enough_shapes(const QList<object_data *> &list, const QVector<int> &changed)
{
    int count = 0;
    for (const int c : changed) {
        const object_data *o = list.at(c);
        if ((compared_by_every_field(o->kind) || (o->kind == kind_pad && o->shape == pad_rectangle)) && is_copper(o)
            && ++count >= touch_graph::hub_minimum)
            return true;
    }
    return false;
}

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the pair test would answer for the object as it did when g was
// taken. An object that is copper neither then nor now has no links,
// whatever else changed. Of a track the pair test reads only its layers,
// ends and pen (not its nodes: its ends are its points), of a pad or via
// its layers, shape, size and node point; the other kinds are compared by
// everything it may read.
bool same_geometry(const touch_graph::geometry &g, const touch_graph::more_geometry *more, const object_data *o)
{
    if (g.kind != o->kind)
        return false;
    if (!g.copper && !is_copper(o))
        return true;
    if (g.layer != o->layer || g.layerto != o->layerto)
        return false;
    switch (o->kind) {
    case kind_wire:
        return g.a == o->point1 && g.b == o->point2 && same_bits(g.penwidth, o->penwidth);
    case kind_pad:
    case kind_via:
        return g.shape == o->shape && g.b.x() == o->width && g.b.y() == o->height && g.has_node == (o->node1 != nullptr)
               && (!o->node1 || g.a == o->node1->point);
    default:
        break;
    }
    const touch_graph::more_geometry &m = *more;
    return g.shape == o->shape && m.fillpolygon == o->fillpolygon && m.bold == o->bold && m.italic == o->italic
           && m.textposition == o->textposition && m.textmirror == o->textmirror && m.textheight == o->textheight
           && g.has_node == (o->node1 != nullptr) && same_bits(g.penwidth, o->penwidth) && m.width == o->width
           && m.height == o->height && g.a == o->point1 && g.b == o->point2
           && (!o->node1 || m.node_point == o->node1->point) && m.text_anchor == o->text_anchor && m.rect == o->rect
           && m.points == o->points && m.text == o->text;
}

// Whether the object's growth of the clearance is a whole, non-negative
// amount, so that the pair test is symmetric for it.
bool exact_growth(const object_data *o)
{
    switch (o->kind) {
    case kind_wire:
    case kind_polyline:
    case kind_polygon:
    case kind_rectangle:
        return o->penwidth >= 0 && o->penwidth <= 1073741824.0 && o->penwidth == std::floor(o->penwidth);
    case kind_text:
        return o->textheight >= 0;
    case kind_pad:
    case kind_via:
        return o->width >= 0 && o->height >= 0;
    default:
        return true;
    }
}

// The pair test on the objects of a list, each object's extent and
// primitive made when a pair first needs them and kept for the others: a
// copper text is laid out once per build, not once for every neighbour.
class pair_shapes {
public:
    explicit pair_shapes(const QList<object_data *> &list) : list(list), shape_slots(size_t(list.size()), -1) {}
    bool touch(int a, int b) { return !insulation_check_shapes(shape(a), shape(b)); }
    const clearance_shape &shape(int i)
    {
        int &slot = shape_slots[size_t(i)];
        if (slot < 0) {
            slot = int(shapes.size());
            shapes.emplace_back(list.at(i));
        }
        return shapes[size_t(slot)];
    }

private:
    const QList<object_data *> &list;
    std::vector<int> shape_slots;
    std::deque<clearance_shape> shapes;
};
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
    return same_geometry(shapes[size_t(i)], more[size_t(i)].get(), object);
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
            else if (!same_geometry(shapes[size_t(i)], more[size_t(i)].get(), o))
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
            if (old >= 0 && old_to_new.at(old) < 0 && same_geometry(shapes[size_t(old)], more[size_t(old)].get(), o))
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

// The crowds: the tracks, pads and vias of the list meeting at one point
// (a centre or a segment's end, see clearance_shape::meeting_points) on one
// copper layer that lies in the range of each, where at least hub_minimum
// meet. Each object's key is the largest of its hubs (the first of equal
// ones), -1 - its position when it is in none.
template <class Meeting, class Touch>
void touch_graph::find_hubs(Meeting &&meeting, Touch &&touch, std::vector<qint32> &keys)
{
    crowds = hub_relation();
    const int n = list.size();
    keys.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        keys[size_t(i)] = -1 - i;
    // A point as one key, then the layer (top first) and the position.
    using spot = std::pair<quint64, quint32>;
    const auto spot_at = [](const QPoint &p, int layer, int position) {
        return spot((quint64(quint32(p.x())) << 32) | quint32(p.y()),
                    (layer == layer_copper_bottom ? 1u << 31 : 0u) | quint32(position));
    };
    std::vector<spot> spots;
    for (int i = 0; i < n; ++i) {
        const object_data *o = list.at(i);
        if ((o->kind != kind_wire && o->kind != kind_pad && o->kind != kind_via) || !is_copper(o)
            || o->layer > o->layerto)
            continue;
        QPoint a, b;
        const int count = meeting(i, a, b);
        if (!count)
            continue;
        for (const int layer : {int(layer_copper_top), int(layer_copper_bottom)}) {
            if (o->layer > layer || layer > o->layerto)
                continue;
            spots.push_back(spot_at(a, layer, i));
            if (count == 2 && b != a)
                spots.push_back(spot_at(b, layer, i));
        }
    }
    std::sort(spots.begin(), spots.end());
    const auto same_place = [](const spot &x, const spot &y) {
        return x.first == y.first && (x.second >> 31) == (y.second >> 31);
    };
    const auto position = [](const spot &x) { return int(x.second & 0x7fffffffu); };
    std::vector<int> hub_count(size_t(n), 0);
    for (size_t k = 0; k < spots.size();) {
        size_t end = k + 1;
        while (end < spots.size() && same_place(spots[end], spots[k]))
            ++end;
        if (end - k >= size_t(hub_minimum)) {
            std::vector<int> members;
            members.reserve(end - k);
            for (size_t m = k; m < end; ++m) {
                members.push_back(position(spots[m]));
                ++hub_count[size_t(position(spots[m]))];
            }
            crowds.members.push_back(std::move(members));
        }
        k = end;
    }
    find_area_hubs(hub_count);
    find_copy_hubs(hub_count, touch);
    if (crowds.members.empty())
        return;
    crowds.start.assign(size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        crowds.start[size_t(i) + 1] = crowds.start[size_t(i)] + hub_count[size_t(i)];
    crowds.hub.resize(size_t(crowds.start[size_t(n)]));
    crowds.slot.resize(crowds.hub.size());
    std::vector<int> fill(crowds.start.begin(), crowds.start.end() - 1);
    for (size_t h = 0; h < crowds.members.size(); ++h) {
        const std::vector<int> &members = crowds.members[h];
        for (size_t m = 0; m < members.size(); ++m) {
            const int at = fill[size_t(members[m])]++;
            crowds.hub[size_t(at)] = int(h);
            crowds.slot[size_t(at)] = int(m);
            qint32 &key = keys[size_t(members[m])];
            if (key < 0 || crowds.members[size_t(key)].size() < members.size())
                key = qint32(h);
        }
    }
}

namespace {
// Outlines whose corners lie within this bound of the origin: there the
// odd-even test of the pair test, in double precision, decides rightly for
// every point off the outline (its error stays below the least distance
// along x of such a point from an edge), and the products below fit.
constexpr qint64 area_bound = qint64(1) << 24;

struct area {
    int position;
    std::vector<QPoint> outline;
    qint64 left, top, right, bottom;
};

// The outline without repeated points (the last one back to the first
// included); false unless it has at least three corners, each turning, all
// within area_bound.
bool turning_outline(const QVector<QPoint> &points, std::vector<QPoint> &out)
{
    out.clear();
    out.reserve(size_t(points.size()));
    for (const QPoint &p : points) {
        if (std::llabs(qint64(p.x())) > area_bound || std::llabs(qint64(p.y())) > area_bound)
            return false;
        if (out.empty() || out.back() != p)
            out.push_back(p);
    }
    while (out.size() > 1 && out.back() == out.front())
        out.pop_back();
    const size_t n = out.size();
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const QPoint &a = out[(i + n - 1) % n], &b = out[i], &c = out[(i + 1) % n];
        if (qint64(b.x() - a.x()) * (c.y() - b.y()) == qint64(b.y() - a.y()) * (c.x() - b.x()))
            return false;
    }
    return true;
}

// Whether p lies inside the outline by the odd-even rule and on none of its
// edges, in integers.
bool strictly_inside(const std::vector<QPoint> &outline, const QPoint &p)
{
    bool inside = false;
    const size_t n = outline.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const QPoint &a = outline[j], &b = outline[i];
        const qint64 cross = qint64(b.x() - a.x()) * (p.y() - a.y()) - qint64(p.x() - a.x()) * qint64(b.y() - a.y());
        if (cross == 0 && std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x())
            && std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y()))
            return false;
        // An edge across the line y = p.y, meeting it right of p.
        if ((a.y() > p.y()) != (b.y() > p.y()) && (cross > 0) == (b.y() > a.y()))
            inside = !inside;
    }
    return inside;
}

// A point strictly inside the outline, tried at the centre of its extent and
// between crossings of a few lines across it; false when none is found.
// Each try costs one pass over the outline, counted in work.
bool point_inside(const area &a, QPoint &found, qint64 &work)
{
    const qint64 cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
    work += qint64(a.outline.size());
    if (strictly_inside(a.outline, QPoint(int(cx), int(cy)))) {
        found = QPoint(int(cx), int(cy));
        return true;
    }
    std::vector<double> xs;
    for (const qint64 y : {cy, (a.top + cy) / 2, (cy + a.bottom) / 2}) {
        xs.clear();
        const size_t n = a.outline.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const QPoint &p = a.outline[j], &q = a.outline[i];
            if ((p.y() > y) != (q.y() > y))
                xs.push_back(p.x() + double(q.x() - p.x()) * double(y - p.y()) / double(q.y() - p.y()));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size() && k < 4; k += 2) {
            const QPoint p(int(std::floor((xs[k] + xs[k + 1]) / 2)), int(y));
            work += qint64(n);
            if (strictly_inside(a.outline, p)) {
                found = p;
                return true;
            }
        }
    }
    return false;
}
}  // namespace

// The crowds of filled copper shapes: on one copper layer, polygons,
// rectangles, ellipses and pads that the pair test takes as closed, filled
// polygons and that all hold one point inside them, off their outlines,
// where at least hub_minimum do. Every two such shapes are too close for
// every clearance: where their outlines meet, they cross (a corner of one
// on an edge of the other is where its other edge, not in line, meets that
// edge, and the crossing test of two edges not in line is exact), which the
// edge tests find; where they do not meet, one outline lies wholly inside
// the other shape, and its first point is found inside by the odd-even
// test. The pen widths then do not matter, as long as they do not shrink
// the clearance. Each shape joins one such hub at most; the points tried
// are inside the smaller shapes first, and the search stops after a few
// passes over all the outlines, however few hubs it found.
void touch_graph::find_area_hubs(std::vector<int> &hub_count)
{
    const int n = list.size();
    std::vector<quint8> taken(size_t(n), 0);
    QVector<QPoint> points;
    for (const int layer : {int(layer_copper_top), int(layer_copper_bottom)}) {
        // Copper polygons, rectangles and ellipses on the layer whose pen
        // widths do not shrink the clearance; the outlines are taken only
        // where there are enough of them.
        const auto may_join = [&taken, layer](int i, const object_data *o) {
            if (taken[size_t(i)] || !is_copper(o) || o->layer > layer || layer > o->layerto)
                return false;
            switch (o->kind) {
            case kind_polygon:
            case kind_rectangle:
                return std::isfinite(o->penwidth) && o->penwidth >= 0 && o->penwidth <= double(area_bound);
            case kind_ellipse:
                return true;
            case kind_pad:
                // The pads the pair test takes by their outlines: rectangles
                // and oval round pads (a square round pad or a rounded one
                // is tested as a point or segment).
                return o->node1 && o->width > 0 && o->height > 0
                       && (o->shape == pad_rectangle || (o->shape == pad_round && o->width != o->height));
            default:
                return false;
            }
        };
        int count = 0;
        for (int i = 0; i < n && count < hub_minimum; ++i)
            count += may_join(i, list.at(i));
        if (count < hub_minimum)
            continue;
        std::vector<area> areas;
        qint64 corners = 0;
        for (int i = 0; i < n; ++i) {
            const object_data *o = list.at(i);
            if (!may_join(i, o) || !area_outline(o, points))
                continue;
            area a;
            a.position = i;
            if (!turning_outline(points, a.outline))
                continue;
            a.left = a.right = a.outline.front().x();
            a.top = a.bottom = a.outline.front().y();
            for (const QPoint &p : a.outline) {
                a.left = std::min<qint64>(a.left, p.x());
                a.right = std::max<qint64>(a.right, p.x());
                a.top = std::min<qint64>(a.top, p.y());
                a.bottom = std::max<qint64>(a.bottom, p.y());
            }
            corners += qint64(a.outline.size());
            areas.push_back(std::move(a));
        }
        if (areas.size() < size_t(hub_minimum))
            continue;
        std::vector<int> order(areas.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = int(k);
        const auto size_of = [&areas](int k) {
            const area &a = areas[size_t(k)];
            return double(a.right - a.left) * double(a.bottom - a.top);
        };
        std::stable_sort(order.begin(), order.end(), [&size_of](int l, int r) { return size_of(l) < size_of(r); });
        qint64 work = 0;
        const qint64 budget = 4 * corners + 16 * qint64(areas.size());
        std::vector<quint8> joined(areas.size(), 0);
        std::vector<int> members;
        for (size_t s = 0; s < order.size() && work <= budget; ++s) {
            const area &seed = areas[size_t(order[s])];
            if (joined[size_t(order[s])])
                continue;
            QPoint p;
            if (!point_inside(seed, p, work))
                continue;
            members.clear();
            work += qint64(areas.size());
            for (size_t k = 0; k < areas.size(); ++k) {
                const area &a = areas[k];
                if (joined[k] || p.x() < a.left || p.x() > a.right || p.y() < a.top || p.y() > a.bottom)
                    continue;
                work += qint64(a.outline.size());
                if (strictly_inside(a.outline, p))
                    members.push_back(int(k));
            }
            if (members.size() < size_t(hub_minimum))
                continue;
            std::vector<int> hub;
            hub.reserve(members.size());
            for (const int k : members) {
                joined[size_t(k)] = 1;
                const int position = areas[size_t(k)].position;
                taken[size_t(position)] = 1;
                ++hub_count[size_t(position)];
                hub.push_back(position);
            }
            crowds.members.push_back(std::move(hub));
        }
    }
}

namespace {
uint geometry_hash(const touch_graph::geometry &g, const touch_graph::more_geometry &m)
{
    QtPrivate::QHashCombine combine;
    uint h = 0;
    for (const int v : {int(g.kind),       int(g.layer),      int(g.layerto),
                        int(g.shape),      int(g.has_node),   int(m.fillpolygon),
                        int(m.bold),       int(m.italic),     int(m.textposition),
                        int(m.textmirror), int(m.textheight), m.width,
                        m.height,          g.a.x(),           g.a.y(),
                        g.b.x(),           g.b.y(),           m.node_point.x(),
                        m.node_point.y(),  m.text_anchor.x(), m.text_anchor.y(),
                        m.rect.left(),     m.rect.top(),      m.rect.right(),
                        m.rect.bottom()})
        h = combine(h, v);
    quint64 pen = 0;
    std::memcpy(&pen, &g.penwidth, sizeof pen);
    h = combine(h, pen);
    for (const QPoint &p : m.points)
        h = combine(combine(h, p.x()), p.y());
    return combine(h, m.text);
}

// Whether two records hold the same of everything the pair test reads.
bool same_records(const touch_graph::geometry &g, const touch_graph::more_geometry &m, const touch_graph::geometry &h,
                  const touch_graph::more_geometry &k)
{
    return g.kind == h.kind && g.copper == h.copper && g.layer == h.layer && g.layerto == h.layerto
           && g.shape == h.shape && g.has_node == h.has_node && g.a == h.a && g.b == h.b
           && same_bits(g.penwidth, h.penwidth) && m.fillpolygon == k.fillpolygon && m.bold == k.bold
           && m.italic == k.italic && m.textposition == k.textposition && m.textmirror == k.textmirror
           && m.textheight == k.textheight && m.width == k.width && m.height == k.height && m.node_point == k.node_point
           && m.text_anchor == k.text_anchor && m.rect == k.rect && m.points == k.points && m.text == k.text;
}
}  // namespace

// The crowds of copies: copper objects of the kinds compared by every field
// (texts, polygons, polylines, rectangles, ellipses ...) in no hub yet that
// hold the same of everything the pair test reads, where at least
// hub_minimum are alike. The pair test answers alike for every two of
// them, so one test of two of them (both ways) tells whether every two
// touch; alike objects that do not (a text without strokes) stay as they
// are.
template <class Touch>
void touch_graph::find_copy_hubs(std::vector<int> &hub_count, Touch &&touch)
{
    const int n = list.size();
    std::vector<std::pair<uint, int>> keyed;
    for (int i = 0; i < n; ++i) {
        const geometry &g = shapes[size_t(i)];
        if (!g.copper || !compared_by_every_field(g.kind) || hub_count[size_t(i)] || !more[size_t(i)])
            continue;
        keyed.push_back({geometry_hash(g, *more[size_t(i)]), i});
    }
    if (keyed.size() < size_t(hub_minimum))
        return;
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::vector<int>> alike;
    for (size_t k = 0; k < keyed.size();) {
        size_t end = k + 1;
        while (end < keyed.size() && keyed[end].first == keyed[k].first)
            ++end;
        if (end - k >= size_t(hub_minimum)) {
            // Equal hashes: the members sorted into classes of equal records,
            // each class in list order.
            alike.clear();
            for (size_t m = k; m < end; ++m) {
                const int i = keyed[m].second;
                bool placed = false;
                for (std::vector<int> &c : alike) {
                    const int first = c.front();
                    if (same_records(shapes[size_t(first)], *more[size_t(first)], shapes[size_t(i)],
                                     *more[size_t(i)])) {
                        c.push_back(i);
                        placed = true;
                        break;
                    }
                }
                // Records that only share a hash stay out of hubs past a few
                // classes, so that the sorting stays linear.
                if (!placed && alike.size() < 16)
                    alike.push_back({i});
            }
            for (std::vector<int> &c : alike) {
                if (c.size() < size_t(hub_minimum) || !touch(c[0], c[1]))
                    continue;
                for (const int i : c)
                    ++hub_count[size_t(i)];
                crowds.members.push_back(std::move(c));
            }
        }
        k = end;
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
        shapes[size_t(i)] = geometry_of(list.at(i), more[size_t(i)]);
    adjacency = QVector<QVector<int>>(n);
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
        exact[i] = exact_growth(list.at(i));
        inexact += !exact.at(i);
    }
    // Each candidate pair once, in the index's order: the pairs whose
    // rectangles meet are the candidates of each of their objects. The
    // pairs a hub holds are passed by: with the objects of a hub keyed by
    // one of their hubs, the index steps over a cell's entries of that key
    // at once, and a pair sharing another hub is left out here.
    pair_shapes pairs(list);
    std::vector<qint32> keys;
    find_hubs([&pairs](int i, QPoint &a, QPoint &b) { return pairs.shape(i).meeting_points(a, b); },
              [&pairs](int i, int j) { return pairs.touch(i, j) && pairs.touch(j, i); }, keys);
    std::vector<std::pair<int, int>> found;  // (object, linked object)
    found.reserve(size_t(n) * 2);
    // Past the budget the pass over the pairs ends, and the components are
    // found afresh below.
    const size_t budget = inexact ? std::numeric_limits<size_t>::max() : links_budget(n);
    bool over = false;
    const auto test = [this, &pairs, &exact, &found, budget, &over](int i, int j) {
        if (found.size() > budget)
            over = true;
        if (over || (!crowds.empty() && share_hub(i, j)))
            return over;
        const bool ab = pairs.touch(i, j);
        const bool ba = exact.at(i) && exact.at(j) ? ab : pairs.touch(j, i);
        if (ab)
            found.push_back({i, j});
        if (ba)
            found.push_back({j, i});
        return false;
    };
    if (crowds.empty()) {
        index->rebuild(list, 0);
        index->for_each_pair(test);
    } else {
        index->rebuild_grouped(list, 0, [&keys](int i, const object_data *) { return keys[size_t(i)]; });
        index->for_each_pair_of_other_keys(test);
    }
    components_only = over;
    component.clear();
    if (over) {
        std::vector<std::pair<int, int>>().swap(found);
        crowds = hub_relation();
        find_components();
        return;
    }
    // Each object's list made once at its size, its links in increasing
    // order.
    std::vector<int> counts(size_t(n), 0);
    for (const std::pair<int, int> &l : found)
        ++counts[size_t(l.first)];
    std::vector<int *> fill(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        if (counts[size_t(i)]) {
            adjacency[i] = QVector<int>(counts[size_t(i)]);
            fill[size_t(i)] = adjacency[i].data();
        }
    }
    for (const std::pair<int, int> &l : found)
        *fill[size_t(l.first)]++ = l.second;
    for (int i = 0; i < n; ++i) {
        if (counts[size_t(i)] > 1) {
            int *const links = fill[size_t(i)] - counts[size_t(i)];
            std::sort(links, links + counts[size_t(i)]);
        }
    }
}

bool touch_graph::share_hub(int a, int b) const
{
    const int *hub = crowds.hub.data();
    for (int p = crowds.start[size_t(a)]; p < crowds.start[size_t(a) + 1]; ++p) {
        for (int q = crowds.start[size_t(b)]; q < crowds.start[size_t(b) + 1]; ++q) {
            if (hub[p] == hub[q])
                return true;
        }
    }
    return false;
}

// Each copper object not yet in a component starts the next one, in list
// order, and a flood takes out of the grid every object it reaches.
void touch_graph::find_components()
{
    const int n = list.size();
    component.assign(size_t(n), -1);
    std::vector<int> copper;
    for (int i = 0; i < n; ++i) {
        if (shapes[size_t(i)].copper)
            copper.push_back(i);
    }
    flood_components(copper, 0);
}

// The components among the positions given (in increasing order, none of
// them in a component yet), labelled from first on in the order of their
// first positions; a flood over a grid of those objects alone takes out
// every object it reaches.
void touch_graph::flood_components(const std::vector<int> &members, int first)
{
    QList<object_data *> part;
    part.reserve(int(members.size()));
    for (const int p : members)
        part.append(list.at(p));
    reach_index reach(part);
    pair_shapes pairs(part);
    std::vector<int> stack;
    int label = first;
    for (int m = 0; m < int(members.size()); ++m) {
        if (component[size_t(members[size_t(m)])] >= 0)
            continue;
        component[size_t(members[size_t(m)])] = label;
        stack.assign(1, m);
        while (!stack.empty()) {
            const int o = stack.back();
            stack.pop_back();
            reach.visit_near(part.at(o), [&](int j) {
                int &k = component[size_t(members[size_t(j)])];
                if (k >= 0)
                    return true;
                if (!pairs.touch(o, j))
                    return false;
                k = label;
                stack.push_back(j);
                return true;
            });
        }
        ++label;
    }
}

const touch_graph::flat_relation &touch_graph::links_among(const std::vector<int> &members)
{
    if (among_generation == generation && among_members == members && among.start.size() == size_t(list.size()) + 1)
        return among;
    const working_clearance_scope zero(0, 0, 0);
    QList<object_data *> part;
    part.reserve(int(members.size()));
    for (const int p : members)
        part.append(list.at(p));
    std::vector<std::pair<int, int>> found;
    pair_shapes pairs(part);
    clearance_index part_index;
    part_index.rebuild(part, 0);
    part_index.for_each_pair([&](int a, int b) {
        if (pairs.touch(a, b)) {
            found.push_back({members[size_t(a)], members[size_t(b)]});
            found.push_back({members[size_t(b)], members[size_t(a)]});
        }
    });
    std::sort(found.begin(), found.end());
    const int n = list.size();
    among.start.assign(size_t(n) + 1, 0);
    for (const std::pair<int, int> &l : found)
        ++among.start[size_t(l.first) + 1];
    for (int i = 0; i < n; ++i)
        among.start[size_t(i) + 1] += among.start[size_t(i)];
    among.targets.resize(found.size());
    for (size_t k = 0; k < found.size(); ++k)
        among.targets[k] = found[k].second;
    among_members = members;
    among_generation = generation;
    return among;
}

// The links of one position, found from the index and the loose objects.
QVector<int> touch_graph::links_of(int i)
{
    QVector<int> out;
    if (!shapes[size_t(i)].copper)
        return out;
    const working_clearance_scope zero(0, 0, 0);
    pair_shapes pairs(list);
    for_each_near(i, [&](int j) {
        if (j != i && pairs.touch(i, j))
            out.append(j);
    });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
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
}

bool touch_graph::update(const QVector<int> &changed, const QVector<int> &old_to_new, bool same_positions)
{
    // A change among crowds is found afresh, hubs and all.
    if (inexact > 0 || !crowds.empty())
        return false;
    for (int c : changed) {
        if (!exact_growth(list.at(c)))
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
                if (at != links.end() && *at == c)
                    links.erase(at);
            }
            adjacency[c].clear();
            in_index[c] = false;
            shapes[size_t(c)] = geometry_of(list.at(c), more[size_t(c)]);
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
            moved_shapes[size_t(c)] = geometry_of(list.at(c), moved_more[size_t(c)]);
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
    size_t held = 0;
    for (const QVector<int> &links : qAsConst(adjacency))
        held += size_t(links.size());
    const size_t budget = links_budget(list.size());
    bool over = false;
    pair_shapes pairs(list);
    for (int c : changed) {
        for_each_near(c, [&](int q) {
            if (over || q == c || (is_changed.at(q) && q < c) || !pairs.touch(c, q))
                return;
            held += 2;
            over = held > budget;
            link(c, q, false);
            link(q, c, !is_changed.at(q));
        });
        if (over)
            return false;
    }
    for (int c : changed)
        std::sort(adjacency[c].begin(), adjacency[c].end());
    return true;
}

// The components the change may take apart: those that held an object
// that changed or went, as the components were before the change.
void touch_graph::open_components(const QVector<int> &changed, const QVector<int> &old_to_new, bool same_positions,
                                  std::vector<quint8> &open) const
{
    int count = 0;
    for (const int c : component)
        count = std::max(count, c + 1);
    open.assign(size_t(count), 0);
    if (same_positions) {
        for (const int c : changed) {
            if (component[size_t(c)] >= 0)
                open[size_t(component[size_t(c)])] = 1;
        }
        return;
    }
    for (int old = 0; old < old_to_new.size(); ++old) {
        if (old_to_new.at(old) < 0 && component[size_t(old)] >= 0)
            open[size_t(component[size_t(old)])] = 1;
    }
}

// The components after a change, from those before it (carried over to
// the positions now): the components that held a changed or gone object
// and those the changed objects touch now are flooded again, from their
// objects alone; the others stay as they were. No link joins two
// components, so nothing else can have joined or parted. The components
// are then numbered again in the order of their first positions.
bool touch_graph::update_components(const QVector<int> &changed, const QVector<bool> &is_changed,
                                    std::vector<quint8> &open)
{
    pair_shapes pairs(list);
    for (const int c : changed) {
        if (!shapes[size_t(c)].copper)
            continue;
        for_each_near(c, [&](int q) {
            const int k = component[size_t(q)];
            if (is_changed.at(q) || k < 0 || open[size_t(k)] || !pairs.touch(c, q))
                return;
            open[size_t(k)] = 1;
        });
    }
    const int n = list.size();
    std::vector<int> members;
    for (int i = 0; i < n; ++i) {
        const int k = component[size_t(i)];
        if ((is_changed.at(i) || (k >= 0 && open[size_t(k)])) && shapes[size_t(i)].copper)
            members.push_back(i);
    }
    // The members flooded apart, labelled from count on.
    const int count = int(open.size());
    for (const int i : members)
        component[size_t(i)] = -1;
    for (int i = 0; i < n; ++i) {
        if (!shapes[size_t(i)].copper)
            component[size_t(i)] = -1;
    }
    flood_components(members, count);
    std::vector<int> number(size_t(count) + members.size(), -1);
    int next = 0;
    for (int i = 0; i < n; ++i) {
        int &k = component[size_t(i)];
        if (k < 0)
            continue;
        if (number[size_t(k)] < 0)
            number[size_t(k)] = next++;
        k = number[size_t(k)];
    }
    return true;
}

// Calls near(q) for every copper position q that may touch the one at c:
// the index's candidates it still holds as they are, and the loose ones.
template <class F>
void touch_graph::for_each_near(int c, F &&near)
{
    const object_data *a = list.at(c);
    if (!is_copper(a))
        return;
    index->candidates(a, scratch);
    for (int k : qAsConst(scratch)) {
        const int p = index_position.at(k);
        if (p >= 0 && in_index.at(p))
            near(p);
    }
    for (int p : qAsConst(loose))
        near(p);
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
