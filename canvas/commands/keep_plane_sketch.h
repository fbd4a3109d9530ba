#pragma once
// Undo command that opens an undo macro which ends with new plane hatches
// (the netlist update): its undo, the macro's last step back, gives the
// view's ground_plane_sketch flag the value it had when the macro began.
// The commands between raise the flag on their undo too, though the hatches
// they give back are those of the board they give back, so a board whose
// hatches were current before keeps them current, and written, after undo.
// Redo changes nothing.

#include <QUndoCommand>

class keep_plane_sketch : public QUndoCommand {
public:
    keep_plane_sketch();
    ~keep_plane_sketch() override;
    void undo() override;
    void redo() override;

private:
    quint8 sketch = 1;
};
