#pragma once
// Undo command: a quarter turn of a node about a centre (direction 1
// clockwise on the screen); its wires and owner follow.

#include <QUndoCommand>

struct node_data;

class rotate_node : public QUndoCommand {
public:
    rotate_node(qint32 x, qint32 y, node_data *node, quint8 direction);
    ~rotate_node() override;
    void undo() override;
    void redo() override;

private:
    node_data *node;
    qint32 x;
    qint32 y;
    quint8 direction;
};
