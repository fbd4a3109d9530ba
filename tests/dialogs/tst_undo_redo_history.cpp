// The undo history dialog on a document's real undo stack: choosing a row
// moves the stack there at once, nothing stays selected, Escape keeps the
// state chosen, and the document view repaints at each change of row.

#include <QtTest>

#include <QPushButton>
#include <QUndoCommand>

#include "canvas/edit_fixture.h"
#include "canvas/view/current_document.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "dialogs/my_undo_view.h"
#include "dialogs/win_undo_redo_history.h"
#include "support/test_support.h"

namespace {

// Records every undo and redo as "u<n>" or "r<n>".
QStringList calls;

class counting_command : public QUndoCommand {
public:
    explicit counting_command(int n) : QUndoCommand(QStringLiteral("Step %1").arg(n)), n(n) {}
    void undo() override { calls << QStringLiteral("u%1").arg(n); }
    void redo() override { calls << QStringLiteral("r%1").arg(n); }

private:
    int n;
};

// Makes the fixture's document the current one and pushes the commands
// "Step 1" to "Step <steps>" on its undo stack.
QUndoStack &current_with_steps(sheet_fixture &f, int steps)
{
    set_current_document(f.doc.view, f.doc.scene);
    QUndoStack &stack = f.doc.view->undo_stack;
    for (int n = 1; n <= steps; ++n)
        stack.push(new counting_command(n));
    return stack;
}

void choose_row(win_undo_redo_history &dialog, int row)
{
    dialog.undo_view->setCurrentIndex(dialog.undo_view->model()->index(row, 0));
}

}  // namespace

class tst_undo_redo_history : public QObject {
    Q_OBJECT

private slots:
    void init();
    void empty_stack_shows_the_start_only();
    void jumps_move_the_stack_and_deselect();
    void escape_keeps_the_chosen_state_and_ok_deselects();
    void the_document_repaints_at_each_row();
    void rows_clicked_with_the_mouse();
};

void tst_undo_redo_history::init()
{
    init_canvas_globals();
    calls.clear();
}

void tst_undo_redo_history::empty_stack_shows_the_start_only()
{
    sheet_fixture f;
    set_current_document(f.doc.view, f.doc.scene);
    win_undo_redo_history dialog(nullptr, Qt::Dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Undo/Redo History"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.undo_view->model()->rowCount(), 1);
    QCOMPARE(dialog.findChildren<QPushButton *>().size(), 1);
}

void tst_undo_redo_history::jumps_move_the_stack_and_deselect()
{
    sheet_fixture f;
    QUndoStack &stack = current_with_steps(f, 4);
    calls.clear();
    win_undo_redo_history dialog(nullptr, Qt::Dialog);
    QCOMPARE(dialog.undo_view->model()->rowCount(), 5);

    struct step {
        int row;
        QStringList calls;
    };
    const QList<step> steps = {
        {2, {"u4", "u3"}},
        {0, {"u2", "u1"}},
        {4, {"r1", "r2", "r3", "r4"}},
        {3, {"u4"}},
    };
    for (const step &s : steps) {
        f.text->set_selected(1);
        f.symbol->set_selected(1);
        calls.clear();
        choose_row(dialog, s.row);
        QCOMPARE(stack.index(), s.row);
        QCOMPARE(calls, s.calls);
        QVERIFY(f.doc.view->selected_objects.isEmpty());
        QVERIFY(f.doc.view->selected_components.isEmpty());
        QVERIFY(!f.text->selected && !f.symbol->selected);
    }
    // The main window's Redo afterwards redoes the next one.
    calls.clear();
    stack.redo();
    QCOMPARE(calls, QStringList{"r4"});
}

void tst_undo_redo_history::escape_keeps_the_chosen_state_and_ok_deselects()
{
    sheet_fixture f;
    QUndoStack &stack = current_with_steps(f, 3);
    {
        win_undo_redo_history dialog(nullptr, Qt::Dialog);
        dialog.show();
        choose_row(dialog, 1);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(stack.index(), 1);
    {
        win_undo_redo_history dialog(nullptr, Qt::Dialog);
        f.text->set_selected(1);
        dialog.findChild<QPushButton *>(QStringLiteral("ok_button"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(f.doc.view->selected_objects.isEmpty());
        QCOMPARE(stack.index(), 1);
    }
}

void tst_undo_redo_history::the_document_repaints_at_each_row()
{
    sheet_fixture f;
    current_with_steps(f, 3);
    f.doc.view->resize(200, 150);
    f.doc.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.doc.view));
    win_undo_redo_history dialog(nullptr, Qt::Dialog);
    dialog.show();
    event_counter counter(QEvent::Paint);
    f.doc.view->viewport()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    for (int row : {0, 2}) {
        counter.count = 0;
        choose_row(dialog, row);
        QCoreApplication::processEvents();
        QVERIFY2(counter.count > 0, qPrintable(QStringLiteral("row %1").arg(row)));
    }
    f.doc.view->viewport()->removeEventFilter(&counter);
}

void tst_undo_redo_history::rows_clicked_with_the_mouse()
{
    // A click moves the stack there and leaves the row current, although
    // the model is reset on the way. (Rows chosen by code, as choose_row
    // does, are the ones whose index the reset frees under the list; the
    // sanitizer build fills freed memory, so that fails there at once.)
    sheet_fixture f;
    QUndoStack &stack = current_with_steps(f, 5);
    win_undo_redo_history dialog(nullptr, Qt::Dialog);
    dialog.resize(300, 120);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (int row : {0, 3, 5, 1, 4}) {
        const QModelIndex index = dialog.undo_view->model()->index(row, 0);
        dialog.undo_view->scrollTo(index);
        const QRect rect = dialog.undo_view->visualRect(index);
        QVERIFY2(dialog.undo_view->viewport()->rect().contains(rect.center()), qPrintable(QString::number(row)));
        QTest::mouseClick(dialog.undo_view->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(stack.index(), row);
        QCOMPARE(dialog.undo_view->currentIndex().row(), row);
    }
}

QTEST_MAIN(tst_undo_redo_history)
#include "tst_undo_redo_history.moc"
