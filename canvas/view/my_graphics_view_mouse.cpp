// The frame of the mouse handlers: modifiers, buttons, middle-button
// panning, the cursor and click points, the status-bar read-outs, and the
// dispatch of presses, moves and releases to the current tool.

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/units.h"

namespace {
// The viewport position of the last move the handlers ran, in which view.
const myGraphicsView *last_move_view = nullptr;
// Shared by all views, so it counts only together with last_move_view. That pointer is compared
// but never followed, and may therefore outlive its view.
QPoint last_move_pixel;

// The tools for which the read-out adds the distance from the press point.
bool is_drawing_tool(quint8 tool)
{
    return tool == tool_connection || tool == tool_polyline || tool == tool_polygon || tool == tool_circle
           || tool == tool_rectangle || tool == tool_ground_plane;
}

// Positions from presses, moves and releases all pass through this one rounding, which lets
// catch_up_move compare them exactly.
QPoint rounded(const QPointF &p)
{
    return QPoint(qRound(p.x()), qRound(p.y()));
}

// The difference of two 32-bit coordinates can exceed 32 bits; 4000000000 is shown as the length
// 2147483647 instead of wrapping to a negative one.
QString length_text(qint64 length)
{
    return length_to_text(qint32(qBound<qint64>(INT32_MIN, length, INT32_MAX)), current_unit);
}
}  // namespace

// Rounds twice: the view maps whole pixels, and the records use whole scene units.
QPoint myGraphicsView::scene_point_at(const QPointF &pixel) const
{
    return rounded(mapToScene(rounded(pixel)));
}

void myGraphicsView::mousePressEvent(QMouseEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Compared for equality, not as a mask, so Shift held together with Ctrl sets none of the
    // three flags.
    shift_pressed = modifiers == Qt::ShiftModifier;
    ctrl_pressed = modifiers == Qt::ControlModifier;
    alt_pressed = modifiers == Qt::AltModifier;
    if (shell_hooks.clear_status_message)
        shell_hooks.clear_status_message();
    switch (event->button()) {
    case Qt::MiddleButton:
        // Panning only scrolls, so it works in a view that is not current too. The start values
        // stay fixed until the button is released.
        panning = 1;
        pan_start = rounded(event->localPos());
        pan_scroll_start = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        break;
    case Qt::LeftButton:
        // The tools work on the current document only: their commands
        // change whatever document is current.
        if (current_view != this)
            return;
        // Comes before the dispatch so that the tool acts at the press position, with the cursor
        // point and node found there.
        catch_up_move(event);
        left_press(event);
        break;
    case Qt::RightButton:
        if (current_view != this)
            return;
        catch_up_move(event);
        // The raw scene point without snapping, stored before the tool's right-click handling
        // runs.
        context_point = scene_point_at(event->localPos());
        right_press(event);
        break;
    default:
        break;
    }
}

void myGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    // The toolkit goes first, because a hand drag scrolls the view and the scene point must be
    // mapped with the new scroll position.
    QGraphicsView::mouseMoveEvent(event);
    handle_move(rounded(event->localPos()), event->modifiers());
}

void myGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    switch (event->button()) {
    case Qt::MiddleButton:
        panning = 0;
        break;
    case Qt::LeftButton:
        // A drag begun in this view must end even when the view is no longer current: the toolkit
        // closes it, and the drag mode returns to what the tool needs.
        if (current_view != this) {
            QGraphicsView::mouseReleaseEvent(event);
            setDragMode(tool == tool_hand ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
            return;
        }
        catch_up_move(event);
        // Copied after the catch-up move, so these hold the snapped point and node of the release
        // itself.
        release_point = cursor_point;
        release_node = cursor_node;
        left_release(event);
        break;
    default:
        break;
    }
}

// The common path of real moves and those catch_up_move supplies. Panning takes precedence over
// the tool, and the cursor point is updated before the tool reads it.
void myGraphicsView::handle_move(const QPoint &pixel, Qt::KeyboardModifiers modifiers)
{
    // Only Ctrl is followed during a move; the Shift and Alt flags keep their state from the
    // press.
    ctrl_pressed = modifiers == Qt::ControlModifier;
    if (panning) {
        // The content follows the mouse, so the scroll value runs against it: from scroll 500, a
        // move from pixel 100 to 130 gives 470. Measuring from the start of the pan keeps errors
        // from adding up.
        verticalScrollBar()->setValue(pan_scroll_start.y() - (pixel.y() - pan_start.y()));
        horizontalScrollBar()->setValue(pan_scroll_start.x() - (pixel.x() - pan_start.x()));
        return;
    }
    // The cursor and click points belong to the current document.
    if (current_view != this)
        return;
    // Recorded only for moves that reach the cursor point. After panning, a press at the same
    // pixel therefore still gets its catch-up move.
    last_move_view = this;
    last_move_pixel = pixel;
    const QPoint p = scene_point_at(pixel);
    update_cursor_point(p.x(), p.y());
    switch (tool) {
    case tool_select:
        select_move(pixel);
        break;
    case tool_edit_node:
        if (placement_pending) {
            setUpdatesEnabled(false);
            // The delta is the whole way from the press point, not the step since the last move,
            // so snapping does not accumulate.
            drag_delta = snap_to_grid(this, cursor_point.x() - press_point.x(), cursor_point.y() - press_point.y());
            setUpdatesEnabled(true);
        } else {
            edit_node_hover();
        }
        break;
    case tool_edit_component:
        if (placement_pending)
            drag_delta = snap_to_grid(this, cursor_point.x() - press_point.x(), cursor_point.y() - press_point.y());
        else
            edit_component_hover(p);
        break;
    case tool_ruler:
        // The ruler and the drawing tools follow the cursor only once a press has set
        // placement_pending.
        if (placement_pending)
            ruler_move(pixel);
        break;
    case tool_connection:
    case tool_polyline:
    case tool_polygon:
    case tool_ground_plane:
    case tool_circle:
    case tool_rectangle:
        if (placement_pending)
            drawing_move();
        break;
    case tool_add:
        // The floating buffer follows the cursor without waiting for a press.
        add_tool_move();
        break;
    default:
        break;
    }
    // Previews, hover marks and moving objects follow the cursor.
    if (placement_pending || tool == tool_edit_node || tool == tool_edit_component)
        viewport()->update();
    show_cursor_position(p);
}

void myGraphicsView::catch_up_move(const QMouseEvent *event)
{
    // A press or release that no move announced (a tap, a pen, a remote
    // session) would otherwise act at wherever the cursor was last seen.
    const QPoint pixel = rounded(event->localPos());
    // The same pixel in the same view means that the cursor point has already been updated for it.
    if (last_move_view == this && last_move_pixel == pixel)
        return;
    handle_move(pixel, event->modifiers());
}

void myGraphicsView::show_cursor_position(const QPoint &p)
{
    if (!shell_hooks.show_cursor_position)
        return;
    // Widened to 64 bits before subtracting, so that distant points cannot overflow. Scene y grows
    // downwards: with the origin at 100 and the point at 40, the read-out is 60 with the axis up
    // and -60 otherwise.
    const qint64 x = qint64(p.x()) - origin.x();
    const qint64 y = y_axis_is_up ? qint64(origin.y()) - p.y() : qint64(p.y()) - origin.y();
    QString dx_text, dy_text;
    // DX and DY use the snapped cursor point, whereas X and Y show the raw one. Outside a drawing
    // both texts stay empty.
    if (placement_pending && is_drawing_tool(tool)) {
        const qint64 dx = qint64(cursor_point.x()) - press_point.x();
        const qint64 dy = qint64(cursor_point.y()) - press_point.y();
        dx_text = tr("DX = %1").arg(length_text(dx));
        dy_text = tr("DY = %1").arg(length_text(y_axis_is_up ? -dy : dy));
    }
    shell_hooks.show_cursor_position(tr("X = %1").arg(length_text(x)), tr("Y = %1").arg(length_text(y)), dx_text,
                                     dy_text);
}

bool myGraphicsView::release_is_click(const QMouseEvent *event) const
{
    // Adds the horizontal and vertical distance: if the limit is 10, a shift of 6 and 3 is a
    // click, while 6 and 4 is a drag.
    return (rounded(event->localPos()) - left_press_pixel).manhattanLength() < QApplication::startDragDistance();
}

void myGraphicsView::left_press(QMouseEvent *event)
{
    left_press_pixel = rounded(event->localPos());
    const QPoint p = scene_point_at(event->localPos());
    // Registers the click before the dispatch, because tools such as the ruler start from its
    // press point.
    register_click(p.x(), p.y());
    switch (tool) {
    case tool_select:
        select_press(event);
        break;
    case tool_edit_node:
        edit_node_press();
        break;
    case tool_zoom:
        // The mode has to be set before the toolkit sees the press, since its handler decides then
        // which drag to start.
        setDragMode(QGraphicsView::RubberBandDrag);
        QGraphicsView::mousePressEvent(event);
        break;
    case tool_hand:
        QGraphicsView::mousePressEvent(event);
        break;
    case tool_connection:
        connection_press(event);
        break;
    case tool_polyline:
    case tool_polygon:
    case tool_ground_plane:
        outline_press();
        break;
    case tool_circle:
    case tool_rectangle:
        shape_press();
        break;
    case tool_text:
    case tool_pin:
    case tool_padvia:
    case tool_port:
    case tool_add_power:
        place_object();
        break;
    case tool_set_origin:
        set_origin_press();
        break;
    case tool_ruler:
        ruler_start = press_point;
        // Keeps the ruler following the cursor after the button is released; a new left press
        // restarts it and a right press ends it.
        placement_pending = true;
        break;
    case tool_edit_component:
        edit_component_press(p);
        break;
    case tool_add:
        add_tool_press();
        break;
    default:
        break;
    }
}

void myGraphicsView::right_press(QMouseEvent *event)
{
    switch (tool) {
    case tool_select:
        select_right_press(event);
        break;
    case tool_edit_node:
        edit_node_right_press(event);
        break;
    case tool_zoom:
        zoom_out(this, QGraphicsView::AnchorUnderMouse);
        break;
    case tool_connection:
        connection_right_press(event);
        break;
    case tool_polyline:
    case tool_polygon:
    case tool_ground_plane:
        // Ends the outline; the escape commits it when it has enough vertices.
        escape();
        break;
    case tool_ruler:
        // Updates are held back so that the flag and the label change in one repaint.
        setUpdatesEnabled(false);
        placement_pending = false;
        ruler_label->hide();
        setUpdatesEnabled(true);
        break;
    case tool_edit_component:
        edit_component_right_press(event);
        break;
    default:
        break;
    }
}

void myGraphicsView::left_release(QMouseEvent *event)
{
    // Circles and rectangles are drawn by dragging and end here. Connections and outlines grow
    // click by click, so a release means nothing to them.
    switch (tool) {
    case tool_select:
        select_release(event);
        break;
    case tool_edit_node:
        edit_node_release();
        break;
    case tool_zoom:
        zoom_release(event);
        break;
    case tool_hand:
        // Ends the hand scroll that the toolkit began at the press.
        QGraphicsView::mouseReleaseEvent(event);
        break;
    case tool_circle:
    case tool_rectangle:
        shape_release();
        break;
    case tool_edit_component:
        edit_component_release();
        break;
    default:
        break;
    }
}
