/*
 * Builds the dialog from a table with one row for each kind, and on Ok turns the checked button
 * into a kind and a name for add_document. The rows hold the addresses of the public pointers,
 * which the loop fills with the widgets it makes. No button may be checked before the loop ends,
 * because change_type uses all three buttons and fields.
 */
#include "shell/win_add_document.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QRadioButton>

#include "canvas/view/current_document.h"
#include "dialogs/dialog_common.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "shell/win_main.h"

win_add_document::win_add_document(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Add"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    auto *type_group = new QGroupBox(tr("Type"), this);
    auto *type_grid = new QGridLayout(type_group);
    // QT_TR_NOOP only marks the texts for translation; tr() in the loop looks them up when the
    // buttons are made.
    const struct {
        int kind;
        const char *text;
        const char *icon;
        QLineEdit **field;
        QRadioButton **radio;
        const char *name;
    } rows[] = {
        {document_sheet, QT_TR_NOOP("New Schematic"), "schematic.png", &sheet_name, &sheet_radio, "sheet"},
        {document_board, QT_TR_NOOP("New Board"), "board.png", &board_name, &board_radio, "board"},
        {document_info, QT_TR_NOOP("New Info"), "script.png", &info_name, &info_radio, "info"},
    };
    int row = 0;
    for (const auto &r : rows) {
        *r.field = new QLineEdit(main_window ? main_window->default_document_name(r.kind) : QString(), type_group);
        (*r.field)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*r.field)->setObjectName(QLatin1String(r.name) + QStringLiteral("_name"));
        *r.radio = new QRadioButton(tr(r.text), type_group);
        (*r.radio)->setIcon(QIcon(QStringLiteral(":/Resources/") + QLatin1String(r.icon)));
        (*r.radio)->setIconSize(QSize(24, 22));
        (*r.radio)->setObjectName(QLatin1String(r.name) + QStringLiteral("_radio"));
        connect(*r.radio, &QRadioButton::toggled, this, &win_add_document::change_type);
        type_grid->addWidget(*r.radio, row, 0);
        type_grid->addWidget(*r.field, row, 1);
        ++row;
    }
    // A project has at most one board.
    board_radio->setEnabled(board_view == nullptr);
    sheet_radio->setChecked(true);
    change_type(true);
    grid->addWidget(type_group, 0, 0);

    add_ok_cancel_row(this, grid, 1);
}

// The argument is ignored, as the state is read from the buttons. Picking the board while the
// sheet is checked runs this twice, once for each button that toggles, and both runs end with the
// same field visible.
void win_add_document::change_type(bool)
{
    sheet_name->setVisible(sheet_radio->isChecked());
    board_name->setVisible(board_radio->isChecked());
    info_name->setVisible(info_radio->isChecked());
}

void win_add_document::accept()
{
    // Stays -1 when no enabled kind is checked.
    int kind = -1;
    QString name;
    if (sheet_radio->isChecked()) {
        kind = document_sheet;
        name = sheet_name->text();
    } else if (board_radio->isChecked() && board_radio->isEnabled()) {
        kind = document_board;
        name = board_name->text();
    } else if (info_radio->isChecked()) {
        kind = document_info;
        name = info_name->text();
    }
    // Without a kind or a main window nothing is added, yet the dialog still closes as accepted. A
    // refused name returns before QDialog::accept(), the call that closes it, so the user can edit
    // the name and press Ok again.
    if (kind >= 0 && main_window) {
        if (!main_window->document_name_is_free(name, -1))
            return;
        add_document(kind, name);
        // The project's list of documents is not in any undo history.
        document_changed_outside_undo();
    }
    QDialog::accept();
}
