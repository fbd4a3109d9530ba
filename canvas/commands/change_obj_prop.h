#pragma once
// Undo command: the values of one object edited in the object properties
// dialog. Redo and undo exchange the kept values with the object's, select
// the object and refresh its geometry; an object whose layer changes takes
// its place in the scene's layer order, and the undo gives it back its old
// place.

#include <QUndoCommand>
#include <QVector>

#include "canvas/commands/command_support.h"
#include "design/records/property_values.h"

struct object_data;
class win_object_prop;

class change_obj_prop : public QUndoCommand {
public:
    // The result of an accepted object properties dialog.
    change_obj_prop(object_data *object, const win_object_prop &dialog);
    change_obj_prop(object_data *object, const object_property_values &values);
    ~change_obj_prop() override;
    void undo() override;
    void redo() override;

private:
    void exchange();

    object_data *object;
    object_property_values values;               // the ones not in the object
    bool applied = false;                        // redone, not undone
    QVector<list_slot<object_data>> scene_slot;  // before a layer change
};
