#pragma once
// Undo command, last of a cut: its undo empties the clipboard, so undoing a
// cut leaves nothing to paste; its redo does nothing.

#include <QUndoCommand>

class clipboard_clear : public QUndoCommand {
public:
    clipboard_clear();
    ~clipboard_clear() override;
    void undo() override;
    void redo() override;
};
