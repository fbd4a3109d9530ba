#pragma once
// Undo command: a node mirrored about the vertical (axis 1) or
// horizontal (axis 0) line through a point; its wires and owner follow.

#include <QUndoCommand>

struct node_data;

class mirror_node : public QUndoCommand {
public:
    mirror_node(qint32 x, qint32 y, node_data *node, quint8 axis);
    ~mirror_node() override;
    void undo() override;
    void redo() override;

private:
    node_data *node;
    qint32 x;
    qint32 y;
    quint8 axis;
};
