#pragma once
// Undo command: a node moves by an offset; its owner and its wires
// follow.

#include <QUndoCommand>

struct node_data;

class connection_move_node : public QUndoCommand {
public:
    connection_move_node(qint32 dx, qint32 dy, node_data *node);
    ~connection_move_node() override;
    void undo() override;
    void redo() override;

private:
    node_data *node;
    qint32 dx;
    qint32 dy;
};
