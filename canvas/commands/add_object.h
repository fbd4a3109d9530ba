#pragma once
// Undo command: a new object goes into the current scene, selected; a wire
// is entered in its two nodes' wire lists, and a pin, pad, via, port or
// power symbol becomes the owner of its connection node (the node's former
// owner comes back on undo).

#include <QUndoCommand>

struct object_data;

class add_object : public QUndoCommand {
public:
    explicit add_object(object_data *object);
    ~add_object() override;
    void undo() override;
    void redo() override;

private:
    object_data *object;
    object_data *former_owner = nullptr;  // of the connection node
    bool held = true;
};
