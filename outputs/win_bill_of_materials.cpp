/*
 * Fills a table with the component rows of the open project's schematic sheets and hands the
 * table's text to a file or the clipboard. The constructor builds the widgets and makes the first
 * load; a change of the check box runs load_bom again, which gathers the sheets and lets bom_rows
 * turn them into rows. Save and copy both go through build_text, which reads the table rather than
 * the documents, so the output follows the grouping and the sort order on screen. The table's
 * three columns and its fixed width are what load_bom relies on.
 */
#include "outputs/win_bill_of_materials.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTableWidget>

#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/view_data.h"
#include "outputs/bom_rows.h"

namespace {

// The schematic sheets of the open project in tab order; none for any
// other file type.
QList<bom_sheet> project_sheets()
{
    QList<bom_sheet> sheets;
    if (file_type != file_project)
        return sheets;
    for (const document_record &d : open_documents()) {
        // A sheet without a view is passed over, since the components are reached through the
        // view.
        if (d.kind != document_sheet || !d.view)
            continue;
        bom_sheet sheet;
        sheet.name = d.name;
        // The list holds pointers to the documents' own components, so it must be used before a
        // document changes; load_bom uses it at once.
        for (const myComponent *component : qAsConst(d.view->components))
            sheet.components.append(component);
        sheets.append(sheet);
    }
    return sheets;
}

}  // namespace

win_bill_of_materials::win_bill_of_materials(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Bill of Materials"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    table = new QTableWidget(this);
    // primaryScreen gives null when there is no screen, and then the width is 400. A screen 1920
    // wide gives a table of 960.
    const QScreen *screen = QGuiApplication::primaryScreen();
    table->setFixedWidth(screen ? screen->geometry().width() / 2 : 400);
    table->setFixedHeight(600);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The columns exist before the sort indicator is set: columns inserted
    // in front of it would move it.
    table->setColumnCount(3);
    table->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    grid->addWidget(table, 0, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    group_check = new QCheckBox(tr("Group by Value"), this);
    // Set before the signal is connected, so it does not start a load; the constructor's last call
    // makes the first one.
    group_check->setChecked(true);
    buttons->addWidget(group_check);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    save_button = new QPushButton(tr("Save"), this);
    save_button->setAutoDefault(true);
    buttons->addWidget(save_button);
    copy_button = new QPushButton(tr("Copy to Clipboard"), this);
    buttons->addWidget(copy_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(cancel_button);
    grid->addLayout(buttons, 1, 0);

    connect(group_check, &QCheckBox::stateChanged, this, &win_bill_of_materials::load_bom);
    connect(save_button, &QPushButton::clicked, this, &win_bill_of_materials::save_as_csv);
    connect(copy_button, &QPushButton::clicked, this, &win_bill_of_materials::copy_to_clipboard);
    connect(cancel_button, &QPushButton::clicked, this, &win_bill_of_materials::reject);

    load_bom();
}

void win_bill_of_materials::load_bom()
{
    const bool grouped = group_check->isChecked();
    // With sorting on, a row could move as soon as its cell in the sorted column is set, and its
    // remaining cells would land in other rows.
    table->setSortingEnabled(false);
    // This drops the header labels along with the items, so they are set again below.
    table->clear();
    table->setColumnCount(3);
    table->setRowCount(0);

    const int w = table->width();
    // With w at 960 the grouped columns get 120 and 240, the ungrouped ones 240 and 420; the last
    // column stretches over what is left.
    table->setColumnWidth(0, grouped ? w / 8 : w / 4);
    table->setColumnWidth(1, grouped ? w / 4 : 7 * w / 16);
    if (grouped)
        table->setHorizontalHeaderLabels({tr("Quantity"), tr("Ident"), tr("Value")});
    else
        table->setHorizontalHeaderLabels({tr("Ident"), tr("Value"), tr("Document")});

    // Each new row goes in at the top: the row made last stands first
    // among rows the sort finds equal.
    const QList<bom_row> rows = bom_rows(project_sheets(), grouped);
    table->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const int r = rows.size() - 1 - i;
        for (int c = 0; c < 3; ++c)
            table->setItem(r, c, new QTableWidgetItem(rows.at(i).cells[c]));
    }
    // Turning sorting on sorts at once by the header's indicator: column 0 descending at first,
    // later the column the user clicked.
    table->setSortingEnabled(true);
}

void win_bill_of_materials::build_text()
{
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            // A cell without an item becomes an empty string, so the cells after it keep their
            // columns.
            cells.append(item ? item->text() : QString());
        }
        rows.append(cells);
    }
    export_text = bom_text(rows);
}

void win_bill_of_materials::copy_to_clipboard()
{
    build_text();
    // app_clipboard goes first when it is set; otherwise the application's own clipboard is used.
    QClipboard *clipboard = app_clipboard ? app_clipboard : QGuiApplication::clipboard();
    clipboard->setText(export_text, QClipboard::Clipboard);
}

void win_bill_of_materials::save_as_csv()
{
    // A project not saved yet proposes its name in the project folder.
    QString folder = QFileInfo(current_file_path).path();
    if (current_file_path.isEmpty())
        folder = project_dir.isEmpty() ? QDir::currentPath() : project_dir;
    QFileDialog dialog(this, tr("Save As CSV file"), folder + QStringLiteral("/bom.txt"), tr("CSV file (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // The selection is tested too, because constFirst needs a list that is not empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    build_text();
    QString reason;
    if (!write_bom_file(path, export_text, reason)) {
        QWidget *parent = message_box_parent();
        QMessageBox::warning(parent ? parent : this, tr("Ardvin"),
                             tr("Cannot write file %1:\n%2").arg(QDir::toNativeSeparators(path), reason));
    }
}
