#pragma once
// Undo command before a node drag: what does not move with the drag (the
// wires whose moving flag is clear, and the owner when it stays) goes over
// to a new free node at the same point.

#include <QList>
#include <QUndoCommand>

struct node_data;
struct object_data;

class split_node : public QUndoCommand {
public:
    explicit split_node(node_data *node);
    ~split_node() override;
    void undo() override;
    void redo() override;

    node_data *new_node_made() const { return new_node; }

private:
    node_data *new_node;
    node_data *node;
    QList<object_data *> staying;
    bool owner_stays;
    QList<object_data *> node_wires;  // the node's wire list before the redo
    bool held = true;
};
