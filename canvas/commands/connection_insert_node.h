#pragma once
// Undo command: a wire is replaced by two wires that meet at a middle node
// (a new node the caller adds with add_node in the same macro).

#include <QList>
#include <QUndoCommand>
#include <QVector>

#include "canvas/commands/command_support.h"

struct node_data;
struct object_data;

class connection_insert_node : public QUndoCommand {
public:
    connection_insert_node(object_data *wire, node_data *middle_node);
    ~connection_insert_node() override;
    void undo() override;
    void redo() override;

    object_data *first_half_made() const { return first_half; }
    object_data *second_half_made() const { return second_half; }

private:
    object_data *wire;
    object_data *first_half;
    object_data *second_half;
    node_data *middle_node;
    QList<object_data *> end1_wires;  // the wire lists of its ends before the redo
    QList<object_data *> end2_wires;
    QVector<list_slot<object_data>> wire_slot;
    bool halves_held = true;
    bool wire_held = false;
};
