// Update Netlist through the real window on the generated dense board (a
// small one: the design tests check the full one's nets and hatches, which
// this command would change): the board already agrees with its sheets, so
// the report says so and the project stays byte for byte as it was, also
// after the command is undone; and the file saved from the window is the
// file the generator wrote.

#include <QtTest>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/stored/xml_writer.h"
#include "design_steps.h"
#include "dialogs/win_report.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "tools/library_maker/dense_board.h"
#include "tools/library_maker/library_files.h"

class tst_dense_board_netlist : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepare_library_writing(); }
    void update_netlist_keeps_the_board_data();
    void update_netlist_keeps_the_board();
};

void tst_dense_board_netlist::update_netlist_keeps_the_board_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("100 footprints") << 0.05;
    QTest::newRow("300 footprints") << 0.15;
}

void tst_dense_board_netlist::update_netlist_keeps_the_board()
{
    QFETCH(double, scale);
    shell_fixture shell;
    const QString path = shell.environment.path() + QStringLiteral("/dense.tvn");
    QString error;
    QVERIFY2(write_dense_board(source_dir() + QStringLiteral("/Library"), 1, scale, path, &error), qPrintable(error));
    const QByteArray generated = file_bytes(path);
    QVERIFY(shell.window->open_file(path));
    QVERIFY(board_view && sheet_views.size() >= 2);
    shell.window->tab_widget->setCurrentIndex(shell.window->tab_widget->indexOf(board_view));
    QCOMPARE(current_view, board_view);
    const int footprints = board_view->components.size();
    const QByteArray before = written_project();
    QVERIFY(!before.startsWith("refused"));

    report_seen report;
    QVERIFY(update_through_window(shell.window.get(), report));
    QCOMPARE(report.rows, agreeing_report_rows());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(board_view->components.size(), footprints);
    const QByteArray after = written_project();
    QVERIFY2(after == before, qPrintable(first_difference(after, before)));
    QCOMPARE(board_view->undo_stack.count(), 1);
    board_view->undo_stack.undo();
    QVERIFY2(written_project() == before, qPrintable(first_difference(written_project(), before)));

    // Saved from the window, the project is the generator's file.
    const QString saved = shell.environment.path() + QStringLiteral("/saved.tvn");
    xml_writer writer;
    QVERIFY(writer.save_file(saved, file_project, program_version));
    QVERIFY(file_bytes(saved) == generated);
}

QTEST_MAIN(tst_dense_board_netlist)
#include "tst_dense_board_netlist.moc"
