// The hubs of the touch graph: crowds of copper of which every two objects
// touch, found without testing their pairs (tracks, pads and vias meeting
// at one point, filled shapes holding one point inside them, copies).

#include <QPoint>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "design/board/clearance.h"
#include "design/board/touch_geometry.h"
#include "design/board/touch_graph.h"
#include "design/board/touch_pair_shapes.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// The crowds: the tracks, pads and vias of the list meeting at one point
// (a centre or a segment's end, see clearance_shape::meeting_points) on one
// copper layer that lies in the range of each, where at least hub_minimum
// meet. Each object's key is the largest of its hubs (the first of equal
// ones), -1 - its position when it is in none.
void touch_graph::find_hubs(touch_pair_shapes &pairs, std::vector<qint32> &keys)
{
    ++searches;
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
        const int count = pairs.shape(i).meeting_points(a, b);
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
    find_copy_hubs(hub_count, pairs);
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

namespace {
// Whether the object is a copper polygon, rectangle or ellipse on the layer
// whose pen width does not shrink the clearance, or a pad the pair test
// takes by its outline: a rectangle or an oval round pad (a square round
// pad or a rounded one is tested as a point or segment).
bool may_join_area(const object_data *o, int layer)
{
    if (!is_copper(o) || o->layer > layer || layer > o->layerto)
        return false;
    switch (o->kind) {
    case kind_polygon:
    case kind_rectangle:
        return std::isfinite(o->penwidth) && o->penwidth >= 0 && o->penwidth <= double(area_bound);
    case kind_ellipse:
        return true;
    case kind_pad:
        return o->node1 && o->width > 0 && o->height > 0
               && (o->shape == pad_rectangle || (o->shape == pad_round && o->width != o->height));
    default:
        return false;
    }
}

// The areas on the layer that may join a hub and are in none yet, with
// their outlines and extents; false when they are too few for a hub (the
// outlines are taken only where there are enough of them).
bool collect_areas(const QList<object_data *> &list, int layer, const std::vector<quint8> &taken,
                   std::vector<area> &areas)
{
    areas.clear();
    const int n = list.size();
    int count = 0;
    for (int i = 0; i < n && count < touch_graph::hub_minimum; ++i)
        count += !taken[size_t(i)] && may_join_area(list.at(i), layer);
    if (count < touch_graph::hub_minimum)
        return false;
    QVector<QPoint> points;
    for (int i = 0; i < n; ++i) {
        const object_data *o = list.at(i);
        if (taken[size_t(i)] || !may_join_area(o, layer) || !area_outline(o, points))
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
        areas.push_back(std::move(a));
    }
    return areas.size() >= size_t(touch_graph::hub_minimum);
}

// The hubs among the areas of one layer, each a list of positions: seeds
// taken from the smallest area up, each hub the areas holding a point
// inside its seed, within a few passes over all the outlines.
std::vector<std::vector<int>> area_hubs(const std::vector<area> &areas)
{
    std::vector<int> order(areas.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = int(k);
    const auto size_of = [&areas](int k) {
        const area &a = areas[size_t(k)];
        return double(a.right - a.left) * double(a.bottom - a.top);
    };
    std::stable_sort(order.begin(), order.end(), [&size_of](int l, int r) { return size_of(l) < size_of(r); });
    qint64 corners = 0;
    for (const area &a : areas)
        corners += qint64(a.outline.size());
    qint64 work = 0;
    const qint64 budget = 4 * corners + 16 * qint64(areas.size());
    std::vector<quint8> joined(areas.size(), 0);
    std::vector<int> members;
    std::vector<std::vector<int>> hubs;
    for (size_t s = 0; s < order.size() && work <= budget; ++s) {
        const area &seed = areas[size_t(order[s])];
        QPoint p;
        if (joined[size_t(order[s])] || !point_inside(seed, p, work))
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
        if (members.size() < size_t(touch_graph::hub_minimum))
            continue;
        std::vector<int> hub;
        hub.reserve(members.size());
        for (const int k : members) {
            joined[size_t(k)] = 1;
            hub.push_back(areas[size_t(k)].position);
        }
        hubs.push_back(std::move(hub));
    }
    return hubs;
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
    std::vector<quint8> taken(size_t(list.size()), 0);
    std::vector<area> areas;
    for (const int layer : {int(layer_copper_top), int(layer_copper_bottom)}) {
        if (!collect_areas(list, layer, taken, areas))
            continue;
        for (std::vector<int> &hub : area_hubs(areas)) {
            for (const int position : hub) {
                taken[size_t(position)] = 1;
                ++hub_count[size_t(position)];
            }
            crowds.members.push_back(std::move(hub));
        }
    }
}

// The crowds of copies: copper objects of the kinds compared by every field
// (texts, polygons, polylines, rectangles, ellipses ...) in no hub yet that
// hold the same of everything the pair test reads, where at least
// hub_minimum are alike. The pair test answers alike for every two of
// them, so one test of two of them (both ways) tells whether every two
// touch; alike objects that do not (a text without strokes) stay as they
// are.
void touch_graph::find_copy_hubs(std::vector<int> &hub_count, touch_pair_shapes &pairs)
{
    const int n = list.size();
    std::vector<std::pair<uint, int>> keyed;
    for (int i = 0; i < n; ++i) {
        const geometry &g = shapes[size_t(i)];
        if (!g.copper || !touch_geometry::compared_by_every_field(g.kind) || hub_count[size_t(i)] || !more[size_t(i)])
            continue;
        keyed.push_back({touch_geometry::hash(g, *more[size_t(i)]), i});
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
                    if (touch_geometry::same_records(shapes[size_t(first)], *more[size_t(first)], shapes[size_t(i)],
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
                if (c.size() < size_t(hub_minimum) || !(pairs.touch(c[0], c[1]) && pairs.touch(c[1], c[0])))
                    continue;
                for (const int i : c)
                    ++hub_count[size_t(i)];
                crowds.members.push_back(std::move(c));
            }
        }
        k = end;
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
