// The window's own keys: Tab, Space (drag or move mode) and the pan and zoom
// keys, on the graphic document shown.

#include "shell/win_main.h"

#include "canvas/view/my_graphics_view.h"
#include "canvas/view/tab_selection.h"
#include "canvas/view/zoom_and_pan.h"
#include "shell/app_state.h"

void win_main::mainwindow_select_tab()
{
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    // A drag in progress would carry a selection it did not start with.
    view->escape();
    select_next_visible_item(view);
}

void win_main::mainwindow_select_spacebar()
{
    if (drag_mode)
        actions_mode_move();
    else
        actions_mode_drag();
}

void win_main::mainwindow_panUp()
{
    if (myGraphicsView *view = shown_view())
        pan_up(view);
}

void win_main::mainwindow_panDown()
{
    if (myGraphicsView *view = shown_view())
        pan_down(view);
}

void win_main::mainwindow_panLeft()
{
    if (myGraphicsView *view = shown_view())
        pan_left(view);
}

void win_main::mainwindow_panRight()
{
    if (myGraphicsView *view = shown_view())
        pan_right(view);
}

void win_main::mainwindow_zoom_in()
{
    if (myGraphicsView *view = shown_view())
        zoom_in(view, QGraphicsView::AnchorViewCenter);
}

void win_main::mainwindow_zoom_out()
{
    if (myGraphicsView *view = shown_view())
        zoom_out(view, QGraphicsView::AnchorViewCenter);
}
