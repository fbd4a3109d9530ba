/*
 * Wraps one layer table in a modal window and, on Ok, calls the hook that adapts the tools.
 */
#include "dialogs/win_edit_layers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

#include "canvas/view/shell_hooks.h"
#include "dialogs/dialog_common.h"
#include "dialogs/my_layers.h"

win_edit_layers::win_edit_layers(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Layers"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    layers = new My_Layers;
    // The mode is set before the table is filled, and the height is fitted once the rows exist.
    layers->mode = 'V';
    layers->fill();
    layers->fit_height();
    grid->addWidget(layers, 0, 0);
    add_ok_row(this, grid, 1);
}

void win_edit_layers::accept()
{
    // The hook is optional; without it Ok just closes.
    if (shell_hooks.update_tools_for_layer)
        shell_hooks.update_tools_for_layer();
    QDialog::accept();
}
