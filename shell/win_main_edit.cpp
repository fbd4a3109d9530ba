// The Edit menu, on the document shown: undo and redo (an Info document's
// own in its editor) and the undo history, the clipboard commands, the
// track and net selections, select all, delete, duplicate, the exact
// position, the footprint side, the ground planes' sketch mode and the
// properties of the one selected object or component. Copy, Cut, Duplicate
// and Delete refuse a selection that holds the edited part's ident or value.

#include "shell/win_main.h"

#include <QAction>
#include <QMessageBox>
#include <QTextEdit>

#include "canvas/commands/change_component_prop.h"
#include "canvas/commands/change_obj_prop.h"
#include "canvas/edits/clipboard_commands.h"
#include "canvas/edits/clipboard_lists.h"
#include "canvas/edits/edit_commands.h"
#include "canvas/edits/win_move_to.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "dialogs/dialog_common.h"
#include "dialogs/simplified_note_guard.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_find_comp.h"
#include "dialogs/win_object_prop.h"
#include "dialogs/win_undo_redo_history.h"
#include "shell/app_state.h"

bool win_main::clipboard_refused(const QString &message)
{
    const myGraphicsView *view = shown_view();
    if (!view || (view->selected_objects.isEmpty() && view->selected_components.isEmpty()))
        return true;  // nothing to copy
    if ((file_type != file_symbol && file_type != file_footprint) || selection_without_ident_value())
        return false;
    QMessageBox::warning(this, tr("Error"), message);
    return true;
}

// Undo and redo start from an empty selection; an Info document keeps its
// own history.
static void step_history(QTextEdit *editor, myGraphicsView *view, bool forward)
{
    if (editor) {
        forward ? editor->redo() : editor->undo();
        return;
    }
    if (!view)
        return;
    view->escape();
    view->setUpdatesEnabled(false);
    view->deselect_all();
    forward ? view->undo_stack.redo() : view->undo_stack.undo();
    view->setUpdatesEnabled(true);
}

void win_main::edit_undo()
{
    step_history(shown_editor(), shown_view(), false);
}

void win_main::edit_redo()
{
    step_history(shown_editor(), shown_view(), true);
}

void win_main::edit_undo_redo_history()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    view->escape();
    win_undo_redo_history dialog(this, standard_dialog_flags());
    dialog.exec();
}

void win_main::edit_cut()
{
    if (QTextEdit *editor = shown_editor()) {
        if (may_edit_info_note(editor, this))
            editor->cut();
        return;
    }
    myGraphicsView *view = shown_view();
    if (clipboard_refused(tr("Can't cut Ident or Value")))
        return;
    cut_selection_to_clipboard(view, current_document_kind(), tr("Cut"));
}

void win_main::edit_copy()
{
    if (QTextEdit *editor = shown_editor()) {
        editor->copy();
        return;
    }
    myGraphicsView *view = shown_view();
    if (clipboard_refused(tr("Can't copy Ident or Value")))
        return;
    copy_selection_to_clipboard(view, current_document_kind());
    change_selection();
}

void win_main::edit_paste()
{
    if (QTextEdit *editor = shown_editor()) {
        if (may_edit_info_note(editor, this))
            editor->paste();
        return;
    }
    // Sheets take what came from sheets, boards what came from boards.
    myGraphicsView *view = shown_view();
    if (view && clipboard_fits(current_document_kind()))
        start_paste(view);
}

void win_main::edit_select_t()
{
    if (myGraphicsView *view = shown_view())
        select_track_of_selection(view, false);
}

void win_main::edit_select_c()
{
    if (myGraphicsView *view = shown_view())
        select_track_of_selection(view, true);
}

void win_main::edit_select_n()
{
    if (myGraphicsView *view = shown_view())
        select_net_of_selection(view);
}

void win_main::edit_select_all()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    // A move in progress would carry what it did not prepare.
    view->escape();
    view->setUpdatesEnabled(false);
    view->select_all();
    view->setUpdatesEnabled(true);
}

void win_main::edit_properties()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    const int objects = view->selected_objects.size();
    const int components = view->selected_components.size();
    if (objects == 1 && components == 0) {
        // The dialog runs modal: a move or route in progress ends first.
        view->escape();
        if (view->selected_objects.size() != 1)
            return;
        object_data *object = view->selected_objects.first();
        win_object_prop dialog(this, standard_dialog_flags(), object);
        if (dialog.exec() != QDialog::Accepted || !dialog.is_changed())
            return;
        if (current_view != view || !view->selected_objects.contains(object))
            return;
        const updates_off_scope updates(view);
        const undo_macro_scope macro(view, tr("Change Object Properties"));
        view->undo_stack.push(new change_obj_prop(object, dialog));
    } else if (components == 1 && objects == 0) {
        view->escape();
        if (view->selected_components.size() != 1 || !view->selected_objects.isEmpty())
            return;
        // A part on a sheet or a footprint on the board: the dialog shows
        // what the view it is opened from can change.
        myComponent *component = view->selected_components.first();
        win_component_prop dialog(this, standard_dialog_flags(), component, 0);
        if (dialog.exec() != QDialog::Accepted || !dialog.is_changed())
            return;
        if (current_view != view || !view->components.contains(component))
            return;
        const updates_off_scope updates(view);
        view->undo_stack.push(new change_component_prop(component, dialog.result));
    }
}

void win_main::edit_delete()
{
    myGraphicsView *view = shown_view();
    if (clipboard_refused(tr("Can't delete Ident or Value")))
        return;
    delete_selection_of(view, tr("Delete"));
}

void win_main::edit_duplicate()
{
    myGraphicsView *view = shown_view();
    if (clipboard_refused(tr("Can't duplicate Ident or Value")))
        return;
    start_duplicate(view);
}

void win_main::edit_position()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    // The dialog's moves are steps of their own, not part of a mouse move.
    view->escape();
    win_move_to dialog(this, standard_dialog_flags());
    dialog.exec();
}

void win_main::edit_find()
{
    myGraphicsView *view = shown_view();
    if (view)
        view->escape();
    win_find_comp dialog(this, standard_dialog_flags());
    dialog.exec();
    // The find may have shown another document.
    if (current_view)
        current_view->setFocus();
}

void win_main::edit_change_side()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    change_selection_side(view, act_edit_change_side->text());
}

void win_main::edit_ground_planes_sketch_mode_on()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    view->ground_plane_sketch = 1;
    view->viewport()->update();
}
