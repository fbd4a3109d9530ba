/*
 * Keeps a list of the main window's tabs and turns actions on it into changes of the tabs, on the
 * rule that row i of the list is tab i. The buttons and the context menu share the same slots,
 * which work on the current row. Adding and removing rebuild the list through fill_list, while
 * renaming and moving patch it in place. Selecting a row also shows its document, so code that
 * rearranges the list blocks its signals and then sets the move buttons itself.
 */
#include "shell/win_doc_manager.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>

#include "canvas/view/my_graphics_view.h"
#include "dialogs/dialog_common.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "shell/win_add_document.h"
#include "shell/win_main.h"

namespace {

// Null while there is no main window, so callers test the result. A non-null result also proves
// that main_window is set, which rename_doc relies on when it uses main_window directly.
QTabWidget *tabs()
{
    return main_window ? main_window->tab_widget : nullptr;
}

// The name is read from the document and not from its tab, whose text may also carry the "*" of a
// modified document. A view keeps it in a field, another widget in its object name; rename_doc
// writes to the same two places.
QString plain_name(const QWidget *document)
{
    if (auto *view = qobject_cast<const myGraphicsView *>(document))
        return view->name;
    return document ? document->objectName() : QString();
}

QIcon kind_icon(const QWidget *document)
{
    switch (document_kind_of(document)) {
    case document_sheet:
        return QIcon(QStringLiteral(":/Resources/schematic.png"));
    case document_board:
        return QIcon(QStringLiteral(":/Resources/board.png"));
    default:
        return QIcon(QStringLiteral(":/Resources/script.png"));
    }
}

QPushButton *side_button(const QString &text, const char *icon, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setIcon(QIcon(QStringLiteral(":/Resources/") + QLatin1String(icon)));
    // A push button in a dialog is auto-default unless told otherwise, and would take the Enter
    // key while focused. With this off, Enter goes on to the default button, Ok.
    button->setAutoDefault(false);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The order or the set of the project's documents changed: the project
// counts as modified, and the Project menu lists the tabs anew.
void project_changed()
{
    document_changed_outside_undo();
    if (main_window)
        main_window->project_menu_dirty = true;
}

}  // namespace

win_doc_manager::win_doc_manager(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Documents Manager"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    auto *group = new QGroupBox(tr("Documents"), this);
    auto *group_grid = new QGridLayout(group);
    document_list = new QListWidget(group);
    document_list->setObjectName(QStringLiteral("document_list"));
    document_list->setSelectionMode(QAbstractItemView::SingleSelection);
    document_list->setIconSize(QSize(24, 22));
    document_list->setContextMenuPolicy(Qt::CustomContextMenu);
    add_button = side_button(tr("Add"), "add.png", "add_button", group);
    remove_button = side_button(tr("Remove"), "delete.png", "remove_button", group);
    rename_button = side_button(tr("Rename"), "textfield_rename.png", "rename_button", group);
    up_button = side_button(QString(), "arrow_up.png", "up_button", group);
    down_button = side_button(QString(), "arrow_down.png", "down_button", group);
    // The list spans eight rows beside the buttons in rows 0, 2, 4 and 6. The stretching spacer in
    // row 7 takes the spare height, so the buttons stay together at the top.
    group_grid->addWidget(document_list, 0, 0, 8, 1);
    group_grid->addWidget(add_button, 0, 1, 1, 2);
    group_grid->addWidget(remove_button, 2, 1, 1, 2);
    group_grid->addWidget(rename_button, 4, 1, 1, 2);
    group_grid->addWidget(up_button, 6, 1);
    group_grid->addWidget(down_button, 6, 2);
    group_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 1);
    grid->addWidget(group, 0, 0);
    grid->addLayout(new QGridLayout, 0, 1);

    // The one closing button: every change is made at once.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("ok_button"));
    ok->setAutoDefault(true);
    ok->setDefault(true);
    buttons->addWidget(ok);
    grid->addLayout(buttons, 1, 0, 1, 2);

    context_menu = new QMenu(this);
    add_action = context_menu->addAction(tr("Add"));
    context_menu->addSeparator();
    remove_action = context_menu->addAction(tr("Remove"));
    context_menu->addSeparator();
    rename_action = context_menu->addAction(tr("Rename"));
    context_menu->addSeparator();
    up_action = context_menu->addAction(tr("Move Up"));
    down_action = context_menu->addAction(tr("Move Down"));

    connect(add_button, &QPushButton::clicked, this, &win_doc_manager::add);
    connect(remove_button, &QPushButton::clicked, this, &win_doc_manager::remove_doc);
    connect(rename_button, &QPushButton::clicked, this, &win_doc_manager::rename_doc);
    connect(up_button, &QPushButton::clicked, this, &win_doc_manager::up_doc);
    connect(down_button, &QPushButton::clicked, this, &win_doc_manager::down_doc);
    connect(add_action, &QAction::triggered, this, &win_doc_manager::add);
    connect(remove_action, &QAction::triggered, this, &win_doc_manager::remove_doc);
    connect(rename_action, &QAction::triggered, this, &win_doc_manager::rename_doc);
    connect(up_action, &QAction::triggered, this, &win_doc_manager::up_doc);
    connect(down_action, &QAction::triggered, this, &win_doc_manager::down_doc);
    // From here on a new current row also switches the tab; fill_list and the two moves suspend
    // this link with a QSignalBlocker.
    connect(document_list, &QListWidget::currentRowChanged, this, &win_doc_manager::changed_row);
    connect(document_list, &QListWidget::customContextMenuRequested, this, &win_doc_manager::popup_menu);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    fill_list();
}

void win_doc_manager::fill_list()
{
    QTabWidget *tab_widget = tabs();
    {
        // Without the blocker, changed_row would run in the middle of the rebuild. It silences the
        // list widget only: the item model is a separate object, so the view still follows the
        // items.
        const QSignalBlocker quiet(document_list);
        document_list->clear();
        if (tab_widget) {
            for (int i = 0; i < tab_widget->count(); ++i) {
                const QWidget *page = tab_widget->widget(i);
                document_list->addItem(new QListWidgetItem(kind_icon(page), plain_name(page)));
            }
            document_list->setCurrentRow(tab_widget->currentIndex());
        }
    }
    enable_moves(up_button, down_button);
}

// Two pointers choose the buttons, a null one the menu's actions. With three rows last is 2: row 0
// allows only down, row 1 both, row 2 only up. A single row, or no current row (-1), allows
// neither.
void win_doc_manager::enable_moves(QPushButton *up, QPushButton *down)
{
    const int row = document_list->currentRow();
    const int last = document_list->count() - 1;
    const bool can_up = row > 0;
    const bool can_down = row >= 0 && row < last;
    if (up && down) {
        up->setEnabled(can_up);
        down->setEnabled(can_down);
    } else {
        up_action->setEnabled(can_up);
        down_action->setEnabled(can_down);
    }
}

void win_doc_manager::changed_row(int row)
{
    QTabWidget *tab_widget = tabs();
    // The row is -1 when the list has no current item; the shown document then stays, and only the
    // move buttons are updated.
    if (tab_widget && row >= 0 && row < tab_widget->count())
        tab_widget->setCurrentIndex(row);
    enable_moves(up_button, down_button);
}

void win_doc_manager::popup_menu(const QPoint &)
{
    enable_moves(nullptr, nullptr);
    // The call returns while the menu is still open, so the menu is a lasting child of the dialog
    // and not a local object.
    context_menu->popup(QCursor::pos());
}

void win_doc_manager::add()
{
    win_add_document dialog(this, standard_dialog_flags());
    if (dialog.exec() == QDialog::Accepted) {
        fill_list();
        document_list->setFocus();
    }
}

void win_doc_manager::remove_doc()
{
    const int row = document_list->currentRow();
    if (document_list->count() <= 1) {
        QMessageBox::warning(this, tr("Error"), tr("Can't erase all documents"), QMessageBox::Ok);
        document_list->setFocus();
        return;
    }
    if (row >= 0) {
        QMessageBox question(QMessageBox::Warning, QStringLiteral("Ardvin"),
                             tr("Do you want to definitively remove %1?").arg(document_list->item(row)->text()),
                             QMessageBox::NoButton, this);
        QPushButton *yes = question.addButton(tr("&Yes"), QMessageBox::YesRole);
        QPushButton *no = question.addButton(tr("&No"), QMessageBox::NoRole);
        question.setDefaultButton(yes);
        question.setEscapeButton(no);
        question.exec();
        // With custom buttons the value returned by exec is no standard button code, so the
        // clicked button itself is compared. Escape gives the No button.
        if (question.clickedButton() == yes) {
            remove_document(row);
            project_changed();
        }
    }
    // After a removal the later documents have moved down by one index, and the rebuild makes rows
    // and tabs agree again. After No it just reads the unchanged tabs.
    fill_list();
    document_list->setFocus();
}

void win_doc_manager::rename_doc()
{
    QTabWidget *tab_widget = tabs();
    const int row = document_list->currentRow();
    if (!tab_widget || row < 0 || row >= tab_widget->count())
        return;
    QWidget *page = tab_widget->widget(row);
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Ardvin"), tr("New name:"), QLineEdit::Normal,
                                               plain_name(page), &ok);
    // The order matters: document_name_is_free warns about a name in use, so a cancelled, empty or
    // unchanged name has to drop out before it. Passing row leaves this document itself out of the
    // comparison.
    if (ok && !name.isEmpty() && name != plain_name(page) && main_window->document_name_is_free(name, row)) {
        document_list->item(row)->setText(name);
        if (auto *view = qobject_cast<myGraphicsView *>(page))
            view->name = name;
        else
            page->setObjectName(name);
        // The tab shows the new name with the document's mark, now set.
        document_changed_outside_undo(page);
        main_window->project_menu_dirty = true;
    }
    document_list->setFocus();
}

void win_doc_manager::up_doc()
{
    QTabWidget *tab_widget = tabs();
    const int row = document_list->currentRow();
    if (!tab_widget || row < 1 || row >= tab_widget->count())
        return;
    // The tab moves with its text, icon and mark; the document shown stays.
    tab_widget->setUpdatesEnabled(false);
    tab_widget->tabBar()->moveTab(row, row - 1);
    {
        // Taking out the current item makes a neighbour current; with signals on, changed_row
        // would switch to that neighbour's document.
        const QSignalBlocker quiet(document_list);
        // takeItem runs first, so the insert index counts in the shortened list. For A, B, C and
        // row 2, C is taken out and put in at 1, giving A, C, B.
        document_list->insertItem(row - 1, document_list->takeItem(row));
        document_list->setCurrentRow(row - 1);
    }
    tab_widget->setCurrentIndex(row - 1);
    tab_widget->setUpdatesEnabled(true);
    enable_moves(up_button, down_button);
    project_changed();
}

void win_doc_manager::down_doc()
{
    const int row = document_list->currentRow();
    if (row < 0 || row >= document_list->count() - 1)
        return;
    QTabWidget *tab_widget = tabs();
    if (!tab_widget)
        return;
    // Moving the next one up moves this one down, still selected.
    tab_widget->setUpdatesEnabled(false);
    tab_widget->tabBar()->moveTab(row + 1, row);
    {
        const QSignalBlocker quiet(document_list);
        // For A, B, C and row 0, B is taken from 1 and put in at 0, giving B, A, C. A now stands
        // in row 1, which becomes current next.
        document_list->insertItem(row, document_list->takeItem(row + 1));
        document_list->setCurrentRow(row + 1);
    }
    tab_widget->setCurrentIndex(row + 1);
    tab_widget->setUpdatesEnabled(true);
    enable_moves(up_button, down_button);
    project_changed();
}
