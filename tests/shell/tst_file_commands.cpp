// New, open, save, save as, close and the recent files, end to end on the
// main window through its actions, with the save question, the file
// dialogs and the writer's messages answered for real.

#include <QtTest>

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include "canvas/commands/add_component.h"
#include "canvas/commands/add_node.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_writer.h"
#include "dialogs/win_part_select.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell/app_main.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell_fixture.h"
#include "support/full_disk.h"
#include "support/unusual_files.h"

namespace {

QString native(const QString &path)
{
    // The window's paths are compared in the platform's own spelling. On Windows "C:/a" becomes
    // "C:\a"; where the separator is a slash the path stays as it is.
    return QDir::toNativeSeparators(path);
}

QStringList tab_texts(win_main *w)
{
    // Without an open file there may be no tab widget, and the list is then empty. The texts
    // include the star that marks a modified document.
    QStringList texts;
    for (int i = 0; w->tab_widget && i < w->tab_widget->count(); ++i)
        texts << w->tab_widget->tabText(i);
    return texts;
}

QStringList part_menu_entries(win_main *w)
{
    QStringList entries;
    for (QAction *action : w->part_menu->actions())
        entries << action->text();
    return entries;
}

// Every undo history of the open file is empty.
bool nothing_to_undo()
{
    // count() also includes steps that were undone and could be redone, so this asks for an empty
    // history and not just for one at its start.
    for (const myGraphicsView *view : qAsConst(document_views))
        if (view->undo_stack.count() != 0)
            return false;
    // made_editor() gives null for a document whose editor has not been made yet. Such a document
    // has no text history and counts as empty.
    for (const info_document *info : qAsConst(text_documents))
        if (info->made_editor() && info->made_editor()->document()->isUndoAvailable())
            return false;
    return true;
}

QList<object_data *> objects_of_kind(const myGraphicsView *view, quint8 kind)
{
    // The objects stay the document's own. The pointers must not be used after the file is closed
    // or another one is opened.
    QList<object_data *> found;
    for (object_data *object : view->scene->object_list)
        if (object->kind == kind)
            found << object;
    return found;
}

// The chooser of a new symbol's part count: picks the entry and presses Ok.
std::function<void(QWidget *)> choose_parts(int index)
{
    // The index is captured by value because the step runs later, after this function has
    // returned. It counts from 0, so index 3 picks four parts. A modal of another class is closed,
    // so that the test fails in its checks and does not wait for good.
    return [index](QWidget *modal) {
        auto *chooser = qobject_cast<win_part_select *>(modal);
        if (!chooser) {
            modal->close();
            return;
        }
        chooser->combo->setCurrentIndex(index);
        chooser->findChild<QPushButton *>()->click();
    };
}

// Printable characters that do not compress.
QString noise(int size)
{
    QString text;
    // The fixed seed gives the same text in every run, so a failure can be repeated.
    QRandomGenerator rng(3);
    // bounded(90) gives 0 to 89, so the characters run from 0x21 '!' to 0x7A 'z'. There are no
    // spaces, but '&' and '<' can occur, which XML has to quote.
    for (int i = 0; i < size; ++i)
        text.append(QChar(0x21 + int(rng.bounded(90))));
    return text;
}

// The XML text of a stored file.
QByteArray stored_text(const QString &path)
{
    // The text is packed in the file, so a search in the raw bytes would not find a word from the
    // drawing. It is unpacked here for such searches.
    QByteArray text;
    unpack_stored_bytes(file_bytes(path), text);
    return text;
}

// Paints the window now, after the events pending (the title blocks fill
// their date then).
void settle(QWidget *window)
{
    // A test that compares stored bytes calls this before it saves. Otherwise one file could be
    // written before the title block has its date and the other one after.
    QCoreApplication::processEvents();
    window->repaint();
}

}  // namespace

// Every test, and every row of a test with data, starts with a newly made window from init(). A
// modal_script is set up before the action that opens a dialog, because the action returns only
// when the dialog is closed.
class tst_file_commands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void new_project();
    void new_project_takes_general_defaults();
    void project_round_trip();
    void new_symbol_with_four_parts_round_trip();
    void symbol_chooser_cancelled_gives_one_part();
    void new_footprint_with_pads_round_trip();
    void save_question_paths_data();
    void save_question_paths();
    void untitled_save_question();
    void save_question_keys_data();
    void save_question_keys();
    void recent_entry_after_saving_untitled();
    void save_as_asks_about_the_file_written();
    void project_without_documents_is_refused();
    void failed_save_keeps_everything();
    void full_disk_save_keeps_everything_data();
    void full_disk_save_keeps_everything();
    void save_as_folders();
    void anchor_check_data();
    void anchor_check();
    void recent_list_data();
    void recent_list();
    void failed_open();
    void open_refuses_a_pipe();
    void save_as_refuses_a_pipe();
    void opening_sets_the_idstamp_counter();

private:
    // The fixture owns the window, and w is borrowed from it until the next reset. The projects
    // path is filled in by start().
    std::unique_ptr<shell_fixture> shell;
    win_main *w = nullptr;
    QString projects;

    // init() calls this with the seed that does nothing. A test that needs other settings calls it
    // again with its own seed, which replaces the window made by init().
    void start(std::function<void(QSettings &)> seed = [](QSettings &) {});
    // A project of one wire and one text on its sheet, saved as name.tvn
    // in the projects folder.
    QString saved_project(const QString &name);
};

void tst_file_commands::init()
{
    start();
}

void tst_file_commands::cleanup()
{
    shell.reset();
    w = nullptr;
}

void tst_file_commands::start(std::function<void(QSettings &)> seed)
{
    // The old window is destroyed before the new one is built. The assignment below alone would
    // build the second while the first was still alive.
    shell.reset();
    // The projects folder is made before the window reads it.
    shell = std::make_unique<shell_fixture>([&](QSettings &store) {
        projects = QDir::currentPath() + QStringLiteral("/projects");
        QDir().mkpath(projects);
        QDir().mkpath(QDir::currentPath() + QStringLiteral("/Library/SDT"));
        QDir().mkpath(QDir::currentPath() + QStringLiteral("/Library/PCB"));
        store.setValue(QStringLiteral("directory_prj"), native(projects));
        // The seed runs last, so it can also replace the project folder set just above.
        seed(store);
    });
    w = shell->window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

QString tst_file_commands::saved_project(const QString &name)
{
    // QVERIFY leaves the function it stands in with a plain return, which does not compile in a
    // function that returns a string. Inside a lambda it leaves only the lambda: the failure is
    // recorded and the function goes on.
    [&] { QVERIFY(trigger_enabled(w->act_file_new_prj)); }();
    draw_wire(QPoint(0, 0), QPoint(50000, 0));
    draw_text(QStringLiteral("Amplifier"), QPoint(10000, 20000));
    // The title block gets its date before the save, so the stored bytes do not depend on when the
    // window was last painted.
    settle(w);
    modal_script script;
    script.file(name);
    [&] { QVERIFY(trigger_enabled(w->act_file_save_as)); }();
    [&] { QVERIFY(script.done() && script.unexpected.isEmpty()); }();
    // The name is typed without an extension and the save adds it: "amp" is returned as the path
    // of amp.tvn in the projects folder.
    return native(projects + QLatin1Char('/') + name + QStringLiteral(".tvn"));
}

void tst_file_commands::new_project()
{
    // A value other than 0 is set first, so that the 0 checked below proves that New resets the
    // counter.
    idstamp_counter = 7;
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    QCOMPARE(file_type, quint8(file_project));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1", "Info 1"}));
    QCOMPARE(w->tab_widget->currentIndex(), 0);
    QCOMPARE(current_view, sheet_views.value(0));
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns the text with the
    // placeholder in it, whether or not the window is modified.
    QCOMPARE(w->windowTitle(), QStringLiteral("New Project.tvn[*] - Ardvin"));
    QCOMPARE(current_file_name, QStringLiteral("New Project.tvn"));
    QVERIFY(current_file_path.isEmpty());
    QVERIFY(untitled);
    QVERIFY(!w->act_file_save->isEnabled());
    QVERIFY(w->act_file_save_as->isEnabled());
    QVERIFY(!w->isWindowModified());
    QCOMPARE(idstamp_counter, 0);
    // Updates switched off while the tabs are built would leave the window unpainted, so they have
    // to be on again at the end.
    QVERIFY(w->tab_widget->updatesEnabled());
    // Save does nothing while the file is untitled.
    modal_script script;
    // The method is called directly because its action is disabled. A dialog coming up would be
    // listed in the script's seen.
    w->file_save();
    QVERIFY(script.seen.isEmpty());
}

void tst_file_commands::new_project_takes_general_defaults()
{
    // This second start() replaces the window from init(). The values have to be in the store
    // before the window is made.
    start([](QSettings &store) {
        store.setValue(QStringLiteral("SCH_colour_page"), QColor(0, 255, 0));
        store.setValue(QStringLiteral("PCB_colour_background"), QColor(10, 20, 30));
        store.setValue(QStringLiteral("SCH_pen_width_wire"), 1600);
        store.setValue(QStringLiteral("PCB_grid_size"), 25.0);
        store.setValue(QStringLiteral("PCB_pad_width"), 7000);
    });
    // The window starts with the factory values; New takes the defaults.
    QVERIFY(colour_items[1].colour != QColor(0, 255, 0));
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    // Entry 1 of the colour table takes the sheet's page colour and entry 4 the board's
    // background.
    QCOMPARE(colour_items[1].colour, QColor(0, 255, 0));
    QCOMPARE(colour_items[4].colour, QColor(10, 20, 30));
    QCOMPARE(sch_pen_width_wire, 1600);
    QCOMPARE(pcb_grid_size, 25.0);
    QCOMPARE(pcb_pad_width, 7000);
    // Both the sheet and the board are painted with them.
    w->tab_widget->setCurrentIndex(1);
    // The picture is taken from what is really painted and not from the table. The board is new
    // and empty, so a pixel near its corner shows the background.
    const QImage board = board_view->viewport()->grab().toImage();
    QCOMPARE(board.pixelColor(2, 2), QColor(10, 20, 30));
}

void tst_file_commands::project_round_trip()
{
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    draw_wire(QPoint(0, 0), QPoint(50000, 0));
    {
        // The text with the Insert Text tool and its dialog.
        modal_script tool;
        // The step is registered before the click, since the click on the view opens the dialog
        // and comes back after it has been accepted.
        tool.step([](QWidget *modal) { accept_object_dialog(modal, QStringLiteral("Amplifier")); });
        QVERIFY(trigger_enabled(w->act_actions_text));
        QCOMPARE(current_view->tool, quint8(tool_text));
        QVERIFY(click_on_view(QPoint(10000, 20000)));
        QVERIFY(tool.done());
        QCOMPARE(tool.seen.first().title, QStringLiteral("Insert Text"));
    }
    w->tab_widget->setCurrentIndex(2);
    // Typed keys go into the editor's own text history and not into a drawing's undo stack. Both
    // kinds of change must mark their tab, while the untouched board stays without a star.
    QTest::keyClicks(current_text_editor(), QStringLiteral("notes"));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1*", "Board 1", "Info 1*"}));
    QVERIFY(w->isWindowModified());
    // The Undo action's text belongs to the current document, so the sheet has to be in front for
    // the check below.
    w->tab_widget->setCurrentIndex(0);
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Insert Text"));
    settle(w);

    // Save As, typing the name without its extension.
    modal_script script;
    script.file(QStringLiteral("amp"));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(script.seen.first().title, QStringLiteral("Save Project"));
    // The project is untitled and has no folder of its own, so the dialog starts in the projects
    // folder from the settings.
    QCOMPARE(script.seen.first().directory, native(projects));
    const QString path = native(projects + QStringLiteral("/amp.tvn"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(current_file_path, path);
    QCOMPARE(current_file_name, QStringLiteral("amp.tvn"));
    QCOMPARE(w->windowTitle(), QStringLiteral("amp.tvn[*] - Ardvin"));
    QVERIFY(!untitled);
    QVERIFY(w->act_file_save->isEnabled());
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1", "Info 1"}));
    QVERIFY(!w->isWindowModified());
    // A save empties the histories of all documents, the note's included. After it there is no
    // going back to a state before the save.
    QVERIFY(nothing_to_undo());
    QVERIFY(!w->act_edit_undo->isEnabled());
    // The saved path has to arrive in three places: the list in memory, the settings store and the
    // menu, where only the file name is shown.
    QCOMPARE(recent_files.value(0), path);
    QCOMPARE(settings_store->value(QStringLiteral("recent_file_1")).toString(), path);
    QCOMPARE(w->act_file_recent_1->text(), QStringLiteral("amp.tvn"));
    QCOMPARE(settings_store->value(QStringLiteral("directory_prj")).toString(), native(projects));
    // The bytes are kept until the end of the test, where the reopened project is written again
    // and has to give the same ones.
    const QByteArray stored = file_bytes(path);

    // Close asks nothing: nothing is modified.
    QVERIFY(trigger_enabled(w->act_file_close));
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(file_type, quint8(file_none));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ardvin"));

    // Reopened from the recent list: the same documents, nothing modified.
    emit w->file_menu->aboutToShow();
    QVERIFY(w->act_file_recent_1->isVisible());
    QVERIFY(trigger_enabled(w->act_file_recent_1));
    QCOMPARE(file_type, quint8(file_project));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1", "Info 1"}));
    QCOMPARE(w->windowTitle(), QStringLiteral("amp.tvn[*] - Ardvin"));
    QVERIFY(!w->isWindowModified());
    QVERIFY(!untitled);
    QVERIFY(w->act_file_save->isEnabled());
    QVERIFY(nothing_to_undo());
    // Closing the file did away with its views, so the sheet is fetched anew. value(0) gives null
    // if there is none, and the next check fails without a crash.
    myGraphicsView *sheet = sheet_views.value(0);
    QVERIFY(sheet);
    const QList<object_data *> wires = objects_of_kind(sheet, kind_wire);
    QCOMPARE(wires.size(), 1);
    // The positions come back through the wire's nodes. Both ends have to be there: (0, 0) and
    // (50000, 0).
    QCOMPARE(wires.first()->node1->point, QPoint(0, 0));
    QCOMPARE(wires.first()->node2->point, QPoint(50000, 0));
    const QList<object_data *> texts = objects_of_kind(sheet, kind_text);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first()->text, QStringLiteral("Amplifier"));
    QCOMPARE(texts.first()->point1, QPoint(10000, 20000));
    // The note is put into its editor as its tab is first shown.
    w->tab_widget->setCurrentIndex(2);
    QCOMPARE(text_documents.value(0)->editor()->toPlainText(), QStringLiteral("notes"));
    // Opening the project leaves it at the head of the recent files.
    QCOMPARE(recent_files.value(0), path);

    // Written again, the file is the same byte for byte.
    settle(w);
    // The second file has another name, so equal bytes also show that the name does not find its
    // way into the content.
    script.file(QStringLiteral("amp2"));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(script.done());
    QCOMPARE(file_bytes(native(projects + QStringLiteral("/amp2.tvn"))), stored);
    QCOMPARE(recent_files.mid(0, 2), (QStringList{native(projects + QStringLiteral("/amp2.tvn")), path}));
}

void tst_file_commands::new_symbol_with_four_parts_round_trip()
{
    modal_script script;
    // Index 3 is the fourth entry. The chooser comes up inside New, so its step has to be ready
    // before the action is triggered.
    script.step(choose_parts(3));
    QVERIFY(trigger_enabled(w->act_file_new_ssf));
    QVERIFY(script.done());
    QCOMPARE(script.seen.first().title, QStringLiteral("New SSF"));
    QCOMPARE(file_type, quint8(file_symbol));
    // The chosen count has to reach the shared result, the symbol's own component and the part
    // menu, which names the four parts A to D.
    QCOMPARE(part_selection_result, 4);
    QCOMPARE(current_view->own_component->partcount, 4);
    QCOMPARE(part_menu_entries(w), (QStringList{"A", "B", "C", "D"}));
    QCOMPARE(current_view->name, QStringLiteral("Schematic Symbol"));
    QCOMPARE(w->windowTitle(), QStringLiteral("New SCH Symbol.ssf[*] - Ardvin"));
    QVERIFY(!w->act_file_save->isEnabled());
    QVERIFY(current_view->updatesEnabled());
    // The ident and the value of the new part.
    const QList<object_data *> idents = objects_of_kind(current_view, kind_ident);
    const QList<object_data *> values = objects_of_kind(current_view, kind_value);
    QCOMPARE(idents.size(), 1);
    QCOMPARE(values.size(), 1);
    for (const object_data *text : {idents.first(), values.first()}) {
        QCOMPARE(int(text->layer), int(layer_normal));
        QCOMPARE(int(text->textheight), 8);
        QCOMPARE(int(text->textposition), int('R'));
        // A null owner means that the texts lie loose in the drawing and are not held by a
        // component.
        QVERIFY(!text->bold && !text->italic && !text->owner);
    }
    QCOMPARE(idents.first()->point1, QPoint(0, 0));
    // The value stands 10000 away from the ident along y, so the two texts do not start at the
    // same point.
    QCOMPARE(values.first()->point1, QPoint(0, 10000));
    QVERIFY(!w->isWindowModified());

    // Its texts start beside the anchor: a body around it.
    draw_rectangle(QRect(-20000, -20000, 40000, 40000));
    draw_text(QStringLiteral("gate"), QPoint(0, 20000));
    QVERIFY(w->isWindowModified());
    script.file(QStringLiteral("gate"));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    // An untitled symbol is saved into the symbol library.
    QCOMPARE(script.seen.last().directory, native(symbol_library_dir));
    const QString path = native(symbol_library_dir + QStringLiteral("/gate.ssf"));
    const QByteArray stored = file_bytes(path);
    QVERIFY(!stored.isEmpty());
    QVERIFY(!w->isWindowModified());
    QVERIFY(nothing_to_undo());

    QVERIFY(trigger_enabled(w->act_file_close));
    QCOMPARE(file_type, quint8(file_none));
    // Cancelling the open dialog opens nothing.
    script.cancel();
    QVERIFY(trigger_enabled(w->act_file_open_ssf));
    QVERIFY(script.done());
    QCOMPARE(script.seen.last().title, QStringLiteral("Open Schematic Symbol File"));
    QCOMPARE(file_type, quint8(file_none));
    // Cancelling the open dialog has left the recent files alone, so the first entry is still
    // gate.ssf.
    QVERIFY(trigger_enabled(w->act_file_recent_1));
    QCOMPARE(file_type, quint8(file_symbol));
    QCOMPARE(w->windowTitle(), QStringLiteral("gate.ssf[*] - Ardvin"));
    QCOMPARE(current_view->own_component->partcount, 4);
    QCOMPARE(part_menu_entries(w), (QStringList{"A", "B", "C", "D"}));
    QVERIFY(!w->isWindowModified());
    QCOMPARE(objects_of_kind(current_view, kind_text).size(), 1);
    QCOMPARE(objects_of_kind(current_view, kind_rectangle).size(), 1);

    // Save writes the same bytes again.
    QVERIFY(QFile::remove(path));
    QVERIFY(trigger_enabled(w->act_file_save));
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(file_bytes(path), stored);
}

void tst_file_commands::symbol_chooser_cancelled_gives_one_part()
{
    modal_script script;
    // Cancelling the chooser does not cancel New: the symbol is made all the same, with one part.
    script.cancel();
    QVERIFY(trigger_enabled(w->act_file_new_ssf));
    QVERIFY(script.done());
    QCOMPARE(file_type, quint8(file_symbol));
    QCOMPARE(current_view->own_component->partcount, 1);
    QCOMPARE(part_selection_result, 1);
    QCOMPARE(part_menu_entries(w), QStringList{"A"});
}

void tst_file_commands::new_footprint_with_pads_round_trip()
{
    QVERIFY(trigger_enabled(w->act_file_new_pff));
    QCOMPARE(file_type, quint8(file_footprint));
    QCOMPARE(current_view->name, QStringLiteral("PCB Footprint"));
    QCOMPARE(w->windowTitle(), QStringLiteral("New PCB Footprint.pff[*] - Ardvin"));
    const QList<object_data *> idents = objects_of_kind(current_view, kind_ident);
    QCOMPARE(idents.size(), 1);
    // The ident of a footprint lies on the top silk layer from start to end, while that of a
    // symbol lies on layer_normal.
    QCOMPARE(int(idents.first()->layer), int(layer_silk_top));
    QCOMPARE(int(idents.first()->layerto), int(layer_silk_top));
    QCOMPARE(int(idents.first()->textheight), 8);
    QCOMPARE(idents.first()->point1, QPoint(0, 0));

    {
        // Two pads with the Insert Pad/Via tool: the pad-or-via question,
        // then the pad's dialog.
        modal_script tool;
        // Each click brings two modals, the question and then the dialog, so two clicks need four
        // steps in exactly this order.
        for (int i = 0; i < 2; ++i)
            tool.button(QStringLiteral("&Pad")).step([](QWidget *modal) { accept_object_dialog(modal, QString()); });
        QVERIFY(trigger_enabled(w->act_actions_padvia));
        QCOMPARE(current_view->tool, quint8(tool_padvia));
        QVERIFY(click_on_view(QPoint(0, 0)));
        QVERIFY(click_on_view(QPoint(5000, 0)));
        QVERIFY(tool.done());
        QVERIFY(tool.unexpected.isEmpty());
        // The insert tool is put away before the save. The script for its dialogs ends with this
        // block.
        QVERIFY(trigger_enabled(w->act_actions_select));
    }
    QCOMPARE(objects_of_kind(current_view, kind_pad).size(), 2);
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Insert Pad/Via"));
    modal_script script;
    // One pad lies on the origin, so the anchor point is inside the drawing and the save dialog is
    // the first modal to come up.
    script.file(QStringLiteral("pads"));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(script.done());
    QCOMPARE(script.seen.first().title, QStringLiteral("Save PCB Footprint File"));
    QCOMPARE(script.seen.first().directory, native(footprint_library_dir));
    const QString path = native(footprint_library_dir + QStringLiteral("/pads.pff"));
    const QByteArray stored = file_bytes(path);
    QVERIFY(!stored.isEmpty());
    QVERIFY(!w->isWindowModified());

    // Reopened through the open dialog, which starts in the footprint library.
    QVERIFY(trigger_enabled(w->act_file_close));
    // A bare file name is looked up in the dialog's starting folder, so this works only if the
    // dialog starts in the footprint library.
    script.file(QStringLiteral("pads.pff"));
    QVERIFY(trigger_enabled(w->act_file_open_pff));
    QVERIFY(script.done());
    QCOMPARE(script.seen.last().title, QStringLiteral("Open PCB footprint File"));
    QCOMPARE(script.seen.last().directory, native(footprint_library_dir));
    QCOMPARE(current_file_path, path);
    QCOMPARE(recent_files.value(0), path);
    QCOMPARE(file_type, quint8(file_footprint));
    QVERIFY(!w->isWindowModified());
    const QList<object_data *> pads = objects_of_kind(current_view, kind_pad);
    QCOMPARE(pads.size(), 2);
    // A set is compared, so the order of the pads does not matter. The second pad has been given
    // the next number, which makes 1 and 2.
    QSet<int> numbers;
    for (const object_data *pad : pads)
        numbers.insert(pad->number);
    QCOMPARE(numbers, (QSet<int>{1, 2}));
    script.file(QStringLiteral("pads2"));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QCOMPARE(file_bytes(native(footprint_library_dir + QStringLiteral("/pads2.pff"))), stored);
}

void tst_file_commands::save_question_paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("write_fails");
    // Each of the four commands is combined with four outcomes, which makes sixteen rows. All four
    // ask the same question before they give up the open file.
    for (const char *path : {"close", "new", "open", "exit"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, yes").arg(path))) << path << "&Yes" << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, no").arg(path))) << path << "&No" << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, cancel").arg(path))) << path << "&Cancel" << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, yes, write fails").arg(path))) << path << "&Yes" << true;
    }
}

void tst_file_commands::save_question_paths()
{
    QFETCH(QString, path);
    QFETCH(QString, answer);
    QFETCH(bool, write_fails);
    // The project is first saved and then changed, so that the question comes up and a Yes has a
    // file to write to without asking for a name.
    const QString file = saved_project(QStringLiteral("amp"));
    const QByteArray before = file_bytes(file);
    draw_text(QStringLiteral("more"), QPoint(0, 40000));
    QVERIFY(w->isWindowModified());
    if (write_fails) {
        // A folder in the file's place: nothing can be written there.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));
    }

    modal_script script;
    script.button(answer);
    // The answers are queued in the order in which the modals appear: the question, then the
    // writer's message if the write fails, then the open dialog if the command goes on.
    const bool saves = answer == "&Yes";
    if (saves && write_fails)
        script.button(QStringLiteral("OK"));  // the writer's message
    // The command goes on after No and after a successful save. Cancel stops it, and so does a
    // failed save, since going on would lose the edits.
    const bool goes_on = answer == "&No" || (saves && !write_fails);
    if (path == "open" && goes_on)
        script.cancel();  // the open dialog
    // close() returns whether the window accepted the closing. The other three commands leave this
    // false.
    bool closed = false;
    if (path == "close")
        QVERIFY(trigger_enabled(w->act_file_close));
    else if (path == "new")
        QVERIFY(trigger_enabled(w->act_file_new_prj));
    else if (path == "open")
        QVERIFY(trigger_enabled(w->act_file_open_prj));
    else
        closed = w->close();
    QVERIFY(script.done());
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(script.seen.first().title, QStringLiteral("Ardvin"));
    QCOMPARE(script.seen.first().text,
             QStringLiteral("The project amp.tvn has been modified. Do you want to save it now?"));
    if (saves && write_fails) {
        QCOMPARE(script.seen[1].title, QStringLiteral("Ardvin"));
        QVERIFY(script.seen[1].text.startsWith(QStringLiteral("Cannot write file")));
    }

    // After a failed write neither comparison is made: a folder stands at the path and has no
    // bytes to read.
    if (saves && !write_fails) {
        QVERIFY(file_bytes(file) != before);
    } else if (!write_fails) {
        QCOMPARE(file_bytes(file), before);
    }
    if (goes_on) {
        if (path == "close")
            QCOMPARE(file_type, quint8(file_none));
        if (path == "new")
            QCOMPARE(current_file_name, QStringLiteral("New Project.tvn"));
        if (path == "exit")
            QVERIFY(closed && !w->isVisible());
        // The open dialog was cancelled, so the project is still there. It is unmodified after Yes
        // because it was saved; the case of No is not checked here.
        if (path == "open" && saves)
            QVERIFY(!w->isWindowModified());  // saved, then the dialog was cancelled
    } else {
        // The window, the file and its edits stay.
        QVERIFY(!closed);
        QVERIFY(w->isVisible());
        // The file type, path, modified mark, both texts ("Amplifier" and "more") and the Undo
        // entry together show that stopping the command has changed nothing.
        QCOMPARE(file_type, quint8(file_project));
        QCOMPARE(current_file_path, file);
        QVERIFY(w->isWindowModified());
        QCOMPARE(tab_texts(w).first(), QStringLiteral("Schematic 1*"));
        QCOMPARE(objects_of_kind(sheet_views.first(), kind_text).size(), 2);
        QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Insert Text"));
    }
}

void tst_file_commands::untitled_save_question()
{
    // Yes on an untitled project asks where to save it, starting in the
    // projects folder; cancelling that dialog stops the close.
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    draw_text(QStringLiteral("x"), QPoint(0, 0));
    modal_script script;
    // Two modals follow each other: Yes to the question, then the save dialog, which is cancelled.
    // A cancelled dialog counts as not saved, so the window must refuse to close.
    script.button(QStringLiteral("&Yes")).cancel();
    QVERIFY(!w->close());
    QVERIFY(script.done());
    QCOMPARE(script.seen[1].title, QStringLiteral("Save Project"));
    QCOMPARE(script.seen[1].directory, native(projects));
    QVERIFY(w->isVisible());
    QVERIFY(w->isWindowModified());

    // A chosen name is saved and the command goes on.
    QDir().mkpath(projects + QStringLiteral("/other"));
    // The path is in another folder and has no extension. The save has to add ".tvn" and make that
    // folder the new project folder, in memory and in the settings.
    script.button(QStringLiteral("&Yes")).file(native(projects + QStringLiteral("/other/first")));
    QVERIFY(trigger_enabled(w->act_file_new_pff));
    QVERIFY(script.done());
    QVERIFY(QFile::exists(projects + QStringLiteral("/other/first.tvn")));
    // That New went on to make a footprint shows that a successful save lets the waiting command
    // finish.
    QCOMPARE(file_type, quint8(file_footprint));
    // The project folder follows the project saved.
    QCOMPARE(project_dir, native(projects + QStringLiteral("/other")));
    QCOMPARE(settings_store->value(QStringLiteral("directory_prj")).toString(), project_dir);

    // No closes without saving.
    draw_pad(1, QPoint(0, 0));
    script.button(QStringLiteral("&No"));
    QVERIFY(trigger_enabled(w->act_file_close));
    QVERIFY(script.done());
    QCOMPARE(script.seen.last().text,
             QStringLiteral("The symbol New PCB Footprint.pff has been modified. Do you want to save it now?"));
    QCOMPARE(file_type, quint8(file_none));
}

void tst_file_commands::save_question_keys_data()
{
    QTest::addColumn<int>("way");  // 0 Escape, 1 the close button, 2 Enter
    QTest::addColumn<bool>("saved");
    // The rows cover the three ways of answering without clicking one of the question's buttons.
    QTest::newRow("Escape") << 0 << false;
    QTest::newRow("close button") << 1 << false;
    QTest::newRow("Enter") << 2 << true;
}

void tst_file_commands::save_question_keys()
{
    // Escape and the close button step back: nothing is closed or lost.
    // Enter saves.
    QFETCH(int, way);
    QFETCH(bool, saved);
    // The way is captured by value. The step gets the question box and sends it the key or closes
    // it.
    const auto answer = [way](QWidget *box) {
        if (way == 1)
            box->close();
        else
            QTest::keyClick(box, way == 0 ? Qt::Key_Escape : Qt::Key_Return);
    };
    const QString file = saved_project(QStringLiteral("amp"));
    draw_text(QStringLiteral("unsaved"), QPoint(0, 90000));
    // The number of steps is kept, so that stepping back can be told from a command that has
    // thrown the history away.
    const int steps = current_view->undo_stack.count();
    modal_script script;
    script.step(answer);
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    QVERIFY(script.done());
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(script.seen.first().text,
             QStringLiteral("The project amp.tvn has been modified. Do you want to save it now?"));
    // Enter has saved amp.tvn and New has gone on, so the window now holds an untitled project.
    // The checks for the stepped-back case do not apply and the test ends here.
    if (saved) {
        QVERIFY(untitled);
        QCOMPARE(current_file_name, QStringLiteral("New Project.tvn"));
        QVERIFY(stored_text(file).contains("unsaved"));
        return;
    }
    QCOMPARE(file_type, quint8(file_project));
    QCOMPARE(current_file_path, file);
    QVERIFY(w->isWindowModified());
    QCOMPARE(current_view->undo_stack.count(), steps);
    // The word from the last edit must not be in the file: stepping back may not save behind the
    // user's back.
    QVERIFY(!stored_text(file).contains("unsaved"));
}

void tst_file_commands::recent_entry_after_saving_untitled()
{
    // Saving the untitled project first puts it at the head of the recent
    // files; the entry chosen is still the one opened.
    const QString amp = saved_project(QStringLiteral("amp"));
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    draw_text(QStringLiteral("fresh"), QPoint(0, 0));
    // At this moment amp.tvn is the first entry. Saving fresh.tvn puts that at the head, so the
    // list becomes fresh, amp while the command is running. An entry looked up by its position
    // after the save would open fresh.tvn.
    emit w->file_menu->aboutToShow();
    QCOMPARE(w->act_file_recent_1->text().contains(QStringLiteral("amp.tvn")), true);
    modal_script script;
    script.button(QStringLiteral("&Yes")).file(QStringLiteral("fresh"));
    QVERIFY(trigger_enabled(w->act_file_recent_1));
    QVERIFY(script.done());
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(QLatin1Char('\n'))));
    const QString fresh = native(projects + QStringLiteral("/fresh.tvn"));
    QVERIFY(stored_text(fresh).contains("fresh"));
    QCOMPARE(file_type, quint8(file_project));
    QCOMPARE(current_file_path, amp);
    // Opening amp.tvn moves it back to the head, so the order is amp, then fresh.
    QCOMPARE(recent_files.mid(0, 2), (QStringList{amp, fresh}));
}

void tst_file_commands::save_as_asks_about_the_file_written()
{
    // "plan.txt" is written as plan.txt.tvn: a plan.txt beside it is not
    // asked about and stays as it is.
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    draw_text(QStringLiteral("plan"), QPoint(0, 0));
    const QString other = projects + QStringLiteral("/plan.txt");
    {
        // The inner block closes the file, so its content is on the disk before the save looks at
        // the folder.
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("notes");
    }
    modal_script script;
    script.file(QStringLiteral("plan.txt"));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(script.done());
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(QLatin1Char('\n'))));
    const QString written = native(projects + QStringLiteral("/plan.txt.tvn"));
    QCOMPARE(current_file_path, written);
    // The file beside it still has its first content, which shows that the save went to the longer
    // name.
    QCOMPARE(file_bytes(other), QByteArray("notes"));

    // Now that plan.txt.tvn exists, the one question is about it.
    modal_script again;
    // Three modals are expected: the file dialog with the same name, the question answered with
    // No, and the file dialog again, which is cancelled. No leads back to choosing a name and does
    // not end the command.
    again.file(QStringLiteral("plan.txt")).button(QStringLiteral("&No")).cancel();
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(again.done());
    QVERIFY2(again.unexpected.isEmpty(), qPrintable(again.unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(again.seen.size(), 3);
    QCOMPARE(again.seen[1].title, QStringLiteral("Save Project"));
    QCOMPARE(again.seen[1].text, QStringLiteral("plan.txt.tvn already exists.\nDo you want to replace it?"));
    QCOMPARE(again.seen[2].class_name, QStringLiteral("QFileDialog"));
}

void tst_file_commands::project_without_documents_is_refused()
{
    // Such a project would open with no tab, no drawing and no way to add
    // one: it is refused with the reason.
    const QString file = native(projects + QStringLiteral("/empty.tvn"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The text is well formed and is packed like a real project, so it is its lack of
        // documents that gets it refused. The closing tag stands on the fourth line, and that is
        // the line the message names.
        out.write(pack_stored_text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                                   "<ardvinproject version=\"1.4.5\">\n</ardvinproject>\n"));
    }
    const QStringList recent = recent_files;
    modal_script script;
    script.file(file).button(QStringLiteral("OK"));
    QVERIFY(trigger_enabled(w->act_file_open_prj));
    QVERIFY(script.done());
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(script.seen[1].title, QStringLiteral("Error"));
    // The message shows the path with forward slashes, although it was typed in the native
    // spelling.
    QCOMPARE(script.seen[1].text, QStringLiteral("File %1\nParse error at line 4 in XML data:\n"
                                                 "The project has no documents.")
                                      .arg(QDir::fromNativeSeparators(file)));
    QCOMPARE(file_type, quint8(file_none));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ardvin"));
    // A refused project must leave no half-made window behind: there is no tab widget, no current
    // view, and the recent files are as before.
    QVERIFY(!w->tab_widget && !current_view);
    QCOMPARE(recent_files, recent);
}

void tst_file_commands::failed_save_keeps_everything()
{
    const QString file = saved_project(QStringLiteral("amp"));
    const QStringList recent = recent_files;
    // A node left without wires by the next edit, and a change to save.
    auto *lone = new node_data;
    lone->point = QPoint(70000, 0);
    current_view->undo_stack.beginMacro(QStringLiteral("Insert Node"));
    current_view->undo_stack.push(new add_node(lone));
    current_view->undo_stack.endMacro();
    // This text makes a second step after the node, so two undos are needed below to get back to
    // before the node was inserted.
    draw_text(QStringLiteral("later"), QPoint(0, 60000));
    const int steps = current_view->undo_stack.count();
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkdir(file));

    modal_script script;
    script.button(QStringLiteral("OK"));
    // Save on a titled project opens no file dialog. The one modal expected is the writer's
    // message about the folder in the file's place.
    QVERIFY(trigger_enabled(w->act_file_save));
    QVERIFY(script.done());
    QCOMPARE(script.seen.first().title, QStringLiteral("Ardvin"));
    QCOMPARE(current_file_path, file);
    QCOMPARE(w->windowTitle(), QStringLiteral("amp.tvn[*] - Ardvin"));
    QVERIFY(w->isWindowModified());
    QCOMPARE(tab_texts(w).first(), QStringLiteral("Schematic 1*"));
    QCOMPARE(current_view->undo_stack.count(), steps);
    QCOMPARE(recent_files, recent);
    // The node the save would have dropped is still in its document, where
    // its command finds it.
    QVERIFY(current_view->nodes.contains(lone));
    // The first undo takes back the text and the second the node. One redo then brings back the
    // node alone.
    current_view->undo_stack.undo();
    current_view->undo_stack.undo();
    QVERIFY(!current_view->nodes.contains(lone));
    current_view->undo_stack.redo();
    QVERIFY(current_view->nodes.contains(lone));

    // Once the file can be written, Save writes it and the node goes.
    QVERIFY(QDir().rmdir(file));
    QVERIFY(trigger_enabled(w->act_file_save));
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(QFile::exists(file));
    // This time the write succeeds, so the lone node is really dropped. Compared with the failed
    // save, this shows that the dropping depends on the success of the write.
    QVERIFY(!current_view->nodes.contains(lone));
    QVERIFY(!w->isWindowModified());
}

void tst_file_commands::full_disk_save_keeps_everything_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("size_limit");  // the file-size limit in place of the full disk
    // Qt keeps up to 16 KiB in its write buffer: a smaller file fails only
    // in the flush before the commit.
    QTest::newRow("below the write buffer") << 100 << false;
    // The noise draws on 90 characters, about 6.5 bits each, so 40000 of them take roughly 32000
    // bytes even when packed. That is well above 16384, so the writing itself meets the full disk
    // and not just the last flush.
    QTest::newRow("above the write buffer") << 40000 << false;
    QTest::newRow("past the file-size limit") << 40000 << true;
}

void tst_file_commands::full_disk_save_keeps_everything()
{
    QFETCH(int, size);
    QFETCH(bool, size_limit);
    // The program's own start-up step: past the limit the write fails
    // instead of the signal ending the program.
    ignore_file_size_signal();
    full_disk disk;
    QVERIFY(disk.valid());
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    draw_text(QStringLiteral("Amplifier"), QPoint(10000, 20000));
    settle(w);
    modal_script script;
    // The project is first saved while there is room. The failing save then has an older file that
    // could be damaged, and its bytes are kept for comparison.
    script.file(native(disk.file_path("amp")));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(script.done());
    const QString file = native(disk.file_path("amp.tvn"));
    QCOMPARE(current_file_path, file);
    const QByteArray before = file_bytes(file);
    QVERIFY(before.size() > 0);

    // Texts are at most a few thousand characters each: a large file takes several.
    const QString noisy = noise(size);
    // A size of 40000 gives 14 texts, 13 of 3000 characters and a last one of 1000; a size of 100
    // gives a single text. They are placed 30000 apart along y.
    const int chunk = 3000;
    for (int at = 0; at < noisy.size(); at += chunk)
        draw_text(noisy.mid(at, chunk), QPoint(0, 40000 + at * 10));
    const int steps = current_view->undo_stack.count();
    script.button(QStringLiteral("OK"));
    // The result is kept and checked later. A QVERIFY right at the save would leave the function
    // on failure, before the disk is released.
    bool triggered;
    if (size_limit) {
        // The limit lasts as long as this object, so it ends with the block and the later save can
        // write again. It is 2000 bytes, far less than the packed noise needs.
        file_size_limit limit(2000);
        QVERIFY(limit.valid());
        triggered = trigger_enabled(w->act_file_save);
    } else {
        disk.fill();
        triggered = trigger_enabled(w->act_file_save);
        disk.release();
    }
    QVERIFY(triggered);
    QVERIFY(script.done());
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(QLatin1Char('\n'))));
    QCOMPARE(script.seen.last().title, QStringLiteral("Ardvin"));
    // The reason in the message has to be that of the real failure: the size limit in one row, the
    // full disk in the others.
    QCOMPARE(
        script.seen.last().text,
        QStringLiteral("Cannot write file %1:\n%2.").arg(file, size_limit ? file_size_limit::reason() : disk.reason()));
    // The old file, the edits and their history all stay.
    QCOMPARE(file_bytes(file), before);
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // found.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"amp.tvn"});
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->windowTitle(), QStringLiteral("amp.tvn[*] - Ardvin"));
    QCOMPARE(tab_texts(w).first(), QStringLiteral("Schematic 1*"));
    QCOMPARE(current_view->undo_stack.count(), steps);

    // With room again, Save writes what the user has.
    QVERIFY(trigger_enabled(w->act_file_save));
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(!w->isWindowModified());
    QByteArray text;
    // The unpacking is checked by itself, since a file cut short could fail here before any text
    // is searched for.
    QVERIFY(unpack_stored_bytes(file_bytes(file), text));
    // Each chunk was drawn as a text of its own, so they are searched one by one. They are quoted
    // as the writer does it, because the noise may contain characters that XML does not allow in
    // plain form.
    for (int at = 0; at < noisy.size(); at += chunk)
        QVERIFY(text.contains(xml_writer::quote_text(noisy.mid(at, chunk)).toUtf8()));
}

void tst_file_commands::save_as_folders()
{
    // Save As of a titled project proposes its own path.
    const QString file = saved_project(QStringLiteral("amp"));
    modal_script script;
    script.cancel();
    QVERIFY(trigger_enabled(w->act_file_save_as));
    // A titled project opens the dialog in its own folder with its own name filled in, unlike an
    // untitled one, which starts in the projects folder.
    QCOMPARE(script.seen.first().directory, native(projects));
    QCOMPARE(script.seen.first().name, QStringLiteral("amp.tvn"));

    // Cancelling keeps the project folder; a new one is remembered.
    const QString folder = project_dir;
    QDir().mkpath(projects + QStringLiteral("/sub"));
    script.cancel();
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QCOMPARE(project_dir, folder);
    QCOMPARE(settings_store->value(QStringLiteral("directory_prj")).toString(), folder);
    script.file(native(projects + QStringLiteral("/sub/amp")));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    // The folder follows the file saved, so it now ends in "/sub". Opening amp.tvn from the
    // projects folder further down has to take it back.
    QCOMPARE(project_dir, native(projects + QStringLiteral("/sub")));
    QCOMPARE(current_file_path, native(projects + QStringLiteral("/sub/amp.tvn")));
    QVERIFY(script.done());
    Q_UNUSED(file);

    // Opening a project from the open dialog remembers its folder too.
    script.file(file);
    QVERIFY(trigger_enabled(w->act_file_open_prj));
    QVERIFY(script.done());
    QCOMPARE(current_file_path, file);
    QCOMPARE(project_dir, native(projects));
    QCOMPARE(settings_store->value(QStringLiteral("directory_prj")).toString(), native(projects));
}

void tst_file_commands::anchor_check_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    // The last column tells whether the file has to exist at the end. In the rows with a question
    // that is the case for Yes and not for No or Cancel.
    QTest::addColumn<bool>("saved");
    QTest::newRow("away, save as, no") << "away"
                                       << "save as"
                                       << "&No" << false;
    QTest::newRow("away, save as, cancel") << "away"
                                           << "save as"
                                           << "&Cancel" << false;
    QTest::newRow("away, save as, yes") << "away"
                                        << "save as"
                                        << "&Yes" << true;
    QTest::newRow("away, save, no") << "away"
                                    << "save"
                                    << "&No" << false;
    QTest::newRow("away, save, yes") << "away"
                                     << "save"
                                     << "&Yes" << true;
    QTest::newRow("edge on the anchor") << "edge"
                                        << "save as"
                                        << "" << true;
    QTest::newRow("nothing drawn") << "empty"
                                   << "save as"
                                   << "" << true;
}

void tst_file_commands::anchor_check()
{
    QFETCH(QString, drawing);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    const QString path = native(footprint_library_dir + QStringLiteral("/part.pff"));
    QVERIFY(trigger_enabled(w->act_file_new_pff));
    // Save works only on a titled file, so the footprint is first saved under the name. That file
    // is then removed, so its presence at the end can come only from the Save being tested.
    if (command == "save") {
        // A titled footprint to save to.
        modal_script first;
        // Its ident starts beside the anchor.
        first.button(QStringLiteral("&Yes")).file(QStringLiteral("part"));
        QVERIFY(trigger_enabled(w->act_file_save_as));
        QVERIFY(first.done());
        QVERIFY(QFile::remove(path));
    }
    // The footprint's drawing without its ident at the origin.
    object_data *ident = objects_of_kind(current_view, kind_ident).first();
    // The ident lies at the origin and would keep the anchor point inside the drawing. It is
    // deleted here because the scene no longer holds it once it is removed.
    current_scene->remove_object(ident);
    delete ident;
    if (drawing == "away") {
        // The pad lies around (50000, 50000), so the rectangle of the drawing does not reach the
        // origin and the question has to come.
        draw_pad(1, QPoint(50000, 50000));
    } else if (drawing == "edge") {
        object_data *pad = draw_pad(1, QPoint(50000, 0));
        // This makes sure that the rectangle did not touch x = 0 before it is moved. Afterwards
        // the anchor point lies exactly on its left edge, which has to count as inside.
        QVERIFY(pad->rect.left() > 0);
        // A rectangle whose left edge lies on x = 0.
        pad->rect.moveLeft(0);
    }
    const int steps = current_view->undo_stack.count();

    modal_script script;
    // An answer is queued for the rows that expect the question. In the others the file dialog has
    // to be the first modal, and the check further down asks for that.
    if (!answer.isEmpty())
        script.button(answer);
    // The file dialog appears for Save As and only if the question lets the save go on. Save uses
    // the path it already has.
    if (saved && command == "save as")
        script.file(QStringLiteral("part"));
    if (command == "save")
        QVERIFY(trigger_enabled(w->act_file_save));
    else
        QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    if (!answer.isEmpty()) {
        QCOMPARE(script.seen.first().title, QStringLiteral("Ardvin"));
        QCOMPARE(script.seen.first().text,
                 QStringLiteral("Anchor point is outside of the bounding rectangle including all objects. "
                                "Proceed anyway?"));
    } else {
        QCOMPARE(script.seen.first().class_name, QStringLiteral("QFileDialog"));
    }
    // The path is looked up on the disk, so a refused save that still wrote something would be
    // noticed.
    QCOMPARE(QFile::exists(path), saved);
    if (!saved) {
        QVERIFY(w->isWindowModified() || steps == 0);
        QCOMPARE(current_view->undo_stack.count(), steps);
    }
}

void tst_file_commands::recent_list_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("result");
    // The short names stand for files in one folder. With a, b, c, d stored, saving c takes it out
    // of the third place and puts it first, which gives c, a, b, d and no second c.
    QTest::newRow("third moves first") << QStringList{"a", "b", "c", "d"} << QStringList{} << "c"
                                       << QStringList{"c", "a", "b", "d"};
    // The list has four places: e comes first, a, b and c move down and d falls out.
    QTest::newRow("new one pushes out the last")
        << QStringList{"a", "b", "c", "d"} << QStringList{} << "e" << QStringList{"e", "a", "b", "c"};
    // The file b no longer exists, so it is left out as the list is updated. The freed place at
    // the end is filled with an empty entry, so the list keeps its length of four.
    QTest::newRow("gone files drop out") << QStringList{"a", "b", "c", "d"} << QStringList{"b"} << "c"
                                         << QStringList{"c", "a", "d", ""};
    // "sub/../a" and "a" lead to the same file, so they must not both be listed. The entry that
    // stays has the spelling of the path just saved.
    QTest::newRow("other spelling of the same file")
        << QStringList{"sub/../a", "b", "", ""} << QStringList{} << "a" << QStringList{"a", "b", "", ""};
    QTest::newRow("empty list") << QStringList{"", "", "", ""} << QStringList{} << "a" << QStringList{"a", "", "", ""};
}

void tst_file_commands::recent_list()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, missing);
    QFETCH(QString, saved);
    QFETCH(QStringList, result);
    const QString folder = projects + QStringLiteral("/recent");
    QDir().mkpath(folder + QStringLiteral("/sub"));
    // Turns a short name into a native path in the test's folder. An empty name stays empty, since
    // it stands for a free place and not for a file.
    auto full = [&](const QString &name) {
        return name.isEmpty() ? QString() : native(folder + QLatin1Char('/') + name + QStringLiteral(".tvn"));
    };
    // Real files are made for all five names, because the update looks at which ones exist. Those
    // in the missing column are removed again.
    for (const char *name : {"a", "b", "c", "d", "e"}) {
        QFile f(full(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    for (const QString &name : missing)
        QVERIFY(QFile::remove(full(name)));
    // The list is filled directly, so the test does not depend on how it is read from the settings
    // at the start.
    recent_files.clear();
    for (const QString &name : stored)
        recent_files << full(name);
    w->update_recent_files(full(saved));
    QStringList expected;
    for (const QString &name : result)
        expected << full(name);
    QCOMPARE(recent_files, expected);
    // The list counts from 0 but the keys in the settings count from 1: entry 0 is stored as
    // recent_file_1. A free place has to clear both its setting and its menu text.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(settings_store->value(QStringLiteral("recent_file_%1").arg(i + 1)).toString(), expected[i]);
        QAction *action =
            QList<QAction *>{w->act_file_recent_1, w->act_file_recent_2, w->act_file_recent_3, w->act_file_recent_4}[i];
        QCOMPARE(action->text(), result[i].isEmpty() ? QString() : result[i] + QStringLiteral(".tvn"));
    }
}

void tst_file_commands::failed_open()
{
    const QString good = saved_project(QStringLiteral("amp"));
    QVERIFY(trigger_enabled(w->act_file_close));
    // A recent entry whose file is no stored file any more.
    QFile bad(good);
    // The file is overwritten in place, so its path and its recent entry still fit while its
    // content can no longer be unpacked.
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("plain text, not a stored file\n");
    // Closing writes out what is buffered. Without it the window could find an empty file and fail
    // for another reason.
    bad.close();
    const QStringList recent = recent_files;
    const QString folder = project_dir;
    modal_script script;
    script.button(QStringLiteral("OK"));
    QVERIFY(trigger_enabled(w->act_file_recent_1));
    QVERIFY(script.done());
    QCOMPARE(script.seen.first().title, QStringLiteral("Error"));
    QCOMPARE(file_type, quint8(file_none));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ardvin"));
    QVERIFY(!w->isWindowModified());
    // The entry is not dropped from the list on failure, and the project folder stays too: a
    // failed open changes nothing that is remembered.
    QCOMPARE(recent_files, recent);
    QCOMPARE(project_dir, folder);
    // Both pointers have to be null again, since other code uses them to find the open document.
    QVERIFY(!current_view && !current_scene);

    // A recent entry whose file has gone is still offered and fails the same way.
    QVERIFY(QFile::remove(good));
    emit w->file_menu->aboutToShow();
    QVERIFY(w->act_file_recent_1->isVisible());
    script.button(QStringLiteral("OK"));
    QVERIFY(trigger_enabled(w->act_file_recent_1));
    QVERIFY(script.done());
    // A missing file gets the message for reading errors, while the damaged one above failed on
    // its content.
    QVERIFY(script.seen.last().text.startsWith(QStringLiteral("Cannot read file")));
    QCOMPARE(file_type, quint8(file_none));
}

void tst_file_commands::open_refuses_a_pipe()
{
    // A recent entry whose file has become a named pipe: opening it for
    // reading would wait for a writer for good.
    const QString file = saved_project(QStringLiteral("amp"));
    QVERIFY(trigger_enabled(w->act_file_close));
    // The name has to be free before the pipe can be made in the file's place.
    QVERIFY(QFile::remove(file));
    QVERIFY(make_fifo(file));
    const QStringList recent = recent_files;
    modal_script script;
    script.button(QStringLiteral("OK"));
    QVERIFY(trigger_enabled(w->act_file_recent_1));
    QVERIFY(script.done());
    QCOMPARE(script.seen.first().title, QStringLiteral("Error"));
    QCOMPARE(script.seen.first().text,
             QStringLiteral("Cannot read file %1:\nIt is not a regular file (a pipe, device or socket).").arg(file));
    QCOMPARE(file_type, quint8(file_none));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ardvin"));
    QCOMPARE(recent_files, recent);
    QVERIFY(!current_view && !current_scene);
    // A busy cursor set for the loading has to be taken off again on this early way out too. Null
    // means that no override is left.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_file_commands::save_as_refuses_a_pipe()
{
    // Save As onto a named pipe: writing it would wait for a reader for
    // good. The pipe's read end is open here, so a write would not hang.
    const QString file = saved_project(QStringLiteral("amp"));
    draw_text(QStringLiteral("more"), QPoint(0, 50000));
    QTemporaryDir dir;
    special_target pipe;
    QVERIFY(pipe.make(QStringLiteral("fifo"), dir.path(), QStringLiteral("copy.tvn")));
    modal_script script;
    // The modals come in this order: the file dialog, the question about replacing, since
    // something already exists under that name, and the writer's refusal.
    script.file(native(pipe.path())).button(QStringLiteral("Yes")).button(QStringLiteral("OK"));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(script.seen.last().title, QStringLiteral("Ardvin"));
    QCOMPARE(script.seen.last().text,
             QStringLiteral("Cannot write file %1:\nIt is not a regular file (a pipe, device or socket).")
                 .arg(native(pipe.path())));
    // Nothing may have come through the pipe: the refusal has to happen before the first byte is
    // written.
    QCOMPARE(pipe.arrived(), QByteArray());
    // The pipe is still there and is still no regular file. A save that wrote a temporary file and
    // renamed it over the target would have replaced it.
    QVERIFY(QFileInfo(pipe.path()).exists() && !QFileInfo(pipe.path()).isFile());
    // The project keeps its old path and its modified mark, so a later Save still goes to amp.tvn.
    QCOMPARE(current_file_path, file);
    QVERIFY(w->isWindowModified());
}

void tst_file_commands::opening_sets_the_idstamp_counter()
{
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    // A part on the sheet and a footprint placed directly on the board.
    auto add_part = [](const QString &ident, qint32 idstamp, quint8 layer) {
        auto *part = new myComponent;
        part->alias = ident.left(1);
        part->ident = ident;
        part->value = QStringLiteral("10k");
        part->idstamp = idstamp;
        part->partcount = 1;
        part->part = 1;
        auto *body = new object_data(kind_rectangle);
        body->point1 = QPoint(-5000, -5000);
        body->width = body->height = 10000;
        body->layer = body->layerto = layer;
        body->penwidth = 1000;
        part->add_object(body);
        current_view->undo_stack.beginMacro(QStringLiteral("Insert Component"));
        current_view->undo_stack.push(new add_component(part));
        current_view->undo_stack.endMacro();
    };
    add_part(QStringLiteral("R1"), 12, layer_normal);
    w->tab_widget->setCurrentIndex(1);
    add_part(QStringLiteral("X1"), -40, layer_silk_top);
    // The counter is set to a number that neither part has. It is set again before the opening, so
    // that the 12 at the end can come only from reading the file.
    idstamp_counter = 99;
    modal_script script;
    script.file(QStringLiteral("ids"));
    QVERIFY(trigger_enabled(w->act_file_save_as));
    QVERIFY(script.done());
    QVERIFY(trigger_enabled(w->act_file_close));
    idstamp_counter = 99;
    QVERIFY(trigger_enabled(w->act_file_recent_1));
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(file_type, quint8(file_project));
    // Both parts have to come back, each in its own document. Otherwise the counter could be right
    // just because the negative one was not read at all.
    QCOMPARE(sheet_views.first()->components.size(), 1);
    QCOMPARE(board_view->components.size(), 1);
    // The largest idstamp read; the board's negative one never counts.
    QCOMPARE(idstamp_counter, 12);
}

// The macro supplies main() and the application object for the widgets. The moc output is included
// after it because the test class is declared in this source file.
QTEST_MAIN(tst_file_commands)
#include "tst_file_commands.moc"
