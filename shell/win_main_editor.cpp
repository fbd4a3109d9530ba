// The Edit menu of an Info document: Find and Style.

#include "shell/win_main.h"

#include "canvas/view/current_document.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_find_text.h"
#include "dialogs/win_style.h"
#include "shell/app_state.h"
#include "shell/documents.h"

// Opens the Find and Style windows for the current text editor; without one, both commands do
// nothing.
void win_main::editor_find()
{
    if (QTextEdit *editor = current_text_editor())
        show_find_text_window(this, editor);
}

void win_main::editor_style()
{
    QTextEdit *editor = current_text_editor();
    if (!editor)
        return;
    // Built only while none is held; otherwise the window already there is shown again and brought
    // to the front.
    if (!style_window)
        style_window = new win_style(this, tool_window_flags(), editor);
    style_window->show();
    style_window->raise();
    style_window->activateWindow();
}
