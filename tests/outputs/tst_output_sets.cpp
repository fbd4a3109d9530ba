// Output runs written over the files of an earlier run: the folder is
// looked at before every rename and removal of the run, as a run killed
// right there (or a power loss) would leave it, and its targets must never
// hold an old file beside a new one; a step that fails leaves every old
// file as it was. A run touches its targets and the files it is told to
// remove, nothing else: the layers and drill pairs it does not write stay
// as the user left them.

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
#include "design/stored/file_commit.h"
#include "dialogs/dialog_common.h"
#include "dialogs/init_resources.h"
#include "outputs/output_files.h"
#include "outputs/win_drill.h"
#include "outputs/win_gerber.h"
#include "support/file_steps.h"
#include "support/test_support.h"
#include "support/unusual_files.h"

namespace {

using folder_state = QMap<QString, QByteArray>;

// Every file of folder with its bytes, hidden ones too when asked.
folder_state state_of(const QString &folder, bool hidden = false)
{
    folder_state state;
    const QDir::Filters filters = hidden ? QDir::Files | QDir::Hidden : QDir::Files;
    for (const QString &name : QDir(folder).entryList(filters, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        state.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return state;
}

// Where the files named in state hold an old file beside a new one: the
// two names, or nothing.
QString mixed(const folder_state &state, const QStringList &names, const QByteArray &old_mark,
              const QByteArray &new_mark)
{
    QString old_file, new_file;
    for (const QString &name : names) {
        if (state.value(name).contains(old_mark))
            old_file = name;
        if (state.value(name).contains(new_mark))
            new_file = name;
    }
    return old_file.isEmpty() || new_file.isEmpty() ? QString() : old_file + QStringLiteral(" beside ") + new_file;
}

// Records the folder before every removal and rename: what a run killed
// at that step leaves.
struct cut_recorder {
    file_step_watch watch;
    QList<folder_state> cuts;
    explicit cut_recorder(const QString &folder)
    {
        watch.before = [this, folder](const QString &call, const QString &) {
            if (call == QLatin1String("rename") || call == QLatin1String("remove"))
                cuts.append(state_of(folder));
        };
    }
};

void put_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

QStringList names_of(const QString &folder, const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths.append(QDir(folder).filePath(name));
    return paths;
}

// The old board's files (A to D unless named) beside a file of the user's.
void put_old_set(const QString &folder, const QStringList &names = {"A", "B", "C", "D"})
{
    for (const QString &name : names)
        put_file(QDir(folder).filePath(name), "old board " + name.toLatin1());
    put_file(QDir(folder).filePath(QStringLiteral("notes.txt")), "the user's");
}

QList<output_file> new_files(const QString &folder, const QStringList &names)
{
    QList<output_file> files;
    for (const QString &name : names)
        files.append({QDir(folder).filePath(name), "new board " + name.toLatin1()});
    return files;
}

}  // namespace

class tst_output_sets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void a_run_cut_at_every_step_data();
    void a_run_cut_at_every_step();
    void a_failed_step_data();
    void a_failed_step();
    void an_old_file_that_cannot_come_back();
    void a_crowded_folder_read_once();
    void gerber_run_over_another_run();
    void drill_run_over_another_run();
};

void tst_output_sets::initTestCase()
{
    init_resources();
}

void tst_output_sets::init()
{
    init_canvas_globals();
    current_file_path = QString();
    program_version = QStringLiteral("1.4.5");
}

void tst_output_sets::a_run_cut_at_every_step_data()
{
    QTest::addColumn<QStringList>("old");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("removed");
    const QStringList four{"A", "B", "C", "D"};
    QTest::newRow("three files over four") << four << QStringList{"A", "B", "C"} << QStringList();
    QTest::newRow("new names beside old ones") << four << QStringList{"A", "E"} << QStringList();
    QTest::newRow("one file over four") << four << QStringList{"A"} << QStringList();
    QTest::newRow("one file alone") << QStringList{"A"} << QStringList{"A"} << QStringList();
    QTest::newRow("two files and one removed") << four << QStringList{"A", "B"} << QStringList{"D"};
    QTest::newRow("one file and one removed") << four << QStringList{"A"} << QStringList{"D", "F"};
    QTest::newRow("a removed name that is written") << four << QStringList{"A", "B"} << QStringList{"B"};
    QTest::newRow("nothing written, one removed") << four << QStringList() << QStringList{"C"};
}

// At every cut the targets and the removed files hold files of one run
// only, and every other file is as it was; in the end the new files, the
// removed ones gone and the rest untouched. A single file is replaced at
// once: it is never missing.
void tst_output_sets::a_run_cut_at_every_step()
{
    QFETCH(QStringList, old);
    QFETCH(QStringList, written);
    QFETCH(QStringList, removed);
    QTemporaryDir dir;
    put_old_set(dir.path(), old);
    const folder_state before = state_of(dir.path());
    QList<folder_state> cuts;
    {
        cut_recorder recorder(dir.path());
        const output_run_result run = write_output_files(new_files(dir.path(), written), names_of(dir.path(), removed));
        QVERIFY2(run.ok(), qPrintable(output_run_message(run)));
        cuts = recorder.cuts;
    }
    const folder_state end = state_of(dir.path());
    cuts.append(end);
    const QStringList run_names = written + removed;
    for (int i = 0; i < cuts.size(); ++i) {
        const QString mix = mixed(cuts.at(i), run_names, "old board", "new board");
        QVERIFY2(mix.isEmpty(), qPrintable(QStringLiteral("cut %1: %2").arg(i).arg(mix)));
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            if (!run_names.contains(it.key()))
                QCOMPARE(cuts.at(i).value(it.key()), it.value());
        }
        if (written.size() == 1 && removed.isEmpty())
            QVERIFY2(cuts.at(i).contains(written.first()), qPrintable(QStringLiteral("cut %1").arg(i)));
    }
    folder_state expected = before;
    for (const QString &name : qAsConst(removed))
        expected.remove(name);
    for (const QString &name : qAsConst(written))
        expected.insert(name, "new board " + name.toLatin1());
    QCOMPARE(end, expected);
    QCOMPARE(state_of(dir.path(), true), expected);
}

void tst_output_sets::a_failed_step_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("named");  // the file or folder ("") in the result
    // A, B and C are written over the old A to D, and D is removed: three
    // syncs of the new files, four renames of the old ones aside, a sync
    // of the folder, three renames of the new ones into place, a sync of
    // the folder, four removals of the old ones.
    const int not_written = output_run_result::not_written;
    for (int n = 1; n <= 3; ++n)
        QTest::newRow(qPrintable(QStringLiteral("sync of file %1").arg(n)))
            << "sync" << n << not_written << QString(QChar('A' + n - 1));
    for (int n = 1; n <= 4; ++n)
        QTest::newRow(qPrintable(QStringLiteral("rename of old file %1 aside").arg(n)))
            << "rename" << n << not_written << QString(QChar('A' + n - 1));
    QTest::newRow("sync of the folder, old files aside") << "sync" << 4 << not_written << QString();
    for (int n = 1; n <= 3; ++n)
        QTest::newRow(qPrintable(QStringLiteral("rename of new file %1").arg(n)))
            << "rename" << 4 + n << not_written << QString(QChar('A' + n - 1));
    QTest::newRow("sync of the folder, new files in place")
        << "sync" << 5 << int(output_run_result::not_synced) << QString();
    QTest::newRow("removal of an old file") << "remove" << 2 << int(output_run_result::written) << QString();
}

// A step that fails before every new file is in place fails the run with
// the system's reason and leaves the folder byte for byte as it was, with
// nothing hidden beside it; no cut while it is undone mixes the runs. A failed sync after that says so, the new
// files in place; an old file that cannot be removed is left to the next
// write of its name, which takes it away.
void tst_output_sets::a_failed_step()
{
    QFETCH(QString, call);
    QFETCH(int, number);
    QFETCH(int, outcome);
    QFETCH(QString, named);
    QTemporaryDir dir;
    put_old_set(dir.path());
    const folder_state before = state_of(dir.path(), true);
    const QList<output_file> files = new_files(dir.path(), {"A", "B", "C"});
    output_run_result run;
    QList<folder_state> cuts;
    {
        cut_recorder recorder(dir.path());
        recorder.watch.fail(call, number, EIO);
        run = write_output_files(files, {dir.filePath(QStringLiteral("D"))});
        QVERIFY(recorder.watch.count(call) >= number);
        cuts = recorder.cuts;
    }
    // Also while the run is undone no cut mixes the two runs.
    for (int i = 0; i < cuts.size(); ++i) {
        const QString mix = mixed(cuts.at(i), {"A", "B", "C", "D"}, "old board", "new board");
        QVERIFY2(mix.isEmpty(), qPrintable(QStringLiteral("cut %1: %2").arg(i).arg(mix)));
    }
    QCOMPARE(int(run.result), outcome);
    if (outcome == output_run_result::written) {
        QCOMPARE(state_of(dir.path()).keys(), (QStringList{"A", "B", "C", "notes.txt"}));
        QCOMPARE(state_of(dir.path(), true).size(), 5);
        QVERIFY(write_output_files(files.mid(1, 1)).ok());
        QCOMPARE(state_of(dir.path(), true).keys(), (QStringList{"A", "B", "C", "notes.txt"}));
        return;
    }
    QCOMPARE(run.reason, qt_error_string(EIO));
    QCOMPARE(run.path, named.isEmpty() ? QDir(dir.path()).absolutePath() : dir.filePath(named));
    QCOMPARE(run.path_is_folder, named.isEmpty());
    QVERIFY(run.kept_aside.isEmpty() && run.left_in_place.isEmpty());
    const QString message = output_run_message(run);
    if (outcome == output_run_result::not_written) {
        QCOMPARE(state_of(dir.path(), true), before);
        QCOMPARE(message, named.isEmpty() ? QStringLiteral("Nothing was written: the folder %1 could not be synced to "
                                                           "the disk:\n%2")
                                                .arg(run.path, run.reason)
                                          : QStringLiteral("Cannot write file %1:\n%2").arg(run.path, run.reason));
        return;
    }
    QCOMPARE(state_of(dir.path(), true).keys(), (QStringList{"A", "B", "C", "notes.txt"}));
    QCOMPARE(state_of(dir.path()).value(QStringLiteral("B")), QByteArray("new board B"));
    QCOMPARE(message, QStringLiteral("The files are written, but their folder %1 could not be synced to the disk:\n%2\n"
                                     "They may be lost if the system stops before it has written the folder.")
                          .arg(run.path, run.reason));
}

// The system refuses to bring an old file back after a new one failed:
// the box names it and the name it is kept under, where its bytes are.
void tst_output_sets::an_old_file_that_cannot_come_back()
{
    QTemporaryDir dir;
    put_old_set(dir.path(), {"A", "B"});
    output_run_result run;
    {
        // Renames: A and B aside, A into place, B into place (fails), A
        // back (fails), B back.
        file_step_watch watch;
        watch.fail(QStringLiteral("rename"), 4, EIO);
        watch.fail(QStringLiteral("rename"), 5, EACCES);
        run = write_output_files(new_files(dir.path(), {"A", "B"}));
        QCOMPARE(watch.count(QStringLiteral("rename")), 6);
    }
    QCOMPARE(int(run.result), int(output_run_result::not_written));
    QCOMPARE(run.kept_aside.size(), 1);
    QCOMPARE(run.kept_aside.first().first, dir.filePath(QStringLiteral("A")));
    const QString kept = run.kept_aside.first().second;
    QCOMPARE(QFileInfo(kept).path(), dir.path());
    QCOMPARE(output_run_message(run), QStringLiteral("Cannot write file %1:\n%2\nThe earlier file %3 could not be "
                                                     "brought back: it is kept as %4.")
                                          .arg(dir.filePath(QStringLiteral("B")), qt_error_string(EIO),
                                               dir.filePath(QStringLiteral("A")), kept));
    const folder_state end = state_of(dir.path(), true);
    QCOMPARE(end.value(QFileInfo(kept).fileName()), QByteArray("old board A"));
    QCOMPARE(end.value(QStringLiteral("B")), QByteArray("old board B"));
    // Kept while this program runs: the next write of A leaves it alone.
    QVERIFY(write_output_files(new_files(dir.path(), {"A"})).ok());
    QVERIFY(QFileInfo::exists(kept));
}

// What killed writes left is looked for once a run, however many files it
// writes into the folder and however many files the folder holds: a run of
// ten layers into a folder of 3,000 files reads it once.
void tst_output_sets::a_crowded_folder_read_once()
{
    QTemporaryDir dir;
    for (int i = 0; i < 3000; ++i)
        put_file(dir.filePath(QStringLiteral("part_%1.txt").arg(i)), QByteArray());
    QStringList layers;
    for (int i = 0; i < 10; ++i)
        layers.append(QStringLiteral("r_%1.gbr").arg(i));
    const QString left = temporary_file_path(dir.filePath(layers.at(3)), gone_process_id(), 7);
    put_file(left, "cut short");
    file_step_watch watch;
    const output_run_result run = write_output_files(new_files(dir.path(), layers));
    QVERIFY(run.ok());
    QVERIFY(!QFileInfo::exists(left));
    QCOMPARE(watch.count(QStringLiteral("open folder")), 1);
}

// Gerber layers of one board written fully, then two of its layers alone:
// the other eight stay as they were; over another board's files, the
// layers the run does not write stay as well. No cut mixes the targets.
void tst_output_sets::gerber_run_over_another_run()
{
    QTemporaryDir dir;
    program_version = QStringLiteral("1.4.4");
    {
        test_document doc(false);
        doc.add_wire(doc.add_node(0, 0), doc.add_node(100000, 0), 1500, layer_copper_top);
        for (int layer = 0; layer < layer_count; ++layer)
            doc.view->layer_flags[layer].gerber_output = layer >= layer_board && layer <= layer_help;
        doc.view->ground_plane_sketch = 0;
        win_gerber dialog(nullptr, standard_dialog_flags(), 0);
        dialog.folder_edit->setText(dir.path());
        dialog.name_edit->setText(QStringLiteral("r"));
        QCOMPARE(accept_answering(dialog, QString()), QString());
    }
    const folder_state full = state_of(dir.path());
    QCOMPARE(full.size(), 10);
    program_version = QStringLiteral("1.4.5");
    test_document doc(false);
    doc.add_wire(doc.add_node(0, 0), doc.add_node(200000, 0), 1500, layer_copper_top);
    for (int layer = 0; layer < layer_count; ++layer)
        doc.view->layer_flags[layer].gerber_output = layer == layer_copper_top || layer == layer_copper_bottom;
    doc.view->ground_plane_sketch = 0;
    win_gerber dialog(nullptr, standard_dialog_flags(), 0);
    dialog.folder_edit->setText(dir.path());
    dialog.name_edit->setText(QStringLiteral("r"));
    QList<folder_state> cuts;
    {
        cut_recorder recorder(dir.path());
        QCOMPARE(accept_answering(dialog, QStringLiteral("Yes")), QStringLiteral("File already exists. Overwrite?"));
        cuts = recorder.cuts;
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    cuts.append(state_of(dir.path()));
    const QStringList targets{"r_CopperTop.gbr", "r_CopperBottom.gbr"};
    for (int i = 0; i < cuts.size(); ++i) {
        const QString mix = mixed(cuts.at(i), targets, "Ardvin 1.4.4*", "Ardvin 1.4.5*");
        QVERIFY2(mix.isEmpty(), qPrintable(QStringLiteral("cut %1: %2").arg(i).arg(mix)));
    }
    const folder_state end = state_of(dir.path(), true);
    QCOMPARE(end.keys(), full.keys());
    for (auto it = full.constBegin(); it != full.constEnd(); ++it) {
        if (targets.contains(it.key()))
            QVERIFY(end.value(it.key()).startsWith("G04 Gerber R-274X file produced by Ardvin 1.4.5*\n"));
        else
            QCOMPARE(end.value(it.key()), it.value());
    }

    // A layer file of a layer this run does not write brings no question:
    // nothing of it is touched.
    QTemporaryDir other;
    const QString silk = other.filePath(QStringLiteral("r_SilkBottom.gbr"));
    put_file(silk, "G04 Gerber R-274X file produced by Ardvin 1.4.4*\nM02*\n");
    win_gerber again(nullptr, standard_dialog_flags(), 0);
    again.folder_edit->setText(other.path());
    again.name_edit->setText(QStringLiteral("r"));
    QCOMPARE(accept_answering(again, QString()), QString());
    QCOMPARE(state_of(other.path()).keys(), (QStringList{"r_CopperBottom.gbr", "r_CopperTop.gbr", "r_SilkBottom.gbr"}));
    QCOMPARE(state_of(other.path()).value(QStringLiteral("r_SilkBottom.gbr")),
             QByteArray("G04 Gerber R-274X file produced by Ardvin 1.4.4*\nM02*\n"));
}

// Drill files over those of a run with two layer pairs, the new board
// having one: its pair is replaced, the other pair and a file of the
// user's stay; the question counts the one file that goes.
void tst_output_sets::drill_run_over_another_run()
{
    QTemporaryDir dir;
    auto board = [](int inches, bool reversed_pad) {
        auto *doc = new test_document(false);
        doc->add_pad(doc->add_node(inches * 100000, 50000), 6000, 6000, 3149, layer_copper_top, layer_copper_bottom, 0,
                     kind_via);
        if (reversed_pad)
            doc->add_pad(doc->add_node(inches * 100000, 0), 6000, 6000, 3937, layer_copper_bottom, layer_copper_top);
        return doc;
    };
    {
        std::unique_ptr<test_document> old_board(board(1, true));
        win_drill drill(nullptr, standard_dialog_flags());
        drill.folder_edit->setText(dir.path());
        drill.root_edit->setText(QStringLiteral("d"));
        QCOMPARE(accept_answering(drill, QString()), QString());
    }
    put_file(dir.filePath(QStringLiteral("d_from_Board_to_Help.drl")), "; my own drills\n");
    const folder_state before = state_of(dir.path());
    QCOMPARE(before.size(), 3);
    std::unique_ptr<test_document> new_board(board(2, false));
    win_drill drill(nullptr, standard_dialog_flags());
    drill.folder_edit->setText(dir.path());
    drill.root_edit->setText(QStringLiteral("d"));
    QCOMPARE(accept_answering(drill, QStringLiteral("Yes")),
             QStringLiteral("All 1 previous drill file(s) will be deleted. Proceed?"));
    QCOMPARE(drill.result(), int(QDialog::Accepted));
    folder_state expected = before;
    expected.insert(QStringLiteral("d_from_Top_to_Bottom.drl"),
                    "M48\nINCH\nT1C0.0314\n%\nG05\nT1\nX2.0000Y-0.5000\nT00\nM30\n");
    QCOMPARE(state_of(dir.path(), true), expected);
}

QTEST_MAIN(tst_output_sets)
#include "tst_output_sets.moc"
