// The tools that select and inspect: select (clicks, Alt stepping, Shift
// toggling, moves and drags, the rubber band, the selection menu), zoom,
// set origin and the ruler.

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

#include "canvas/edits/removal_preparation.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/geometry.h"
#include "design/records/units.h"

namespace {
// QRect::contains takes whole pixels, so a mouse position of 10.6 is tested as 11.
QPoint rounded(const QPointF &p)
{
    return QPoint(qRound(p.x()), qRound(p.y()));
}
}  // namespace

// Settles the selection first and only then starts a move, a rubber band or nothing.
// placement_pending carries the choice on: select_move and select_release read it to tell a move
// from a band.
void myGraphicsView::select_press(QMouseEvent *event)
{
    net_highlight_on = 0;
    move_prepared = 0;
    setUpdatesEnabled(false);
    placement_pending = false;
    clear_hit_list();
    collect_hits_at(press_point.x(), press_point.y());
    enum { no_start, start_move, start_band } start = no_start;
    if (alt_pressed) {
        // Alt clicks step through the items under the point.
        deselect_all();
        if (hit_list_count() > 0)
            cycle_hit_selection();
    } else {
        const QPoint pixel = rounded(event->localPos());
        const QRect box = item_screen_box(this, selection_rect(selection_rect_stale));
        if (box.contains(pixel)) {
            // Inside the box of the selection nothing is deselected, so a plain press moves the
            // whole selection, even where the point itself hits no object.
            if (shift_pressed) {
                toggle_first_hit();
            } else {
                placement_pending = true;
                start = start_move;
            }
        } else if (hit_list_count() == 0) {
            // With Shift the old selection stays, and the band's result is toggled into it at the
            // release.
            if (!shift_pressed)
                deselect_all();
            start = start_band;
        } else if (shift_pressed) {
            toggle_first_hit();
        } else if (hit_list_count() == 1) {
            // Deselecting comes before the toggle; otherwise a hit that was already selected would
            // be toggled off and the move would start without it.
            deselect_all();
            placement_pending = true;
            toggle_hit_selection();
            start = start_move;
        } else {
            // With several hits the choice is ambiguous, so the first is selected but no move
            // starts. A further press inside its box can then move it.
            deselect_all();
            toggle_first_hit();
            start = start_band;
        }
    }
    if (start == start_move) {
        // The marking follows the selection changes above, so it sees the final selection.
        mark_for_move(drag_mode ? 'D' : 'M');
        drag_delta = QPoint(0, 0);
        viewport()->setCursor(Qt::SizeAllCursor);
    } else if (start == start_band) {
        // QGraphicsView starts a band only if this mode is set when its press handler runs, so the
        // mode comes first.
        setDragMode(QGraphicsView::RubberBandDrag);
        QGraphicsView::mousePressEvent(event);
        viewport()->setCursor(Qt::ArrowCursor);
    }
    setUpdatesEnabled(true);
}

void myGraphicsView::select_move(const QPoint &pixel)
{
    if (placement_pending) {
        setUpdatesEnabled(false);
        // The offset is measured from the press point, not from the last mouse position, so
        // snapping errors don't add up over many small moves.
        drag_delta = snap_to_grid(this, cursor_point.x() - press_point.x(), cursor_point.y() - press_point.y());
        // Waits for the first offset that is not zero after snapping, so a plain click opens no
        // macro and leaves no undo step. In drag mode nothing is prepared here.
        if (!drag_mode && drag_delta != QPoint(0, 0) && !move_prepared) {
            // The move's macro stays open until the release finishes it.
            undo_stack.beginMacro(QCoreApplication::translate("myGraphicsView", "Move"));
            if (is_schematic)
                disconnect_moved_pins();
            else
                prepare_board_delete();
        }
        setUpdatesEnabled(true);
        viewport()->setCursor(Qt::SizeAllCursor);
        return;
    }
    // No move is pending: the cursor only shows whether a press here would land in the selection's
    // box.
    const QRect box = item_screen_box(this, selection_rect(selection_rect_stale));
    viewport()->setCursor(box.contains(pixel) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void myGraphicsView::select_release(QMouseEvent *event)
{
    if (!placement_pending) {
        // The base class ends its band while the band mode is still set; only then is the mode
        // reset.
        QGraphicsView::mouseReleaseEvent(event);
        setDragMode(QGraphicsView::NoDrag);
        // A click is no rectangle, also when its press point went to the grid.
        if (press_point != release_point && !release_is_click(event)) {
            setUpdatesEnabled(false);
            toggle_selection_in_rect(
                rect_from_corners(press_point.x(), press_point.y(), release_point.x(), release_point.y()));
            setUpdatesEnabled(true);
        }
    } else {
        setUpdatesEnabled(false);
        // move_prepared counts too: the pointer may have returned to the press point, which makes
        // the offset zero while the macro is still open and has to be finished.
        if (drag_delta != QPoint(0, 0) || move_prepared)
            finish_move(drag_mode ? 'D' : 'M');
        // Runs after a plain click as well, because the press has already marked the objects.
        mark_for_move('R');
        setUpdatesEnabled(true);
        placement_pending = false;
    }
    viewport()->setCursor(selection_rect(selection_rect_stale).contains(press_point) ? Qt::SizeAllCursor
                                                                                     : Qt::ArrowCursor);
}

// Leaves the selection as it is; the hits only decide whether a menu appears. A point that hits
// nothing still gets one inside the selection's box.
void myGraphicsView::select_right_press(QMouseEvent *event)
{
    clear_hit_list();
    collect_hits_at(context_point.x(), context_point.y());
    const QRect box = item_screen_box(this, selection_rect(selection_rect_stale));
    if (hit_list_count() == 0 && !box.contains(rounded(event->localPos())))
        return;
    if (shell_hooks.popup_menu)
        shell_hooks.popup_menu(is_schematic ? canvas_menu::edit_schematic : canvas_menu::edit_board,
                               event->globalPos());
}

void myGraphicsView::zoom_release(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
    setDragMode(QGraphicsView::NoDrag);
    // A click zooms in, also when its press point went to the grid; a
    // rectangle is fitted into the view.
    if (press_point == release_point || release_is_click(event)) {
        zoom_in(this, QGraphicsView::AnchorUnderMouse);
    } else {
        // The rectangle may be drawn in any direction: a press at (300, 50) and a release at (100,
        // 200) give the corners (100, 50) and (300, 200).
        zoom_to_rect(this, std::min(press_point.x(), release_point.x()), std::min(press_point.y(), release_point.y()),
                     std::max(press_point.x(), release_point.x()), std::max(press_point.y(), release_point.y()));
    }
}

void myGraphicsView::set_origin_press()
{
    // Setting the same origin again must not report the document as changed.
    if (origin == press_point)
        return;
    setUpdatesEnabled(false);
    origin = press_point;
    setUpdatesEnabled(true);
    repaint_view();
    // A board keeps its origin in the file.
    if (!is_schematic)
        if (shell_hooks.document_changed_outside_undo)
            shell_hooks.document_changed_outside_undo(this);
}

void myGraphicsView::ruler_move(const QPoint &pixel)
{
    // The difference of two int coordinates can exceed 32 bits, so it is taken in 64.
    const qint64 dx = qint64(cursor_point.x()) - ruler_start.x();
    qint64 dy = qint64(cursor_point.y()) - ruler_start.y();
    if (y_axis_is_up)
        dy = -dy;
    // The fraction is cut off, not rounded: offsets of 1 and 1 give 1.41, shown as 1 unit.
    const double length = std::trunc(std::sqrt(double(dx * dx + dy * dy)));
    auto text = [](double value) {
        // Converting a double outside the range of qint32 is undefined, so it is clamped first:
        // 3000000000 becomes 2147483647.
        return length_to_text(qint32(qBound(double(INT32_MIN), value, double(INT32_MAX))), current_unit);
    };
    ruler_label->setText(tr("Length = %1\n\nX = %2 \nY = %3").arg(text(length), text(double(dx)), text(double(dy))));
    // The label takes its new size before the placing below measures it.
    ruler_label->adjustSize();
    const QPoint at = viewport()->mapTo(this, pixel);
    int x = at.x() + 10;
    int y = at.y() + 10;
    // Too near the right edge the label flips to the pointer's other side. In a view 800 wide, a
    // label 120 wide with the pointer at 660 would end at 790, past 750, so it starts at 530. The
    // height works the same way.
    if (x + ruler_label->width() > width() - 50)
        x = at.x() - ruler_label->width() - 10;
    if (y + ruler_label->height() > height() - 50)
        y = at.y() - ruler_label->height() - 10;
    ruler_label->move(x, y);
    ruler_label->show();
    ruler_label->raise();
}
