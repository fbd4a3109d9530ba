#pragma once
// Undo command: one vertex leaves a polyline, polygon or ground-plane
// outline; the command keeps it for the undo.

#include <QPoint>
#include <QUndoCommand>

struct object_data;

class pol_del_node : public QUndoCommand {
public:
    pol_del_node(object_data *object, qint32 index);
    ~pol_del_node() override;
    void undo() override;
    void redo() override;

private:
    object_data *object;
    qint32 index;
    QPoint vertex;
    bool applied = false;  // the redo changed the outline
};
