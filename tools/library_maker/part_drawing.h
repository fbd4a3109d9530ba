#pragma once
// Drawing helpers for the library and example tools: they add nodes and
// objects to the current document (the design layer's own records, no
// window) in internal units, the way the editors would leave them.

#include <QPoint>
#include <QString>
#include <QVector>

class myComponent;
struct node_data;
struct object_data;

// Millimetres to internal units (100000 per inch), rounded.
qint32 mm(double millimetres);

namespace drawing {

node_data *node(QPoint at);
// A new object on the layer, in the current scene, owned by owner when given.
object_data *object(quint8 kind, quint8 layer, myComponent *owner = nullptr);
object_data *polyline(quint8 layer, const QVector<QPoint> &points, double pen, myComponent *owner = nullptr);
object_data *polygon(quint8 layer, const QVector<QPoint> &points, double pen, bool filled,
                     myComponent *owner = nullptr);
object_data *rectangle(quint8 layer, QPoint top_left, qint32 width, qint32 height, double pen,
                       myComponent *owner = nullptr);
// An ellipse given by its centre and its full width and height.
object_data *ellipse(quint8 layer, QPoint centre, qint32 width, qint32 height, double pen, bool filled = false,
                     myComponent *owner = nullptr);
// An arc as a polyline from start to end degrees (clockwise on screen, 0 at
// +x), one vertex every step degrees.
QVector<QPoint> arc(QPoint centre, qint32 radius, double start, double end, double step = 15);
object_data *label(quint8 kind, quint8 layer, QPoint at, quint8 position, qint8 height, myComponent *owner = nullptr);
// A pin, port or power symbol on the wire layer: its own node at the point,
// its name shown at the position, text height 8.
object_data *named_connector(quint8 kind, QPoint at, const QString &name, quint8 position, quint8 shape,
                             myComponent *owner = nullptr);
// A schematic pin with its node.
object_data *pin(QPoint at, qint32 number, const QString &name, quint8 position, quint8 shape,
                 myComponent *owner = nullptr);
// A part pin of a multi-part symbol (no node).
object_data *part_pin(int part, QPoint at, qint32 number, const QString &name, quint8 position, quint8 shape);
// A pad with its node: through-hole when drill > 0, else on the top copper.
object_data *pad(QPoint at, qint32 number, quint8 shape, qint32 width, qint32 height, qint32 drill,
                 myComponent *owner = nullptr);
// A wire or track between two nodes.
object_data *wire(node_data *a, node_data *b, quint8 layer, double pen);

}  // namespace drawing

// Recomputes the cached geometry of every object of the current document.
void update_current_geometry();
