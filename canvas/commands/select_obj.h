#pragma once
// Undo command of a finished move or drag: the object is selected in both
// directions and the view collects the selection's nodes again.

#include <QUndoCommand>

struct object_data;

class select_obj : public QUndoCommand {
public:
    explicit select_obj(object_data *object);
    ~select_obj() override;
    void undo() override;
    void redo() override;

private:
    object_data *object;
};
