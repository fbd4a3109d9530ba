#pragma once
// Undo command: a component joins the current document with its objects.

#include <QUndoCommand>

class myComponent;

class add_component : public QUndoCommand {
public:
    explicit add_component(myComponent *component);
    ~add_component() override;
    void undo() override;
    void redo() override;

private:
    myComponent *component;
    bool held = true;
};
