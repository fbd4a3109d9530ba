#pragma once
// Undo command: an object mirrored about a line through a point; the
// object is selected.

#include <QUndoCommand>

struct object_data;

class mirror_obj : public QUndoCommand {
public:
    mirror_obj(qint32 x, qint32 y, object_data *object, quint8 axis);
    ~mirror_obj() override;
    void undo() override;
    void redo() override;

private:
    object_data *object;
    qint32 x;
    qint32 y;
    quint8 axis;
};
