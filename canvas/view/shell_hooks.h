#pragma once
// Calls from the canvas up into the application shell. The main window fills
// them in when it is built; until then (tests, the library preview made
// during start-up) they are empty and the canvas does without them.

#include <functional>

#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QtGlobal>

class myGraphicsView;

// The main window's menus that the canvas pops up.
enum class canvas_menu {
    edit_schematic,  // the selection menu of a sheet or symbol
    edit_board,      // the selection menu of a board or footprint
    route,           // "Finish here", "Exit"
    track,           // "Finish here", "Finish on via", "Wire Width", "Exit"
    node,            // the edit-node tool's menu
    component,       // the edit-component tool's menu
};

struct canvas_shell_hooks {
    // Connects a new view's undo stack to the main window's undo and redo
    // state; the view's constructor calls it, and without it (no window) the
    // stack stays on its own.
    std::function<void(myGraphicsView *)> connect_undo_stack;
    // Checks the main window's action of a tool (restore_tool).
    std::function<void(quint8 tool)> check_tool_action;
    // Clears the status bar's temporary message.
    std::function<void()> clear_status_message;
    // The selection changed: the edit actions follow it.
    std::function<void()> selection_changed;
    // Finishes or drops the outline being drawn.
    std::function<void()> line_exit;
    // Writes the cursor read-outs of the status bar (X, Y, DX, DY labels).
    std::function<void(const QString &x, const QString &y, const QString &dx, const QString &dy)> show_cursor_position;
    // Pops a menu up at a screen position, without waiting for it.
    std::function<void(canvas_menu menu, const QPoint &screen_pos)> popup_menu;
    // Adds the route's segment from previous_press_point to press_point;
    // false when it is refused (zero length, or the user stepped back).
    std::function<bool()> connection_add_segment;
    // A change of the view that is not an undo command (the origin set by
    // hand); the document counts as modified until the next save. None
    // stands for the file as a whole (its settings).
    std::function<void(myGraphicsView *)> document_changed_outside_undo;
    // The parts of used components still free for Insert Part: ident and
    // part number.
    std::function<QList<QPair<QString, int>>()> available_parts;
    // Refreshes the status bar, whose layer box follows the view's layer
    // flags (the layer table changes them).
    std::function<void()> refresh_status_bar;
    // Adapts the drawing tools to the current view's active layer.
    std::function<void()> update_tools_for_layer;
};

extern canvas_shell_hooks shell_hooks;
