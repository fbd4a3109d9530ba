// The drawing tools: the start of a route (wire or track), polylines,
// polygons and ground-plane outlines vertex by vertex, and circles and
// rectangles by dragging. What is drawn lives in the view's drawing links
// until its undo step takes it; every vertex and corner is taken from the
// cursor as the mouse left it, never from what a repaint drew.

#include <QCoreApplication>
#include <QMessageBox>
#include <QMouseEvent>

#include "canvas/commands/add_object.h"
#include "canvas/tools/routing.h"
#include "canvas/tools/snapping.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "design/board/board_connectivity.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {
quint8 fill_default(const myGraphicsView *view)
{
    return view->is_schematic ? sch_fill_polygon : pcb_fill_polygon;
}

// The rectangle between two corners, both included.
void set_shape_geometry(object_data *shape, const QPoint &a, const QPoint &b)
{
    const qint64 x1 = std::min(a.x(), b.x());
    const qint64 x2 = std::max(a.x(), b.x());
    const qint64 y1 = std::min(a.y(), b.y());
    const qint64 y2 = std::max(a.y(), b.y());
    shape->point1 = QPoint(qint32(x1), qint32(y1));
    shape->width = qint32(std::min<qint64>(x2 - x1 + 1, INT32_MAX));
    shape->height = qint32(std::min<qint64>(y2 - y1 + 1, INT32_MAX));
}
}  // namespace

void myGraphicsView::connection_press(QMouseEvent *event)
{
    if (is_schematic) {
        active_layer = layer_wire;
        bend_direction = '?';
    }
    if (click_count == 1) {
        net_highlight_on = 0;
        // The view owns the segment being drawn until the route's command
        // takes it (the routing commands leave the link none then).
        delete route_segment;
        auto *wire = new object_data(kind_wire);
        wire->point1 = press_point;
        wire->point2 = press_point;
        wire->layer = wire->layerto = active_layer;
        wire->penwidth = default_pen_width();
        route_segment = wire;
        deselect_all();
        dynamic_ratsnest_on = 0;
        placement_pending = true;
        route_macro_open = 0;
        accepted_violations = 0;
        if (!is_schematic) {
            update_board_connectivity();
            net_highlight_on = 1;
            clear_highlight();
            if (press_node)
                route_net = route_start_net(press_node);
            else
                route_net = net_at_point(press_point.x(), press_point.y());
            // A pad without a net and empty board show no net.
            const bool no_net = press_node ? route_net == -1 : route_net == 0;
            if (!no_net)
                highlight_current_net(this);
            collect_ratsnest_candidates(this, press_node);
            if (dynamic_ratsnest_on)
                find_nearest_ratsnest_target(press_node);
        }
        return;
    }
    if (!placement_pending || !route_segment)
        return;
    const bool added = shell_hooks.connection_add_segment && shell_hooks.connection_add_segment();
    if (!added) {
        // The route goes on from its last accepted corner.
        press_point = previous_press_point;
        press_node = previous_press_node;
    }
    handle_move(QPoint(qRound(event->localPos().x()), qRound(event->localPos().y())), event->modifiers());
}

void myGraphicsView::connection_right_press(QMouseEvent *event)
{
    if (!placement_pending)
        return;
    if (shell_hooks.popup_menu)
        shell_hooks.popup_menu(net_highlight_on ? canvas_menu::track : canvas_menu::route, event->globalPos());
}

void myGraphicsView::outline_press()
{
    if (is_schematic && tool != tool_ground_plane)
        active_layer = layer_normal;
    object_data *&drawing = tool == tool_polyline ? drawing_polyline : drawing_polygon;
    if (click_count == 1 || !drawing) {
        net_highlight_on = 0;
        // An outline left from an operation that ended without finishing
        // it was never part of the document.
        delete drawing_polyline;
        drawing_polyline = nullptr;
        delete drawing_polygon;
        drawing_polygon = nullptr;
        const quint8 kind = tool == tool_polyline  ? kind_polyline
                            : tool == tool_polygon ? kind_polygon
                                                   : kind_groundplane;
        auto *outline = new object_data(kind);
        outline->layer = outline->layerto = active_layer;
        outline->points = {press_point, press_point};
        switch (kind) {
        case kind_polyline:
            outline->fillpolygon = fill_default(this);
            outline->penwidth = default_pen_width();
            break;
        case kind_polygon:
            outline->fillpolygon = fill_default(this);
            outline->penwidth = outline->fillpolygon ? 0 : default_pen_width();
            break;
        default:
            outline->text = QStringLiteral("GND");
            outline->width = 2500;
            outline->penwidth = 1000.0;
            outline->shape = plane_full;
            break;
        }
        drawing = outline;
        deselect_all();
        placement_pending = true;
        return;
    }
    // Clicking the last vertex again adds no leg of zero length.
    if (press_point == previous_press_point)
        return;
    updates_off_scope off(this);
    drawing->points.last() = cursor_point;
    drawing->points.append(cursor_point);
    drawing->update_geometry();
    press_point = cursor_point;
    selection_rect_stale = 1;
}

void myGraphicsView::shape_press()
{
    if (is_schematic)
        active_layer = layer_normal;
    net_highlight_on = 0;
    // A shape left by an operation that ended before its release.
    delete drawing_shape;
    auto *shape = new object_data(tool == tool_circle ? kind_ellipse : kind_rectangle);
    shape->layer = shape->layerto = active_layer;
    shape->fillpolygon = fill_default(this);
    shape->penwidth = shape->fillpolygon ? 0 : default_pen_width();
    set_shape_geometry(shape, press_point, press_point);
    drawing_shape = shape;
    deselect_all();
    placement_pending = true;
}

void myGraphicsView::shape_release()
{
    object_data *shape = drawing_shape;
    if (!shape)
        return;
    if (!placement_pending) {
        // The operation was ended before the release (Esc): nothing is drawn.
        delete shape;
        drawing_shape = nullptr;
        return;
    }
    setUpdatesEnabled(false);
    if (release_point.x() != press_point.x() && release_point.y() != press_point.y()) {
        set_shape_geometry(shape, press_point, release_point);
        drawing_shape = nullptr;
        {
            undo_macro_scope macro(this, tool_action_text(tool));
            undo_stack.push(new add_object(shape));
        }
        shape->update_geometry();
        escape();
        selection_rect_stale = 1;
        setUpdatesEnabled(true);
        return;
    }
    QMessageBox::warning(this, tr("Error"), tr("Can't finish here"), QMessageBox::Ok);
    delete shape;
    drawing_shape = nullptr;
    placement_pending = false;
    // The next shape starts from its own click, as after a finished one.
    click_count = 0;
    selection_rect_stale = 1;
    setUpdatesEnabled(true);
}

void myGraphicsView::drawing_move()
{
    tool_preview_on = 1;
    switch (tool) {
    case tool_connection:
        if (route_segment)
            route_segment->point2 = cursor_node ? cursor_node->point : cursor_point;
        break;
    case tool_polyline:
        if (drawing_polyline && !drawing_polyline->points.isEmpty())
            drawing_polyline->points.last() = cursor_point;
        break;
    case tool_polygon:
    case tool_ground_plane:
        if (drawing_polygon && !drawing_polygon->points.isEmpty())
            drawing_polygon->points.last() = cursor_point;
        break;
    case tool_circle:
    case tool_rectangle:
        if (drawing_shape)
            set_shape_geometry(drawing_shape, press_point, cursor_point);
        break;
    default:
        break;
    }
}
