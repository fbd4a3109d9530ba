// Tool switching, ending an operation, the zoom tool's cursor and the layer
// colour icon.

#include <QBitmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "canvas/tools/routing.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "design/program/program_state.h"
#include "design/records/static_tables.h"

#include <cmath>

void myGraphicsView::set_tool(quint8 new_tool)
{
    const double step = snap_step(this);
    // Choosing the active tool again returns before escape, so an operation in progress goes on.
    if (tool == new_tool)
        return;
    // True only for a step with a fraction: 2.5 differs from its floor 2, while 5 does not.
    if (step != std::floor(step))
        repaint_view();
    if (tool == tool_set_origin || new_tool == tool_set_origin)
        repaint_view();
    const bool edit_tool_involved = new_tool == tool_edit_node || new_tool == tool_edit_component
                                    || tool == tool_edit_node || tool == tool_edit_component;
    if (edit_tool_involved && (hover_wire || hover_ident || hover_value || hover_shape)) {
        clear_hover();
        // Updates are held back so that the emptied selection is not painted piecemeal.
        setUpdatesEnabled(false);
        deselect_all();
        setUpdatesEnabled(true);
    }
    // Must run while tool still holds the old value, because escape chooses its clean-up by it.
    // For tool_add it even switches to tool_select on the way; the assignment below then sets the
    // tool really asked for.
    escape();
    click_count = 0;
    tool = new_tool;
    apply_tool();
}

// Records the tool separately for schematics and boards, which is what restore_tool reads back,
// then brings drag mode and cursor into line with it.
void myGraphicsView::apply_tool()
{
    if (is_schematic)
        last_tool_schematic = tool;
    else
        last_tool_board = tool;
    setDragMode(tool == tool_hand ? QGraphicsView::ScrollHandDrag : QGraphicsView::NoDrag);
    if (tool == tool_zoom || tool == tool_hand) {
        // Lets the toolkit refresh its own cursor state for the new drag mode.
        auto *move = new QMouseEvent(QEvent::MouseMove, QPointF(100, 100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Goes straight to the base class, so the view's own mouse handling does not see this
        // made-up position.
        QGraphicsView::mouseMoveEvent(move);
        delete move;
    }
    switch (tool) {
    case tool_select:
        viewport()->setCursor(Qt::ArrowCursor);
        break;
    case tool_zoom:
        viewport()->setCursor(zoom_cursor);
        break;
    case tool_hand:
        break;  // the scroll-hand drag mode shows its open hand
    default:
        viewport()->setCursor(Qt::CrossCursor);
        break;
    }
}

void myGraphicsView::restore_tool()
{
    set_tool(is_schematic ? last_tool_schematic : last_tool_board);
    // Runs even when set_tool returned early because the tool was already active, so the window's
    // checked action is brought back into step.
    if (shell_hooks.check_tool_action)
        shell_hooks.check_tool_action(tool);
}

// Ends whatever the current tool has pending. Without a pending placement only the last steps run:
// placing_part is reset and the status message cleared.
void myGraphicsView::escape()
{
    if (placement_pending) {
        // Cleared before the switch because the tool_add case comes back here through restore_tool
        // and set_tool; the inner call then finds nothing pending and does not repeat the
        // clean-up.
        placement_pending = false;
        click_count = 0;
        setUpdatesEnabled(false);
        switch (tool) {
        case tool_select:
            mark_for_move('R');
            // endMacro has to match an open macro on the undo stack, so it is called only when the
            // flag says so, and the flag is dropped at once. The connection tool does the same
            // with route_macro_open.
            if (move_prepared) {
                undo_stack.endMacro();
                move_prepared = 0;
            }
            break;
        case tool_edit_node:
            mark_for_move('R');
            break;
        case tool_connection:
            // The candidates are thrown away and the ratsnest marked stale, so nothing computed
            // for the abandoned route is used again.
            dynamic_ratsnest_on = 0;
            ratsnest_candidates.clear();
            ratsnest_stale = 1;
            if (route_macro_open) {
                undo_stack.endMacro();
                route_macro_open = 0;
            }
            net_highlight_on = 0;
            break;
        case tool_polyline:
        case tool_polygon:
        case tool_ground_plane:
            if (shell_hooks.line_exit)
                shell_hooks.line_exit();
            break;
        case tool_add:
            mark_for_move('R');
            // apply_tool stored tool_add as the last tool, so without this restore_tool would ask
            // for the tool already active and change nothing.
            if (is_schematic)
                last_tool_schematic = tool_select;
            else
                last_tool_board = tool_select;
            restore_tool();
            break;
        case tool_ruler:
            ruler_label->hide();
            break;
        default:
            break;
        }
        setUpdatesEnabled(true);
    }
    placing_part = 0;
    if (shell_hooks.clear_status_message)
        shell_hooks.clear_status_message();
}

// The magnifier: "x" black, " " white, "-" transparent; hot spot (8, 8).
static const char *const magnifier_rows[16] = {
    "-----xxxx-------", "---xx    xx-----", "--x  xxxx  x----", "-x xx----xx x---",
    "-x x------x x---", "x x--------x x--", "x x--------x x--", "x x--------x x--",
    "x x--------x x--", "-x x------x x---", "-x xx----xx x---", "--x  xxxx   x---",
    "---xx    xxx x--", "-----xxxx---x x-", "-------------x x", "--------------x-",
};

static const QCursor &magnifier_cursor()
{
    // Built on the first call, not during static initialisation, since bitmaps and cursors need
    // the running GUI application.
    static const QCursor cursor = [] {
        uchar bits[32] = {};
        uchar mask[32] = {};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const char c = magnifier_rows[y][x];
                // Two bytes per row, lowest bit leftmost, as Format_MonoLSB expects: x = 10, y = 3
                // gives byte 7 and bit value 4.
                const int byte = y * 2 + x / 8;
                const uchar bit = uchar(1u << (x % 8));
                if (c == 'x')
                    bits[byte] |= bit;
                // The mask bit makes a pixel opaque. With it, a set bitmap bit shows black and a
                // clear one white; a pixel with neither is transparent.
                if (c != '-')
                    mask[byte] |= bit;
            }
        }
        const QBitmap bitmap = QBitmap::fromData(QSize(16, 16), bits, QImage::Format_MonoLSB);
        const QBitmap mask_bitmap = QBitmap::fromData(QSize(16, 16), mask, QImage::Format_MonoLSB);
        return QCursor(bitmap, mask_bitmap, 8, 8);
    }();
    return cursor;
}

void create_zoom_cursor(myGraphicsView *view)
{
    view->zoom_cursor = magnifier_cursor();
}

QIcon layer_colour_icon(int layer, int size)
{
    // Leaves four pixels off the size asked for, 22 becoming 18, and never goes below 1, since a
    // pixmap of zero size holds nothing to fill.
    const int side = std::max(size - 4, 1);
    QPixmap pixmap(side, side);
    // The range is tested before the table is read, and a layer outside it gives a black icon.
    pixmap.fill(layer >= 0 && layer < layer_count ? layer_table[layer].colour : QColor(Qt::black));
    return QIcon(pixmap);
}
