/*
 * Carries selections between a document, the paste buffer and the clipboard. Copy and cut go from
 * the selection through the paste buffer into the clipboard lists; paste takes the way back, and
 * duplicate fills the paste buffer straight from the selection. Paste and duplicate both end with
 * a renumbered buffer centred on the mouse and the add tool waiting to place it. The paste buffer,
 * the paste mode and the cursor point are program-wide, so a new operation overwrites what an
 * earlier one left there.
 */
#include "canvas/edits/clipboard_commands.h"

#include <QCursor>

#include "canvas/commands/clipboard_clear.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/edits/clipboard_lists.h"
#include "canvas/edits/removal_preparation.h"
#include "canvas/tools/paste_buffer.h"
#include "canvas/tools/snapping.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "design/program/program_state.h"
#include "design/records/object_data.h"

namespace {

void take_select_tool(myGraphicsView *view)
{
    view->escape();
    // The hook is optional; without it only the view's own tool changes.
    if (shell_hooks.check_tool_action)
        shell_hooks.check_tool_action(tool_select);
    view->set_tool(tool_select);
}

// The add tool runs its placing: the tool is switched directly, so that the
// tool remembered for the document stays the one chosen before.
void take_add_tool(myGraphicsView *view)
{
    view->tool = tool_add;
    placement_pending = true;
}

}  // namespace

bool selection_without_ident_value()
{
    // No open view counts as a selection without ident or value.
    if (!current_view)
        return true;
    for (const object_data *object : qAsConst(current_view->selected_objects))
        if (object->kind == kind_ident || object->kind == kind_value)
            return false;
    return true;
}

void copy_selection_to_clipboard(myGraphicsView *view, int document_kind)
{
    take_select_tool(view);
    view->copy_selection_to_paste_buffer();
    paste_buffer_to_clipboard();
    clipboard_source_kind = quint8(document_kind);
    paste_mode = 'P';
    clipboard_source_file_type = file_type;
}

void cut_selection_to_clipboard(myGraphicsView *view, int document_kind, const QString &macro_text)
{
    // The copy comes first, while the selection still exists.
    copy_selection_to_clipboard(view, document_kind);
    updates_off_scope updates(view);
    {
        undo_macro_scope macro(view, macro_text);
        if (view->is_schematic)
            disconnect_moved_pins();
        else
            prepare_board_delete();
        view->undo_stack.push(new delete_selection);
        // Both commands share the macro, whose undo runs backwards: clipboard_clear is undone
        // before the deletion is.
        view->undo_stack.push(new clipboard_clear);
    }
    // The preparation was for this removal, not for a move to come.
    move_prepared = 0;
}

QPoint mouse_scene_point(const myGraphicsView *view)
{
    // The cursor position is in screen coordinates and goes through the viewport's coordinates to
    // the scene's.
    const QPointF p = view->mapToScene(view->viewport()->mapFromGlobal(QCursor::pos()));
    return QPoint(qRound(p.x()), qRound(p.y()));
}

void centre_paste_buffer_on(const myGraphicsView *view, QPoint point)
{
    // The first move takes the buffer's centre back to about the origin, the second brings it to
    // the point. Each offset is snapped by itself, so their sum is still whole grid steps. With a
    // grid of 10 and rounding to the nearest step, centre (42, 18) and point (97, 33) give (-40,
    // -20) and then (100, 30), so the centre ends at (102, 28).
    const QPoint c = paste_buffer_centre();
    const QPoint back = snap_to_grid(view, -c.x(), -c.y());
    move_paste_buffer_to(back.x(), back.y(), true);
    const QPoint to = snap_to_grid(view, point.x(), point.y());
    move_paste_buffer_to(to.x(), to.y(), true);
}

void start_paste(myGraphicsView *view)
{
    view->escape();
    view->set_tool(tool_select);
    take_add_tool(view);
    updates_off_scope updates(view);
    view->deselect_all();
    view->mark_for_move('R');
    clipboard_to_paste_buffer();
    renumber_paste_buffer();
    cursor_point = mouse_scene_point(view);
    centre_paste_buffer_on(view, cursor_point);
}

void start_duplicate(myGraphicsView *view)
{
    take_select_tool(view);
    take_add_tool(view);
    updates_off_scope updates(view);
    // The copy has to be made before deselect_all, which would leave nothing to duplicate.
    view->copy_selection_to_paste_buffer();
    renumber_paste_buffer();
    view->deselect_all();
    view->mark_for_move('R');
    cursor_point = mouse_scene_point(view);
    centre_paste_buffer_on(view, cursor_point);
    paste_mode = 'D';
}
