// Output sets written over the set of another board: the folder is looked
// at before every removal and rename of the run, as a run killed right
// there (or a power loss) would leave it, and must never hold a file of the
// old board beside one of the new; a step that fails leaves no mix either.
// Files of the same names that the program did not write are left alone.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

#include <cerrno>
#include <tuple>

#include "canvas/canvas_fixture.h"
#include "design/program/program_state.h"
#include "dialogs/dialog_common.h"
#include "dialogs/init_resources.h"
#include "outputs/output_files.h"
#include "outputs/output_sets.h"
#include "outputs/win_drill.h"
#include "outputs/win_gerber.h"
#include "support/file_steps.h"
#include "support/test_support.h"

namespace {

using folder_state = QMap<QString, QByteArray>;

// Every file of folder with its bytes; the hidden temporary files of a run
// are not files of a board.
folder_state state_of(const QString &folder)
{
    folder_state state;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(QDir(folder).filePath(name));
        state.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return state;
}

// Where a state holds a file of each board: the two names, or nothing.
QString mixed(const folder_state &state, const QByteArray &old_mark, const QByteArray &new_mark)
{
    QString old_file, new_file;
    for (auto it = state.constBegin(); it != state.constEnd(); ++it) {
        if (it.value().contains(old_mark))
            old_file = it.key();
        if (it.value().contains(new_mark))
            new_file = it.key();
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
            if (call != QLatin1String("sync"))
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

// The old board's set (A to D unless named) beside a file of the user's.
void put_old_set(const QString &folder, const QStringList &names = {"A", "B", "C", "D"})
{
    for (const QString &name : names)
        put_file(QDir(folder).filePath(name), "old board " + name.toLatin1());
    put_file(QDir(folder).filePath(QStringLiteral("notes.txt")), "the user's");
}

// A board with a track on the top copper and a through via at x inches; in
// the first board also a pad drilled from the bottom to the top.
struct drilled_board {
    test_document doc{false};
    explicit drilled_board(int inches, bool reversed_pad)
    {
        doc.add_wire(doc.add_node(0, 0), doc.add_node(inches * 100000, 0), 1500, layer_copper_top);
        doc.add_pad(doc.add_node(inches * 100000, 50000), 6000, 6000, 3149, layer_copper_top, layer_copper_bottom, 0,
                    kind_via);
        if (reversed_pad)
            doc.add_pad(doc.add_node(inches * 100000, 0), 6000, 6000, 3937, layer_copper_bottom, layer_copper_top);
        for (int layer = 0; layer < layer_count; ++layer)
            doc.view->layer_flags[layer].gerber_output = 0;
        doc.view->ground_plane_sketch = 0;
    }
};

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
    void gerber_run_over_another_board();
    void drill_run_over_another_board();
    void files_the_program_wrote();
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
    QTest::addColumn<QStringList>("previous");
    const QStringList four{"A", "B", "C", "D"};
    QTest::newRow("three files over four") << four << QStringList{"A", "B", "C"} << QStringList{"D"};
    QTest::newRow("new names beside old ones") << four << QStringList{"A", "E"} << QStringList{"B", "C", "D"};
    QTest::newRow("one file over four") << four << QStringList{"A"} << QStringList{"B", "C", "D"};
    QTest::newRow("one file alone") << QStringList{"A"} << QStringList{"A"} << QStringList();
    QTest::newRow("nothing written, the old set goes") << four << QStringList() << four;
}

// At every cut the folder holds files of one board only; in the end the
// new set and the user's file. A single file is replaced at once: it is
// never missing.
void tst_output_sets::a_run_cut_at_every_step()
{
    QFETCH(QStringList, old);
    QFETCH(QStringList, written);
    QFETCH(QStringList, previous);
    QTemporaryDir dir;
    put_old_set(dir.path(), old);
    QList<output_file> files;
    for (const QString &name : qAsConst(written))
        files.append({dir.filePath(name), "new board " + name.toLatin1()});
    QString failed, reason;
    QList<folder_state> cuts;
    {
        cut_recorder recorder(dir.path());
        QVERIFY2(write_output_files(files, failed, reason, names_of(dir.path(), previous)), qPrintable(reason));
        QCOMPARE(recorder.watch.count(QStringLiteral("rename")), written.size());
        cuts = recorder.cuts;
    }
    const folder_state end = state_of(dir.path());
    cuts.append(end);
    for (int i = 0; i < cuts.size(); ++i) {
        const QString mix = mixed(cuts.at(i), "old board", "new board");
        QVERIFY2(mix.isEmpty(), qPrintable(QStringLiteral("cut %1: %2").arg(i).arg(mix)));
        QCOMPARE(cuts.at(i).value(QStringLiteral("notes.txt")), QByteArray("the user's"));
        if (written.size() == 1)
            QVERIFY2(cuts.at(i).contains(written.first()), qPrintable(QStringLiteral("cut %1").arg(i)));
    }
    QStringList expected = written;
    expected << QStringLiteral("notes.txt");
    expected.sort();
    QCOMPARE(end.keys(), expected);
    for (const QString &name : qAsConst(written))
        QCOMPARE(end.value(name), "new board " + name.toLatin1());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files, QDir::Name), expected);
}

void tst_output_sets::a_failed_step_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("number");
    // Three files are written over a set of four: three syncs of the files,
    // four removals, a sync of the folder, three renames, a sync of the
    // folder.
    for (int n = 1; n <= 5; ++n)
        QTest::newRow(qPrintable(QStringLiteral("sync %1").arg(n))) << "sync" << n;
    for (int n = 1; n <= 4; ++n)
        QTest::newRow(qPrintable(QStringLiteral("remove %1").arg(n))) << "remove" << n;
    for (int n = 1; n <= 3; ++n)
        QTest::newRow(qPrintable(QStringLiteral("rename %1").arg(n))) << "rename" << n;
}

// A step that fails fails the run with the system's reason; the folder
// holds one board's files, and no temporary file is left.
void tst_output_sets::a_failed_step()
{
    QFETCH(QString, call);
    QFETCH(int, number);
    QTemporaryDir dir;
    put_old_set(dir.path());
    QList<output_file> files;
    for (const QString &name : QStringList{"A", "B", "C"})
        files.append({dir.filePath(name), "new board " + name.toLatin1()});
    QString failed, reason;
    {
        file_step_watch watch;
        watch.fail(call, number, EIO);
        QVERIFY(!write_output_files(files, failed, reason, {dir.filePath(QStringLiteral("D"))}));
        QVERIFY(watch.count(call) >= number);
    }
    QCOMPARE(reason, qt_error_string(EIO));
    QVERIFY(!failed.isEmpty());
    const folder_state end = state_of(dir.path());
    QVERIFY2(mixed(end, "old board", "new board").isEmpty(), qPrintable(mixed(end, "old board", "new board")));
    // Until the files are synced, the old set stands whole.
    if (call == QLatin1String("sync") && number <= 3)
        QCOMPARE(end.keys(), (QStringList{"A", "B", "C", "D", "notes.txt"}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files, QDir::Name), end.keys());
}

// Gerber layers of one board over those of another, the old set holding
// layers this run does not write and a layer file of the user's.
void tst_output_sets::gerber_run_over_another_board()
{
    QTemporaryDir dir;
    {
        program_version = QStringLiteral("1.4.4");
        drilled_board old_board(1, false);
        for (int layer = layer_board; layer < layer_help; ++layer)
            old_board.doc.view->layer_flags[layer].gerber_output = 1;
        win_gerber dialog(nullptr, standard_dialog_flags(), 0);
        dialog.folder_edit->setText(dir.path());
        dialog.name_edit->setText(QStringLiteral("r"));
        QCOMPARE(accept_answering(dialog, QString()), QString());
        QCOMPARE(state_of(dir.path()).size(), 9);
    }
    const QString own = dir.filePath(QStringLiteral("r_Help.gbr"));
    put_file(own, "G04 my own help layer*\nM02*\n");
    program_version = QStringLiteral("1.4.5");
    drilled_board board(2, false);
    for (int layer : {layer_copper_top, layer_copper_bottom, layer_mask_top})
        board.doc.view->layer_flags[layer].gerber_output = 1;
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
    QCOMPARE(cuts.size(), 9 + 3);
    cuts.append(state_of(dir.path()));
    for (int i = 0; i < cuts.size(); ++i) {
        const QString mix = mixed(cuts.at(i), "Ardvin 1.4.4*", "Ardvin 1.4.5*");
        QVERIFY2(mix.isEmpty(), qPrintable(QStringLiteral("cut %1: %2").arg(i).arg(mix)));
    }
    QCOMPARE(cuts.last().keys(), (QStringList{"r_CopperBottom.gbr", "r_CopperTop.gbr", "r_Help.gbr", "r_MaskTop.gbr"}));
    QCOMPARE(cuts.last().value(QStringLiteral("r_Help.gbr")), QByteArray("G04 my own help layer*\nM02*\n"));

    // An old layer alone, of a layer this run does not write, brings the
    // question too; No leaves it.
    QTemporaryDir other;
    const QString silk = other.filePath(QStringLiteral("r_SilkBottom.gbr"));
    put_file(silk, "G04 Gerber R-274X file produced by Ardvin 1.4.4*\nM02*\n");
    win_gerber again(nullptr, standard_dialog_flags(), 0);
    again.folder_edit->setText(other.path());
    again.name_edit->setText(QStringLiteral("r"));
    QCOMPARE(accept_answering(again, QStringLiteral("No")), QStringLiteral("File already exists. Overwrite?"));
    QCOMPARE(state_of(other.path()).keys(), QStringList{"r_SilkBottom.gbr"});
}

// Drill files of one board over those of another: the old board had two
// layer pairs, the new one has one; a drill file of the user's stays.
void tst_output_sets::drill_run_over_another_board()
{
    QTemporaryDir dir;
    {
        drilled_board old_board(1, true);
        win_drill drill(nullptr, standard_dialog_flags());
        drill.folder_edit->setText(dir.path());
        drill.root_edit->setText(QStringLiteral("d"));
        QCOMPARE(accept_answering(drill, QString()), QString());
        QCOMPARE(state_of(dir.path()).keys(), (QStringList{"d_from_Bottom_to_Top.drl", "d_from_Top_to_Bottom.drl"}));
    }
    const QString own = dir.filePath(QStringLiteral("d_from_Board_to_Help.drl"));
    put_file(own, "; my own drills\n");
    drilled_board board(2, false);
    win_drill drill(nullptr, standard_dialog_flags());
    drill.folder_edit->setText(dir.path());
    drill.root_edit->setText(QStringLiteral("d"));
    QList<folder_state> cuts;
    {
        cut_recorder recorder(dir.path());
        QCOMPARE(accept_answering(drill, QStringLiteral("Yes")),
                 QStringLiteral("All 2 previous drill file(s) will be deleted. Proceed?"));
        cuts = recorder.cuts;
    }
    QCOMPARE(drill.result(), int(QDialog::Accepted));
    cuts.append(state_of(dir.path()));
    for (int i = 0; i < cuts.size(); ++i) {
        const QString mix = mixed(cuts.at(i), "X1.0000", "X2.0000");
        QVERIFY2(mix.isEmpty(), qPrintable(QStringLiteral("cut %1: %2").arg(i).arg(mix)));
    }
    QCOMPARE(cuts.last().keys(), (QStringList{"d_from_Board_to_Help.drl", "d_from_Top_to_Bottom.drl"}));
    QCOMPARE(cuts.last().value(QStringLiteral("d_from_Top_to_Bottom.drl")),
             QByteArray("M48\nINCH\nT1C0.0314\n%\nG05\nT1\nX2.0000Y-0.5000\nT00\nM30\n"));
}

// What counts as a file the program wrote: the start its writers give
// every file, and nothing that only has the name.
void tst_output_sets::files_the_program_wrote()
{
    QTemporaryDir dir;
    const QList<std::tuple<QByteArray, bool, bool>> cases = {
        {"G04 Gerber R-274X file produced by Ardvin 1.4.5*\n%FSLAX24Y24*%\n", true, false},
        {"G04 Gerber R-274X file produced by another program*\n", false, false},
        {"M48\nINCH\nT1C0.0314\n%\nG05\n", false, true},
        {"M48\nINCH\nT01C0.0550\n%\nG05\nT00\nM30\n", false, true},
        {"M48\r\nINCH\r\nT1C0.0314\r\n", false, true},
        {"M48\nINCH,TZ\nT1C0.0314\n", false, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("f"));
        put_file(path, std::get<0>(c));
        QCOMPARE(written_by_gerber_writer(path), std::get<1>(c));
        QCOMPARE(written_by_drill_writer(path), std::get<2>(c));
    }
    // A folder of the name is no file of a set.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("r_CopperTop.gbr")));
    QCOMPARE(gerber_files_left(dir.path(), QStringLiteral("r")), QStringList());
}

QTEST_MAIN(tst_output_sets)
#include "tst_output_sets.moc"
