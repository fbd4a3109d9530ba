/*
 * Collects a pin number and a net name and checks them before the dialog may close as accepted.
 * The constructor fills the two fields and limits what can be typed. On OK, the number, the net
 * and then duplicates are tested in that order; the first failure shows a warning and leaves the
 * dialog open for another try. The duplicate test is a free function that scans the objects of the
 * symbol being edited.
 */
#include "dialogs/win_ungated_pins_edit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegExpValidator>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"

// edited_pin stays empty for a new row, so any valid number differs from it and accept runs the
// duplicate check.
win_ungated_pins_edit::win_ungated_pins_edit(QWidget *parent, Qt::WindowFlags flags, int row, const QString &pin,
                                             const QString &net)
    : QDialog(parent, flags), edited_pin(row != -1 ? pin : QString())
{
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    auto *fields = new QGridLayout;
    pin_field = new QLineEdit(this);
    pin_field->setObjectName(QStringLiteral("pin_field"));
    // Allows 1 to 9999 without a leading zero: "7" and "9999" pass, "0" and "007" do not.
    pin_field->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[1-9]\\d{0,3}")), pin_field));
    net_field = new QLineEdit(this);
    net_field->setObjectName(QStringLiteral("net_field"));
    // Any text without a semicolon passes, even blanks alone, which is why accept trims before
    // testing for an empty net.
    net_field->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[^;]+")), net_field));
    if (row != -1) {
        pin_field->setText(pin);
        net_field->setText(net);
    }
    pin_field->setEnabled(file_type != file_project);
    fields->addWidget(new QLabel(tr("Pin"), this), 0, 0);
    fields->addWidget(pin_field, 1, 0);
    fields->addWidget(new QLabel(tr("Net"), this), 0, 1);
    fields->addWidget(net_field, 1, 1);
    fields->setRowStretch(2, 1);
    grid->addLayout(fields, 0, 0);
    add_ok_cancel_row(this, grid, 1);
}

void win_ungated_pins_edit::accept()
{
    auto refuse = [](const QString &text) {
        QMessageBox::warning(message_box_parent(), QStringLiteral("Ardvin"), text, QMessageBox::Ok);
    };
    // The validator limits typing but does not stop an empty field from getting here; toInt then
    // gives 0, which is refused.
    const qint32 number = pin_field->text().toInt();
    if (number < 1) {
        refuse(tr("Invalid Pin. Change it."));
        return;
    }
    if (net_field->text().trimmed().isEmpty()) {
        refuse(tr("Invalid Net. Change it."));
        return;
    }
    // A pin that keeps its number (only its net changes) is not checked
    // again: in a project its number cannot be changed at all.
    if (pin_field->text() != edited_pin && !ungated_pin_number_is_free(number)) {
        refuse(tr("Duplicated Pin. Change it."));
        return;
    }
    // Net names are compared exactly when the netlist joins them.
    net_field->setText(net_field->text().trimmed());
    QDialog::accept();
}

// With no component selected in a project, or no current scene elsewhere, the list stays empty and
// the number counts as free.
bool ungated_pin_number_is_free(qint32 number)
{
    QList<object_data *> objects;
    if (file_type == file_project) {
        if (current_view && !current_view->selected_components.isEmpty())
            objects = current_view->selected_components.first()->objects;
    } else if (current_scene) {
        objects = current_scene->object_list;
    }
    for (const object_data *object : qAsConst(objects))
        if (object->kind == kind_pin && object->number == number)
            return false;
    return true;
}
