/*
 * Builds small boards in memory for tests and works out nets, groups, ratsnest lines and
 * insulation marks on them by plain scans. The test_board constructor makes its own view and scene
 * the current document, and the functions that take no list read from whichever document is
 * current. The builders fill in nodes and fields first and then go through add, which puts the
 * object in the scene list and has its geometry worked out. List order carries through to the
 * results: it decides group numbers, how conflicting nets settle and which of two equally near
 * pads is joined.
 */
#include "board_fixture.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/font/vector_font.h"
#include "shape_distance.h"

test_board::test_board()
{
    set_current_data(&view, &scene);
}

test_board::~test_board()
{
    // The current pointers are cleared first, because view and scene are members and are destroyed
    // right after this body.
    set_current_data(nullptr, nullptr);
    // The counterparts stand in no component list of the view, so they are deleted from here.
    qDeleteAll(counterparts);
}

// A node used only by tracks gets no owner here, while pad and via set theirs. literal_mark uses
// that difference to tell where a net may pass.
node_data *test_board::node(qint32 x, qint32 y)
{
    auto *n = new node_data;
    n->point = QPoint(x, y);
    view.nodes.append(n);
    return n;
}

myComponent *test_board::footprint(bool linked)
{
    auto *c = new myComponent;
    view.components.append(c);
    // The link runs both ways. reference_connectivity clears the nets of pads whose footprint has
    // no counterpart, so unlinked pads end up with whatever the touching copper gives them.
    if (linked) {
        auto *s = new myComponent;
        counterparts.append(s);
        c->counterpart = s;
        s->counterpart = c;
    }
    return c;
}

// Callers set the fields and nodes before coming here, since the geometry is worked out from them
// at once. A field changed afterwards needs a refresh.
object_data *test_board::add(object_data *o, myComponent *fp)
{
    if (fp)
        fp->add_object(o);
    scene.object_list.append(o);
    o->update_geometry();
    return o;
}

object_data *test_board::pad(qint32 x, qint32 y, qint32 w, qint32 h, quint8 shape, qint32 net, myComponent *fp,
                             quint8 from, quint8 to)
{
    auto *o = new object_data(kind_pad);
    o->layer = from;
    o->layerto = to;
    o->width = w;
    o->height = h;
    o->shape = shape;
    o->node1 = node(x, y);
    o->node1->owner = o;
    // The net is kept on the node; the object's own net is filled in from there by
    // reference_connectivity.
    o->node1->net = net;
    return add(o, fp);
}

object_data *test_board::via(qint32 x, qint32 y, qint32 diameter, quint8 from, quint8 to)
{
    auto *o = new object_data(kind_via);
    o->layer = from;
    o->layerto = to;
    o->width = o->height = diameter;
    o->drill = diameter / 2;
    o->node1 = node(x, y);
    o->node1->owner = o;
    return add(o);
}

object_data *test_board::track(node_data *a, node_data *b, double pen, quint8 layer)
{
    auto *o = new object_data(kind_wire);
    o->layer = o->layerto = layer;
    o->penwidth = pen;
    o->node1 = a;
    o->node2 = b;
    // Both ends have to list the track, because literal_mark goes from node to node through
    // connected.
    a->connected.append(o);
    b->connected.append(o);
    return add(o);
}

object_data *test_board::polygon(const QVector<QPoint> &points, bool filled, double pen, quint8 layer, quint8 kind)
{
    auto *o = new object_data(kind);
    o->layer = o->layerto = layer;
    o->points = points;
    o->fillpolygon = filled;
    o->penwidth = pen;
    return add(o);
}

object_data *test_board::rectangle(qint32 x, qint32 y, qint32 w, qint32 h, bool filled, double pen, quint8 layer)
{
    auto *o = new object_data(kind_rectangle);
    o->layer = o->layerto = layer;
    o->point1 = QPoint(x, y);
    o->width = w;
    o->height = h;
    o->fillpolygon = filled;
    o->penwidth = pen;
    return add(o);
}

object_data *test_board::ellipse(qint32 x, qint32 y, qint32 w, qint32 h, bool filled, quint8 layer)
{
    auto *o = new object_data(kind_ellipse);
    o->layer = o->layerto = layer;
    o->point1 = QPoint(x, y);
    o->width = w;
    o->height = h;
    o->fillpolygon = filled;
    return add(o);
}

object_data *test_board::text(qint32 x, qint32 y, const QString &content, qint8 height, quint8 layer)
{
    auto *o = new object_data(kind_text);
    o->layer = o->layerto = layer;
    o->point1 = QPoint(x, y);
    o->text = content;
    o->textheight = height;
    o->textposition = pos_right;
    return add(o);
}

void test_board::translate(qint32 dx, qint32 dy)
{
    // Nodes and the objects' own points move in separate passes. The geometry is worked out again
    // once both are in place, since pads, vias and tracks take their position from nodes.
    for (node_data *n : view.nodes)
        n->point += QPoint(dx, dy);
    for (object_data *o : scene.object_list)
        o->move_by(dx, dy);
    refresh();
}

void test_board::move_far(int side_x, int side_y)
{
    qint64 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool first = true;
    // The first point sets all four limits, so the starting zeros do not count as a point. On an
    // empty board they stay 0 and the shift finds nothing to move.
    auto take = [&](const QPoint &p) {
        x1 = first ? p.x() : std::min<qint64>(x1, p.x());
        x2 = first ? p.x() : std::max<qint64>(x2, p.x());
        y1 = first ? p.y() : std::min<qint64>(y1, p.y());
        y2 = first ? p.y() : std::max<qint64>(y2, p.y());
        first = false;
    };
    for (const node_data *n : view.nodes)
        take(n->point);
    for (const object_data *o : scene.object_list) {
        // point1 is taken from every object, also from those placed by nodes, so its value counts
        // towards the limits there too.
        take(o->point1);
        for (const QPoint &p : o->points)
            take(p);
    }
    constexpr qint64 edge = (qint64(1) << 30) - (1 << 16) + 1;
    // Works out one axis in 64 bits; the result is narrowed afterwards. With x from 100 to 500,
    // side 1 gives 1073676289 - 500 = 1073675789, which puts 500 on the edge, and side 0 gives
    // 16777217 - 100 = 16777117, which puts 100 at 2^24 + 1.
    auto shift = [](int side, qint64 low, qint64 high) {
        return side > 0 ? edge - high : (side < 0 ? -edge - low : (qint64(1) << 24) + 1 - low);
    };
    translate(qint32(shift(side_x, x1, x2)), qint32(shift(side_y, y1, y2)));
}

// Nodes and components keep their order and no geometry changes, so a result that differs
// afterwards depends on the order of the object list.
void test_board::reverse_list()
{
    std::reverse(scene.object_list.begin(), scene.object_list.end());
}

void test_board::refresh()
{
    for (object_data *o : scene.object_list)
        o->update_geometry();
}

namespace {
// A track through the origin at a random angle, from 1,000 to 300,000 units
// out on either side.
void crowded_copper_crossing(test_board &b, QRandomGenerator &random)
{
    // The three draws come in a fixed order, so a seed gives the same board again. Cutting the
    // ends to whole units moves them by less than one unit per axis, which the pen of 100 covers,
    // so the tracks still meet at the origin.
    const double angle = random.bounded(6.283185307179586);
    const double from = 1000 + random.bounded(299000.0), to = 1000 + random.bounded(299000.0);
    b.track(b.node(qint32(-from * std::cos(angle)), qint32(-from * std::sin(angle))),
            b.node(qint32(to * std::cos(angle)), qint32(to * std::sin(angle))), 100);
}
}  // namespace

void crowded_copper(test_board &b, crowd_kind kind, int n, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int i = 0; i < n; ++i) {
        switch (kind) {
        case crowd_kind::crossing_tracks:
            crowded_copper_crossing(b, random);
            break;
        // Tracks 100 wide touch while their centre lines are up to about 100 apart, so track 500
        // reaches roughly tracks 400 to 600.
        case crowd_kind::stacked_tracks:
            b.track(b.node(0, i), b.node(200000, i), 100);
            break;
        // Vias 0 and 7 share the point (0, 0) with diameters 5511 and 5518. The centres lie at
        // most 6 units apart, so the vias overlap one another.
        case crowd_kind::piled_vias:
            b.via(i % 7, 0, 5511 + i);
            break;
        case crowd_kind::mesh: {
            // With n = 6 the span is 3000 and the pairs sit at 0, 1000 and 2000, so each track
            // along x crosses each one along y inside their lengths.
            const qint32 at = qint32(i / 2) * 1000, span = qint32(n / 2) * 1000;
            if (i % 2 == 0)
                b.track(b.node(0, at), b.node(span, at), 100);
            else
                b.track(b.node(at, 0), b.node(at, span), 100);
            break;
        }
        case crowd_kind::diagonal_stacks: {
            // Tracks 0 to 3 start at x = 0, 100000, 5 and 100005. Neighbours in a stack are 5 /
            // sqrt(2), about 3.5 units, apart, so a pen of 200 reaches 56 places either way. The
            // stacks stay apart while n / 2 * 5 is well below 100000.
            const qint32 x = (i % 2) * 100000 + (i / 2) * 5;
            b.track(b.node(x, 0), b.node(x + 200000, 200000), 200);
            break;
        }
        case crowd_kind::crossing_beside_long:
            if (i % 2 == 0) {
                crowded_copper_crossing(b, random);
            } else {
                // The first long track lies at y = 401000, beyond the 300000 the crossing tracks
                // can reach, and the next ones follow 2000 apart, far more than their pen of 100.
                const qint32 y = 400000 + i * 1000;
                b.track(b.node(-(1 << 30) + 1, y), b.node((1 << 30) - 1, y), 100);
            }
            break;
        }
    }
    b.refresh();
}

void install_test_font()
{
    // The table is shared by the whole program, so the glyphs it held are dropped. The second
    // glyph starts as a copy of the first and gains a bar, which gives the two different outlines.
    vector_font.clear();
    char_symbol i;
    i.code = 'I';
    i.width = 6;
    i.strokes.append(char_line{2, 0, 2, -10});
    i.dots.append(char_point{2, -13});
    vector_font.insert(i.code, i);
    char_symbol q = i;
    q.code = '?';
    q.strokes.append(char_line{0, -10, 4, -10});
    vector_font.insert(q.code, q);
}

// The literal forms, as plain recursions over the whole list, with touching
// measured on the shapes themselves.
namespace {
const QList<object_data *> &objects()
{
    return current_scene_data->object_list;
}

// The shapes of the list a literal form walks, made once for the run (the
// geometry stays as it is while it runs); touches(i, j) is
// shapes_touch(list[i], list[j]) with the working clearances at 0.
struct literal_walk {
    explicit literal_walk(const QList<object_data *> &list) : list(list), shapes(list) {}
    bool touches(int i, int j) const { return shapes.too_close(i, j); }
    // Held by reference, so the list has to outlive the walk and keep its order: index i must mean
    // the same object here and in shapes.
    const QList<object_data *> &list;
    const shape_list shapes;
};

// Carries a net along the tracks through free nodes and vias and stops at pads, which keep their
// own. A node already holding the mark is not entered again, which ends the recursion on loops.
// Where pads of nets 3 and 5 share a free node, the one later in the list has the last word on it.
void literal_mark(node_data *node, qint32 mark)
{
    node->net = mark;
    for (object_data *t : node->connected) {
        node_data *other = t->node1 == node ? t->node2 : t->node1;
        if (other->net != mark && (!other->owner || other->owner->kind == kind_via))
            literal_mark(other, mark);
    }
}

// Spreads the net of object i to the copper touching it, using nets as they stand at that moment.
// Copper without a net takes it and spreads it further before the scan goes on. The object itself
// is skipped because its net equals its own.
void literal_propagate(const literal_walk &walk, int i)
{
    object_data *o = walk.list.at(i);
    if (o->net <= 0)
        return;
    for (int j = 0; j < walk.list.size(); ++j) {
        object_data *q = walk.list.at(j);
        if (!is_copper(q) || q->net == o->net || !walk.touches(i, j))
            continue;
        if (q->net == 0) {
            q->net = o->net;
            literal_propagate(walk, j);
        } else if (q->net < 0) {
        } else if (!q->owner) {
            // Two different nets meet and the other object is loose copper, so only that one is
            // marked as a conflict. The scan goes on with the net of o intact.
            q->net = -1;
        } else {
            // The other object belongs to a footprint. A loose track of net 2 on a footprint pad
            // of net 3 turns -1 and the pad keeps 3; two footprint pads both turn -1. With its net
            // gone, o has nothing left to spread.
            o->net = -1;
            if (o->owner)
                q->net = -1;
            return;
        }
    }
}

// Object i must already hold a group above 0, since that is what keeps reached objects from being
// entered again.
void literal_flood(const literal_walk &walk, int i)
{
    for (int j = 0; j < walk.list.size(); ++j) {
        object_data *q = walk.list.at(j);
        if (is_copper(q) && q->group <= 0 && walk.touches(i, j)) {
            q->group = walk.list.at(i)->group;
            literal_flood(walk, j);
        }
    }
}
}  // namespace

void reference_connectivity()
{
    // Only pads of linked footprints keep their nets; the rest start from 0, so nets left by an
    // earlier run cannot carry over.
    for (node_data *n : current_view_data->nodes) {
        if (!n->owner || n->owner->kind == kind_via)
            n->net = 0;
        else if (n->owner->kind == kind_pad && (!n->owner->owner || !n->owner->owner->counterpart))
            n->net = 0;
    }
    for (object_data *o : objects()) {
        if (o->kind == kind_pad && o->node1->net != 0)
            literal_mark(o->node1, o->node1->net);
    }
    for (object_data *o : objects()) {
        // A track whose ends were marked with different nets starts as a conflict, -1, and so does
        // not spread.
        if (o->kind == kind_wire)
            o->net = o->node1->net == o->node2->net ? o->node1->net : -1;
        else if (o->kind == kind_pad || o->kind == kind_via)
            o->net = o->node1->net;
        else
            o->net = 0;
    }
    reference_propagate_each();
}

void reference_propagate_each()
{
    // Zero clearances stay in force from before the shapes are made until the walk is over, so
    // only real contact counts as touching.
    const working_clearance_scope zero(0, 0, 0);
    const literal_walk walk(objects());
    for (int i = 0; i < walk.list.size(); ++i) {
        if (is_copper(walk.list.at(i)) && walk.list.at(i)->net > 0)
            literal_propagate(walk, i);
    }
}

void reference_number_groups()
{
    const working_clearance_scope zero(0, 0, 0);
    const literal_walk walk(objects());
    for (object_data *o : objects())
        o->group = -1;
    qint32 counter = 1;
    // Each copper object not yet reached opens the next group. If the first and third of three
    // tracks touch, they get 1 and the second gets 2; other kinds stay at -1.
    for (int i = 0; i < walk.list.size(); ++i) {
        object_data *o = walk.list.at(i);
        if (is_copper(o) && o->group <= 0) {
            o->group = counter++;
            literal_flood(walk, i);
        }
    }
}

// Joins the pads of each net, from 1 upwards, by repeatedly adding the nearest group of pads to a
// growing tree. A net whose pads lie in k groups gives k - 1 lines. Groups are numbered afresh
// here, so the nets have to be settled beforehand.
QVector<ratsnest_line> reference_ratsnest()
{
    QVector<ratsnest_line> lines;
    qint32 highest = 0;
    for (node_data *n : current_view_data->nodes) {
        if (n->owner && n->owner->kind == kind_pad)
            highest = std::max(highest, n->net);
    }
    reference_number_groups();
    for (qint32 net = 1; net <= highest; ++net) {
        QList<object_data *> rest, tree;
        for (object_data *o : objects()) {
            if (o->kind == kind_pad && o->node1->net == net)
                rest.append(o);
        }
        if (rest.isEmpty())
            continue;
        const qint32 g = rest.first()->group;
        for (int i = 0; i < rest.size();) {
            // Taking an entry out moves the next one to index i, so i advances only when nothing
            // was taken.
            if (rest.at(i)->group == g)
                tree.append(rest.takeAt(i));
            else
                ++i;
        }
        while (!rest.isEmpty()) {
            qint64 best = 9000000000000000000LL;
            object_data *bp = nullptr, *bs = nullptr;
            for (object_data *p : rest) {
                for (object_data *s : tree) {
                    const qint64 dx = p->node1->point.x() - s->node1->point.x();
                    const qint64 dy = p->node1->point.y() - s->node1->point.y();
                    // The strict comparison keeps the first pair found at equal distance, by the
                    // order of rest and then of tree.
                    if (dx * dx + dy * dy < best) {
                        best = dx * dx + dy * dy;
                        bp = p;
                        bs = s;
                    }
                }
            }
            lines.append({net, bp->node1, bs->node1});
            // The whole group comes over with the pad, as its other pads are already joined by
            // copper and need no line.
            const qint32 pg = bp->group;
            for (int i = 0; i < rest.size();) {
                if (rest.at(i)->group == pg)
                    tree.append(rest.takeAt(i));
                else
                    ++i;
            }
        }
    }
    return lines;
}

void reference_flood_group_in_list(const QList<object_data *> &list, object_data *object)
{
    const working_clearance_scope zero(0, 0, 0);
    QList<object_data *> with = list;
    int from = with.indexOf(object);
    if (from < 0) {
        // An object outside the list is added at the end of a copy so that it has a shape and an
        // index. The flood scans only the first list.size() entries, so it can start there but not
        // return to it.
        from = with.size();
        with.append(object);
    }
    // The walk never enters the object itself unless it is in the list.
    const literal_walk walk(with);
    struct flood {
        const literal_walk &walk;
        int size;
        void visit(int i) const
        {
            for (int j = 0; j < size; ++j) {
                object_data *q = walk.list.at(j);
                if (q->group <= 0 && is_copper(q) && walk.touches(i, j)) {
                    q->group = walk.list.at(i)->group;
                    visit(j);
                }
            }
        }
    };
    flood{walk, int(list.size())}.visit(from);
}

// The clearances are left as the caller set them. One failing pair marks both objects, so a mark
// tells that an object is involved but not with which other.
QVector<int> reference_insulation_marks(const QList<object_data *> &list)
{
    QVector<int> marks(list.size(), 0);
    for (int i = 0; i < list.size(); ++i) {
        for (int j = i + 1; j < list.size(); ++j) {
            const object_data *a = list.at(i);
            const object_data *b = list.at(j);
            if (is_copper(a) && is_copper(b) && a->net != b->net && !insulation_check_pair(a, b))
                marks[i] = marks[j] = 1;
        }
    }
    return marks;
}

// If the object is in the list itself, it is passed over because its net equals its own.
bool reference_insulation_check_object(const QList<object_data *> &list, const object_data *object)
{
    for (const object_data *q : list) {
        if (is_copper(q) && q->net != object->net && !insulation_check_pair(object, q))
            return false;
    }
    return true;
}
