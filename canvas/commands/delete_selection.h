#pragma once
// Undo command: the current view's selection leaves the document. Nodes the
// selection touched are relinked; those left with no owner and no wire go
// too. Undo puts every record back where it was.

#include <QList>
#include <QUndoCommand>
#include <QVector>

#include "canvas/commands/command_support.h"

class myComponent;
struct node_data;
struct object_data;

class delete_selection : public QUndoCommand {
public:
    delete_selection();
    ~delete_selection() override;
    void undo() override;
    void redo() override;

private:
    QList<object_data *> objects;
    QList<myComponent *> components;
    QList<node_data *> nodes;
    // What the redo took out, where it was, and the nodes' former links.
    QVector<list_slot<object_data>> scene_slots;
    QVector<list_slot<myComponent>> component_slots;
    QVector<list_slot<node_data>> node_slots;
    QVector<node_links> links;
    bool done = false;
};
