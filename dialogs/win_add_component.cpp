/*
 * Shows a library folder as a tree, previews the current row and, when adding, copies the
 * previewed part into the paste buffer. The constructor fills the tree through scan_directory; a
 * new current row or a changed filter leads to update_preview, which renders the files and enables
 * or disables accept_button. accept relies on that button, and start_placing takes the part from
 * library_preview_view, so the preview must match the current row. Rows hold a name in column 0, a
 * footprint in 1, the file's path within the library in 2 and the footprint link in 3, some in
 * columns not displayed.
 */
#include "dialogs/win_add_component.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QtMath>

#include "canvas/tools/paste_buffer.h"
#include "canvas/tools/snapping.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/stored/library_paths.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler_read_devices.h"

namespace {

// Deeper trees than this are not libraries anyone keeps; the cap also
// bounds the recursion on file systems whose links cannot be resolved.
constexpr int max_folder_depth = 32;

// The slash keeps out siblings that merely begin alike: with root /lib/pcb, /lib/pcb/smd is inside
// but /lib/pcb_old is not.
bool inside(const QString &canonical, const QString &root)
{
    return canonical == root || canonical.startsWith(root + QLatin1Char('/'));
}

// A row names a device when it shows a footprint, and a device row (under
// its file's row) names one also when its footprint is empty.
bool carries_device(const QTreeWidgetItem *row)
{
    // A device row's parent is a file row with a path in column 2, while a file row's parent is a
    // folder, whose column 2 is empty.
    return !row->text(1).isEmpty() || (row->parent() && !row->parent()->text(2).isEmpty());
}

}  // namespace

win_add_component::win_add_component(QWidget *parent, Qt::WindowFlags flags, quint8 choose_footprint_)
    : QDialog(parent, flags), choose_footprint(choose_footprint_)
{
    setWindowTitle(choose_footprint ? tr("Choose a footprint") : tool_action_text(tool_add));
    setModal(true);
    // Symbols are listed only when adding to a schematic view; otherwise, also with no view open,
    // the dialog lists footprints. The folder, the tree's columns and the file suffix follow from
    // this, so it is set first.
    symbol_mode = !choose_footprint && current_view && current_view->is_schematic;
    symbol_folder = QDir(symbol_library_dir);
    footprint_folder = QDir(footprint_library_dir);
    library_root = symbol_mode ? symbol_folder : footprint_folder;

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    auto *part_group = new QGroupBox(tr("Part"), this);
    auto *part_grid = new QGridLayout(part_group);
    tree = new QTreeWidget(part_group);
    tree->setObjectName(QStringLiteral("library_tree"));
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(preview_size());
    tree->setFixedWidth(500);
    if (symbol_mode) {
        tree->setColumnCount(2);
        tree->setHeaderLabels({tr("Symbol"), tr("Footprint")});
        tree->setColumnWidth(0, 300);
        tree->header()->setStretchLastSection(true);
    } else {
        tree->setColumnCount(1);
        tree->setHeaderLabels({tr("Footprint")});
    }
    part_grid->addWidget(tree, 0, 0, 1, 2);
    filter_box = new QCheckBox(tr("Filter components whose names contain"), part_group);
    filter_box->setObjectName(QStringLiteral("filter_box"));
    pattern_field = new QLineEdit(QStringLiteral("*"), part_group);
    pattern_field->setObjectName(QStringLiteral("pattern_field"));
    pattern_field->setEnabled(false);
    part_grid->addWidget(filter_box, 1, 0);
    part_grid->addWidget(pattern_field, 1, 1);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        part_group->setMinimumHeight(screen->geometry().height() / 2);
    grid->addWidget(part_group, 0, 0);

    {
        // Reading every symbol's devices can take a while on a large library.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A missing library folder has no canonical path, and the tree then stays empty. The root
        // counts as visited, so a link back to it isn't scanned again.
        root_canonical = QFileInfo(library_root.path()).canonicalFilePath();
        if (!root_canonical.isEmpty()) {
            visited_folders.insert(root_canonical);
            scan_directory(library_root, nullptr, 0);
        }
        tree->sortItems(0, Qt::AscendingOrder);
        // Restored before the warning, or the message box would show the wait cursor.
        QApplication::restoreOverrideCursor();
        // The symbol files that could not be read, all in one box.
        if (!unreadable_files.isEmpty())
            show_file_warning(tr("Error"), cannot_read_files_message(unreadable_files));
        unreadable_files.clear();
    }

    auto *preview_group = new QGroupBox(tr("Preview"), this);
    auto *preview_grid = new QGridLayout(preview_group);
    first_preview = new QLabel(preview_group);
    first_preview->setObjectName(QStringLiteral("first_preview"));
    second_preview = new QLabel(preview_group);
    second_preview->setObjectName(QStringLiteral("second_preview"));
    for (QLabel *label : {first_preview, second_preview}) {
        label->setFixedSize(preview_size());
        label->setTextFormat(Qt::PlainText);
    }
    preview_grid->addWidget(first_preview, 0, 0);
    preview_grid->addWidget(second_preview, 1, 0);
    grid->addWidget(preview_group, 0, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    accept_button = new QPushButton(choose_footprint ? tr("Ok") : tr("Add"), this);
    accept_button->setObjectName(QStringLiteral("accept_button"));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    for (QPushButton *button : {accept_button, cancel}) {
        // Without default buttons, Enter in the pattern field applies the filter instead of
        // pressing a button.
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    connect(accept_button, &QPushButton::clicked, this, &win_add_component::accept);
    connect(cancel, &QPushButton::clicked, this, &win_add_component::reject);
    grid->addLayout(buttons, 1, 0, 1, 2);

    // Connected once the previews and the accept button exist, because these slots end in
    // update_preview, which uses them.
    connect(filter_box, &QCheckBox::stateChanged, this, qOverload<int>(&win_add_component::apply_filter));
    connect(pattern_field, &QLineEdit::editingFinished, this, qOverload<>(&win_add_component::apply_filter));
    connect(tree, &QTreeWidget::currentItemChanged, this, &win_add_component::component_changed);
    update_preview();
}

// Adds a row for each accepted folder and matching file, recursing into the folders. The tree owns
// the rows and row_list only points at them. Folder rows are left out of row_list, so the filter
// never hides them.
void win_add_component::scan_directory(const QDir &folder, QTreeWidgetItem *parent, int depth)
{
    const QString suffix = symbol_mode ? QStringLiteral("ssf") : QStringLiteral("pff");
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // Links are followed only to what lies inside the library itself.
        const QString canonical = entry.canonicalFilePath();
        if (canonical.isEmpty() || !inside(canonical, root_canonical))
            continue;
        if (entry.isDir()) {
            // Folders are known by canonical path, so one reached by two routes is listed once and
            // a loop of links ends. The top call has depth 0; at depth 32 files are still listed
            // but folders are not entered.
            if (depth >= max_folder_depth || visited_folders.contains(canonical))
                continue;
            visited_folders.insert(canonical);
            auto *row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            row->setText(0, entry.fileName());
            scan_directory(QDir(entry.filePath()), row, depth + 1);
            continue;
        }
        if (!entry.isFile() || entry.suffix().compare(suffix, Qt::CaseInsensitive) != 0)
            continue;
        auto *row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        row->setText(0, entry.completeBaseName());
        row->setText(2, library_root.relativeFilePath(entry.filePath()));
        if (symbol_mode) {
            xml_sax_handler_read_devices devices;
            devices.unreadable_files = &unreadable_files;
            QList<QTreeWidgetItem *> device_rows;
            // The device rows handed back join row_list, so the filter treats them like file rows.
            // Files that can't be read are gathered for the single warning in the constructor.
            devices.parse_file(entry.filePath(), row, &device_rows);
            row_list.append(device_rows);
        }
        row_list.append(row);
    }
}

void win_add_component::clear_previews()
{
    first_preview->setPixmap(QPixmap());
    if (symbol_mode)
        second_preview->setPixmap(QPixmap());
    accept_button->setEnabled(false);
}

bool win_add_component::preview_holds_part() const
{
    return library_preview_view && !library_preview_view->components.isEmpty();
}

void win_add_component::update_preview()
{
    QTreeWidgetItem *row = tree->currentItem();
    // A row hidden by the filter can still be the current one. It counts as no choice, so an
    // unseen part can't be added.
    if (!row || row->text(2).isEmpty() || row->isHidden()) {
        clear_previews();
        return;
    }
    const QString file = library_root.path() + QLatin1Char('/') + row->text(2);
    bool rendered;
    if (!symbol_mode) {
        rendered = render_library_preview(file, first_preview, file_type, 0);
    } else {
        if (row->text(1).isEmpty()) {
            second_preview->setPixmap(QPixmap());
        } else {
            // A device's footprint comes from the symbol file: one that
            // leaves the footprint library is not read.
            const QString footprint = footprint_file_path(row->text(3));
            if (footprint.isEmpty())
                second_preview->setPixmap(QPixmap());
            else
                render_library_preview(footprint, second_preview, file_type, 0);
        }
        // The symbol last: the preview then holds what accept copies.
        rendered = render_library_preview(file, first_preview, file_type, 1);
    }
    // A stored file that gives no part cannot be placed.
    accept_button->setEnabled(rendered && (choose_footprint || preview_holds_part()));
}

void win_add_component::apply_filter(int)
{
    pattern_field->setEnabled(filter_box->isChecked());
    apply_filter();
}

void win_add_component::apply_filter()
{
    if (!filter_box->isChecked()) {
        for (QTreeWidgetItem *row : qAsConst(row_list))
            row->setHidden(false);
    } else {
        for (QTreeWidgetItem *row : qAsConst(row_list))
            row->setHidden(true);
        // The wildcard must match the whole name, whatever the case: res* finds Resistor but not
        // Ceres, while *res finds Ceres. An invalid pattern matches nothing and leaves the listed
        // rows hidden.
        const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(pattern_field->text()),
                                         QRegularExpression::CaseInsensitiveOption);
        for (QTreeWidgetItem *row : qAsConst(row_list)) {
            if (!row->isHidden() || !pattern.isValid() || !pattern.match(row->text(0)).hasMatch())
                continue;
            // A match stays unseen while a row above it is hidden, so the whole chain up to the
            // top is shown.
            for (QTreeWidgetItem *up = row; up; up = up->parent())
                up->setHidden(false);
            QList<QTreeWidgetItem *> below;
            for (int i = 0; i < row->childCount(); ++i)
                below.append(row->child(i));
            while (!below.isEmpty()) {
                QTreeWidgetItem *item = below.takeLast();
                item->setHidden(false);
                for (int i = 0; i < item->childCount(); ++i)
                    below.append(item->child(i));
            }
        }
    }
    update_preview();
}

void win_add_component::component_changed(QTreeWidgetItem *, QTreeWidgetItem *)
{
    update_preview();
}

// Compares the path exactly with column 2. setCurrentItem fires component_changed, which draws the
// preview when the row is a new one. A path that passes the check but has no row leaves the
// selection as it was, without a message.
void win_add_component::select_file(const QString &path)
{
    if (path.isEmpty())
        return;
    if (footprint_file_path(path).isEmpty()) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"), tr("%1\nnot found in PCB footprints directory.").arg(path),
                        QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    for (QTreeWidgetItem *row : qAsConst(row_list)) {
        if (row->text(2) == path) {
            tree->setCurrentItem(row);
            return;
        }
    }
}

// Empty without a current row and also on a folder row.
QString win_add_component::current_file() const
{
    QTreeWidgetItem *row = tree->currentItem();
    return row ? row->text(2) : QString();
}

void win_add_component::accept()
{
    // Choosing a footprint only closes the dialog, and current_file gives the choice. The button
    // is tested because accept can also be called without a click.
    if (choose_footprint) {
        if (accept_button->isEnabled())
            QDialog::accept();
        return;
    }
    if (!accept_button->isEnabled() || !current_view || !preview_holds_part())
        return;
    start_placing();
    QDialog::accept();
}

// Needs current_view and library_preview_view, which accept has checked. The part travels through
// the preview's selection: everything is selected, copied to the paste buffer and deselected
// again.
void win_add_component::start_placing()
{
    myGraphicsView *view = current_view;
    QTreeWidgetItem *row = tree->currentItem();
    placement_pending = true;
    updates_off_scope updates(view);
    view->deselect_all();
    view->mark_for_move('R');
    library_preview_view->select_all();
    library_preview_view->copy_selection_to_paste_buffer();
    library_preview_view->deselect_all();
    if (paste_components.isEmpty())
        return;
    myComponent *part = paste_components.first();
    // For a device, the value and footprint come from the chosen row and replace what the symbol
    // file gave the part.
    if (row && carries_device(row)) {
        part->value = row->text(0);
        part->footprintlink = row->text(3);
    }
    const QPointF scene_point = view->mapToScene(view->viewport()->mapFromGlobal(QCursor::pos()));
    // Rounds to the nearest whole number, halves upwards even below zero: 2.5 gives 3 and -2.5
    // gives -2. cursor_point stays unsnapped; only the paste buffer goes to the grid.
    cursor_point = QPoint(qFloor(scene_point.x() + 0.5), qFloor(scene_point.y() + 0.5));
    const QPoint snapped = snap_to_grid(view, cursor_point.x(), cursor_point.y());
    move_paste_buffer_to(snapped.x(), snapped.y(), true);
    if (part->partcount < 2) {
        view->placing_part = 0;
        view->placing_unplaced_part = 0;
        renumber_paste_buffer();
    } else {
        view->placing_part = 1;
        view->placing_unplaced_part = 0;
        part->part = 1000;
        view->next_part_or_ident();
    }
    // Set last, so an empty paste buffer, which returns earlier, doesn't change the mode.
    paste_mode = 'A';
}

// Escape and the window's close button come here too. restore_tool is called only when adding;
// choosing a footprint leaves the view's tool alone.
void win_add_component::reject()
{
    if (!choose_footprint && current_view)
        current_view->restore_tool();
    QDialog::reject();
}

// Saves the former value instead of assuming false, so scopes can nest: an inner one puts back
// true, the outer one the value from before both.
library_browser_open_scope::library_browser_open_scope() : saved(library_browser_open)
{
    library_browser_open = true;
}

library_browser_open_scope::~library_browser_open_scope()
{
    library_browser_open = saved;
}
