#pragma once
// The "Undo/Redo History" dialog: the current document's undo stack as a
// list; choosing a row undoes or redoes every command up to it at once and
// leaves nothing selected.

#include <QDialog>

class myUndoView;

class win_undo_redo_history : public QDialog {
    Q_OBJECT

public:
    win_undo_redo_history(QWidget *parent, Qt::WindowFlags flags);

    myUndoView *undo_view = nullptr;

public slots:
    void change_index(int index);
    void accept() override;
};
