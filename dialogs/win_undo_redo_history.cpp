#include "dialogs/win_undo_redo_history.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "design/program_state.h"
#include "dialogs/my_undo_view.h"

win_undo_redo_history::win_undo_redo_history(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Undo/Redo History"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    QUndoStack *stack = current_view ? &current_view->undo_stack : nullptr;
    undo_view = new myUndoView(stack, this);
    undo_view->scrollToTop();
    grid->addWidget(undo_view, 0, 0);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("ok_button"));
    ok->setAutoDefault(true);
    buttons->addWidget(ok);
    grid->addLayout(buttons, 1, 0);
    connect(ok, &QPushButton::clicked, this, &win_undo_redo_history::accept);
    if (stack)
        connect(stack, &QUndoStack::indexChanged, this, &win_undo_redo_history::change_index);
}

void win_undo_redo_history::change_index(int)
{
    if (current_view)
        current_view->deselect_all();
}

void win_undo_redo_history::accept()
{
    if (current_view)
        current_view->deselect_all();
    QDialog::accept();
}
