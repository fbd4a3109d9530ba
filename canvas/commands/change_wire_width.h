#pragma once
// Undo command: one object's pen width; redo and undo exchange it.

#include <QUndoCommand>

struct object_data;

class change_wire_width : public QUndoCommand {
public:
    change_wire_width(object_data *object, double penwidth);
    ~change_wire_width() override;
    void undo() override;
    void redo() override;

private:
    void exchange();

    object_data *object;
    double penwidth;
};
