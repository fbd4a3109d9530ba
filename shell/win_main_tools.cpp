// The tool commands of the main window: the canvas tools, drag and move
// mode, the node-edit layers, Esc, Space, and the pan and zoom keys. Each
// acts on the graphic document shown and does nothing without one.

#include "shell/win_main.h"

#include <QAction>
#include <QIcon>

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "canvas/routing.h"
#include "canvas/zoom_and_pan.h"
#include "shell/app_state.h"

void win_main::set_tool(quint8 tool_code)
{
    if (myGraphicsView *view = shown_view())
        view->set_tool(tool_code);
}

void win_main::actions_select()
{
    set_tool(tool_select);
}
void win_main::actions_edit_node()
{
    set_tool(tool_edit_node);
}
void win_main::actions_zoom()
{
    set_tool(tool_zoom);
}
void win_main::actions_hand()
{
    set_tool(tool_hand);
}
void win_main::actions_connection()
{
    set_tool(tool_connection);
}
void win_main::actions_polyline()
{
    set_tool(tool_polyline);
}
void win_main::actions_polygon()
{
    set_tool(tool_polygon);
}
void win_main::actions_circle()
{
    set_tool(tool_circle);
}
void win_main::actions_rectangle()
{
    set_tool(tool_rectangle);
}
void win_main::actions_text()
{
    set_tool(tool_text);
}
void win_main::actions_pin()
{
    set_tool(tool_pin);
}
void win_main::actions_padvia()
{
    set_tool(tool_padvia);
}
void win_main::actions_port()
{
    set_tool(tool_port);
}
void win_main::actions_set_origin()
{
    set_tool(tool_set_origin);
}
void win_main::actions_ruler()
{
    set_tool(tool_ruler);
}
void win_main::actions_add_power()
{
    set_tool(tool_add_power);
}
void win_main::actions_edit_component()
{
    set_tool(tool_edit_component);
}
void win_main::actions_ground_plane()
{
    set_tool(tool_ground_plane);
}

bool win_main::mode_change_refused() const
{
    const myGraphicsView *view = shown_view();
    return !view || (view->tool == tool_select && placement_pending);
}

void win_main::set_drag_mode(bool drag)
{
    // The exclusive group has moved the check mark already: a refused
    // change puts it back on the mode in use.
    if (!mode_change_refused())
        drag_mode = drag;
    (drag_mode ? act_actions_mode_drag : act_actions_mode_move)->setChecked(true);
    act_actions_select->setIcon(QIcon(drag_mode ? QStringLiteral(":/Resources/cursor_blue.png")
                                                : QStringLiteral(":/Resources/cursor_red.png")));
}

void win_main::set_node_edit_all_layers(bool all_layers)
{
    if (!mode_change_refused())
        node_edit_all_layers = all_layers;
    (node_edit_all_layers ? act_actions_edit_node_all_layers : act_actions_edit_node_active_layer)->setChecked(true);
    act_actions_edit_node->setIcon(QIcon(node_edit_all_layers ? QStringLiteral(":/Resources/chart_line.png")
                                                              : QStringLiteral(":/Resources/chart_line2.png")));
}

void win_main::actions_mode_drag()
{
    set_drag_mode(true);
}
void win_main::actions_mode_move()
{
    set_drag_mode(false);
}
void win_main::actions_edit_node_all_layers()
{
    set_node_edit_all_layers(true);
}
void win_main::actions_edit_node_active_layer()
{
    set_node_edit_all_layers(false);
}

void win_main::mainwindow_select_spacebar()
{
    if (drag_mode)
        actions_mode_move();
    else
        actions_mode_drag();
}

void win_main::actions_escape()
{
    if (myGraphicsView *view = shown_view())
        view->escape();
}

void win_main::actions_zoom_to_all()
{
    if (myGraphicsView *view = shown_view())
        view->zoom_to_all();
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
