// The transforms of the main window (Rotate Right and Left, Mirror
// Horizontal and Vertical) and Wire Width, on the selection of the drawing
// shown.

#include "shell/win_main.h"

#include <QAction>

#include "canvas/current_document.h"
#include "canvas/edit_commands.h"
#include "canvas/my_graphics_view.h"
#include "canvas/routing.h"
#include "design/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_object_prop.h"
#include "shell/app_state.h"

void win_main::actions_rotate_r()
{
    if (myGraphicsView *view = shown_view())
        transform_selection(view, transform_kind::rotate_right, act_actions_rotate_r->text());
}

void win_main::actions_rotate_l()
{
    if (myGraphicsView *view = shown_view())
        transform_selection(view, transform_kind::rotate_left, act_actions_rotate_l->text());
}

void win_main::actions_mirror_h()
{
    if (myGraphicsView *view = shown_view())
        transform_selection(view, transform_kind::mirror_horizontal, act_actions_mirror_h->text());
}

void win_main::actions_mirror_v()
{
    if (myGraphicsView *view = shown_view())
        transform_selection(view, transform_kind::mirror_vertical, act_actions_mirror_v->text());
}

void win_main::actions_wire_width()
{
    myGraphicsView *view = shown_view();
    if (!view || route_wire_width(view) || view->selected_objects.isEmpty())
        return;
    object_data *first = view->selected_objects.first();
    // The dialog shows the first selected object; its width goes to all.
    win_object_prop dialog(this, standard_dialog_flags(), first);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran modal: the document may have changed under it.
    if (current_view != view || !view->selected_objects.contains(first))
        return;
    if (dialog.is_changed() || view->selected_objects.size() > 1)
        change_selection_wire_width(view, dialog.penwidth, act_actions_wire_width->text());
}
