#pragma once
// Calls from the canvas up into the application shell. The main window fills
// them in when it is built; until then (tests, the library preview made
// during start-up) they are empty and the canvas does without them.

#include <functional>

#include <QtGlobal>

class myGraphicsView;

struct canvas_shell_hooks {
    // Connects a new view's undo stack to the main window's undo and redo state.
    std::function<void(myGraphicsView *)> connect_undo_stack;
    // Checks the main window's action of a tool (restore_tool).
    std::function<void(quint8 tool)> check_tool_action;
    // Clears the status bar's temporary message.
    std::function<void()> clear_status_message;
    // The selection changed: the edit actions follow it.
    std::function<void()> selection_changed;
    // Finishes or drops the outline being drawn.
    std::function<void()> line_exit;
};

extern canvas_shell_hooks shell_hooks;
