#pragma once
// Undo command: the wires and tracks of the current scene marked by their
// highlight byte leave the document, with their end nodes when nothing else
// holds them. Undo puts every record back where it was.

#include <QList>
#include <QUndoCommand>
#include <QVector>

#include "canvas/commands/command_support.h"

struct node_data;
struct object_data;

class delete_clean_up : public QUndoCommand {
public:
    delete_clean_up();
    ~delete_clean_up() override;
    void undo() override;
    void redo() override;

private:
    QList<object_data *> objects;
    QVector<list_slot<object_data>> scene_slots;
    QVector<list_slot<node_data>> node_slots;
    QVector<node_links> links;
    bool done = false;
};
