/*
 * Asks either which part to add or how many parts a new component has, with add_mode choosing the
 * group that is built. Both groups use the same combo, and accept() turns its row into
 * part_selection_result, counted from 1. reject() stores 0, so a caller can tell a dismissed
 * dialog from a first-row choice.
 */
#include "dialogs/win_part_select.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

#include "canvas/view/shell_hooks.h"
#include "design/program/program_state.h"

win_part_select::win_part_select(QWidget *parent, Qt::WindowFlags flags, quint8 add_mode_)
    : QDialog(parent, flags), add_mode(add_mode_)
{
    setWindowTitle(add_mode ? tr("Add") : tr("New SSF"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    // The dialog keeps to the size its contents ask for and cannot be resized by the user.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    if (add_mode)
        build_add_group(grid);
    else
        build_part_count_group(grid);

    // Only "Ok": the chooser is left without a choice by Escape or the
    // title bar's close button.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("ok_button"));
    ok->setAutoDefault(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &win_part_select::accept);
    buttons->addWidget(ok);
    grid->addLayout(buttons, 1, 0, 1, 1);
}

void win_part_select::build_add_group(QGridLayout *grid)
{
    auto *group = new QGroupBox(tr("Add"), this);
    auto *layout = new QGridLayout(group);
    available_part_button = new QRadioButton(tr("Available part of used component"), group);
    available_part_button->setChecked(true);
    new_component_button = new QRadioButton(tr("New component"), group);
    combo = new QComboBox(group);
    combo->setEditable(false);
    // The hook is optional; without it the list stays empty.
    if (shell_hooks.available_parts) {
        const QList<QPair<QString, int>> parts = shell_hooks.available_parts();
        // The part number becomes a letter by adding 64, the code just before "A": part 1 of "U3"
        // is listed as "U3A", part 2 as "U3B".
        for (const QPair<QString, int> &part : parts)
            combo->addItem(part.first + QChar(ushort(part.second + 64)));
    }
    layout->addWidget(available_part_button, 0, 0);
    layout->addWidget(combo, 0, 1);
    layout->addWidget(new_component_button, 1, 0);
    // A switch toggles both buttons and so runs the slot twice, which is harmless as it only reads
    // the present state. The default was checked before connecting, when the combo was already
    // enabled.
    connect(available_part_button, &QRadioButton::toggled, this, &win_part_select::change_add_type);
    connect(new_component_button, &QRadioButton::toggled, this, &win_part_select::change_add_type);
    grid->addWidget(group, 0, 0, 1, 1);
}

void win_part_select::build_part_count_group(QGridLayout *grid)
{
    auto *group = new QGroupBox(tr("Number of parts"), this);
    auto *layout = new QGridLayout(group);
    combo = new QComboBox(group);
    combo->setEditable(false);
    combo->addItem(tr("Single Body"));
    // The letter is that of the last part: 2 gives "A-B" and 16 gives "A-P". Starting at 2 right
    // after "Single Body" keeps each row's index one below its part count, which accept() relies
    // on.
    for (int parts = 2; parts <= 16; ++parts)
        combo->addItem(tr("%1 part (A-%2)").arg(parts).arg(QChar(ushort(parts + 64))));
    combo->setCurrentIndex(0);
    layout->addWidget(new QLabel(tr("Number of parts:"), group), 0, 0);
    layout->addWidget(combo, 0, 1);
    grid->addWidget(group, 0, 0, 1, 1);
}

void win_part_select::change_add_type(bool)
{
    if (combo && available_part_button)
        combo->setEnabled(available_part_button->isChecked());
}

void win_part_select::accept()
{
    // "Single Body" at index 0 gives 1 and the four-part row at index 3 gives 4. In add mode this
    // is the row in the list, whichever radio is checked; an empty list has index -1 and gives 0.
    part_selection_result = combo->currentIndex() + 1;
    QDialog::accept();
}

// Escape and the title bar's close button end up here, so a result from an earlier use does not
// linger.
void win_part_select::reject()
{
    part_selection_result = 0;
    QDialog::reject();
}
