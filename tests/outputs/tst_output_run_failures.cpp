// The Gerber, Board and Drills and Drill dialogs writing over the files of
// an earlier run while one step of the system fails (EIO): a failure before
// the new files are in place leaves every old file as it was and the
// dialog open, with a box that names the step; a failed sync of the folder
// once they are in place says that the files are written and the folder
// could not be synced, and the dialog closes.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>

#include "canvas/canvas_fixture.h"
#include "design/program/program_state.h"
#include "dialogs/dialog_common.h"
#include "dialogs/init_resources.h"
#include "outputs/win_drill.h"
#include "outputs/win_gerber.h"
#include "support/file_steps.h"
#include "support/test_support.h"

namespace {

using folder_state = QMap<QString, QByteArray>;

// Every file of folder with its bytes, the hidden ones too.
folder_state state_of(const QString &folder)
{
    folder_state state;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        state.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return state;
}

// A board with a track and (unless told) a through via at x inches, every
// layer from Board to Help marked for output.
struct drilled_board {
    test_document doc{false};
    explicit drilled_board(int inches, bool via = true)
    {
        doc.add_wire(doc.add_node(0, 0), doc.add_node(inches * 100000, 0), 1500, layer_copper_top);
        if (via)
            doc.add_pad(doc.add_node(inches * 100000, 50000), 6000, 6000, 3149, layer_copper_top, layer_copper_bottom,
                        0, kind_via);
        for (int layer = 0; layer < layer_count; ++layer)
            doc.view->layer_flags[layer].gerber_output = layer >= layer_board && layer <= layer_help;
        doc.view->ground_plane_sketch = 0;
    }
};

// The dialog of the kind ("gerber", "board and drills", "drill") on the
// folder, its names rooted at "r".
std::unique_ptr<QDialog> output_dialog(const QString &kind, const QString &folder)
{
    if (kind.startsWith(QLatin1String("drill"))) {
        auto *drill = new win_drill(nullptr, standard_dialog_flags());
        drill->folder_edit->setText(folder);
        drill->root_edit->setText(QStringLiteral("r"));
        return std::unique_ptr<QDialog>(drill);
    }
    auto *gerber = new win_gerber(nullptr, standard_dialog_flags(), kind == QLatin1String("gerber") ? 0 : 1);
    gerber->folder_edit->setText(folder);
    gerber->name_edit->setText(QStringLiteral("r"));
    return std::unique_ptr<QDialog>(gerber);
}

}  // namespace

class tst_output_run_failures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void a_step_fails_data();
    void a_step_fails();
};

void tst_output_run_failures::initTestCase()
{
    init_resources();
}

void tst_output_run_failures::init()
{
    init_canvas_globals();
    current_file_path = QString();
}

void tst_output_run_failures::a_step_fails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("box");  // %1 the folder
    QTest::addColumn<bool>("written");
    const QString overwrite = QStringLiteral("File already exists. Overwrite?");
    const QString cannot = QStringLiteral("Cannot write file %1/%2:\n") + qt_error_string(EIO);
    const QString not_synced_one = QStringLiteral("The file %1/%2 is written, but its folder could not be synced to "
                                                  "the disk:\n")
                                   + qt_error_string(EIO)
                                   + QStringLiteral("\nThe file may be lost if the system stops before it has "
                                                    "written the folder.");
    // Ten layers over ten: ten syncs of the new files, ten renames of the
    // old ones aside, a sync of the folder, ten renames of the new ones
    // into place, a sync of the folder.
    QTest::newRow("Gerber, a rename into place")
        << "gerber" << overwrite << "rename" << 15 << cannot.arg("%1", "r_CopperTop.gbr") << false;
    QTest::newRow("Gerber, a rename aside")
        << "gerber" << overwrite << "rename" << 4 << cannot.arg("%1", "r_MaskTop.gbr") << false;
    QTest::newRow("Gerber, the folder's sync before the new files")
        << "gerber" << overwrite << "sync" << 11
        << QStringLiteral("Nothing was written: the folder %1 could not be synced to the disk:\n")
               + qt_error_string(EIO)
        << false;
    QTest::newRow("Gerber, the folder's sync after the new files")
        << "gerber" << overwrite << "sync" << 12
        << QStringLiteral("The files are written, but their folder %1 could not be synced to the disk:\n")
               + qt_error_string(EIO)
               + QStringLiteral("\nThey may be lost if the system stops before it has written the folder.")
        << true;
    // One file over one: a sync of the file, its rename, a sync of the
    // folder.
    QTest::newRow("Board and Drills, the rename")
        << "board and drills" << overwrite << "rename" << 1 << cannot.arg("%1", "r.gbr") << false;
    QTest::newRow("Board and Drills, the folder's sync")
        << "board and drills" << overwrite << "sync" << 2 << not_synced_one.arg("%1", "r.gbr") << true;
    const QString deleted = QStringLiteral("All 1 previous drill file(s) will be deleted. Proceed?");
    QTest::newRow("Drill, the rename") << "drill" << deleted << "rename" << 1
                                       << cannot.arg("%1", "r_from_Top_to_Bottom.drl") << false;
    QTest::newRow("Drill, the folder's sync")
        << "drill" << deleted << "sync" << 2 << not_synced_one.arg("%1", "r_from_Top_to_Bottom.drl") << true;
    // No hole on the new board: the old file is moved aside, the folder
    // synced, synced again, the old file removed.
    QTest::newRow("Drill without holes, the folder's sync")
        << "drill without holes" << deleted << "sync" << 2
        << QStringLiteral("The old files are deleted, but their folder %1 could not be synced to the disk:\n")
               + qt_error_string(EIO)
               + QStringLiteral("\nThey may come back if the system stops before it has written the folder.")
        << true;
    QTest::newRow("Drill without holes, the folder's sync before")
        << "drill without holes" << deleted << "sync" << 1
        << QStringLiteral("Nothing was written: the folder %1 could not be synced to the disk:\n")
               + qt_error_string(EIO)
        << false;
}

void tst_output_run_failures::a_step_fails()
{
    QFETCH(QString, kind);
    QFETCH(QString, question);
    QFETCH(QString, call);
    QFETCH(int, number);
    QFETCH(QString, box);
    QFETCH(bool, written);
    QTemporaryDir dir;
    program_version = QStringLiteral("1.4.4");
    {
        drilled_board old_board(1);
        std::unique_ptr<QDialog> first = output_dialog(kind, dir.path());
        QCOMPARE(accept_answering(*first, QString()), QString());
    }
    const folder_state old_files = state_of(dir.path());
    QCOMPARE(old_files.size(), kind == QLatin1String("gerber") ? 10 : 1);
    program_version = QStringLiteral("1.4.5");
    drilled_board board(2, kind != QLatin1String("drill without holes"));
    std::unique_ptr<QDialog> dialog = output_dialog(kind, dir.path());
    modal_answer asked;
    answer_next_modal(&asked, QStringLiteral("Yes"));
    QString text;
    {
        file_step_watch watch;
        watch.fail(call, number, EIO);
        text = accept_answering(*dialog, QStringLiteral("OK"));
    }
    QVERIFY(asked.answered);
    QCOMPARE(asked.text, question);
    QCOMPARE(text, box.arg(dir.path()));
    QCOMPARE(dialog->result(), int(written ? QDialog::Accepted : QDialog::Rejected));
    const folder_state end = state_of(dir.path());
    if (!written) {
        QCOMPARE(end, old_files);
        return;
    }
    if (kind == QLatin1String("drill without holes")) {
        QCOMPARE(end, folder_state());
        return;
    }
    QCOMPARE(end.keys(), old_files.keys());
    for (const QByteArray &bytes : end)
        QVERIFY(bytes.contains("Ardvin 1.4.5*") || bytes.contains("X2.0000"));
}

QTEST_MAIN(tst_output_run_failures)
#include "tst_output_run_failures.moc"
