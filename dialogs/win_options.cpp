/*
 * Shows two program-wide settings, the interface language and the y axis direction, in a modal
 * dialog and writes them back when it is accepted. The constructor has each group builder create
 * its widgets and place them in the shared grid, one row below the other. accept() reads those
 * widgets, so the builders must have run by then. Until accept() nothing is written, so a
 * dismissed dialog leaves both settings alone.
 */
#include "dialogs/win_options.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>

#include "design/program/program_state.h"
#include "dialogs/dialog_common.h"

win_options::win_options(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Options"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    create_language_group(grid);
    create_y_axis_group(grid);
    create_button_row(grid);
}

void win_options::create_language_group(QGridLayout *grid)
{
    language_combo = new QComboBox;
    language_combo->addItem(QStringLiteral("English"));
    // Exactly the stored text, case included; none shown for another.
    language_combo->setCurrentIndex(
        language_combo->findText(interface_language, Qt::MatchExactly | Qt::MatchCaseSensitive));
    auto *layout = new QGridLayout;
    layout->addWidget(new QLabel(tr("Change language:")), 0, 0);
    layout->addWidget(language_combo, 0, 1);
    layout->setColumnStretch(2, 1);
    auto *group = new QGroupBox(tr("Language"));
    // The widgets were made without a parent; setting the layout gives them to the group, which
    // later deletes them.
    group->setLayout(layout);
    grid->addWidget(group, 1, 0);
}

void win_options::create_y_axis_group(QGridLayout *grid)
{
    up_radio = new QRadioButton(tr("Up"));
    down_radio = new QRadioButton(tr("Down"));
    (y_axis_is_up ? up_radio : down_radio)->setChecked(true);
    auto *layout = new QGridLayout;
    layout->addWidget(up_radio, 0, 0);
    layout->addWidget(down_radio, 1, 0);
    auto *group = new QGroupBox(tr("Y axis direction"));
    group->setLayout(layout);
    grid->addWidget(group, 2, 0);
}

void win_options::create_button_row(QGridLayout *grid)
{
    add_ok_cancel_row(this, grid, 3);
}

void win_options::accept()
{
    interface_language = language_combo->currentText();
    // Radio buttons with the same parent exclude each other, so reading one of them is enough.
    y_axis_is_up = up_radio->isChecked();
    // Without a settings store the direction still applies, but only to the running program.
    if (settings_store)
        settings_store->setValue(QStringLiteral("y_axis_is_up"), y_axis_is_up);
    QDialog::accept();
}
