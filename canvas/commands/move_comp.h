#pragma once
// Undo command: a component and its objects move by an offset and
// are selected; its nodes move through their own commands.

#include <QUndoCommand>

class myComponent;

class move_comp : public QUndoCommand {
public:
    move_comp(qint32 dx, qint32 dy, myComponent *component);
    ~move_comp() override;
    void undo() override;
    void redo() override;

private:
    myComponent *component;
    qint32 dx;
    qint32 dy;
};
