#pragma once
// Undo command: a board footprint goes to the other side of the board. Its
// objects change layer by the side map, are mirrored about the vertical
// line through the anchor with their nodes (each node once), and take their
// places in the scene's layer order. Running it twice gives the footprint
// back; the undo also gives every object back its old place in the scene.

#include <QUndoCommand>
#include <QVector>

#include "canvas/commands/command_support.h"

class myComponent;
struct object_data;

class change_footprint_side : public QUndoCommand {
public:
    explicit change_footprint_side(myComponent *component);
    ~change_footprint_side() override;
    void undo() override;
    void redo() override;

private:
    void flip(bool keep_scene_order);

    myComponent *component;
    QVector<list_slot<object_data>> scene_slots;  // before the redo
};
