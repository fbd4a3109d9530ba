#include "dialogs/my_undo_view.h"

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "design/program_state.h"

myUndoView::myUndoView(QUndoStack *stack, QWidget *parent) : QUndoView(stack, parent) {}

void myUndoView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The list keeps its own repaint and scrolling of the current row.
    QUndoView::currentChanged(current, previous);
    if (myGraphicsView *view = current_view) {
        view->setUpdatesEnabled(false);
        view->setUpdatesEnabled(true);
    }
}
