// Cached geometry and the point test, in the plain form the editing code
// needs until the painter-based versions take over: the rectangles follow
// the rules of the painter for every kind whose extent does not depend on
// the stroke font; texts get an estimate from their length and height.

#include "canvas/geometry_bridge.h"

#include <cmath>

#include "canvas/my_graphics_view.h"
#include "design/design_state.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "shell/app_state.h"
#include "shell/current_document.h"
#include "shell/working_settings.h"

// Corners may come in either order. QRect counts both corners as inside, so a straight horizontal
// or vertical span is one unit thick and not empty.
static QRect span(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

static QRect points_box(const QVector<QPoint> &points, qint32 grow)
{
    // A size of -1 makes the rectangle empty for QRect::isEmpty(), whereas a box around no points
    // has no meaningful corners.
    if (points.isEmpty())
        return QRect(0, 0, -1, -1);
    qint32 x1 = points.first().x(), x2 = x1, y1 = points.first().y(), y2 = y1;
    for (const QPoint &p : points) {
        x1 = std::min(x1, p.x());
        x2 = std::max(x2, p.x());
        y1 = std::min(y1, p.y());
        y2 = std::max(y2, p.y());
    }
    return QRect(QPoint(x1 - grow, y1 - grow), QPoint(x2 + grow, y2 + grow));
}

// An object without an owner falls back to the component of the current view. The result may be
// null, and then the caller keeps the text it has.
static const myComponent *text_source(const object_data *object)
{
    if (object->owner)
        return object->owner;
    return current_view_data ? current_view_data->own_component : nullptr;
}

// Each character counts as a square of side h, and the box rises from point1. Four characters at
// textheight 10 give h 6000 and a box 24000 wide, from y - 6000 down to y.
static QRect text_box(const object_data *object)
{
    if (object->text.isEmpty())
        return QRect(0, 0, -1, -1);
    const qint32 h = std::max<qint32>(1, object->textheight) * 600;
    const qint32 w = qint32(object->text.size()) * h;
    return QRect(object->point1.x(), object->point1.y() - h, w, h);
}

// Besides the rectangle this rewrites data derived from elsewhere: wire ends from their nodes,
// ident and value texts from their component, and text anchors. It has to run again after such a
// source changes.
void refresh_geometry(object_data *object)
{
    const qint32 hp = qint32(std::trunc(object->penwidth * 0.5));
    QPoint at = object->node1 ? object->node1->point : object->point1;
    switch (object->kind) {
    case kind_wire: {
        if (object->node1)
            object->point1 = object->node1->point;
        if (object->node2)
            object->point2 = object->node2->point;
        const double minx = std::min(object->point1.x(), object->point2.x());
        const double miny = std::min(object->point1.y(), object->point2.y());
        const double dx = std::abs(double(object->point1.x()) - object->point2.x());
        const double dy = std::abs(double(object->point1.y()) - object->point2.y());
        // A wire from (0, 0) to (10000, 0) with pen width 1000 gets the rectangle at (-500, -500),
        // 11000 wide and 1000 high, so even a straight wire has an area.
        object->rect = QRect(qint32(std::trunc(minx - object->penwidth / 2)),
                             qint32(std::trunc(miny - object->penwidth / 2)), qint32(std::trunc(dx + object->penwidth)),
                             qint32(std::trunc(dy + object->penwidth)));
        break;
    }
    case kind_polyline:
        object->rect = points_box(object->points, hp);
        break;
    case kind_polygon:
    case kind_groundplane:
        // A filled outline is not widened by the pen.
        object->rect = points_box(object->points, object->fillpolygon ? 0 : hp);
        break;
    case kind_ellipse:
    case kind_rectangle:
        // The second corner is inclusive, hence the - 1: width 100 with hp 5 runs from -5 to 104,
        // which is 110 units.
        object->rect = QRect(QPoint(object->point1.x() - hp, object->point1.y() - hp),
                             QPoint(object->point1.x() + object->width - 1 + hp,
                                    object->point1.y() + object->height - 1 + hp));
        break;
    case kind_ident:
    case kind_value:
        if (const myComponent *source = text_source(object)) {
            if (object->kind == kind_value) {
                object->text = source->value;
            } else {
                object->text = source->ident;
                // Part 1 gets the letter A and part 2 gets B, but only for owned idents of
                // components with more than one part.
                if (object->owner && source->partcount > 1)
                    object->text += QChar('A' + source->part - 1);
            }
        }
        // Outside schematics the common ident height overwrites the object's own before the box is
        // measured from it.
        if (object->kind == kind_ident && current_view_data && !current_view_data->is_schematic)
            object->textheight = qint8(pcb_ident_height & 0xff);
        object->text_anchor = object->point1;
        object->rect = text_box(object);
        break;
    case kind_text:
        object->text_anchor = object->point1;
        object->rect = text_box(object);
        break;
    case kind_pad:
    case kind_via:
        object->rect = QRect(at.x() - object->width / 2, at.y() - object->height / 2, object->width, object->height);
        // The hole is included when the object spans several layers, because the drill can be
        // wider than the copper.
        if (object->layer != object->layerto)
            object->rect = object->rect.united(
                QRect(at.x() - object->drill / 2, at.y() - object->drill / 2, object->drill, object->drill));
        break;
    case kind_partpin:
        // Part pins have an extent only in a symbol file. There they are placed by point1, not by
        // a node, and then share the pin's rectangle.
        if (file_type != file_symbol) {
            object->rect = QRect(0, 0, -1, -1);
            break;
        }
        at = object->point1;
        Q_FALLTHROUGH();
    case kind_pin: {
        // The square matches the cross of an unconnected pin. The stem adds 20000 units to one
        // side, to the right for positions not named here; number and name are not covered.
        QRect r(at.x() - 1000, at.y() - 1000, 2000, 2000);
        if (object->shape != 0) {
            switch (object->textposition) {
            case pos_left:
                r = r.united(span(at.x() - 20000, at.y(), at.x(), at.y()));
                break;
            case pos_top:
                r = r.united(span(at.x(), at.y() - 20000, at.x(), at.y()));
                break;
            case pos_bottom:
                r = r.united(span(at.x(), at.y(), at.x(), at.y() + 20000));
                break;
            default:
                r = r.united(span(at.x(), at.y(), at.x() + 20000, at.y()));
                break;
            }
        }
        object->rect = r;
        break;
    }
    case kind_port:
    case kind_power:
        object->rect = QRect(at.x() - 5000, at.y() - 5000, 10000, 10000);
        break;
    default:
        break;
    }
    if (object->owner)
        object->owner->update_rect();
}

// The absolute value serves mirrored views, and the fallback of 1 keeps the division in
// object_hit() from meeting zero.
static double view_scale()
{
    if (current_view) {
        const double s = std::fabs(current_view->transform().m11());
        if (s > 0)
            return s;
    }
    return 1.0;
}

// Takes scene coordinates. An object counts as shown if at least one layer from layer to layerto
// is visible; without view data every layer does.
bool object_hit(object_data *object, qint32 x, qint32 y)
{
    const view_data *view = current_view_data;
    if (object->layer > object->layerto)
        return false;
    bool shown = false;
    for (int i = object->layer; i <= object->layerto && i < layer_count; ++i) {
        if (!view || view->layer_flags[i].visible)
            shown = true;
    }
    if (!shown)
        return false;
    // Four screen pixels in scene units: at scale 0.01 this is 400.
    const double tolerance = 4.0 / view_scale();
    if (object->kind == kind_wire && object->node1 && object->node2) {
        QPointF a = object->node1->point;
        QPointF b = object->node2->point;
        // Each end is shifted on its own, so a wire with one dragged node is tested along its
        // stretched course.
        if (object->moving || object->node1->moving)
            a += drag_delta;
        if (object->moving || object->node2->moving)
            b += drag_delta;
        const QPointF p(x, y);
        const QPointF d = b - a;
        const double len2 = d.x() * d.x() + d.y() * d.y();
        // Position of the nearest point along the wire, held between 0 and 1 so that the ends are
        // not extended. A wire of no length uses its start.
        double t = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0.0;
        t = std::max(0.0, std::min(1.0, t));
        const QPointF q = a + t * d;
        const double dist = std::hypot(p.x() - q.x(), p.y() - q.y());
        return dist <= std::max(object->penwidth / 2, tolerance);
    }
    const QRect r = object->drag_rect();
    if (r.isEmpty())
        return false;
    // Truncation leaves no margin once the scale exceeds 4.
    const qint32 t = qint32(tolerance);
    return r.adjusted(-t, -t, t, t).contains(x, y);
}
