/*
 * Connects the canvas tools to the main window by storing lambdas in shell_hooks, so the tools
 * reach its labels, menus and status bar without knowing its class. Most lambdas keep the plain
 * window pointer, so they may be called only while that window exists. The segment hook works on
 * current_view instead.
 */
#include "shell/canvas_tool_hooks.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "canvas/tools/edit_popup_commands.h"
#include "canvas/tools/routing.h"
#include "canvas/view/current_document.h"
#include "canvas/view/shell_hooks.h"
#include "shell/win_main.h"

void install_canvas_tool_hooks(win_main *window)
{
    shell_hooks.show_cursor_position = [window](const QString &x, const QString &y, const QString &dx,
                                                const QString &dy) {
        window->x_label->setText(x);
        window->y_label->setText(y);
        window->dx_label->setText(dx);
        window->dy_label->setText(dy);
    };
    // A menu kind without a case, or a menu not yet created, leaves the pointer null and nothing
    // pops up.
    shell_hooks.popup_menu = [window](canvas_menu which, const QPoint &screen_pos) {
        QMenu *menu = nullptr;
        switch (which) {
        case canvas_menu::edit_schematic:
            menu = window->selection_popup_menu;
            break;
        case canvas_menu::edit_board:
            menu = window->board_selection_popup_menu;
            break;
        case canvas_menu::route:
            menu = window->connection_popup_menu;
            break;
        case canvas_menu::track:
            menu = window->via_connection_popup_menu;
            break;
        case canvas_menu::node:
            menu = window->edit_node_popup_menu;
            break;
        case canvas_menu::component:
            menu = window->edit_component_popup_menu;
            break;
        }
        // Never a modal loop inside the mouse handler.
        if (menu)
            menu->popup(screen_pos);
    };
    // The view whose mouse handler asks is the current document.
    shell_hooks.connection_add_segment = [] { return current_view && connection_add_segment(current_view); };
    // The action texts are read at each call, not when the hook is installed, so a text changed in
    // between is the one passed on.
    shell_hooks.line_exit = [window] {
        line_exit(window->act_actions_polyline->text(), window->act_actions_polygon->text());
    };
    shell_hooks.refresh_status_bar = [window] { window->sb_refresh(); };
    shell_hooks.update_tools_for_layer = [window] { window->update_tools_for_layer(); };
}
