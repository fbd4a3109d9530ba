// The dialogs of the Document, Project, Edit and Help menus through the real
// window: each entry opens its dialog in its mode on the document shown, Ok
// applies and Cancel leaves the document, its undo history and the settings
// store as they were; the documents manager's changes count as changes of
// the project and keep the marks of edited documents; the help entries hand
// the project's addresses to the desktop; Properties and Tab on a drawing.

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>
#include <functional>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/clearance_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/stored_file.h"
#include "design_steps.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/win_drc.h"
#include "dialogs/win_object_prop.h"
#include "dialogs/win_page.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell/win_add_document.h"
#include "shell/win_doc_manager.h"
#include "shell_fixture.h"

namespace {

QStringList tab_texts(win_main *w)
{
    QStringList texts;
    for (int i = 0; i < w->tab_widget->count(); ++i)
        texts << w->tab_widget->tabText(i);
    return texts;
}

QStringList list_texts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Every key and value of the settings store.
QMap<QString, QString> store_snapshot()
{
    QMap<QString, QString> values;
    if (!settings_store)
        return values;
    settings_store->sync();
    for (const QString &key : settings_store->allKeys())
        values.insert(key, settings_store->value(key).toString());
    return values;
}

// A step for the dialog of the class: runs the action on it, or closes a
// window of another class (the test then fails on what it finds).
template <class Dialog>
std::function<void(QWidget *)> on(std::function<void(Dialog *)> action)
{
    return [action](QWidget *modal) {
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        action(dialog);
    };
}

// A one-pad footprint of the board shown, its pad a round one of 5000 on
// the net; it stands for a part of the first sheet, so its net holds.
object_data *linked_pad(win_main *w, qint32 x, qint32 y, qint32 net)
{
    myGraphicsView *sheet = qobject_cast<myGraphicsView *>(w->tab_widget->widget(0));
    auto *part = new myComponent;
    auto *footprint = new myComponent;
    part->idstamp = footprint->idstamp = net;
    part->counterpart = footprint;
    footprint->counterpart = part;
    sheet->components.append(part);
    current_view->components.append(footprint);
    auto *node = new node_data;
    node->point = QPoint(x, y);
    node->net = net;
    current_view->nodes.append(node);
    auto *pad = new object_data(kind_pad);
    pad->layer = layer_copper_top;
    pad->layerto = layer_copper_bottom;
    pad->width = pad->height = 5000;
    pad->shape = pad_round;
    pad->node1 = node;
    node->owner = pad;
    footprint->add_object(pad);
    current_scene->insert_object(pad);
    pad->update_geometry();
    return pad;
}

// Records the addresses the desktop is asked to open.
class url_recorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

}  // namespace

class tst_document_dialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void page_entry_edits_the_sheet_shown();
    void unedited_sheets_keep_their_empty_date();
    void drc_entries_on_the_board();
    void insulation_check_marks_the_close_pairs();
    void documents_manager_entry();
    void manager_add_and_remove();
    void manager_rename_and_move_keep_the_marks();
    void help_entries_hand_addresses_to_the_desktop();
    void user_manual_without_a_viewer_says_so();
    void properties_of_the_selected_object();
    void tab_steps_through_visible_items();

private:
    std::unique_ptr<shell_fixture> shell;
    win_main *w = nullptr;
};

void tst_document_dialogs::init()
{
    shell = std::make_unique<shell_fixture>();
    w = shell->window.get();
    w->resize(1000, 800);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    drc_line_line = drc_line_via = drc_via_via = default_clearance;
    insulation_line_line = insulation_line_via = insulation_via_via = default_clearance;
}

void tst_document_dialogs::cleanup()
{
    shell.reset();
    w = nullptr;
}

void tst_document_dialogs::page_entry_edits_the_sheet_shown()
{
    shell->open_project();
    add_document(document_sheet, QStringLiteral("Schematic 2"));
    myGraphicsView *first = qobject_cast<myGraphicsView *>(w->tab_widget->widget(0));
    myGraphicsView *second = current_view;
    QCOMPARE(w->tab_widget->currentWidget(), second);
    second->title_title->text = QStringLiteral("Second");
    const QMap<QString, QString> store = store_snapshot();

    // Cancel after edits leaves the sheet, its history and the store.
    {
        modal_script script;
        script.step(on<win_page>([](win_page *dialog) {
            dialog->title_edit->setText(QStringLiteral("Changed"));
            dialog->size_input->portrait_radio->setChecked(true);
            dialog->reject();
        }));
        QVERIFY(trigger_enabled(w->act_documents_page));
        QVERIFY(script.done() && script.unexpected.isEmpty());
    }
    QCOMPARE(second->undo_stack.count(), 0);
    QCOMPARE(second->title_title->text, QStringLiteral("Second"));
    QCOMPARE(second->page_width, default_page_width);
    QVERIFY(!w->isWindowModified());
    QCOMPARE(store_snapshot(), store);

    // Ok with a new title: one step on the sheet shown, none on the other.
    modal_script script;
    QString shown_title;
    script.step(on<win_page>([&shown_title](win_page *dialog) {
        shown_title = dialog->title_edit->text();
        dialog->title_edit->setText(QStringLiteral("Changed"));
        dialog->accept();
    }));
    QVERIFY(trigger_enabled(w->act_documents_page));
    QVERIFY(script.done() && script.unexpected.isEmpty());
    QCOMPARE(shown_title, QStringLiteral("Second"));
    QCOMPARE(second->undo_stack.count(), 1);
    QCOMPARE(second->title_title->text, QStringLiteral("Changed"));
    QCOMPARE(first->undo_stack.count(), 0);
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Change Page and Labelling Properties"));
    QCOMPARE(tab_texts(w).last(), QStringLiteral("Schematic 2*"));
    QCOMPARE(store_snapshot(), store);

    // A board has no page: the entry opens nothing there.
    w->tab_widget->setCurrentWidget(board_view);
    modal_script none;
    trigger_enabled(w->act_documents_page);
    QVERIFY(none.seen.isEmpty());
}

// An example whose sheets have no date, every sheet shown and painted, is
// saved as it was read; an edit of a title block through the Page dialog
// dates that sheet, and that sheet alone, on the next save.
void tst_document_dialogs::unedited_sheets_keep_their_empty_date()
{
    QVERIFY(open_example(*shell, QStringLiteral("regulated_supply.tvn")));
    const QString read_path = shell->environment.path() + QStringLiteral("/regulated_supply.tvn");
    const QByteArray read = file_bytes(read_path);
    QByteArray text;
    QVERIFY(unpack_stored_bytes(read, text));
    QVERIFY(text.contains("date=\"\""));
    QVERIFY(!sheet_views.isEmpty());
    for (myGraphicsView *sheet : qAsConst(sheet_views)) {
        show_view(w, sheet);
        const QImage shown = sheet->viewport()->grab().toImage();
        QVERIFY(!shown.isNull());
        QVERIFY(sheet->title_date->text.isEmpty());
    }
    const QString saved_path = shell->environment.path() + QStringLiteral("/saved.tvn");
    QVERIFY(w->save_to_file(saved_path));
    QCOMPARE(file_bytes(saved_path), read);

    add_document(document_sheet, QStringLiteral("Schematic 2"));
    myGraphicsView *edited = sheet_views.first();
    show_view(w, edited);
    modal_script script;
    script.step(on<win_page>([](win_page *dialog) {
        dialog->title_edit->setText(QStringLiteral("Supply"));
        dialog->accept();
    }));
    QVERIFY(trigger_enabled(w->act_documents_page));
    QVERIFY(script.done() && script.unexpected.isEmpty());
    edited->viewport()->grab();
    QVERIFY(w->save_to_file(saved_path));
    QVERIFY(unpack_stored_bytes(file_bytes(saved_path), text));
    const QString today = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
    QCOMPARE(edited->title_date->text, today);
    QVERIFY(text.contains(QStringLiteral("title=\"Supply\" docnum=\"%1\" rev=\"%2\" date=\"%3\"")
                              .arg(edited->title_doc_num->text, edited->title_rev->text, today)
                              .toUtf8()));
    QCOMPARE(text.count("date=\"\""), 1);
}

void tst_document_dialogs::drc_entries_on_the_board()
{
    shell->open_project();
    // The clearance entries belong to the board alone.
    QVERIFY(!trigger_enabled(w->act_documents_realtime_drc));
    QVERIFY(!trigger_enabled(w->act_documents_insulation_check));
    w->tab_widget->setCurrentWidget(board_view);
    const QMap<QString, QString> store = store_snapshot();
    {
        modal_script script;
        script.step(on<win_drc>([](win_drc *dialog) {
            QCOMPARE(dialog->mode, quint8(0));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Realtime DRC"));
            dialog->line_line_field->edit->setText(QStringLiteral("0.1"));
            dialog->drc_box->setChecked(false);
            dialog->reject();
        }));
        QVERIFY(trigger_enabled(w->act_documents_realtime_drc));
        QVERIFY(script.done() && script.unexpected.isEmpty());
    }
    QCOMPARE(drc_line_line, default_clearance);
    QVERIFY(realtime_drc_enabled);
    {
        modal_script script;
        script.step(on<win_drc>([](win_drc *dialog) {
            dialog->line_line_field->set_unit(2);  // thou, 100 units each
            dialog->line_line_field->edit->setText(QStringLiteral("60"));
            dialog->accept();
        }));
        QVERIFY(trigger_enabled(w->act_documents_realtime_drc));
        QVERIFY(script.done() && script.unexpected.isEmpty());
    }
    QCOMPARE(drc_line_line, 6000);
    QCOMPARE(insulation_line_line, 6000);
    // A refused clearance: the warning, and the dialog stays for Cancel.
    {
        modal_script script;
        script
            .step(on<win_drc>([](win_drc *dialog) {
                QCOMPARE(dialog->mode, quint8(1));
                dialog->via_via_field->edit->setText(QStringLiteral("0"));
                dialog->accept();
                QVERIFY(dialog->isVisible());
                dialog->reject();
            }))
            .button(QStringLiteral("OK"));
        QVERIFY(trigger_enabled(w->act_documents_insulation_check));
        QVERIFY(script.done() && script.unexpected.isEmpty());
        QCOMPARE(script.seen.at(1).text, QStringLiteral("Via to Via parameter is not valid."));
    }
    QCOMPARE(insulation_via_via, default_clearance);
    QCOMPARE(board_view->undo_stack.count(), 0);
    QVERIFY(!w->isWindowModified());
    QCOMPARE(store_snapshot(), store);
}

void tst_document_dialogs::insulation_check_marks_the_close_pairs()
{
    shell->open_project();
    w->tab_widget->setCurrentWidget(board_view);
    // 5000 apart edge to edge, 7000 apart, and one far from both.
    object_data *a = linked_pad(w, 0, 0, 1);
    object_data *b = linked_pad(w, 10000, 0, 2);
    object_data *c = linked_pad(w, 0, 50000, 3);
    object_data *d = linked_pad(w, 12000, 50000, 4);
    object_data *e = linked_pad(w, 200000, 200000, 5);
    const struct {
        const char *via_via;  // thou, 100 units each
        QList<object_data *> marked;
    } cases[] = {
        {"40", {}}, {"50", {a, b}}, {"69", {a, b}}, {"70", {a, b, c, d}}, {"30", {}},
    };
    for (const auto &k : cases) {
        modal_script script;
        script.step(on<win_drc>([&k](win_drc *dialog) {
            dialog->via_via_field->set_unit(2);
            dialog->via_via_field->edit->setText(QLatin1String(k.via_via));
            dialog->accept();
        }));
        QVERIFY(trigger_enabled(w->act_documents_insulation_check));
        QVERIFY(script.done() && script.unexpected.isEmpty());
        for (object_data *pad : {a, b, c, d, e})
            QCOMPARE(bool(pad->highlight), k.marked.contains(pad));
        QCOMPARE(drc_via_via, default_clearance);
    }
    QCOMPARE(board_view->undo_stack.count(), 0);
}

void tst_document_dialogs::documents_manager_entry()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(2);
    modal_script script;
    QStringList listed;
    int current_row = -1;
    script.step(on<win_doc_manager>([&](win_doc_manager *dialog) {
        listed = list_texts(dialog->document_list);
        current_row = dialog->document_list->currentRow();
        dialog->accept();
    }));
    QVERIFY(trigger_enabled(w->act_project_documents_manager));
    QVERIFY(script.done() && script.unexpected.isEmpty());
    QCOMPARE(listed, (QStringList{"Schematic 1", "Board 1", "Info 1"}));
    QCOMPARE(current_row, 2);
    QVERIFY(!w->isWindowModified());
}

void tst_document_dialogs::manager_add_and_remove()
{
    shell->open_project();
    win_doc_manager manager(w, Qt::Dialog);

    // Add: the proposals, a clash, then an Info document at the end.
    {
        modal_script script;
        script
            .step(on<win_add_document>([](win_add_document *dialog) {
                QCOMPARE(dialog->sheet_name->text(), QStringLiteral("Schematic 2"));
                QCOMPARE(dialog->info_name->text(), QStringLiteral("Info 2"));
                QVERIFY(!dialog->board_radio->isEnabled());
                dialog->info_radio->setChecked(true);
                QVERIFY(dialog->info_name->isVisibleTo(dialog) && !dialog->sheet_name->isVisibleTo(dialog));
                dialog->info_name->setText(QStringLiteral("Board 1"));
                dialog->accept();
                QVERIFY(dialog->isVisible());
                QCOMPARE(dialog->info_name->text(), QStringLiteral("Board 1"));
                dialog->info_name->setText(QStringLiteral("Notes"));
                dialog->accept();
            }))
            .button(QStringLiteral("OK"));
        manager.add();
        QVERIFY(script.done() && script.unexpected.isEmpty());
        QCOMPARE(script.seen.at(1).text, QStringLiteral("This name is already used in another document"));
    }
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1", "Info 1", "Notes"}));
    QCOMPARE(w->tab_widget->currentIndex(), 3);
    QCOMPARE(list_texts(manager.document_list), tab_texts(w));
    QCOMPARE(manager.document_list->currentRow(), 3);
    QVERIFY(w->isWindowModified());

    // Cancel adds nothing.
    w->mark_all_saved();
    {
        modal_script script;
        script.cancel();
        manager.add();
        QVERIFY(script.done());
    }
    QCOMPARE(w->tab_widget->count(), 4);
    QVERIFY(!w->isWindowModified());

    // Remove: No keeps it, Yes takes it.
    manager.document_list->setCurrentRow(1);
    QCOMPARE(w->tab_widget->currentWidget(), board_view);
    {
        modal_script script;
        script.button(QStringLiteral("&No"));
        manager.remove_doc();
        QVERIFY(script.done() && script.unexpected.isEmpty());
        QCOMPARE(script.seen.at(0).title, QStringLiteral("Ardvin"));
        QCOMPARE(script.seen.at(0).text, QStringLiteral("Do you want to definitively remove Board 1?"));
    }
    QCOMPARE(w->tab_widget->count(), 4);
    QVERIFY(!w->isWindowModified());
    {
        modal_script script;
        script.button(QStringLiteral("&Yes"));
        manager.remove_doc();
        QVERIFY(script.done());
    }
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Info 1", "Notes"}));
    QVERIFY(!board_view);
    QCOMPARE(list_texts(manager.document_list), tab_texts(w));
    QVERIFY(w->isWindowModified());

    // The last document stays.
    for (int i = 0; i < 2; ++i) {
        modal_script script;
        script.button(QStringLiteral("&Yes"));
        manager.document_list->setCurrentRow(1);
        manager.remove_doc();
    }
    QCOMPARE(w->tab_widget->count(), 1);
    modal_script script;
    script.button(QStringLiteral("OK"));
    manager.remove_doc();
    QVERIFY(script.done());
    QCOMPARE(script.seen.at(0).title, QStringLiteral("Error"));
    QCOMPARE(script.seen.at(0).text, QStringLiteral("Can't erase all documents"));
    QCOMPARE(tab_texts(w), QStringList{"Schematic 1"});
}

void tst_document_dialogs::manager_rename_and_move_keep_the_marks()
{
    shell->open_project();
    // The Info document is edited; the rest is as saved.
    info_document *page = text_documents.first();
    QTextEdit *info = page->editor();
    info->insertPlainText(QStringLiteral("notes"));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1", "Info 1*"}));
    win_doc_manager manager(w, Qt::Dialog);

    // Up and down follow the row.
    const struct {
        int row;
        bool up, down;
    } rows[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const auto &r : rows) {
        manager.document_list->setCurrentRow(r.row);
        QCOMPARE(manager.up_button->isEnabled(), r.up);
        QCOMPARE(manager.down_button->isEnabled(), r.down);
        manager.popup_menu(QPoint());
        QCOMPARE(manager.up_action->isEnabled(), r.up);
        QCOMPARE(manager.down_action->isEnabled(), r.down);
        manager.context_menu->hide();
    }

    // Moves keep the edited document's mark and the one shown.
    manager.document_list->setCurrentRow(2);
    manager.up_doc();
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Info 1*", "Board 1"}));
    QCOMPARE(w->tab_widget->currentWidget(), page);
    QCOMPARE(manager.document_list->currentRow(), 1);
    QCOMPARE(list_texts(manager.document_list), (QStringList{"Schematic 1", "Info 1", "Board 1"}));
    manager.down_doc();
    manager.document_list->setCurrentRow(0);
    manager.down_doc();
    QCOMPARE(tab_texts(w), (QStringList{"Board 1", "Schematic 1", "Info 1*"}));
    QCOMPARE(manager.document_list->currentRow(), 1);
    QCOMPARE(w->tab_widget->currentIndex(), 1);
    QCOMPARE(current_view, sheet_views.first());

    // A move alone makes the project modified.
    info->document()->setModified(false);
    w->mark_all_saved();
    QVERIFY(!w->isWindowModified());
    manager.document_list->setCurrentRow(1);
    manager.up_doc();
    QVERIFY(w->isWindowModified());
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1", "Info 1"}));

    // Rename: a clash changes nothing; a free name goes to the row, the
    // tab and the document, which is then modified.
    w->mark_all_saved();
    info->insertPlainText(QStringLiteral("more"));
    manager.document_list->setCurrentRow(2);
    auto rename_to = [](const QString &name) {
        return on<QInputDialog>([name](QInputDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Ardvin"));
            QCOMPARE(dialog->labelText(), QStringLiteral("New name:"));
            dialog->setTextValue(name);
            dialog->accept();
        });
    };
    {
        modal_script script;
        script.step(rename_to(QStringLiteral("Board 1"))).button(QStringLiteral("OK"));
        manager.rename_doc();
        QVERIFY(script.done() && script.unexpected.isEmpty());
        QCOMPARE(script.seen.at(1).text, QStringLiteral("This name is already used in another document"));
    }
    QCOMPARE(info->objectName(), QStringLiteral("Info 1"));
    {
        modal_script script;
        script.step(rename_to(QString()));
        manager.rename_doc();
        QVERIFY(script.done());
    }
    QCOMPARE(info->objectName(), QStringLiteral("Info 1"));
    {
        modal_script script;
        script.step(rename_to(QStringLiteral("Notes")));
        manager.rename_doc();
        QVERIFY(script.done() && script.unexpected.isEmpty());
    }
    QCOMPARE(info->objectName(), QStringLiteral("Notes"));
    QCOMPARE(manager.document_list->item(2)->text(), QStringLiteral("Notes"));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1", "Notes*"}));
    // The mark stays when the edit is undone: the name is a change too.
    info->undo();
    QCOMPARE(tab_texts(w).last(), QStringLiteral("Notes*"));
    QVERIFY(w->isWindowModified());

    // A board renamed keeps its view name; its tab follows.
    w->mark_all_saved();
    manager.document_list->setCurrentRow(1);
    {
        modal_script script;
        script.step(rename_to(QStringLiteral("Main board")));
        manager.rename_doc();
    }
    QCOMPARE(board_view->name, QStringLiteral("Main board"));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Main board*", "Notes"}));
    QVERIFY(w->isWindowModified());
}

void tst_document_dialogs::help_entries_hand_addresses_to_the_desktop()
{
    url_recorder recorder;
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
    modal_script script;
    QVERIFY(trigger_enabled(w->act_help_web));
    shell->open_symbol();
    QVERIFY(trigger_enabled(w->act_help_email));
    QVERIFY(!trigger_enabled(w->act_help_user_manual));
    for (const char *scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    QCOMPARE(recorder.opened, (QList<QUrl>{QUrl(QStringLiteral("https://ardvin.example.org/")),
                                           QUrl(QStringLiteral("mailto:support@ardvin.example.org"))}));
    QVERIFY(script.seen.isEmpty());
}

void tst_document_dialogs::user_manual_without_a_viewer_says_so()
{
    const QString viewer =
        QLibraryInfo::location(QLibraryInfo::BinariesPath) + QDir::separator() + QStringLiteral("assistant");
    if (QFileInfo::exists(viewer))
        QSKIP("a help viewer is installed: the command would start it");
    shell->open_symbol();
    placement_pending = true;
    // The collection is looked for beside the program, wherever the program
    // was started from.
    QTemporaryDir elsewhere;
    const QString started_in = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    // The command stays disabled; the slot runs all the same. A viewer that
    // cannot be started is told at once, and again on the next try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        modal_answer box;
        answer_next_modal(&box, QStringLiteral("OK"));
        w->help_user_manual();
        QVERIFY(box.answered);
        QCOMPARE(box.title, QStringLiteral("Ardvin"));
        QCOMPARE(box.text, QStringLiteral("Unable to launch User Manual (%1)").arg(viewer));
        QVERIFY(!placement_pending);
    }
    QVERIFY(QDir::setCurrent(started_in));
    QVERIFY(w->manual_process);
    QCOMPARE(
        w->manual_process->arguments(),
        (QStringList{QStringLiteral("-collectionFile"),
                     QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/doc.qhc"))}));
    QVERIFY(!w->act_help_user_manual->isEnabled());
}

void tst_document_dialogs::properties_of_the_selected_object()
{
    shell->open_project();
    object_data *text = draw_text(QStringLiteral("Hello"), QPoint(0, 0));
    QUndoStack &stack = current_view->undo_stack;
    const int steps = stack.count();
    text->set_selected(1);
    current_view->viewport()->repaint();
    const QMap<QString, QString> store = store_snapshot();

    const struct {
        const char *typed;
        bool ok;
        int new_steps;
    } cases[] = {{"World", false, 0}, {"Hello", true, 0}, {"World", true, 1}};
    for (const auto &c : cases) {
        modal_script script;
        script.step(on<win_object_prop>([&c](win_object_prop *dialog) {
            QCOMPARE(dialog->text_edit->text(), QStringLiteral("Hello"));
            dialog->text_edit->setText(QLatin1String(c.typed));
            c.ok ? dialog->accept() : dialog->reject();
        }));
        QVERIFY(trigger_enabled(w->act_edit_properties));
        QVERIFY(script.done() && script.unexpected.isEmpty());
        QCOMPARE(stack.count(), steps + c.new_steps);
    }
    QCOMPARE(text->text, QStringLiteral("World"));
    QCOMPARE(stack.undoText(), QStringLiteral("Change Object Properties"));
    QVERIFY(trigger_enabled(w->act_edit_undo));
    QCOMPARE(text->text, QStringLiteral("Hello"));
    QCOMPARE(store_snapshot(), store);

    // Two objects: nothing to edit.
    object_data *other = draw_text(QStringLiteral("Other"), QPoint(20000, 0));
    text->set_selected(1);
    other->set_selected(1);
    current_view->viewport()->repaint();
    modal_script none;
    trigger_enabled(w->act_edit_properties);
    QVERIFY(none.seen.isEmpty());
}

void tst_document_dialogs::tab_steps_through_visible_items()
{
    shell->open_project();
    myGraphicsView *view = current_view;
    view->setFocus();
    const QRect visible =
        QRectF(view->mapToScene(QPoint(0, 0)), view->mapToScene(QPoint(view->width(), view->height())))
            .normalized()
            .toRect();
    const QPoint centre = visible.center();
    const qint32 step = visible.width() / 10;
    object_data *first = draw_rectangle(QRect(centre, QSize(step, step)));
    object_data *away = draw_rectangle(QRect(centre + QPoint(visible.width() * 4, 0), QSize(step, step)));
    object_data *second = draw_rectangle(QRect(centre + QPoint(2 * step, 0), QSize(step, step)));
    object_data *third = draw_rectangle(QRect(centre - QPoint(3 * step, 0), QSize(step, step)));
    view->deselect_all();
    const QList<object_data *> order = {first, second, third, first, second};
    for (object_data *expected : order) {
        QTest::keyClick(w, Qt::Key_Tab);
        QCOMPARE(view->selected_objects, QList<object_data *>{expected});
        QVERIFY(!away->selected);
    }
    QCOMPARE(view->undo_stack.count(), 4);
}

QTEST_MAIN(tst_document_dialogs)
#include "tst_document_dialogs.moc"
