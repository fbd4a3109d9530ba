// Copy, Cut and Duplicate of the main window: an Info document's own copy
// and cut in its editor; on a drawing, the canvas's clipboard after the
// refusal of a selection that holds the edited part's ident or value.

#include "shell/win_main.h"

#include <QMessageBox>
#include <QTextEdit>

#include "canvas/clipboard_commands.h"
#include "canvas/my_graphics_view.h"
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

void win_main::edit_cut()
{
    if (QTextEdit *editor = shown_editor()) {
        editor->cut();
        return;
    }
    myGraphicsView *view = shown_view();
    if (clipboard_refused(tr("Can't cut Ident or Value")))
        return;
    cut_selection_to_clipboard(view, current_document_kind(), tr("Cut"));
}

void win_main::edit_duplicate()
{
    myGraphicsView *view = shown_view();
    if (clipboard_refused(tr("Can't duplicate Ident or Value")))
        return;
    start_duplicate(view);
}
