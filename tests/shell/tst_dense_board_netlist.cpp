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

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "design/program_state.h"
#include "design/window_hooks.h"
#include "design/xml_writer.h"
#include "dialogs/win_report.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell_fixture.h"
#include "tools/library_maker/dense_board.h"
#include "tools/library_maker/library_files.h"

namespace {

QByteArray written_project()
{
    xml_writer writer;
    writer.version = QStringLiteral("1.4.5");
    writer.write_header(file_project);
    writer.write_project(open_documents());
    if (!writer.invalid_detail.isEmpty())
        return "refused: " + writer.invalid_detail.toUtf8();
    return writer.text;
}

QByteArray first_difference(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> x = a.split('\n');
    const QList<QByteArray> y = b.split('\n');
    for (int i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (x.value(i) != y.value(i))
            return "line " + QByteArray::number(i + 1) + ":\n" + x.value(i).left(600) + "\n" + y.value(i).left(600);
    }
    return QByteArray();
}

// Runs Update Netlist from its action, reading the report's rows before Ok.
bool update_through_window(shell_fixture &f, QStringList &rows)
{
    modal_script script;
    script.step([&rows](QWidget *modal) {
        auto *report = qobject_cast<win_report *>(modal);
        if (!report) {
            modal->close();
            return;
        }
        for (int i = 0; i < report->message_list->count(); ++i)
            rows << report->message_list->item(i)->text();
        report->findChild<QPushButton *>(QStringLiteral("ok_button"))->click();
    });
    if (!trigger_enabled(f.window->act_documents_update_netlist))
        return false;
    return script.done() && script.unexpected.isEmpty() && script.seen.size() == 1;
}

}  // namespace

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

    QStringList rows;
    QVERIFY(update_through_window(shell, rows));
    QCOMPARE(rows,
             (QStringList{QStringLiteral("Netlist updated succesfully"), QStringLiteral("-------------------------"),
                          QStringLiteral("0 Error(s), 0 Warning(s)")}));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(board_view->components.size(), footprints);
    const QByteArray after = written_project();
    QVERIFY2(after == before, first_difference(after, before).constData());
    QCOMPARE(board_view->undo_stack.count(), 1);
    board_view->undo_stack.undo();
    QVERIFY2(written_project() == before, first_difference(written_project(), before).constData());

    // Saved from the window, the project is the generator's file.
    const QString saved = shell.environment.path() + QStringLiteral("/saved.tvn");
    xml_writer writer;
    QVERIFY(writer.save_file(saved, file_project, program_version));
    QVERIFY(file_bytes(saved) == generated);
}

QTEST_MAIN(tst_dense_board_netlist)
#include "tst_dense_board_netlist.moc"
