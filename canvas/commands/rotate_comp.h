#pragma once
// Undo command: a quarter turn of a component and its objects about a
// centre; they are selected.

#include <QUndoCommand>

class myComponent;

class rotate_comp : public QUndoCommand {
public:
    rotate_comp(qint32 x, qint32 y, myComponent *component, quint8 direction);
    ~rotate_comp() override;
    void undo() override;
    void redo() override;

private:
    myComponent *component;
    qint32 x;
    qint32 y;
    quint8 direction;
};
