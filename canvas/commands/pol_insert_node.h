#pragma once
// Undo command: a new vertex goes into a polyline, polygon or ground-plane
// outline at an index (later vertices move up one place).

#include <QPoint>
#include <QUndoCommand>

struct object_data;

class pol_insert_node : public QUndoCommand {
public:
    pol_insert_node(object_data *object, qint32 index, qint32 x, qint32 y);
    ~pol_insert_node() override;
    void undo() override;
    void redo() override;

private:
    object_data *object;
    qint32 index;
    QPoint vertex;
    bool applied = false;  // the redo changed the outline
};
