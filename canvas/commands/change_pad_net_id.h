#pragma once
// Undo command of the netlist update: the net of one pad node; redo and
// undo exchange it.

#include <QUndoCommand>

struct node_data;

class change_pad_net_id : public QUndoCommand {
public:
    change_pad_net_id(qint32 net, node_data *node);
    ~change_pad_net_id() override;
    void undo() override;
    void redo() override;

private:
    node_data *node;
    qint32 net;
};
