/*
 * Builds the window flags and the small parts that dialogs share. Both button rows come from one
 * helper, which puts an expanding spacer first so that the buttons sit at the right and connects
 * Ok to accept; the callers then add Cancel or leave Ok alone, and the grid takes over the layout.
 * The buttons are children of the dialog from the start, while a field label has no parent until a
 * widget's layout adopts it.
 */
#include "dialogs/dialog_common.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

Qt::WindowFlags standard_dialog_flags()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowCloseButtonHint;
}

Qt::WindowFlags tool_window_flags()
{
    return Qt::Tool | Qt::MSWindowsFixedSizeDialogHint;
}

// A row of buttons pushed to the right, starting with an Ok button that
// accepts the dialog.
static QPushButton *ok_button_row(QDialog *dialog, QHBoxLayout *&buttons)
{
    buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(QDialog::tr("Ok"), dialog);
    ok->setObjectName(QStringLiteral("ok_button"));
    ok->setAutoDefault(true);
    buttons->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

QHBoxLayout *add_ok_cancel_row(QDialog *dialog, QGridLayout *grid, int row, int column_span)
{
    QHBoxLayout *buttons = nullptr;
    ok_button_row(dialog, buttons)->setDefault(true);
    auto *cancel = new QPushButton(QDialog::tr("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    // With auto-default off, Cancel does not become the default button when it gets the focus, so
    // Enter still means Ok there.
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    grid->addLayout(buttons, row, 0, 1, column_span);
    return buttons;
}

QPushButton *add_ok_row(QDialog *dialog, QGridLayout *grid, int row)
{
    QHBoxLayout *buttons = nullptr;
    QPushButton *ok = ok_button_row(dialog, buttons);
    grid->addLayout(buttons, row, 0);
    return ok;
}

QLabel *field_label(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
