/*
 * Shows the current view's undo stack in a modal window and clears the view's selection each time
 * the stack's index moves while the dialog exists.
 */
#include "dialogs/win_undo_redo_history.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "dialogs/dialog_common.h"
#include "dialogs/my_undo_view.h"

win_undo_redo_history::win_undo_redo_history(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Undo/Redo History"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    // Without a current view the list is given a null stack, and no signal is connected below.
    QUndoStack *stack = current_view ? &current_view->undo_stack : nullptr;
    undo_view = new myUndoView(stack, this);
    undo_view->scrollToTop();
    grid->addWidget(undo_view, 0, 0);
    add_ok_row(this, grid, 1);
    if (stack)
        connect(stack, &QUndoStack::indexChanged, this, &win_undo_redo_history::change_index);
}

void win_undo_redo_history::change_index(int)
{
    if (current_view)
        current_view->deselect_all();
}

// Clears the selection here too, because closing without choosing a row sends no indexChanged.
void win_undo_redo_history::accept()
{
    if (current_view)
        current_view->deselect_all();
    QDialog::accept();
}
