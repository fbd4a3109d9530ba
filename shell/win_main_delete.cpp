// Delete and Change Footprint Side of the main window: the selection of the
// drawing shown leaves the document, or its footprints change board side.

#include "shell/win_main.h"

#include <QAction>

#include "canvas/edit_commands.h"
#include "canvas/my_graphics_view.h"

void win_main::edit_delete()
{
    myGraphicsView *view = shown_view();
    if (clipboard_refused(tr("Can't delete Ident or Value")))
        return;
    delete_selection_of(view, tr("Delete"));
}

void win_main::edit_change_side()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    change_selection_side(view, act_edit_change_side->text());
}
