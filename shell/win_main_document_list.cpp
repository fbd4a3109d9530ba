// The documents of the open file: kinds, names, creation, removal and the
// close of them all.

#include "shell/documents.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QIcon>
#include <QMessageBox>
#include <QTabWidget>
#include <QTextEdit>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/stored/xml_writer_deflate.h"
#include "dialogs/simplified_note_guard.h"
#include "shell/app_state.h"
#include "shell/document_tabs.h"
#include "shell/info_document.h"
#include "shell/win_main.h"

QList<info_document *> text_documents;
info_document *current_info_document = nullptr;

namespace {

QString document_name(const QWidget *document)
{
    if (auto *view = qobject_cast<const myGraphicsView *>(document))
        return view->name;
    return document ? document->objectName() : QString();
}

// The three tab icons, each read once: every tab of a kind shares its icon.
QIcon tab_icon(const char *name)
{
    static QHash<QString, QIcon> icons;
    const QString path = QStringLiteral(":/Resources/") + QLatin1String(name);
    auto it = icons.find(path);
    if (it == icons.end())
        it = icons.insert(path, QIcon(path));
    return *it;
}

}  // namespace

QTextEdit *current_text_editor()
{
    return current_info_document ? current_info_document->editor() : nullptr;
}

void add_document(int kind, const QString &name)
{
    if (main_window)
        main_window->create_document(kind, name);
}

void remove_document(int index)
{
    if (main_window)
        main_window->delete_document(index);
}

int document_kind_of(const QWidget *document)
{
    for (const myGraphicsView *view : sheet_views)
        if (view == document)
            return document_sheet;
    if (document && document == board_view)
        return document_board;
    for (const info_document *page : text_documents)
        if (page == document)
            return document_info;
    return -1;
}

int win_main::current_document_kind() const
{
    switch (file_type) {
    case file_project:
        return tab_widget ? document_kind_of(tab_widget->currentWidget()) : document_sheet;
    case file_footprint:
        return document_board;
    default:
        return document_sheet;
    }
}

QString win_main::default_document_name(int kind) const
{
    const QString base = kind == document_sheet ? tr("Schematic") : kind == document_board ? tr("Board") : tr("Info");
    if (!tab_widget)
        return base + QStringLiteral(" 1");
    for (int n = 1;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        bool used = false;
        for (const myGraphicsView *view : document_views)
            used = used || view->name == candidate;
        for (const info_document *page : text_documents)
            used = used || page->objectName() == candidate;
        if (!used)
            return candidate;
    }
}

bool win_main::document_name_is_free(const QString &name, int excluded_index)
{
    if (!tab_widget)
        return true;
    for (int i = 0; i < tab_widget->count(); ++i) {
        if (i == excluded_index || document_name(tab_widget->widget(i)) != name)
            continue;
        QMessageBox::warning(this, tr("Error"), tr("This name is already used in another document"), QMessageBox::Ok);
        return false;
    }
    return true;
}

void win_main::create_document(int kind, const QString &name)
{
    if (file_type == file_none || (kind != document_sheet && kind != document_board && kind != document_info))
        return;
    if (file_type != file_project) {
        // A symbol or footprint file holds its one graphic document directly.
        if (kind == document_info || !document_views.isEmpty())
            return;
        auto *scene = new myGraphicsScene;
        auto *view = new myGraphicsView(scene, this, kind == document_sheet ? 1 : 0, name);
        if (kind == document_sheet) {
            last_tool_schematic = tool_select;
            sheet_views.append(view);
        } else {
            last_tool_board = tool_select;
            board_view = view;
        }
        document_views.append(view);
        set_current_document(view, scene);
        view->setUpdatesEnabled(false);
        setCentralWidget(view);
        view->show();
        initial_view(view);
        return;
    }

    if (kind == document_board && board_view)
        return;  // a project has at most one board
    if (!tab_widget) {
        auto *tabs = new document_tabs(this);
        tab_widget = tabs;
        tab_widget->setIconSize(QSize(24, 22));
        connect(tab_widget, &QTabWidget::currentChanged, this, &win_main::change_document);
        connect(tabs, &document_tabs::switch_ended, this, &win_main::switch_ended);
        // The command that builds or reads the file enables them at its end.
        tab_widget->setUpdatesEnabled(false);
        setCentralWidget(tab_widget);
    }

    QWidget *page = nullptr;
    QIcon icon;
    myGraphicsView *view = nullptr;
    if (kind == document_info) {
        // The page makes its editor when first shown or asked for: a file
        // read makes none (a read of thousands of notes spent most of its
        // time making editors nobody opens). Any other new note has its
        // editor at once.
        auto *info = new info_document(name, this);
        connect(info, &info_document::editor_made, this, &win_main::connect_info_editor);
        current_info_document = info;
        text_documents.append(info);
        if (switch_deferrals == 0)
            info->editor();
        page = info;
        icon = tab_icon("script.png");
    } else {
        auto *scene = new myGraphicsScene;
        if (switch_deferrals > 0 && !tab_widget->isVisible())
            held_view_events::settle_new_scene(scene);
        view = new myGraphicsView(scene, this, kind == document_sheet ? 1 : 0, name);
        set_current_document(view, scene);
        if (kind == document_sheet) {
            last_tool_schematic = tool_select;
            sheet_views.append(view);
            icon = tab_icon("schematic.png");
        } else {
            last_tool_board = tool_select;
            board_view = view;
            icon = tab_icon("board.png");
        }
        // Listed before it becomes a tab, so that the switch to it knows its kind.
        document_views.append(view);
        page = view;
    }
    {
        const QSignalBlocker quiet(tab_widget);
        tab_widget->addTab(page, icon, name);
    }
    const int last = tab_widget->count() - 1;
    if (switch_deferrals > 0) {
        // The tab widget stays hidden and the new document current for the
        // reader; the switch to it is only noted.
        deferred_document = last;
        if (view)
            plan_first_view(view, false);
        // An Info document's page has its queued events too.
        if (!tab_widget->isVisible())
            held_events.hold(page);
        return;
    }
    tab_widget->show();
    if (tab_widget->currentIndex() == last)
        change_document(last);
    else
        tab_widget->setCurrentIndex(last);
    if (view)
        initial_view(view);
}

void win_main::connect_info_editor(QTextEdit *editor)
{
    connect(editor, &QTextEdit::customContextMenuRequested, this, &win_main::TE_popup_menu);
    connect(editor, &QTextEdit::undoAvailable, this, [this, editor](bool available) {
        if (editor == shown_editor())
            edit_can_undo_changed(available);
    });
    connect(editor, &QTextEdit::redoAvailable, this, [this, editor](bool available) {
        if (editor == shown_editor())
            edit_can_redo_changed(available);
    });
    connect(editor, &QTextEdit::copyAvailable, this, [this, editor](bool available) {
        if (editor == shown_editor()) {
            act_edit_cut->setEnabled(available);
            act_edit_copy->setEnabled(available);
        }
    });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, editor, [this, editor] {
        if (editor == shown_editor())
            act_edit_paste->setEnabled(info_note_can_paste(editor));
    });
    // The editor's page is the document its mark is on.
    QWidget *page = editor->parentWidget();
    connect(editor->document(), &QTextDocument::modificationChanged, this,
            [this, page] { update_modified_mark(qobject_cast<info_document *>(page) ? page : nullptr); });
}

void win_main::run_deferred_switch()
{
    // What the drawings read posted is delivered after the switches, as
    // before they were held.
    held_events.release();
    const int doc = deferred_document;
    deferred_document = -1;
    if (doc < 0)
        return;
    // The switches run now, also from within a deferral (a read that fails
    // closes its documents while it is deferred).
    const int held = std::exchange(switch_deferrals, 0);
    run_switches(doc);
    switch_deferrals = held;
}

void win_main::run_switches(int doc)
{
    if (file_type == file_project) {
        if (!tab_widget || doc >= tab_widget->count())
            return;
        tab_widget->show();
        // What a switch to a drawing sets, and what one to an Info document
        // sets, is left by the last of each kind: those two switches run in
        // their order before the one asked for. An Info document's tab is
        // not shown for it: shown, its text would be laid out for nothing.
        int last_graphic = -1;
        int last_info = -1;
        for (int i = 0; i < tab_widget->count(); ++i) {
            if (qobject_cast<myGraphicsView *>(tab_widget->widget(i)))
                last_graphic = i;
            else
                last_info = i;
        }
        for (int i : {std::min(last_graphic, last_info), std::max(last_graphic, last_info)}) {
            if (i < 0 || i == doc)
                continue;
            if (i == last_info)
                switch_to_document(i);
            else
                change_document(i);
        }
        change_document(doc);
    } else if (file_type != file_none) {
        change_document(doc);
    }
}

void win_main::release_document_parts(QWidget *document)
{
    if (auto *view = qobject_cast<myGraphicsView *>(document)) {
        disconnect(&view->undo_stack, nullptr, this, nullptr);
        if (current_view == view)
            set_current_document(nullptr, nullptr);
        delete view->scene;
        view->scene = nullptr;
    } else if (auto *info = qobject_cast<info_document *>(document)) {
        disconnect(info, nullptr, this, nullptr);
        if (QTextEdit *editor = info->made_editor()) {
            disconnect(editor, nullptr, this, nullptr);
            disconnect(editor->document(), nullptr, this, nullptr);
        }
        if (current_info_document == info)
            current_info_document = nullptr;
    }
}

void win_main::release_document(QWidget *document)
{
    release_document_parts(document);
    if (auto *info = qobject_cast<info_document *>(document))
        text_documents.removeAll(info);
    if (qobject_cast<myGraphicsView *>(document) || qobject_cast<info_document *>(document))
        delete document;
}

void win_main::close_documents()
{
    // A read that fails closes what it had added: the switch it held back
    // runs first, so the window is left as the switches one by one left it.
    if (switch_deferrals > 0)
        run_deferred_switch();
    if (file_type == file_project && tab_widget) {
        tab_widget->hide();
        disconnect(tab_widget, nullptr, this, nullptr);
        // The documents let go of what they hold from the last tab to the
        // first, each the current document while it does; the pages then
        // go with the tab widget at once, not listed any more. Taken out
        // tab by tab, every page was looked for among those left, in the
        // tab bar, the page stack and its children: a time growing with
        // the square of the number of documents.
        for (int i = tab_widget->count() - 1; i >= 0; --i) {
            QWidget *page = tab_widget->widget(i);
            auto *view = qobject_cast<myGraphicsView *>(page);
            if (view)
                set_current_document(view, view->scene);
            release_document_parts(page);
            if (view) {
                // What the scene's going posted to the view (its scroll bars
                // laid out again) went with the view; it goes now, while it
                // is all there is to search in the queue of posted events.
                QCoreApplication::removePostedEvents(view);
                for (QObject *part : view->findChildren<QObject *>())
                    QCoreApplication::removePostedEvents(part);
            }
        }
        sheet_views.clear();
        document_views.clear();
        text_documents.clear();
        board_view = nullptr;
        delete tab_widget;
        tab_widget = nullptr;
        marks_waiting.clear();
        marked_documents.clear();
    } else if (file_type == file_symbol || file_type == file_footprint) {
        if (!document_views.isEmpty()) {
            myGraphicsView *view = document_views.first();
            view->hide();
            release_document(view);
        }
    }
    sheet_views.clear();
    document_views.clear();
    text_documents.clear();
    board_view = nullptr;
    file_changed_outside_undo = false;
    change_file_type(0);
}

void win_main::delete_document(int index)
{
    if (file_type != file_project || !tab_widget || index < 0 || index >= tab_widget->count())
        return;
    tab_widget->setUpdatesEnabled(false);
    QWidget *page = tab_widget->widget(index);
    {
        // The switch below shows the first tab; nothing shows the page on
        // its way out, and nothing keeps pointing at it.
        const QSignalBlocker quiet(tab_widget);
        tab_widget->removeTab(index);
        if (auto *view = qobject_cast<myGraphicsView *>(page)) {
            sheet_views.removeAll(view);
            document_views.removeAll(view);
            if (board_view == view)
                board_view = nullptr;
        }
        release_document(page);
        tab_widget->setCurrentIndex(0);
    }
    change_document(0);
    tab_widget->setUpdatesEnabled(true);
    update_modified_marks();
}

void win_main::tear_down_documents()
{
    if (tab_widget)
        disconnect(tab_widget, nullptr, this, nullptr);
    if (!document_views.isEmpty() || tab_widget)
        close_documents();
    stored_text_deflater::forget_last_text();
}
