#pragma once
// Undo command: one vertex of a polyline, polygon or ground-plane outline
// moves by an offset.

#include <QUndoCommand>

struct object_data;

class pol_move_node : public QUndoCommand {
public:
    pol_move_node(qint32 dx, qint32 dy, object_data *object, qint32 index);
    ~pol_move_node() override;
    void undo() override;
    void redo() override;

private:
    object_data *object;
    qint32 index;
    qint32 dx;
    qint32 dy;
};
