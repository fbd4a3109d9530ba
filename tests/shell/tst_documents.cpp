// The documents of the open file: names, kinds, creation, removal, closing,
// the modified marks, the save question and the window's teardown.

#include <QtTest>

#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QUndoCommand>

#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/object_data.h"
#include "design_steps.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell_fixture.h"

namespace {

// Both overrides do nothing, so pushing or undoing one moves only the position of the undo stack,
// which is all the modified marks depend on. The text shows up in the menu: a step named "Move"
// gives "Undo Move". The stack it is pushed to owns it and deletes it.
struct step : QUndoCommand {
    explicit step(const QString &text) : QUndoCommand(text) {}
    void redo() override {}
    void undo() override {}
};

// Records the warnings printed while it lives and passes them on.
class warning_recorder {
public:
    // Qt takes a plain function as message handler, so the static record finds its object through
    // current. That pointer holds one recorder at a time: a second one alive together with the
    // first would take its place and leave it null when destroyed.
    warning_recorder() : previous(qInstallMessageHandler(record)) { current = this; }
    ~warning_recorder()
    {
        // The earlier handler goes back first. Clearing current before that would leave record
        // installed with no object, and it would drop messages instead of passing them on.
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    warning_recorder(const warning_recorder &) = delete;
    warning_recorder &operator=(const warning_recorder &) = delete;
    QStringList warnings;

private:
    // Only warnings are stored, but messages of every type go on to the previous handler, so the
    // test log stays complete while a recorder lives.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (current && type == QtWarningMsg)
            current->warnings << text;
        if (current && current->previous)
            current->previous(type, context, text);
    }
    static warning_recorder *current;
    QtMessageHandler previous;
};
warning_recorder *warning_recorder::current = nullptr;

// Gives null for a page that is not a drawing view, such as an Info document, and for an index out
// of range. It needs an open project, since tab_widget is null for symbol and footprint files and
// when nothing is open.
myGraphicsView *view_at(win_main *w, int index)
{
    return qobject_cast<myGraphicsView *>(w->tab_widget->widget(index));
}

// The texts come back in the order the tabs have now, with the trailing "*" of a modified
// document, so one comparison checks names, order and marks together.
QStringList tab_texts(win_main *w)
{
    QStringList texts;
    for (int i = 0; i < w->tab_widget->count(); ++i)
        texts << w->tab_widget->tabText(i);
    return texts;
}

QStringList menu_bar_titles(win_main *w)
{
    QStringList titles;
    for (QAction *action : w->menuBar()->actions())
        titles << action->text();
    return titles;
}

// A project whose documents carry the given names: "S:" sheet, "B:" board,
// "I:" Info.
void build_project(shell_fixture &shell, const QStringList &documents)
{
    // Whatever is open goes first, so the tabs hold exactly the listed documents in the listed
    // order and a list position is also a tab index.
    close_all_documents();
    shell.window->change_file_type(file_project);
    for (const QString &document : documents) {
        // The prefix picks the kind and mid(2) cuts it off: "B:Board 1" gives a board named "Board
        // 1". Anything without "S:" or "B:" counts as an Info document.
        const int kind = document.startsWith("S:")   ? document_sheet
                         : document.startsWith("B:") ? document_board
                                                     : document_info;
        add_document(kind, document.mid(2));
    }
    // Each test that builds its project here starts from the first tab, whatever document was
    // added last.
    shell.window->change_document(0);
}

}  // namespace

// Qt Test runs the slots in the order declared and feeds each one that has a matching _data slot
// once per row. The documents are reached through globals such as current_view and document_views,
// so every test makes its own shell_fixture and must leave no file state to the next.
class tst_documents : public QObject {
    Q_OBJECT
private slots:
    void new_project_names();
    void default_names_data();
    void default_names();
    void name_is_free_data();
    void name_is_free();
    void added_documents();
    void symbol_and_footprint_files();
    void kinds();
    void remove_one_of_several_info_documents();
    void remove_shown_board_leaves_no_current_view();
    void remove_other_document_keeps_current_view();
    void tab_change_forgets_hit_list_and_hover();
    void close_after_reordering();
    void close_from_info_tab();
    void back_to_no_file_warns_of_nothing();
    void modified_marks();
    void marks_in_symbol_file();
    void save_question_data();
    void save_question();
    void close_button_respects_cancel();
    void teardown_with_open_documents();
};

void tst_documents::new_project_names()
{
    shell_fixture shell;
    shell.open_project();
    QCOMPARE(tab_texts(shell.window.get()), (QStringList{"Schematic 1", "Board 1", "Info 1"}));
    QCOMPARE(shell.window->tab_widget->currentIndex(), 0);
    QCOMPARE(current_view, view_at(shell.window.get(), 0));
}

void tst_documents::default_names_data()
{
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first document") << QStringList{} << 0 << "Schematic 1";
    // The lowest free number wins, not the highest plus one: with 1 and 3 taken the answer is 2.
    // In the next row an Info document holds "Schematic 2", so 2 is taken as well and the answer
    // becomes 4. Names are unique across kinds, not within one.
    QTest::newRow("gap") << QStringList{"S:Schematic 1", "S:Schematic 3"} << 0 << "Schematic 2";
    QTest::newRow("Info holds the gap") << QStringList{"S:Schematic 1", "S:Schematic 3", "I:Schematic 2"} << 0
                                        << "Schematic 4";
    QTest::newRow("board") << QStringList{"B:Board 1"} << 1 << "Board 2";
    QTest::newRow("info") << QStringList{"I:Info 1", "I:Info 2"} << 2 << "Info 3";
    // Names compare by exact letters, so "info 1" does not block "Info 1".
    QTest::newRow("case matters") << QStringList{"I:info 1"} << 2 << "Info 1";
}

void tst_documents::default_names()
{
    QFETCH(QStringList, documents);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    shell_fixture shell;
    if (!documents.isEmpty())
        build_project(shell, documents);
    else
        shell.window->change_file_type(file_project);
    // The name is only proposed here, and no document is added. With an empty list the project has
    // no documents at all, which is the case that must give number 1.
    QCOMPARE(shell.window->default_document_name(kind), expected);
}

void tst_documents::name_is_free_data()
{
    QTest::addColumn<QString>("name");
    // The tab index of the document being renamed, whose own name must not count against it; -1
    // excludes none. "Board 1" is free for document 1, which already bears it, but taken when
    // document 0 asks.
    QTest::addColumn<int>("excluded");
    QTest::addColumn<bool>("free");
    // Documents: 0 Schematic 1, 1 Board 1, 2 Info 1.
    QTest::newRow("own name") << "Board 1" << 1 << true;
    QTest::newRow("another's name") << "Board 1" << 0 << false;
    QTest::newRow("letter case differs") << "board 1" << -1 << true;
    QTest::newRow("an Info document's name") << "Info 1" << -1 << false;
    QTest::newRow("unused") << "Schematic 2" << -1 << true;
}

void tst_documents::name_is_free()
{
    QFETCH(QString, name);
    QFETCH(int, excluded);
    QFETCH(bool, free);
    shell_fixture shell;
    shell.open_project();
    // The answer has to be arranged before the call, because the message box blocks until it is
    // closed. For a free name none is arranged, so answered stays false and the comparison with
    // !free covers both outcomes.
    modal_answer box;
    if (!free)
        answer_next_modal(&box, QStringLiteral("OK"));
    QCOMPARE(shell.window->document_name_is_free(name, excluded), free);
    QCOMPARE(box.answered, !free);
    if (!free) {
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.text, QStringLiteral("This name is already used in another document"));
    }
}

void tst_documents::added_documents()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    // Both tools start as something other than select, so the later checks prove that adding the
    // documents changed them.
    last_tool_schematic = tool_ruler;
    last_tool_board = tool_polyline;
    shell.open_project();
    QTabWidget *tabs = w->tab_widget;
    QVERIFY(tabs);
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(tabs));
    QCOMPARE(tabs->parent(), static_cast<QObject *>(w));
    QCOMPARE(tabs->iconSize(), QSize(24, 22));
    QCOMPARE(tabs->count(), 3);
    const char *icons[] = {"schematic.png", "board.png", "script.png"};
    // QIcon has no comparison of its own, so both icons are drawn at the tab's icon size and
    // compared as images.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(tabs->tabIcon(i).pixmap(24, 22).toImage(),
                 QIcon(QStringLiteral(":/Resources/") + icons[i]).pixmap(24, 22).toImage());
    // Each new document got the select tool for its kind.
    QCOMPARE(last_tool_schematic, quint8(tool_select));
    QCOMPARE(last_tool_board, quint8(tool_select));

    myGraphicsView *sheet = view_at(w, 0);
    myGraphicsView *board = view_at(w, 1);
    auto *info = qobject_cast<info_document *>(tabs->widget(2));
    QVERIFY(sheet && board && info);
    QVERIFY(sheet->is_schematic);
    QVERIFY(!board->is_schematic);
    QCOMPARE(sheet->name, QStringLiteral("Schematic 1"));
    QCOMPARE(info->objectName(), QStringLiteral("Info 1"));
    QCOMPARE(sheet_views, QList<myGraphicsView *>{sheet});
    QCOMPARE(board_view, board);
    // Only drawing views are listed here, sheet and board alike. Info documents are kept apart in
    // text_documents, so the two lists together cover the three tabs.
    QCOMPARE(document_views, (QList<myGraphicsView *>{sheet, board}));
    QCOMPARE(text_documents, QList<info_document *>{info});
    QCOMPARE(current_info_document, info);
    QTextEdit *editor = info->editor();
    QCOMPARE(editor->font().family(), QStringLiteral("Arial"));
    QCOMPARE(editor->font().pointSize(), 12);
    // A text editor has a widget font and a separate format for the text typed next. Both must be
    // 12 points, or new text would look different from the editor's default.
    QCOMPARE(editor->currentCharFormat().font().pointSize(), 12);
    QCOMPARE(editor->contextMenuPolicy(), Qt::CustomContextMenu);

    // A further sheet becomes the last tab and the one shown.
    add_document(document_sheet, w->default_document_name(document_sheet));
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->currentIndex(), 3);
    QCOMPARE(tabs->tabText(3), QStringLiteral("Schematic 2"));
    QCOMPARE(current_view, view_at(w, 3));
    QCOMPARE(current_scene, current_view->scene);
    QCOMPARE(sheet_views.size(), 2);
    // A second board is refused: a project has at most one.
    add_document(document_board, QStringLiteral("Board 2"));
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(board_view, board);
}

void tst_documents::symbol_and_footprint_files()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_symbol();
    // Symbol and footprint files hold a single document, so there are no tabs and the view itself
    // is the central widget. Code that reads tab_widget has to allow for null here.
    QVERIFY(!w->tab_widget);
    auto *view = qobject_cast<myGraphicsView *>(w->centralWidget());
    QVERIFY(view);
    QCOMPARE(current_view, view);
    QVERIFY(view->is_schematic);
    QCOMPARE(sheet_views, QList<myGraphicsView *>{view});
    QCOMPARE(document_views, QList<myGraphicsView *>{view});
    QVERIFY(!board_view);
    QVERIFY(view->own_component);
    // An Info document exists only in a project.
    add_document(document_info, QStringLiteral("Info 1"));
    QVERIFY(text_documents.isEmpty());
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(view));

    // A QPointer turns null when its object is destroyed, so it can show that opening the
    // footprint deleted the symbol's view and did not merely replace it as central widget.
    QPointer<myGraphicsView> gone = view;
    shell.open_footprint();
    QVERIFY(gone.isNull());
    view = qobject_cast<myGraphicsView *>(w->centralWidget());
    QVERIFY(view && !view->is_schematic);
    QCOMPARE(board_view, view);
    QVERIFY(sheet_views.isEmpty());
    QCOMPARE(document_views, QList<myGraphicsView *>{view});
}

void tst_documents::kinds()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    // Kind 0 is the answer with no file open too, so it does not prove that a sheet exists.
    // document_kind_of differs: it gives -1 for a widget that is not a document.
    QCOMPARE(w->current_document_kind(), 0);
    // With nothing open there is no file to add a document to.
    add_document(document_sheet, QStringLiteral("Schematic 1"));
    QVERIFY(document_views.isEmpty() && !w->centralWidget());
    shell.open_project();
    QCOMPARE(document_kind_of(w->tab_widget->widget(0)), 0);
    QCOMPARE(document_kind_of(w->tab_widget->widget(1)), 1);
    QCOMPARE(document_kind_of(w->tab_widget->widget(2)), 2);
    QCOMPARE(document_kind_of(w), -1);
    QCOMPARE(w->current_document_kind(), 0);
    w->tab_widget->setCurrentIndex(1);
    QCOMPARE(w->current_document_kind(), 1);
    w->tab_widget->setCurrentIndex(2);
    QCOMPARE(w->current_document_kind(), 2);
    shell.open_symbol();
    QCOMPARE(w->current_document_kind(), 0);
    shell.open_footprint();
    QCOMPARE(w->current_document_kind(), 1);
}

void tst_documents::remove_one_of_several_info_documents()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    build_project(shell, {"S:Schematic 1", "I:Info 1", "I:Info 2", "I:Info 3"});
    // Tab indexes and positions in text_documents differ by the sheet in front: tab 2 is "Info 2",
    // which is text_documents[1]. The pointers are taken before the removal, since the list closes
    // up afterwards.
    QPointer<info_document> first = text_documents[0], middle = text_documents[1], last = text_documents[2];
    w->tab_widget->setCurrentIndex(2);
    remove_document(2);
    QVERIFY(middle.isNull());
    QCOMPARE(text_documents, (QList<info_document *>{first.data(), last.data()}));
    // The remaining documents keep their names: "Info 3" is not renumbered to fill the gap left by
    // "Info 2".
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Info 1", "Info 3"}));
    // The first tab is shown and current.
    QCOMPARE(w->tab_widget->currentIndex(), 0);
    QCOMPARE(current_view, view_at(w, 0));
    QCOMPARE(menu_bar_titles(w).mid(0, 3), (QStringList{"&File", "&Edit", "&Project"}));
}

void tst_documents::remove_shown_board_leaves_no_current_view()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    build_project(shell, {"B:Board 1", "I:Info 1", "I:Info 2"});
    w->tab_widget->setCurrentIndex(0);
    QPointer<myGraphicsView> board = board_view;
    QVERIFY(board && current_view == board);
    // Remove it while an Info tab is shown and while it is shown itself.
    remove_document(0);
    // With the only drawing gone, the first Info document moves to tab 0 and is shown. The view
    // and scene globals must then be null, not left pointing at the deleted board.
    QVERIFY(board.isNull());
    QVERIFY(!board_view);
    QVERIFY(!current_view);
    QVERIFY(!current_scene);
    QVERIFY(document_views.isEmpty());
    QCOMPARE(w->current_document_kind(), 2);
    QCOMPARE(current_info_document, qobject_cast<info_document *>(w->tab_widget->widget(0)));
    // The commands that act on the current document find none.
    w->update_tools_for_layer();
    // These calls run with current_view null, and each must cope with that. Emitting aboutToShow
    // stands in for opening the menu, which has nothing to offer without a drawing.
    w->sb_refresh();
    w->sb_style_tooltip();
    emit w->document_menu->aboutToShow();
    QVERIFY(w->document_menu->isEmpty());

    // Removing the shown Info document leaves no editor pointing at it.
    QPointer<info_document> shown = current_info_document;
    remove_document(0);
    QVERIFY(shown.isNull());
    QCOMPARE(current_info_document, qobject_cast<info_document *>(w->tab_widget->widget(0)));
    QCOMPARE(text_documents.size(), 1);
}

void tst_documents::remove_other_document_keeps_current_view()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    build_project(shell, {"S:Schematic 1", "B:Board 1", "I:Info 1"});
    QPointer<myGraphicsView> sheet = view_at(w, 0);
    // Tab 0 is the sheet that build_project left shown. Once it is gone the board becomes tab 0,
    // and current_view and current_scene must follow it there.
    remove_document(0);
    QVERIFY(sheet.isNull());
    QCOMPARE(sheet_views.size(), 0);
    QCOMPARE(current_view, board_view);
    QCOMPARE(current_scene, board_view->scene);
    QCOMPARE(w->tab_widget->currentIndex(), 0);
    QVERIFY(w->act_output_gerber->isEnabled());
}

void tst_documents::tab_change_forgets_hit_list_and_hover()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    build_project(shell, {"S:Schematic 1", "S:Schematic 2"});
    myGraphicsView *first = view_at(w, 0);
    QCOMPARE(current_view, first);
    auto *text = new object_data(kind_text);
    current_scene->object_list.append(text);
    // The hit list and hover_shape both refer to an object of the first sheet. Keeping either
    // after the switch would let later actions reach an object of a sheet that is no longer shown.
    add_to_hit_list(text);
    first->hover_shape = text;
    QCOMPARE(hit_list_count(), 1);
    w->tab_widget->setCurrentIndex(1);
    QCOMPARE(current_view, view_at(w, 1));
    QCOMPARE(hit_list_count(), 0);
    QVERIFY(!first->hover_shape);
}

void tst_documents::close_after_reordering()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    build_project(shell, {"S:Schematic 1", "S:Schematic 2", "B:Board 1", "I:Info 1", "I:Info 2"});
    // The pages are noted before any move, because afterwards an index no longer names the same
    // document. The board's scene is watched separately, as it is an object of its own beside the
    // page.
    QList<QPointer<QWidget>> pages;
    for (int i = 0; i < w->tab_widget->count(); ++i)
        pages << w->tab_widget->widget(i);
    QPointer<myGraphicsScene> scene = view_at(w, 2)->scene;
    // The order goes from S1 S2 B1 I1 I2 to S2 B1 I1 I2 S1, and the second move makes it S2 I2 B1
    // I1 S1. Sheets, board and Info documents are now mixed, so closing cannot rely on the order
    // in which they were added.
    w->tab_widget->tabBar()->moveTab(0, 4);
    w->tab_widget->tabBar()->moveTab(3, 1);
    close_all_documents();
    for (const QPointer<QWidget> &page : pages)
        QVERIFY(page.isNull());
    QVERIFY(scene.isNull());
    QVERIFY(document_views.isEmpty() && sheet_views.isEmpty() && text_documents.isEmpty());
    QVERIFY(!board_view && !current_view && !current_scene && !current_info_document);
    QVERIFY(!w->tab_widget);
    QCOMPARE(file_type, quint8(file_none));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ardvin"));
    QCOMPARE(menu_bar_titles(w), (QStringList{"&File", "&Tools", "&Help"}));
}

void tst_documents::close_from_info_tab()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    // The "[*]" is where Qt puts the modified mark. A title without it makes
    // setWindowModified(true) print a warning on a shown window.
    w->setWindowTitle(QStringLiteral("New Project.tvn[*] - Ardvin"));
    w->tab_widget->setCurrentIndex(2);
    current_text_editor()->insertPlainText(QStringLiteral("notes"));
    QVERIFY(w->isWindowModified());
    modal_answer box;
    // The typed text makes closing ask whether to save, and "&No" lets it go on without writing a
    // file. The menus must return to the set for no file even though an Info document was shown.
    answer_next_modal(&box, QStringLiteral("&No"));
    QVERIFY(trigger_enabled(w->act_file_close));
    QVERIFY(box.answered);
    QVERIFY(!w->tab_widget);
    QCOMPARE(menu_bar_titles(w), (QStringList{"&File", "&Tools", "&Help"}));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ardvin"));
    QVERIFY(!w->isWindowModified());
}

void tst_documents::back_to_no_file_warns_of_nothing()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    // The title's placeholder is only looked at in a window that is shown.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    warning_recorder recorder;
    // The recorder is captured by reference, so each call looks at the warnings gathered up to
    // that moment. Only texts containing "[*]" count; unrelated warnings do not fail the test.
    const auto placeholder_warnings = [&recorder] {
        return recorder.warnings.filter(QStringLiteral("[*]")).join(QLatin1Char('\n'));
    };

    QVERIFY(trigger_enabled(w->act_file_new_prj));
    QVERIFY(trigger_enabled(w->act_file_close));
    QVERIFY2(placeholder_warnings().isEmpty(), qPrintable(placeholder_warnings()));

    QVERIFY(trigger_enabled(w->act_file_new_prj));
    current_view->undo_stack.push(new step(QStringLiteral("Move")));
    QVERIFY(w->isWindowModified());
    modal_answer box;
    answer_next_modal(&box, QStringLiteral("&No"));
    QVERIFY(trigger_enabled(w->act_file_close));
    QVERIFY(box.answered);
    QCOMPARE(w->windowTitle(), QStringLiteral("Ardvin"));
    QVERIFY(!w->isWindowModified());
    QVERIFY2(placeholder_warnings().isEmpty(), qPrintable(placeholder_warnings()));

    // Opening goes through no open file, then reads the sheets, the board
    // and the Info document.
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    QCOMPARE(w->windowTitle(), QStringLiteral("blinker_555.tvn[*] - Ardvin"));
    QVERIFY(!w->isWindowModified());
    QVERIFY2(placeholder_warnings().isEmpty(), qPrintable(placeholder_warnings()));
    QVERIFY(trigger_enabled(w->act_file_close));
    // The next tests start from no file.
    current_file_path.clear();
    current_file_name.clear();
}

void tst_documents::modified_marks()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    w->setWindowTitle(QStringLiteral("New Project.tvn[*] - Ardvin"));
    myGraphicsView *sheet = view_at(w, 0);
    myGraphicsView *board = view_at(w, 1);
    w->tab_widget->setCurrentIndex(1);

    board->undo_stack.push(new step(QStringLiteral("Move")));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1*", "Info 1"}));
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Move"));
    QVERIFY(w->act_edit_undo->isEnabled());

    // A step on a document that is not shown marks that document's tab.
    sheet->undo_stack.push(new step(QStringLiteral("Delete")));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1*", "Board 1*", "Info 1"}));
    // The undo action speaks for the shown document. The board is shown, so the newer "Delete" on
    // the sheet leaves the text at "Undo Move".
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Move"));

    board->undo_stack.undo();
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1*", "Board 1", "Info 1"}));
    // The window stays modified as long as one document is. The board is back at its saved state,
    // but the sheet still has its step.
    QVERIFY(w->isWindowModified());
    QVERIFY(!w->act_edit_undo->isEnabled());
    QCOMPARE(w->act_edit_redo->text(), QStringLiteral("Redo Move"));
    sheet->undo_stack.undo();
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1", "Info 1"}));
    QVERIFY(!w->isWindowModified());

    // A change outside undo stays until saved, even when undo runs back.
    board->undo_stack.push(new step(QStringLiteral("Move")));
    // The undo stack knows nothing of such a change, so it needs a flag of its own beside the
    // stack's clean state. After the undo the stack is clean again, yet the board keeps its "*".
    w->mark_changed_outside_undo(board);
    board->undo_stack.undo();
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1*", "Info 1"}));
    // Renaming or moving the tab keeps the mark.
    board->name = QStringLiteral("Main Board");
    w->update_modified_marks();
    w->tab_widget->tabBar()->moveTab(1, 0);
    QCOMPARE(tab_texts(w), (QStringList{"Main Board*", "Schematic 1", "Info 1"}));

    // An Info document's typing marks its tab; undoing it clears the mark.
    current_text_editor()->insertPlainText(QStringLiteral("notes"));
    QCOMPARE(w->tab_widget->tabText(2), QStringLiteral("Info 1*"));
    current_text_editor()->undo();
    QCOMPARE(w->tab_widget->tabText(2), QStringLiteral("Info 1"));

    // A change of the file as a whole marks the window only.
    w->mark_all_saved();
    QVERIFY(!w->isWindowModified());
    QCOMPARE(tab_texts(w), (QStringList{"Main Board", "Schematic 1", "Info 1"}));
    // Null stands for the file and not for one of its documents, so no tab gets a mark.
    document_changed_outside_undo(nullptr);
    QVERIFY(w->isWindowModified());
    QCOMPARE(tab_texts(w), (QStringList{"Main Board", "Schematic 1", "Info 1"}));
    w->mark_all_saved();
    // After a save, undoing past the saved point is a change again.
    board->undo_stack.push(new step(QStringLiteral("Move")));
    // The save makes the stack's position after one step the clean one. Undoing goes back to
    // position 0, which differs from what was saved, so the window is modified again.
    w->mark_all_saved();
    QVERIFY(!w->isWindowModified());
    board->undo_stack.undo();
    QVERIFY(w->isWindowModified());
}

void tst_documents::marks_in_symbol_file()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_symbol();
    w->setWindowTitle(QStringLiteral("New SCH Symbol.ssf[*] - Ardvin"));
    QVERIFY(!w->isWindowModified());
    // Without tabs, the window title is the only place left to show the mark.
    current_view->undo_stack.push(new step(QStringLiteral("Insert Pin")));
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Insert Pin"));
    current_view->undo_stack.undo();
    QVERIFY(!w->isWindowModified());
}

void tst_documents::save_question_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QString>("button");
    // Tells whether the caller may go on and drop the open file. Only "&No" allows it in these
    // rows; a "&Yes" whose save fails must stop the caller just as "&Cancel" does, or the changes
    // would be lost.
    QTest::addColumn<bool>("go_on");
    QTest::addColumn<QString>("text");
    const QString project = "The project New Project.tvn has been modified. Do you want to save it now?";
    const QString symbol = "The symbol New PCB Footprint.pff has been modified. Do you want to save it now?";
    QTest::newRow("no") << "project" << false << "&No" << true << project;
    QTest::newRow("cancel") << "project" << false << "&Cancel" << false << project;
    // Yes goes on only when the file was written, which it cannot be here.
    QTest::newRow("yes, untitled, not saved") << "project" << false << "&Yes" << false << project;
    QTest::newRow("yes, titled, not saved") << "project" << true << "&Yes" << false << project;
    QTest::newRow("footprint, no") << "footprint" << false << "&No" << true << symbol;
}

void tst_documents::save_question()
{
    QFETCH(QString, file);
    QFETCH(bool, titled);
    QFETCH(QString, button);
    QFETCH(bool, go_on);
    QFETCH(QString, text);
    shell_fixture shell;
    win_main *w = shell.window.get();
    if (file == "project")
        shell.open_project();
    else
        shell.open_footprint();
    untitled = !titled;
    w->setWindowTitle(current_file_name + QStringLiteral("[*] - Ardvin"));
    // The running operation ends first; nothing modified asks nothing.
    placement_pending = true;
    QVERIFY(w->maybe_save());
    QVERIFY(!placement_pending);
    current_view->undo_stack.push(new step(QStringLiteral("Move")));
    modal_script script;
    script.button(button);
    // An untitled file asks where to save it; the dialog is cancelled.
    if (!titled && button == "&Yes")
        script.cancel();
    QCOMPARE(w->maybe_save(), go_on);
    // Every scripted dialog must have appeared, and no other. A file dialog for a titled file
    // would show up as unexpected.
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(script.seen.first().title, QStringLiteral("Ardvin"));
    QCOMPARE(script.seen.first().text, text);
    // The changes are still there whatever the answer.
    QVERIFY(w->isWindowModified());
}

void tst_documents::close_button_respects_cancel()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    w->setWindowTitle(current_file_name + QStringLiteral("[*] - Ardvin"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    current_view->undo_stack.push(new step(QStringLiteral("Move")));
    modal_answer box;
    answer_next_modal(&box, QStringLiteral("&Cancel"));
    // QWidget::close returns false when the close event is ignored, so cancelling the question
    // must keep the window visible and its documents open. The same window is then closed with
    // "&No", which shows that the refusal left it usable.
    QVERIFY(!w->close());
    QVERIFY(box.answered);
    QVERIFY(w->isVisible());
    QVERIFY(w->tab_widget);
    answer_next_modal(&box, QStringLiteral("&No"));
    QVERIFY(w->close());
}

void tst_documents::teardown_with_open_documents()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    w->setWindowTitle(current_file_name + QStringLiteral("[*] - Ardvin"));
    QList<QPointer<QObject>> documents;
    for (int i = 0; i < w->tab_widget->count(); ++i)
        documents << w->tab_widget->widget(i);
    // A changed drawing and a changed text are both open, and the Info tab is shown, so every kind
    // of document has something to report while it is destroyed. No answer to a save question is
    // arranged.
    view_at(w, 1)->undo_stack.push(new step(QStringLiteral("Move")));
    current_text_editor()->insertPlainText(QStringLiteral("notes"));
    w->tab_widget->setCurrentIndex(2);
    // The documents go while the window is whole; nothing they signal on
    // their way out reaches it, and nothing points at them afterwards.
    shell.destroy();
    // From here on only the QPointers and the globals are read, not w, because the window went
    // with the fixture's destroy call.
    for (const QPointer<QObject> &document : documents)
        QVERIFY(document.isNull());
    QVERIFY(!current_view && !current_scene && !current_info_document && !board_view);
    QVERIFY(document_views.isEmpty() && text_documents.isEmpty());
    QVERIFY(!main_window);
}

// The class is declared in this source file, so the moc output has to be included at its end for
// the test slots to be found. The macro supplies main with the application object that widgets
// need.
QTEST_MAIN(tst_documents)
#include "tst_documents.moc"
