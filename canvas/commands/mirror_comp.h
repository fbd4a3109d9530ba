#pragma once
// Undo command: a component and its objects mirrored about a line
// through a point; they are selected.

#include <QUndoCommand>

class myComponent;

class mirror_comp : public QUndoCommand {
public:
    mirror_comp(qint32 x, qint32 y, myComponent *component, quint8 axis);
    ~mirror_comp() override;
    void undo() override;
    void redo() override;

private:
    myComponent *component;
    qint32 x;
    qint32 y;
    quint8 axis;
};
