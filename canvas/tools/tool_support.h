#pragma once
// What the mouse handlers of the tools share: view updates switched off for
// a scope, one undo macro for a scope, and the texts of the main window's
// tool actions, which title the object dialog and name the undo steps.

#include <QString>

#include "design/records/view_data.h"

class myGraphicsView;

// View updates off for a scope.
class updates_off_scope {
public:
    explicit updates_off_scope(myGraphicsView *view);
    ~updates_off_scope();
    updates_off_scope(const updates_off_scope &) = delete;
    updates_off_scope &operator=(const updates_off_scope &) = delete;

private:
    myGraphicsView *view;
};

// One undo macro on the view's stack for a scope.
class undo_macro_scope {
public:
    undo_macro_scope(myGraphicsView *view, const QString &text);
    ~undo_macro_scope();
    undo_macro_scope(const undo_macro_scope &) = delete;
    undo_macro_scope &operator=(const undo_macro_scope &) = delete;

private:
    myGraphicsView *view;
};

// The text of the main window's action of a tool ("Insert Text", "Insert
// Circle", ..., "Insert Component" for the add tool), as the window shows it.
QString tool_action_text(quint8 tool);
