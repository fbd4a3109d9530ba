/*
 * Builds design records straight into the current view and scene: nodes go to current_view_data,
 * objects to current_scene_data and, when an owner is given, to that component as well. The
 * helpers that add an object get it from object() and then fill in its fields, so it is in the
 * scene before it is complete. A document therefore has to be current before any drawing, and
 * update_current_geometry has to run after it.
 */
#include "tools/library_maker/part_drawing.h"

#include <QtMath>

#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

// An inch is 25.4 mm, so 2.54 mm gives 10000 units and 1 mm gives 3937 (3937.008 rounded).
qint32 mm(double millimetres)
{
    return qRound(millimetres * 100000.0 / 25.4);
}

namespace drawing {

node_data *node(QPoint at)
{
    auto *n = new node_data;
    n->point = at;
    current_view_data->nodes.append(n);
    return n;
}

// layerto starts equal to layer, which keeps the object on one layer; pads with a hole and vias
// widen the span afterwards.
object_data *object(quint8 kind, quint8 layer, myComponent *owner)
{
    auto *o = new object_data(kind);
    o->layer = layer;
    o->layerto = layer;
    current_scene_data->insert_object(o);
    if (owner)
        owner->add_object(o);
    return o;
}

object_data *polyline(quint8 layer, const QVector<QPoint> &points, double pen, myComponent *owner)
{
    object_data *o = object(kind_polyline, layer, owner);
    o->points = points;
    o->penwidth = pen;
    return o;
}

object_data *polygon(quint8 layer, const QVector<QPoint> &points, double pen, bool filled, myComponent *owner)
{
    object_data *o = object(kind_polygon, layer, owner);
    o->points = points;
    o->penwidth = pen;
    o->fillpolygon = filled ? 1 : 0;
    return o;
}

object_data *rectangle(quint8 layer, QPoint top_left, qint32 width, qint32 height, double pen, myComponent *owner)
{
    object_data *o = object(kind_rectangle, layer, owner);
    o->point1 = top_left;
    o->width = width;
    o->height = height;
    o->penwidth = pen;
    return o;
}

object_data *ellipse(quint8 layer, QPoint centre, qint32 width, qint32 height, double pen, bool filled,
                     myComponent *owner)
{
    object_data *o = object(kind_ellipse, layer, owner);
    // point1 is the top left corner, not the centre. The halves are whole numbers: a width of 101
    // moves it left by 50.
    o->point1 = centre - QPoint(width / 2, height / 2);
    o->width = width;
    o->height = height;
    o->penwidth = pen;
    o->fillpolygon = filled ? 1 : 0;
    return o;
}

QVector<QPoint> arc(QPoint centre, qint32 radius, double start, double end, double step)
{
    QVector<QPoint> points;
    // The sweep is cut into equal parts no longer than step, so both ends are met exactly: 0 to 90
    // with step 20 gives 5 parts of 18 degrees and 6 points. step must be above zero; equal start
    // and end still give two points.
    const int count = qMax(1, qCeil(qAbs(end - start) / step));
    for (int i = 0; i <= count; ++i) {
        const double a = qDegreesToRadians(start + (end - start) * i / count);
        points.append(centre + QPoint(qRound(radius * qCos(a)), qRound(radius * qSin(a))));
    }
    return points;
}

object_data *label(quint8 kind, quint8 layer, QPoint at, quint8 position, qint8 height, myComponent *owner)
{
    object_data *o = object(kind, layer, owner);
    o->point1 = at;
    o->textposition = position;
    o->textheight = height;
    return o;
}

object_data *named_connector(quint8 kind, QPoint at, const QString &name, quint8 position, quint8 shape,
                             myComponent *owner)
{
    object_data *o = object(kind, layer_wire, owner);
    node_data *n = node(at);
    // The link runs both ways: the object finds its place through node1, and the node finds its
    // object through owner.
    o->node1 = n;
    n->owner = o;
    o->text = name;
    o->textposition = position;
    o->shape = shape;
    o->textheight = 8;
    return o;
}

object_data *pin(QPoint at, qint32 number, const QString &name, quint8 position, quint8 shape, myComponent *owner)
{
    object_data *o = named_connector(kind_pin, at, name, position, shape, owner);
    o->number = number;
    return o;
}

object_data *part_pin(int part, QPoint at, qint32 number, const QString &name, quint8 position, quint8 shape)
{
    object_data *o = object(kind_partpin, layer_wire);
    // The drill field carries the part number here, and point1 the position, since a part pin has
    // no node to hold it.
    o->drill = part;
    o->point1 = at;
    o->number = number;
    o->text = name;
    o->textposition = position;
    o->shape = shape;
    o->textheight = 8;
    return o;
}

object_data *pad(QPoint at, qint32 number, quint8 shape, qint32 width, qint32 height, qint32 drill, myComponent *owner)
{
    object_data *o = object(kind_pad, layer_copper_top, owner);
    // A pad with a hole spans top to bottom copper; without one it stays on the top layer.
    o->layerto = drill > 0 ? layer_copper_bottom : layer_copper_top;
    node_data *n = node(at);
    o->node1 = n;
    n->owner = o;
    o->number = number;
    o->shape = shape;
    o->width = width;
    o->height = height;
    o->drill = drill;
    return o;
}

object_data *wire(node_data *a, node_data *b, quint8 layer, double pen)
{
    object_data *w = object(kind_wire, layer);
    w->node1 = a;
    w->node2 = b;
    // The ends are copied from the nodes as they stand now, and both nodes list the wire in
    // connected, so connections can be followed from either side.
    w->point1 = a->point;
    w->point2 = b->point;
    w->penwidth = pen;
    a->connected.append(w);
    b->connected.append(w);
    return w;
}

}  // namespace drawing

// Covers the current scene alone; a project with several documents has to make each one current in
// turn, as finish_board does.
void update_current_geometry()
{
    for (object_data *o : current_scene_data->object_list)
        o->update_geometry();
}
