#pragma once
// Undo command: a new node joins the current document's node list (and the
// selection nodes).

#include <QUndoCommand>

struct node_data;

class add_node : public QUndoCommand {
public:
    explicit add_node(node_data *node);
    ~add_node() override;
    void undo() override;
    void redo() override;

private:
    node_data *node;
    bool held = true;  // out of the document: the command owns it
};
