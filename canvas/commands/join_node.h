#pragma once
// Undo command after a drag: two nodes at one point become one. The node
// without an owner goes; its wires move over to the kept node, and a wire
// between the two (now of no length) leaves the document.

#include <QList>
#include <QUndoCommand>
#include <QVector>

#include "canvas/commands/command_support.h"

struct node_data;
struct object_data;

class join_node : public QUndoCommand {
public:
    join_node(node_data *a, node_data *b);
    ~join_node() override;
    void undo() override;
    void redo() override;

    node_data *removed() const { return removed_node; }

private:
    node_data *kept_node;
    node_data *removed_node;
    object_data *joining_wire = nullptr;
    // Undo data: both wire lists before the redo, which end of each wire
    // moved, where the removed records were.
    QList<object_data *> kept_wires;
    QList<object_data *> removed_wires;
    QVector<quint8> moved_end;  // 1 node1, 2 node2, 0 neither
    QVector<list_slot<node_data>> node_slot;
    QVector<list_slot<object_data>> wire_slot;
    quint8 wire_was_selected = 0;
    bool done = false;
};
