// The commands of the pop-up menus: Finish here, Finish on via and Exit of
// the wire tool, and the node and component commands of the edit tools.

#include "shell/win_main.h"

#include <QAction>

#include "canvas/tools/edit_popup_commands.h"
#include "canvas/tools/routing.h"
#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/my_graphics_view.h"
#include "shell/app_state.h"

int win_main::hit_list_count() const
{
    return ::hit_list_count();
}

void win_main::connection_finish_here()
{
    if (myGraphicsView *view = shown_view())
        ::connection_finish_here(view);
}

void win_main::connection_finish_on_via()
{
    if (myGraphicsView *view = shown_view())
        ::connection_finish_on_via(view);
}

void win_main::connection_exit()
{
    net_highlight_on = 0;
    dynamic_ratsnest_on = 0;
    if (myGraphicsView *view = shown_view())
        view->escape();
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
