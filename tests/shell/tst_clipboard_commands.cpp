// Copy, Cut, Paste and Duplicate of the main window on a project and in
// the symbol editor: a copy pasted onto another sheet with a click, the
// cut undone, and the refusal of the edited part's ident and value.

#include <QtTest>

#include <QTabWidget>

#include "canvas/edits/clipboard_lists.h"
#include "canvas/edits/record_copies.h"
#include "canvas/tools/paste_buffer.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/object_data.h"
#include "document_edits.h"
#include "shell/documents.h"
#include "shell_fixture.h"

namespace {

// Moves the mouse onto the middle of the current view and answers the
// scene point there.
QPoint mouse_to_view_middle()
{
    QWidget *port = current_view->viewport();
    const QPoint at = port->rect().center();
    QCursor::setPos(port->mapToGlobal(at));
    const QPointF p = current_view->mapToScene(at);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

int count_kind(const myGraphicsScene *scene, quint8 kind)
{
    int n = 0;
    for (const object_data *o : scene->object_list)
        n += o->kind == kind;
    return n;
}

}  // namespace

class tst_clipboard_commands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copy_on_one_sheet_and_paste_on_another();
    void cut_and_its_undo();
    void duplicate_with_a_click();
    void nothing_to_copy_or_paste();
    void ident_and_value_are_refused_data();
    void ident_and_value_are_refused();

private:
    std::unique_ptr<shell_fixture> shell;
    win_main *w = nullptr;
};

void tst_clipboard_commands::init()
{
    release_all_copies();
    shell = std::make_unique<shell_fixture>();
    w = shell->window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_clipboard_commands::cleanup()
{
    shell.reset();
    w = nullptr;
    release_all_copies();
}

void tst_clipboard_commands::copy_on_one_sheet_and_paste_on_another()
{
    shell->open_project();
    myGraphicsView *first = current_view;
    myGraphicsScene *first_scene = current_scene;
    draw_wire(QPoint(0, 0), QPoint(20000, 0));
    draw_text(QStringLiteral("Note"), QPoint(0, 20000));
    w->edit_select_all();
    w->edit_copy();
    QCOMPARE(clipboard_objects.size(), 2);
    QCOMPARE(clipboard_nodes.size(), 2);
    QCOMPARE(int(clipboard_source_kind), int(document_sheet));
    QCOMPARE(int(clipboard_source_file_type), int(file_project));
    QCOMPARE(paste_mode, 'P');
    QCOMPARE(first->tool, quint8(tool_select));
    const int first_steps = first->undo_stack.count();

    add_document(document_sheet, QStringLiteral("Schematic 2"));
    QVERIFY(current_view != first);
    QCoreApplication::processEvents();
    const QPoint middle = mouse_to_view_middle();
    w->edit_paste();
    QCOMPARE(current_view->tool, quint8(tool_add));
    QVERIFY(click_on_view(middle));
    QCOMPARE(current_view->undo_stack.count(), 1);
    QCOMPARE(current_view->undo_stack.text(0), QStringLiteral("Paste"));
    QCOMPARE(count_kind(current_scene, kind_wire), 1);
    QCOMPARE(count_kind(current_scene, kind_text), 1);
    QCOMPARE(current_view->nodes.size(), 2);
    QCOMPARE(current_view->tool, quint8(tool_select));
    QVERIFY(clipboard_objects.isEmpty());
    // The first sheet keeps its own records and history.
    QCOMPARE(count_kind(first_scene, kind_wire), 1);
    QCOMPARE(first->undo_stack.count(), first_steps);
    for (const object_data *o : current_scene->object_list)
        QVERIFY(!first_scene->object_list.contains(const_cast<object_data *>(o)));
}

void tst_clipboard_commands::cut_and_its_undo()
{
    shell->open_project();
    object_data *wire = draw_wire(QPoint(0, 0), QPoint(20000, 0));
    w->edit_select_all();
    w->edit_cut();
    QCOMPARE(current_view->undo_stack.text(current_view->undo_stack.index() - 1), QStringLiteral("Cut"));
    QVERIFY(!current_scene->object_list.contains(wire));
    QCOMPARE(clipboard_objects.size(), 1);
    w->edit_undo();
    QVERIFY(current_scene->object_list.contains(wire));
    QVERIFY(clipboard_objects.isEmpty());
}

void tst_clipboard_commands::duplicate_with_a_click()
{
    shell->open_project();
    draw_wire(QPoint(0, 0), QPoint(20000, 0));
    w->edit_select_all();
    const QPoint middle = mouse_to_view_middle();
    w->edit_duplicate();
    QCOMPARE(paste_mode, 'D');
    QVERIFY(current_view->selected_objects.isEmpty());
    QVERIFY(click_on_view(middle));
    QCOMPARE(current_view->undo_stack.text(current_view->undo_stack.index() - 1), QStringLiteral("Duplicate"));
    QCOMPARE(count_kind(current_scene, kind_wire), 2);
    QCOMPARE(current_view->tool, quint8(tool_select));
}

void tst_clipboard_commands::nothing_to_copy_or_paste()
{
    shell->open_project();
    myGraphicsView *sheet = current_view;
    // An empty clipboard, and an empty selection, give no step and no placing.
    w->edit_paste();
    QCOMPARE(sheet->tool, quint8(tool_select));
    QVERIFY(!placement_pending);
    draw_wire(QPoint(0, 0), QPoint(20000, 0));
    const int steps = sheet->undo_stack.count();
    sheet->deselect_all();
    w->edit_cut();
    w->edit_duplicate();
    QCOMPARE(sheet->undo_stack.count(), steps);
    QVERIFY(!placement_pending);

    // What came from a sheet is not pasted onto the board.
    w->edit_select_all();
    w->edit_copy();
    QCOMPARE(clipboard_objects.size(), 1);
    w->tab_widget->setCurrentIndex(1);
    QCOMPARE(current_view, board_view);
    w->edit_paste();
    QCOMPARE(board_view->tool, quint8(tool_select));
    QVERIFY(!placement_pending);
    QCOMPARE(clipboard_objects.size(), 1);
}

void tst_clipboard_commands::ident_and_value_are_refused_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("copy ident") << 0 << int(kind_ident) << "Can't copy Ident or Value";
    QTest::newRow("cut value") << 1 << int(kind_value) << "Can't cut Ident or Value";
    QTest::newRow("duplicate ident") << 2 << int(kind_ident) << "Can't duplicate Ident or Value";
}

void tst_clipboard_commands::ident_and_value_are_refused()
{
    QFETCH(int, command);
    QFETCH(int, kind);
    QFETCH(QString, message);
    shell->open_symbol();
    // The edited part's ident and value are free texts of the symbol.
    for (quint8 k : {kind_ident, kind_value}) {
        auto *part_text = new object_data(k);
        part_text->textheight = 8;
        part_text->textposition = 'R';
        current_scene->insert_object(part_text);
        part_text->update_geometry();
    }
    draw_wire(QPoint(0, 0), QPoint(20000, 0));
    object_data *text = nullptr;
    for (object_data *o : current_scene->object_list)
        if (o->kind == kind)
            text = o;
    QVERIFY(text);
    w->edit_select_all();
    const int objects = current_scene->object_list.size();
    modal_answer answer;
    answer_next_modal(&answer, QStringLiteral("OK"));
    if (command == 0)
        w->edit_copy();
    else if (command == 1)
        w->edit_cut();
    else
        w->edit_duplicate();
    QVERIFY(answer.answered);
    QCOMPARE(answer.title, QStringLiteral("Error"));
    QCOMPARE(answer.text, message);
    QVERIFY(clipboard_objects.isEmpty());
    QVERIFY(paste_objects.isEmpty());
    QCOMPARE(current_scene->object_list.size(), objects);
    QCOMPARE(current_view->undo_stack.count(), 1);  // the wire drawn
    QVERIFY(text->selected);
}

QTEST_MAIN(tst_clipboard_commands)
#include "tst_clipboard_commands.moc"
