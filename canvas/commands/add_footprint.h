#pragma once
// Undo command: the footprint just loaded into the library preview joins
// the current board for a schematic component. The constructor takes the
// footprint, its objects and nodes out of the preview document at once, so
// that they belong to the command; it gives the footprint the component's
// ident, value, footprint link and idstamp and links the two.

#include <QList>
#include <QUndoCommand>

class myComponent;
class myGraphicsScene;
class myGraphicsView;
struct node_data;
struct object_data;

class add_footprint : public QUndoCommand {
public:
    // The footprint loaded into the program's library preview.
    explicit add_footprint(myComponent *schematic_component);
    // The same from a given preview document.
    add_footprint(myComponent *schematic_component, myGraphicsView *preview_view, myGraphicsScene *preview_scene);
    ~add_footprint() override;
    void undo() override;
    void redo() override;

    myComponent *footprint_added() const { return footprint; }

private:
    myComponent *footprint = nullptr;
    myComponent *schematic = nullptr;
    QList<node_data *> nodes;
    // Whatever else the preview held, never put into a document.
    QList<myComponent *> other_components;
    QList<object_data *> other_objects;
    bool held = true;
};
