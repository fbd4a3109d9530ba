// The view's two painting hooks: under the drawing the background, page,
// origin cross-hair and grid; over it (after the scene's rendering) the
// ratsnest, the tool previews, the edit tools' hover marks and the
// selection handles.

#include <QLabel>
#include <QPainter>

#include <cmath>

#include "canvas/paint/object_painter.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/board/ratsnest.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"

void myGraphicsView::drawBackground(QPainter *painter, const QRectF &rect)
{
    // The colours are set before the picture is painted, and follow the kind of document this view
    // shows.
    set_selection_colours(colour_items[is_schematic ? colour_sch_selection : colour_pcb_selection].colour);
    // The selection nodes follow the selection after an undo changed it.
    if (selection_nodes_stale) {
        collect_selection_nodes();
        selection_nodes_stale = 0;
    }
    // The cache gets the first try; the picture is painted directly when it reports false.
    if (!picture_cache.paint(this, painter))
        paint_picture(painter, rect);
}

void myGraphicsView::paint_picture(QPainter *painter, const QRectF &rect)
{
    const bool project = file_type == file_project;
    if (is_schematic && project && !preview) {
        painter->fillRect(rect, colour_items[colour_sch_background].colour);
        const qint32 w = page_width;
        const qint32 h = page_height;
        // The page is centred on the scene's zero point: a width of 1000 starts at -500. The
        // background fill has to come first, or it would cover the page.
        painter->fillRect(QRect(-(w / 2), -(h / 2), w, h), colour_items[colour_sch_page].colour);
    } else if (is_schematic) {
        painter->fillRect(rect, colour_items[colour_sch_page].colour);
    } else {
        painter->fillRect(rect, colour_items[colour_pcb_background].colour);
    }
    // The grid goes under the document, which is rendered last.
    if (!preview)
        paint_grid(painter);
    if (myGraphicsScene *document = current_scene)
        document->render(painter, painter->worldTransform());
}

void myGraphicsView::paint_grid(QPainter *painter)
{
    const bool project = file_type == file_project;
    QPen grid(colour_items[is_schematic ? colour_sch_grid : colour_pcb_grid].colour, 0, Qt::DashLine, Qt::SquareCap,
              Qt::BevelJoin);
    // A cosmetic pen keeps the lines one pixel wide at any zoom.
    grid.setCosmetic(true);
    painter->setPen(grid);
    // The cross-hair shows in files that are not projects, and on a project's board while the
    // origin is being set.
    if (!project || (!is_schematic && tool == tool_set_origin)) {
        // The ends are fixed scene coordinates, not distances from the origin.
        painter->drawLine(QLineF(origin.x(), -2000000, origin.x(), 2000000));
        painter->drawLine(QLineF(-2000000, origin.y(), 2000000, origin.y()));
    }
    if (is_schematic && project) {
        // A project sheet shows no grid.
    } else {
        const double s = is_schematic ? 10000.0 : snap_step(this);
        const bool grid_shown = is_schematic || (pcb_grid_visible && s > 0);
        const double m11 = transform().m11();
        // Dots are drawn only while they stand roughly more than 10 pixels apart. At a scale of
        // 0.002 a step of 10000 beats the limit of 5000 and shows; at 0.0005 the limit is 20000
        // and the grid disappears. Testing m11 first keeps the division from zero, and a step
        // above zero is what lets the loops below end.
        if (grid_shown && m11 > 0 && s > std::trunc(10 / m11)) {
            // The two corners of the widget, taken into scene coordinates, bound the area to fill.
            const QPointF p = mapToScene(QPoint(0, 0));
            const QPointF q = mapToScene(QPoint(width(), height()));
            const qint64 x0 = qRound64(p.x()), y0 = qRound64(p.y());
            const qint64 x1 = qRound64(q.x()), y1 = qRound64(q.y());
            QVector<QPointF> dots;
            // The loop starts one step early because trunc rounds towards zero: with a step of
            // 10000, x0 = -25000 gives index -2, and the extra step makes it -3, or -30000, which
            // lies outside the view. The end test follows the drawing, so the far edge is covered
            // too.
            for (qint64 i = qint64(std::trunc(x0 / s)) - 1;; ++i) {
                // Multiplying the index anew, rather than adding up steps, keeps rounding errors
                // of a fractional step from piling up.
                const qint64 x = qint64(std::trunc(i * s));
                for (qint64 j = qint64(std::trunc(y0 / s)) - 1;; ++j) {
                    const qint64 y = qint64(std::trunc(j * s));
                    dots.append(QPointF(x, y));
                    if (y >= y1)
                        break;
                }
                if (x >= x1)
                    break;
            }
            painter->drawPoints(dots.constData(), dots.size());
        }
    }
}

void myGraphicsView::drawForeground(QPainter *painter, const QRectF &)
{
    const QTransform m = painter->worldTransform();
    if (preview)
        return;
    // From here on points are mapped through m by hand, so that pen widths, marks and handles are
    // measured in pixels. The early return above leaves the painter untouched.
    painter->setWorldMatrixEnabled(false);
    if (!is_schematic && file_type == file_project) {
        // The ratsnest is rebuilt at painting time, so several changes between two paints cost one
        // rebuild. The guard makes this view's scene the current document meanwhile.
        if (ratsnest_stale) {
            ratsnest_stale = 0;
            const current_document_guard board(this, scene);
            rebuild_ratsnest();
        }
        QPen pen(colour_items[colour_ratsnest].colour, 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        const QRectF area = painter_detail::device_area(painter);
        for (const ratsnest_line &line : qAsConst(ratsnest_lines)) {
            if (!line.a || !line.b)
                continue;
            // A node's own point does not change during a drag, so the offset is added for moving
            // nodes: (100, 0) with a drag of (50, 0) is drawn from (150, 0). A line between a
            // moving and a resting node stretches.
            const QPoint a = line.a->point + (line.a->moving ? drag_delta : QPoint());
            const QPoint b = line.b->point + (line.b->moving ? drag_delta : QPoint());
            painter_detail::draw_segment(painter, area, m.map(a), m.map(b), 0);
        }
        if (dynamic_ratsnest_on) {
            pen.setColor(colour_items[colour_dynamic_ratsnest].colour);
            painter->setPen(pen);
            painter->drawLine(m.map(cursor_point), m.map(ratsnest_target));
        }
    }
    // The running tool draws first, and its result decides whether the handles follow.
    if (tool_preview(painter, m))
        selection_handles(painter);
    painter->setWorldMatrixEnabled(true);
}

// A hover mark: a circle of a 2-pixel pen in the box (x - 5, y - 5) to (x + 3, y + 3).
static void hover_mark(QPainter *painter, const QTransform &m, const QPoint &at, const QColor &colour)
{
    const QPoint p = m.map(at);
    painter->setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + 3, p.y() + 3)));
}

void myGraphicsView::edit_node_marks(QPainter *painter, const QTransform &m)
{
    const double m11 = m.m11();
    // This is the scene length of 20 pixels, for example 2000 at a scale of 0.01. Wires and
    // outlines wider than that get marks at their ends in the inverse colour, which stand out
    // against the highlighted stroke.
    const double wide = m11 > 0 ? 20 / m11 : 0;
    // A node under the cursor takes precedence over its wire, and a wire over a shape.
    if (hover_wire && hover_node) {
        hover_mark(painter, m, hover_node->point + drag_delta, selection_colour);
    } else if (hover_wire) {
        set_default_colour(selection_colour);
        paint_object(hover_wire, painter, m);
        if (hover_wire->penwidth > wide) {
            for (const node_data *end : {hover_wire->node1, hover_wire->node2}) {
                if (end)
                    hover_mark(painter, m, end->point + drag_delta, selection_colour_inverse);
            }
        }
    } else if (hover_shape) {
        const int count = hover_shape->points.size();
        // The index is checked against the current point count, so an index out of range draws no
        // mark instead of reading past the list.
        const bool valid = hover_index >= 0 && hover_index < count;
        if (hover_on_vertex) {
            if (valid)
                hover_mark(painter, m, hover_shape->points.at(hover_index) + drag_delta, selection_colour);
        } else {
            set_default_colour(selection_colour);
            hover_shape->paint_outline(painter, m);
            if (valid && hover_shape->penwidth > wide) {
                // The hovered edge runs from the preceding point to the one at hover_index. Index
                // 0 means the closing edge: with four points its other end is point 3.
                const int before = hover_index == 0 ? count - 1 : hover_index - 1;
                hover_mark(painter, m, hover_shape->points.at(hover_index) + drag_delta, selection_colour_inverse);
                hover_mark(painter, m, hover_shape->points.at(before) + drag_delta, selection_colour_inverse);
            }
        }
    }
}

// The preview of the running tool; false when no selection handles may be drawn.
bool myGraphicsView::tool_preview(QPainter *painter, const QTransform &m)
{
    const bool previewing = placement_pending && tool_preview_on;
    switch (tool) {
    case tool_select:
    case tool_add:
        // Handles are held back while a placement is pending. The other tools all fall through to
        // the true at the end, whether or not they draw a preview.
        return !placement_pending;
    case tool_edit_node:
        edit_node_marks(painter, m);
        break;
    case tool_connection:
        if (previewing && route_segment) {
            // The loose end sticks to the node under the cursor if there is one. The segment
            // record itself is updated here, during painting.
            route_segment->point2 = cursor_node ? cursor_node->point : cursor_point;
            set_default_colour(selection_colour_translucent);
            paint_object(route_segment, painter, m);
            if (is_schematic) {
                QPen guide(selection_colour_translucent, 0, Qt::DotLine);
                painter->setPen(guide);
                painter->drawLine(m.map(wire_guide_point), m.map(route_segment->point2));
            }
        }
        break;
    case tool_polyline:
        if (previewing && drawing_polyline && !drawing_polyline->points.isEmpty()) {
            // The last point is the floating one and is overwritten with the cursor position; the
            // test for an empty list must come first, as last() needs an element.
            drawing_polyline->points.last() = cursor_point;
            set_default_colour(selection_colour_translucent);
            paint_object(drawing_polyline, painter, m);
        }
        break;
    case tool_polygon:
    case tool_ground_plane:
        if (previewing && drawing_polygon && !drawing_polygon->points.isEmpty()) {
            drawing_polygon->points.last() = cursor_point;
            set_default_colour(selection_colour_translucent);
            paint_object(drawing_polygon, painter, m);
        }
        break;
    case tool_circle:
    case tool_rectangle:
        if (previewing && drawing_shape) {
            // The rectangle between the two corners, both included.
            const qint32 x1 = std::min(press_point.x(), cursor_point.x());
            const qint32 x2 = std::max(press_point.x(), cursor_point.x());
            const qint32 y1 = std::min(press_point.y(), cursor_point.y());
            const qint32 y2 = std::max(press_point.y(), cursor_point.y());
            drawing_shape->point1 = QPoint(x1, y1);
            // Both corners count, hence the one added: a press at x = 10 and a cursor at x = 4
            // give x1 = 4 and a width of 7. A press without movement gives a 1 by 1 shape.
            drawing_shape->width = x2 - x1 + 1;
            drawing_shape->height = y2 - y1 + 1;
            set_default_colour(selection_colour_translucent);
            paint_object(drawing_shape, painter, m);
        }
        break;
    case tool_ruler:
        if (placement_pending) {
            painter->setPen(QPen(selection_colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawLine(m.map(cursor_point), m.map(ruler_start));
            // The label is a widget rather than part of the painting, so it has to be shown and
            // hidden explicitly.
            ruler_label->show();
        } else {
            ruler_label->hide();
        }
        break;
    case tool_edit_component:
        set_default_colour(selection_colour);
        for (const object_data *hovered : {hover_ident, hover_value, hover_pad}) {
            if (hovered)
                paint_object(hovered, painter, m);
        }
        break;
    default:
        break;
    }
    return true;
}

void myGraphicsView::selection_handles(QPainter *painter)
{
    const QRect r = selection_rect(selection_rect_stale);
    // An empty selection rectangle gets no handles.
    if (r.isNull())
        return;
    // The handles are laid out in pixels, so they keep their size at any zoom.
    const QRect b = item_screen_box(this, r);
    const int l = b.left(), rr = b.right(), t = b.top(), bt = b.bottom();
    const int cx = (l + rr) / 2;
    const int cy = (t + bt) / 2;
    QPen pen(Qt::black, 0, Qt::SolidLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::white);
    // Inclusive 5 x 5 pixel squares just outside the box.
    const int right = rr, left = l - 5, middle_x = cx - 3;
    const int bottom = bt, top = t - 5, middle_y = cy - 3;
    const QPoint corners[8] = {{right, bottom}, {right, top},       {left, bottom},    {left, top},
                               {middle_x, top}, {middle_x, bottom}, {right, middle_y}, {left, middle_y}};
    // A rectangle of 4 by 4 with a one pixel outline covers 5 by 5. For a box from 100 to 200 the
    // left squares cover 95 to 99, the right ones 200 to 204 and the middle ones 147 to 151.
    for (const QPoint &c : corners)
        painter->drawRect(QRect(c.x(), c.y(), 4, 4));
}
