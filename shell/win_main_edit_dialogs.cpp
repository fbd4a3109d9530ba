// The edit commands that open a dialog on the current graphic document: the
// move to an exact position and the undo history.

#include "shell/win_main.h"

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "canvas/win_move_to.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_undo_redo_history.h"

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

void win_main::edit_undo_redo_history()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    view->escape();
    win_undo_redo_history dialog(this, standard_dialog_flags());
    dialog.exec();
}
