/*
 * Edits one device and footprint pair and provides the footprint choice that the properties dialog
 * uses too. change_footprint passes the symbol and the present path to choose_footprint_for, which
 * runs the library browser, loads the chosen file and compares its pads with the symbol's pins.
 * The texts stay in the two fields, where the caller reads them once the dialog is accepted.
 */
#include "dialogs/win_devices_edit.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegExpValidator>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_add_component.h"

win_devices_edit::win_devices_edit(QWidget *parent, Qt::WindowFlags flags, int row, const QString &device,
                                   const QString &footprint)
    : QDialog(parent, flags)
{
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    auto *fields = new QGridLayout;
    device_field = new QLineEdit(this);
    device_field->setObjectName(QStringLiteral("device_field"));
    footprint_field = new QLineEdit(this);
    footprint_field->setObjectName(QStringLiteral("footprint_field"));
    // Semicolons are barred because the caller joins the cells with them: a device typed as "a;b"
    // would become two entries of the list.
    for (QLineEdit *field : {device_field, footprint_field})
        field->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[^;]+")), field));
    // Row -1 stands for a new device and leaves both fields empty.
    if (row != -1) {
        device_field->setText(device);
        footprint_field->setText(footprint);
    }
    folder_button = new QToolButton(this);
    folder_button->setObjectName(QStringLiteral("folder_button"));
    folder_button->setIcon(QIcon(QStringLiteral(":/Resources/folder.png")));
    folder_button->setAutoRaise(true);
    folder_button->setCheckable(false);
    connect(folder_button, &QToolButton::clicked, this, &win_devices_edit::change_footprint);
    fields->addWidget(new QLabel(tr("Device"), this), 0, 0);
    fields->addWidget(device_field, 1, 0);
    fields->addWidget(new QLabel(tr("Footprint"), this), 0, 1);
    fields->addWidget(footprint_field, 1, 1);
    fields->addWidget(folder_button, 1, 2);
    fields->setRowStretch(2, 1);
    grid->addLayout(fields, 0, 0);
    add_ok_cancel_row(this, grid, 1);
}

void win_devices_edit::change_footprint()
{
    // A symbol set by the caller goes before the view's own component. With neither, the pointer
    // stays null and the pad check is skipped.
    const myComponent *symbol = checked_symbol;
    if (!symbol && current_view)
        symbol = current_view->own_component;
    QString chosen;
    // Footprints are read as a project reads them: the part owns its pads.
    if (choose_footprint_for(this, symbol, footprint_field->text(), file_project, chosen))
        footprint_field->setText(chosen);
}

// Callers may use chosen only when this returns true: it is written before the pad check, so after
// a mismatch it already holds the refused path.
bool choose_footprint_for(QWidget *parent, const myComponent *symbol, const QString &current, quint8 type,
                          QString &chosen)
{
    win_add_component browser(parent, standard_dialog_flags(), 1);
    browser.select_file(current);
    if (browser.exec() != QDialog::Accepted)
        return false;
    chosen = browser.current_file();
    // The browser answers a path relative to the library, so the folder is put in front for
    // loading, while the caller gets the relative form.
    const bool loaded = load_library_file(footprint_library_dir + QLatin1Char('/') + chosen, type, 0);
    // A file that fails to load, or gives no footprint to compare, is taken
    // without the check.
    if (loaded && symbol && library_preview_view && !library_preview_view->components.isEmpty()
        && !symbol->pins_match_pads(library_preview_view->components.first())) {
        QMessageBox::warning(nullptr, QObject::tr("Warning"), QObject::tr("Wrong footprint: pad numbers incompatible."),
                             QMessageBox::Ok);
        return false;
    }
    return true;
}
