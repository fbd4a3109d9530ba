// The edit commands of the main window that act on the document shown:
// paste, select all, undo and redo (an Info document's own in its editor),
// the ground planes' sketch mode, and the two pop-up menus of the edit
// tools, filled from what the tool hovers.

#include "shell/win_main.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>

#include "canvas/clipboard_commands.h"
#include "canvas/clipboard_lists.h"
#include "canvas/current_document.h"
#include "canvas/edit_popup_commands.h"
#include "canvas/hit_list.h"
#include "canvas/my_graphics_view.h"
#include "design/object_data.h"
#include "shell/app_state.h"

void win_main::edit_paste()
{
    if (QTextEdit *editor = shown_editor()) {
        editor->paste();
        return;
    }
    // Sheets take what came from sheets, boards what came from boards.
    myGraphicsView *view = shown_view();
    if (view && clipboard_fits(current_document_kind()))
        start_paste(view);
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

void win_main::edit_ground_planes_sketch_mode_on()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    view->ground_plane_sketch = 1;
    view->viewport()->update();
}

void win_main::menu_edit_node_open()
{
    edit_node_popup_menu->clear();
    const myGraphicsView *view = shown_view();
    if (!view)
        return;
    if (view->hover_wire)
        edit_node_popup_menu->addAction(view->hover_node ? act_edit_node_delete : act_edit_node_insert);
    if (const object_data *shape = view->hover_shape) {
        const bool outline =
            shape->kind == kind_polyline || shape->kind == kind_polygon || shape->kind == kind_groundplane;
        if (outline && !view->hover_on_vertex) {
            edit_node_popup_menu->addAction(act_edit_node_insert);
        } else if (outline) {
            // A vertex goes only when the shape keeps enough of them.
            const int needed = shape->kind == kind_polyline ? 2 : 3;
            if (shape->points.size() > needed)
                edit_node_popup_menu->addAction(act_edit_node_delete);
        }
    }
}

void win_main::menu_edit_component_open()
{
    edit_component_popup_menu->clear();
    const myGraphicsView *view = shown_view();
    if (!view)
        return;
    if (view->hover_ident || view->hover_value) {
        edit_component_popup_menu->addAction(act_edit_component_rotate_r);
        edit_component_popup_menu->addAction(act_edit_component_rotate_l);
    }
    if (view->hover_pad)
        edit_component_popup_menu->addAction(act_edit_component_pad);
}

int win_main::hit_list_count() const
{
    return ::hit_list_count();
}

// The commands of the edit tools' pop-up menus, each one undo step named by
// its action; a drag of the tool in progress ends first.
void win_main::edit_node_insert()
{
    if (myGraphicsView *view = shown_view()) {
        view->escape();
        ::edit_node_insert(act_edit_node_insert->text());
    }
}

void win_main::edit_node_delete()
{
    if (myGraphicsView *view = shown_view()) {
        view->escape();
        ::edit_node_delete(act_edit_node_delete->text());
    }
}

void win_main::edit_component_rotate_r()
{
    if (myGraphicsView *view = shown_view()) {
        view->escape();
        ::edit_component_rotate_r(act_edit_component_rotate_r->text());
    }
}

void win_main::edit_component_rotate_l()
{
    if (myGraphicsView *view = shown_view()) {
        view->escape();
        ::edit_component_rotate_l(act_edit_component_rotate_l->text());
    }
}

void win_main::edit_component_pad()
{
    if (myGraphicsView *view = shown_view()) {
        view->escape();
        ::edit_component_pad();
    }
}
