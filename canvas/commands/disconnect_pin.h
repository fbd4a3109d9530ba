#pragma once
// Undo command of a move or removal on a schematic: the wires of a pin,
// port or power symbol that do not go with it (their selection differs from
// the pin's) go over to a new free node at the same point.

#include <QList>
#include <QUndoCommand>

struct node_data;
struct object_data;

class disconnect_pin : public QUndoCommand {
public:
    explicit disconnect_pin(object_data *pin);
    ~disconnect_pin() override;
    void undo() override;
    void redo() override;

    node_data *new_node_made() const { return new_node; }

private:
    object_data *pin;
    node_data *new_node;
    node_data *pin_node;
    QList<object_data *> pin_wires;  // the pin node's wire list before the redo
    bool held = true;
};
