#pragma once
// Undo command: an object moves by an offset and is selected (with
// its component, when it is the dragged ident or value of one).

#include <QUndoCommand>

struct object_data;

class move_obj : public QUndoCommand {
public:
    move_obj(qint32 dx, qint32 dy, object_data *object);
    ~move_obj() override;
    void undo() override;
    void redo() override;

private:
    object_data *object;
    qint32 dx;
    qint32 dy;
};
