/*
 * Shows three library folders as greyed text, each with a button that opens it on the desktop. One
 * lambda builds the rows, and the button slots pass the global folder paths, not the field texts,
 * to open_folder_in_desktop.
 */
#include "dialogs/win_library_info.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpacerItem>
#include <QToolButton>
#include <QUrl>

#include "design/program/program_state.h"
#include "dialogs/dialog_common.h"

void open_folder_in_desktop(const QString &folder)
{
    // A URL built from the path as a local file keeps "#" and "?" in folder
    // names, and is right for absolute paths of every platform.
    if (QFileInfo(folder).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

win_library_info::win_library_info(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Library Info"));
    setModal(true);
    // Half the screen's width leaves room for long paths; without a screen the layout alone
    // decides.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setMinimumWidth(screen->geometry().width() / 2);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    auto *group = new QGroupBox(tr("Directories"), this);
    auto *g = new QGridLayout(group);

    // Fills two grid rows, the label in row and the indented field with its button in row + 1, and
    // returns the field. The calls therefore start at 1, 4 and 7, which leaves rows 3 and 6 for
    // the spacers.
    auto folder_row = [&](int row, const QString &label, const QString &folder, const char *name,
                          void (win_library_info::*slot)()) {
        g->addWidget(new QLabel(label, group), row, 0);
        auto *line = new QHBoxLayout;
        line->addSpacing(30);
        // Native separators are for display only; the stored path is left as it is.
        auto *field = new QLineEdit(QDir::toNativeSeparators(folder), group);
        field->setObjectName(QLatin1String(name));
        field->setEnabled(false);
        line->addWidget(field);
        auto *button = new QToolButton(group);
        // The button's name comes from the field's, so "ssf_field" gives "ssf_field_button".
        button->setObjectName(QLatin1String(name) + QStringLiteral("_button"));
        button->setIcon(QIcon(QStringLiteral(":/Resources/folder_explore.png")));
        button->setAutoRaise(true);
        button->setCheckable(false);
        connect(button, &QToolButton::clicked, this, slot);
        line->addWidget(button);
        g->addLayout(line, row + 1, 0);
        return field;
    };
    ssf_field = folder_row(1, tr("Schematic symbols directory:"), symbol_library_dir, "ssf_field",
                           &win_library_info::change_ssf_directory);
    g->addItem(new QSpacerItem(20, 20), 3, 0);
    pff_field = folder_row(4, tr("PCB footprints directory:"), footprint_library_dir, "pff_field",
                           &win_library_info::change_pff_directory);
    // This spacer may grow, so extra height goes between the footprint and font rows.
    g->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);
    ivf_field = folder_row(7, tr("Internal Vector Font directory:"), vector_font_dir, "ivf_field",
                           &win_library_info::change_ivf_directory);
    grid->addWidget(group, 1, 0);
    add_ok_cancel_row(this, grid, 2);
}

// The path is read at the moment of the click. If it is not an existing folder, nothing happens
// and no message appears.
void win_library_info::change_ssf_directory()
{
    open_folder_in_desktop(symbol_library_dir);
}

void win_library_info::change_pff_directory()
{
    open_folder_in_desktop(footprint_library_dir);
}

void win_library_info::change_ivf_directory()
{
    open_folder_in_desktop(vector_font_dir);
}
