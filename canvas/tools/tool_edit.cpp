// The edit tools: edit node (wire ends, outline vertices, their menu) and
// edit component (the ident and value texts of placed footprints, pads).
// Both keep what is under the cursor in the view's hover links, check it
// again at every move and only search the scene when it is gone.

#include <QCoreApplication>
#include <QMouseEvent>

#include <cmath>

#include "canvas/commands/connection_move_node.h"
#include "canvas/commands/move_obj.h"
#include "canvas/commands/pol_move_node.h"
#include "canvas/tools/snapping.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {
bool is_outline(const object_data *object)
{
    return object->kind == kind_polyline || object->kind == kind_polygon || object->kind == kind_groundplane;
}

// The distance, cut to a whole number of units.
qint64 distance(const QPoint &a, const QPoint &b)
{
    // The subtraction is done in double, as the difference of two far apart coordinates may not
    // fit an integer.
    const double dx = double(a.x()) - b.x();
    const double dy = double(a.y()) - b.y();
    return qint64(std::trunc(std::sqrt(dx * dx + dy * dy)));
}

// The cached rectangle grown by the hit test's window (four pixels), so
// that only objects that can be hit are raster-tested.
bool near_rect(const object_data *object, const QPoint &p, double margin)
{
    const QRect r = object->drag_rect();
    return p.x() >= r.left() - margin && p.x() <= r.right() + margin && p.y() >= r.top() - margin
           && p.y() <= r.bottom() + margin;
}
}  // namespace

void myGraphicsView::edit_node_hover()
{
    const double s = transform().m11();
    // Written as a negation so that a scale that is not a number leaves here too, before the
    // divisions by it.
    if (!(s > 0))
        return;
    // The square is about five pixels wide at the current zoom: at a scale of 0.01 it measures 500
    // units and starts 300 units before the cursor on both axes. The lower limit of 1 keeps it
    // from becoming empty at strong magnification.
    const qint32 side = std::max(qint32(std::trunc(5 / s)), 1);
    const QRect square(qint32(std::trunc(cursor_point.x() - 3 / s)), qint32(std::trunc(cursor_point.y() - 3 / s)), side,
                       side);
    const double reach = 5 / s;
    const qint32 x = cursor_point.x();
    const qint32 y = cursor_point.y();

    // What is hovered already stays while the cursor is still on it.
    if (hover_wire) {
        if (hover_node) {
            if (square.contains(hover_node->point))
                return;
            // Off the end but still on the wire, only the node is let go, which saves a search of
            // the scene. If the wire is missed as well, control falls through to the search.
            if (object_hit(hover_wire, x, y)) {
                hover_node = nullptr;
                deselect_all();
                return;
            }
        } else if (object_hit(hover_wire, x, y)) {
            // The cursor slid along the wire: one of its ends may now be in the square and becomes
            // the hovered node, with node1 tried first.
            for (node_data *end : {hover_wire->node1, hover_wire->node2}) {
                if (end && square.contains(end->point)) {
                    hover_node = end;
                    deselect_all();
                    return;
                }
            }
            return;
        }
    } else if (hover_shape) {
        const QVector<QPoint> &points = hover_shape->points;
        if (!hover_on_vertex) {
            // Vertices are tried before the outline because a vertex lies on the outline too and
            // would otherwise not be picked up. From here on hover_index names a vertex instead of
            // a segment.
            for (int i = 0; i < points.size(); ++i) {
                if (square.contains(points.at(i))) {
                    hover_on_vertex = 1;
                    hover_index = i;
                    deselect_all();
                    return;
                }
            }
            if (hover_shape->hit_test_outline(x, y))
                return;
        } else if (hover_index >= 0 && hover_index < points.size() && square.contains(points.at(hover_index))) {
            return;
        }
    }

    // Search the scene anew.
    clear_hover();
    hover_on_vertex = 0;
    hover_index = 0;
    if (scene) {
        // The first match in list order is taken, not the nearest one.
        for (object_data *object : qAsConst(scene->object_list)) {
            if (object->owner || !object->is_visible())
                continue;
            // On a board, unless all layers are edited, the active layer must lie within the
            // object's layer span.
            if (!is_schematic && !node_edit_all_layers
                && (active_layer < object->layer || active_layer > object->layerto))
                continue;
            if (object->kind == kind_wire) {
                if (!object->drag_rect().intersects(square))
                    continue;
                node_data *end = nullptr;
                // The distance is already cut to whole units, so at a reach of 500 an end 500.7
                // units away still counts. If both ends are within reach, node1 wins.
                if (object->node1 && distance(object->node1->point, cursor_point) <= reach)
                    end = object->node1;
                else if (object->node2 && distance(object->node2->point, cursor_point) <= reach)
                    end = object->node2;
                // An end within reach is enough by itself; the hit test on the wire's body is only
                // needed without one.
                if (!end && !object_hit(object, x, y))
                    continue;
                hover_wire = object;
                hover_node = end;
                break;
            }
            if (!is_outline(object) || !object->drag_rect().intersects(square))
                continue;
            const QVector<QPoint> &points = object->points;
            int vertex = -1;
            for (int i = 0; i < points.size() && vertex < 0; ++i) {
                // Unlike for wire ends the limit itself is excluded: at a reach of 500, a distance
                // cut to 500 does not count. The loop stops at the first vertex found.
                if (distance(points.at(i), cursor_point) < reach)
                    vertex = i;
            }
            if (vertex >= 0) {
                hover_shape = object;
                hover_on_vertex = 1;
                hover_index = vertex;
                break;
            }
            // Segment i runs from point i - 1 to point i; a closed outline's
            // segment 0 runs from its last point back to the first.
            for (int i = object->kind == kind_polyline ? 1 : 0; i < points.size(); ++i) {
                // The index is set before each test and stays at the segment that was hit when the
                // loop breaks, so hover_index then names that segment.
                hover_index = i;
                if (object->hit_test_outline(x, y)) {
                    hover_shape = object;
                    break;
                }
            }
            if (hover_shape)
                break;
            // Without a hit the index still holds this object's last segment and must not carry
            // over to the next object.
            hover_index = 0;
        }
    }
    deselect_all();
}

void myGraphicsView::edit_node_press()
{
    net_highlight_on = 0;
    deselect_all();
    mark_for_move('R');
    if (hover_wire && hover_node) {
        // The drag starts from the node's own point, not from the cursor, which may be some pixels
        // beside it.
        press_point = hover_node->point;
        hover_wire->moving = 1;
        hover_node->moving = 1;
        // A plain corner moves as a whole.
        if (!hover_node->owner && hover_node->connected.size() == 2) {
            for (object_data *wire : qAsConst(hover_node->connected))
                wire->moving = 1;
        }
        // Set only when a node or vertex was taken. A press on the middle of a wire or segment
        // leaves it alone, so such a press starts no drag.
        placement_pending = true;
    } else if (hover_shape && hover_on_vertex && hover_index >= 0 && hover_index < hover_shape->points.size()) {
        press_point = hover_shape->points.at(hover_index);
        hover_shape->moving = 1;
        placement_pending = true;
    }
}

void myGraphicsView::edit_node_release()
{
    if (!placement_pending)
        return;
    updates_off_scope off(this);
    const qint32 dx = drag_delta.x();
    const qint32 dy = drag_delta.y();
    // A press and release without movement adds no undo step, but the marks and the pending flag
    // are still reset below.
    if (drag_delta != QPoint(0, 0)) {
        const QString text = QCoreApplication::translate("myGraphicsView", "Drag Node");
        if (hover_wire && hover_node) {
            node_data *node = hover_node;
            // Split, move and join form one macro, so a single undo takes back the whole drag. The
            // split comes before the move, and the join after it, when the node is at its new
            // place.
            undo_macro_scope macro(this, text);
            split_node_for_drag(node);
            undo_stack.push(new connection_move_node(dx, dy, node));
            join_coincident_nodes(node);
        } else if (hover_shape && hover_on_vertex) {
            undo_macro_scope macro(this, text);
            // The command gets the vertex by its index, so hover_index must still be the one taken
            // at the press.
            undo_stack.push(new pol_move_node(dx, dy, hover_shape, hover_index));
        }
    }
    mark_for_move('R');
    placement_pending = false;
}

void myGraphicsView::edit_node_right_press(QMouseEvent *event)
{
    if (!hover_wire && !hover_shape)
        return;
    if (hover_shape && hover_on_vertex) {
        // A vertex that cannot go offers no menu.
        const int least = hover_shape->kind == kind_polyline ? 2 : 3;
        if (hover_shape->points.size() <= least)
            return;
    }
    // The position is stored before the hook runs, so it is available to whatever the menu starts.
    menu_screen_pos = event->globalPos();
    if (shell_hooks.popup_menu)
        shell_hooks.popup_menu(canvas_menu::node, menu_screen_pos);
}

void myGraphicsView::edit_component_hover(const QPoint &p)
{
    // What was found earlier is kept while the cursor still hits it, even if another text or pad
    // overlaps it.
    for (object_data *hovered : {hover_ident, hover_value, hover_pad}) {
        if (hovered)
            if (object_hit(hovered, p.x(), p.y()))
                return;
    }
    clear_hover();
    // The scale may be negative in a mirrored view, hence the absolute value. Four pixels at a
    // scale of 0.01 are 400 units; a scale of zero falls back to 4 units instead of dividing by
    // it.
    const double s = std::fabs(transform().m11());
    const double margin = s > 0 ? 4 / s : 4;
    if (scene) {
        for (object_data *object : qAsConst(scene->object_list)) {
            const quint8 kind = object->kind;
            if (kind != kind_value && kind != kind_pad && kind != kind_ident)
                continue;
            // The rectangle is tested first because it is cheap and spares most objects the costly
            // hit test.
            if (!near_rect(object, p, margin) || !object_hit(object, p.x(), p.y()))
                continue;
            if (kind == kind_value)
                hover_value = object;
            else if (kind == kind_pad)
                hover_pad = object;
            else
                hover_ident = object;
            break;
        }
    }
    deselect_all();
}

void myGraphicsView::edit_component_press(const QPoint &p)
{
    net_highlight_on = 0;
    press_point = p;
    deselect_all();
    mark_for_move('R');
    // A hovered pad is not marked: it can be hovered for its menu, but a drag does not move it.
    if (hover_ident)
        hover_ident->moving = 1;
    else if (hover_value)
        hover_value->moving = 1;
    // Set even with nothing under the cursor; the release then finds neither text and pushes no
    // command.
    placement_pending = true;
}

void myGraphicsView::edit_component_release()
{
    if (!placement_pending)
        return;
    updates_off_scope off(this);
    // The offset is snapped, not the final position, so a text that sits off the grid keeps its
    // displacement from it. With a step of 2500, a drag of 2800 moves the text by 2500, and one of
    // 1000 rounds to zero and leaves no undo step.
    drag_delta = snap_to_grid(this, cursor_point.x() - press_point.x(), cursor_point.y() - press_point.y());
    const qint32 dx = drag_delta.x();
    const qint32 dy = drag_delta.y();
    if (drag_delta != QPoint(0, 0)) {
        // Same precedence as in edit_component_press, so the text that was marked is the one that
        // moves.
        if (hover_ident) {
            undo_macro_scope macro(this, QCoreApplication::translate("myGraphicsView", "Drag Ident"));
            undo_stack.push(new move_obj(dx, dy, hover_ident));
        } else if (hover_value) {
            undo_macro_scope macro(this, QCoreApplication::translate("myGraphicsView", "Drag Value"));
            undo_stack.push(new move_obj(dx, dy, hover_value));
        }
    }
    mark_for_move('R');
    placement_pending = false;
}

void myGraphicsView::edit_component_right_press(QMouseEvent *event)
{
    // Here a pad counts as well, so the menu opens for all three kinds that edit_component_hover
    // finds.
    if (!hover_ident && !hover_value && !hover_pad)
        return;
    if (shell_hooks.popup_menu)
        shell_hooks.popup_menu(canvas_menu::component, event->globalPos());
}
