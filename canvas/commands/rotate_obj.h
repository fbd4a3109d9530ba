#pragma once
// Undo command: a quarter turn of an object about a centre; the object
// is selected.

#include <QUndoCommand>

struct object_data;

class rotate_obj : public QUndoCommand {
public:
    rotate_obj(qint32 x, qint32 y, object_data *object, quint8 direction);
    ~rotate_obj() override;
    void undo() override;
    void redo() override;

private:
    object_data *object;
    qint32 x;
    qint32 y;
    quint8 direction;
};
