// The Project menu's commands.

#include "shell/win_main.h"

#include "canvas/view/my_graphics_view.h"
#include "dialogs/dialog_common.h"
#include "shell/app_state.h"
#include "shell/win_doc_manager.h"

// Runs the documents manager as a modal dialog, for an open project only; the operation in
// progress in the shown view ends first.
void win_main::project_documents_manager()
{
    if (file_type != file_project || !tab_widget)
        return;
    if (myGraphicsView *view = shown_view())
        view->escape();
    win_doc_manager dialog(this, standard_dialog_flags());
    dialog.exec();
}
