#include "dialogs/my_undo_view.h"

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"

myUndoView::myUndoView(QUndoStack *stack, QWidget *parent) : QUndoView(stack, parent) {}

void myUndoView::currentChanged(const QModelIndex &, const QModelIndex &)
{
    // The list's model moves the stack on the same signal before this slot
    // runs, and the stack's change resets the model: the row passed in then
    // refers to a persistent index the reset has freed. The current row is
    // asked for afresh; the reset has repainted the old one already.
    QUndoView::currentChanged(selectionModel()->currentIndex(), QModelIndex());
    if (myGraphicsView *view = current_view) {
        view->setUpdatesEnabled(false);
        view->setUpdatesEnabled(true);
    }
}
