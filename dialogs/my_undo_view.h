#pragma once
// The list of an undo stack's commands in the history dialog. Choosing a row
// moves the stack there; the document view repaints at every change of the
// chosen row, although the dialog is modal.

#include <QUndoView>

class myUndoView : public QUndoView {
    Q_OBJECT

public:
    myUndoView(QUndoStack *stack, QWidget *parent = nullptr);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};
