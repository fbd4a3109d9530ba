// The standard file dialogs: captions, start folders, filters, options,
// the extension added to saved names and the question before a file is
// replaced, answered in the real dialogs.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "design/program/program_state.h"
#include "dialogs/file_dialogs.h"
#include "modal_script.h"
#include "support/test_support.h"

namespace {

using open_function = QString (*)(QWidget *);
using save_function = QString (*)(QWidget *, const QString &);

// Turns slashes into backslashes on Windows and changes nothing elsewhere, so one expected path
// serves every platform.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Creates a one-byte file in a folder that must already exist. A failed QVERIFY here marks the
// test as failed but returns only from this helper, so the caller runs on.
void touch(const QString &path)
{
    // The file is closed when this object goes out of scope, so it is complete on disk before a
    // dialog looks for it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

}  // namespace

// Function pointers can be test data columns only once their types are known to QMetaType. The
// macro specialises a template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(open_function)
Q_DECLARE_METATYPE(save_function)

class tst_file_dialogs : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row as well as each plain test, so every row starts with new folders.
    void init();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row.
    void add_missing_extension_data();
    void add_missing_extension();
    void open_dialogs_data();
    void open_dialogs();
    void save_dialogs_data();
    void save_dialogs();
    void open_returns_native_path();
    void proposed_path_fills_the_name();
    void proposed_folder_is_the_start();
    void typed_name_gets_the_extension();
    void replacing_is_asked_for_the_final_name();
    void another_extension_asks_before_replacing();
    void folder_chooser();

private:
    std::unique_ptr<test_environment> environment;
    QString root;
};

void tst_file_dialogs::init()
{
    // The new environment is built before the old one is released by the assignment, so for a
    // moment both exist.
    environment = std::make_unique<test_environment>();
    root = environment->path();
    for (const char *folder : {"projects", "sdt", "pcb", "font"})
        QVERIFY(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder)));
    // This folder is given with native separators and the other three with forward slashes. The
    // tests compare native paths, so the dialogs have to cope with both forms.
    project_dir = native(root + QStringLiteral("/projects"));
    symbol_library_dir = root + QStringLiteral("/sdt");
    footprint_library_dir = root + QStringLiteral("/pcb");
    vector_font_dir = root + QStringLiteral("/font");
}

// The rule behind the rows: the path must end in a dot and the exact extension, with case
// counting; otherwise both are appended and nothing is replaced.
void tst_file_dialogs::add_missing_extension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("result");
    QTest::newRow("has it") << "board.pdf"
                            << "pdf"
                            << "board.pdf";
    QTest::newRow("none") << "board"
                          << "pdf"
                          << "board.pdf";
    QTest::newRow("other case") << "board.PDF"
                                << "pdf"
                                << "board.PDF.pdf";
    QTest::newRow("other extension") << "plan.txt"
                                     << "pdf"
                                     << "plan.txt.pdf";
    QTest::newRow("project") << "/a/b/c.tvn"
                             << "tvn"
                             << "/a/b/c.tvn";
    // A trailing dot is not taken as half of the extension, so ".ssf" follows it and two dots
    // result.
    QTest::newRow("dot only") << "x."
                              << "ssf"
                              << "x..ssf";
    // Only the end of the path counts. The ".tvn" inside the folder name does not stand in for the
    // missing one of the file.
    QTest::newRow("folder with dot") << "/a.tvn/b"
                                     << "tvn"
                                     << "/a.tvn/b.tvn";
}

void tst_file_dialogs::add_missing_extension()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, result);
    // The leading :: is needed because this member function has the same name and would hide the
    // free function.
    QCOMPARE(::add_missing_extension(path, extension), result);
    // A null path is what a cancelled dialog gives. It must stay null and not turn into a file
    // named just ".pdf".
    QVERIFY(::add_missing_extension(QString(), extension).isNull());
}

void tst_file_dialogs::open_dialogs_data()
{
    QTest::addColumn<open_function>("function");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("filter");
    // The cast turns the function into a pointer of exactly the column's type, which Qt Test
    // checks when the row is filled.
    QTest::newRow("project") << open_function(open_project_dialog) << "Open Project"
                             << "projects"
                             << "Ardvin Project (*.tvn)";
    // "<app>" is no folder but a marker: open_dialogs() replaces it with the Projects folder
    // beside the program, which is known only at run time.
    QTest::newRow("examples") << open_function(open_project_dialog_in_projects) << "Open Project"
                              << "<app>"
                              << "Ardvin Project (*.tvn)";
    QTest::newRow("symbol") << open_function(open_symbol_dialog) << "Open Schematic Symbol File"
                            << "sdt"
                            << "Ardvin Schematic Symbol File (*.ssf)";
    QTest::newRow("footprint") << open_function(open_footprint_dialog) << "Open PCB footprint File"
                               << "pcb"
                               << "Ardvin PCB Footprint File (*.pff)";
    QTest::newRow("glyph") << open_function(open_char_dialog) << "Open Char Symbol File"
                           << "font"
                           << "Ardvin Char Symbol File (*.chr)";
}

void tst_file_dialogs::open_dialogs()
{
    QFETCH(open_function, function);
    QFETCH(QString, caption);
    QFETCH(QString, folder);
    QFETCH(QString, filter);
    QString expected_folder = root + QLatin1Char('/') + folder;
    if (folder == "<app>") {
        // The Projects folder beside the program; it stays, since other
        // runs of the test may be using it.
        expected_folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Projects");
        // mkpath() also succeeds when the folder is already there, so repeated runs do no harm.
        QVERIFY(QDir().mkpath(expected_folder));
    }
    modal_script script;
    // The answer has to be queued before the call, because the function under test does not return
    // until its modal dialog is closed.
    script.cancel();
    QVERIFY(function(nullptr).isNull());
    QVERIFY(script.done());
    const modal_script::seen_window &seen = script.seen.first();
    QCOMPARE(seen.class_name, QStringLiteral("QFileDialog"));
    QCOMPARE(seen.title, caption);
    // absolutePath() and native() bring the expected folder into the form in which the script
    // recorded the dialog's own.
    QCOMPARE(seen.directory, native(QDir(expected_folder).absolutePath()));
    QCOMPARE(seen.filters, QStringList{filter});
    // A dialog drawn by the platform is no Qt widget that the script could read and answer, so
    // this option matters to the tests too.
    QVERIFY(seen.non_native);
    QVERIFY(!seen.resolves_symlinks);
    QVERIFY(!seen.save);
}

// The extension is listed without its dot, as the dialog's default suffix is expected to be.
void tst_file_dialogs::save_dialogs_data()
{
    QTest::addColumn<save_function>("function");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("extension");
    QTest::newRow("pdf") << save_function(save_pdf_dialog) << "Print to PDF"
                         << "projects"
                         << "Acrobat Reader (*.pdf)"
                         << "pdf";
    QTest::newRow("project") << save_function(save_project_dialog) << "Save Project"
                             << "projects"
                             << "Ardvin Project (*.tvn)"
                             << "tvn";
    QTest::newRow("symbol") << save_function(save_symbol_dialog) << "Save Schematic Symbol File"
                            << "sdt"
                            << "Ardvin Schematic Symbol File (*.ssf)"
                            << "ssf";
    QTest::newRow("footprint") << save_function(save_footprint_dialog) << "Save PCB Footprint File"
                               << "pcb"
                               << "Ardvin PCB Footprint File (*.pff)"
                               << "pff";
    QTest::newRow("glyph") << save_function(save_char_dialog) << "Save Char Symbol File"
                           << "font"
                           << "Ardvin Char Symbol File (*.chr)"
                           << "chr";
}

void tst_file_dialogs::save_dialogs()
{
    QFETCH(save_function, function);
    QFETCH(QString, caption);
    QFETCH(QString, folder);
    QFETCH(QString, filter);
    QFETCH(QString, extension);
    modal_script script;
    script.cancel();
    // Nothing proposed: the dialog starts in its type's folder.
    QVERIFY(function(nullptr, QString()).isNull());
    QVERIFY(script.done());
    // This refers to an element of the script's list, which grows with the next dialog and may
    // then move its elements. All use of it therefore ends before the second call.
    const modal_script::seen_window &seen = script.seen.first();
    QCOMPARE(seen.title, caption);
    QCOMPARE(seen.directory, native(root + QLatin1Char('/') + folder));
    QCOMPARE(seen.name, QString());
    QCOMPARE(seen.filters, QStringList{filter});
    QCOMPARE(seen.default_suffix, extension);
    QVERIFY(seen.non_native);
    QVERIFY(!seen.resolves_symlinks);
    QVERIFY(seen.save);

    // A typed name comes back in the type's folder, with its extension.
    script.file(QStringLiteral("part"));
    // The script that has just run out takes a further step. For the PDF row, "part" must come
    // back as part.pdf in the projects folder.
    QCOMPARE(function(nullptr, QString()),
             native(root + QLatin1Char('/') + folder + QStringLiteral("/part.") + extension));
    QVERIFY(script.done());
}

void tst_file_dialogs::open_returns_native_path()
{
    touch(root + QStringLiteral("/sdt/opamp.ssf"));
    modal_script script;
    // The bare name is resolved against the dialog's start folder, which is the symbol library set
    // in init().
    script.file(QStringLiteral("opamp.ssf"));
    QCOMPARE(open_symbol_dialog(nullptr), native(root + QStringLiteral("/sdt/opamp.ssf")));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
}

void tst_file_dialogs::proposed_path_fills_the_name()
{
    // Save As of a titled file opens in its folder with its name filled in.
    QDir().mkpath(root + QStringLiteral("/elsewhere"));
    // Only the folder exists, not amp.tvn: a proposed path is split into folder and name without
    // the file having to be there.
    const QString proposed = native(root + QStringLiteral("/elsewhere/amp.tvn"));
    modal_script script;
    script.cancel();
    QVERIFY(save_project_dialog(nullptr, proposed).isNull());
    QCOMPARE(script.seen.first().directory, native(root + QStringLiteral("/elsewhere")));
    QCOMPARE(script.seen.first().name, QStringLiteral("amp.tvn"));
}

void tst_file_dialogs::proposed_folder_is_the_start()
{
    QDir().mkpath(root + QStringLiteral("/other"));
    modal_script script;
    script.cancel();
    // The last part of this path is an existing folder, so it becomes the start and the name stays
    // empty, unlike amp.tvn in the test above.
    QVERIFY(save_project_dialog(nullptr, native(root + QStringLiteral("/other"))).isNull());
    QCOMPARE(script.seen.first().directory, native(root + QStringLiteral("/other")));
    QCOMPARE(script.seen.first().name, QString());
}

void tst_file_dialogs::typed_name_gets_the_extension()
{
    struct row {
        const char *typed;
        const char *result;
    };
    // Two mechanisms share the work. Qt's default suffix goes only onto a name that has none, so
    // "board" becomes board.pdf in the dialog. "plan.txt" and "board.PDF" already have a suffix
    // and get ".pdf" after the dialog.
    for (const row &r : {row{"board", "board.pdf"}, row{"board.pdf", "board.pdf"}, row{"board.PDF", "board.PDF.pdf"},
                         row{"plan.txt", "plan.txt.pdf"}}) {
        modal_script script;
        script.file(QLatin1String(r.typed));
        QCOMPARE(save_pdf_dialog(nullptr, QString()),
                 native(root + QStringLiteral("/projects/") + QLatin1String(r.result)));
        // The first two rows both end in board.pdf, yet no question about replacing comes up: the
        // function returns a name and creates no file.
        QVERIFY(script.unexpected.isEmpty());
    }
}

void tst_file_dialogs::replacing_is_asked_for_the_final_name()
{
    // "proj" names proj.tvn, which exists: the dialog asks before it is
    // replaced.
    touch(root + QStringLiteral("/projects/proj.tvn"));
    {
        modal_script script;
        // "No" closes only the question. The file dialog comes back and needs an answer of its
        // own, hence the final cancel.
        script.file(QStringLiteral("proj")).button(QStringLiteral("&No")).cancel();
        QVERIFY(save_project_dialog(nullptr, QString()).isNull());
        QVERIFY(script.done());
        // The three windows are the file dialog, the question and the file dialog again.
        QCOMPARE(script.seen.size(), 3);
        QCOMPARE(script.seen[1].class_name, QStringLiteral("QMessageBox"));
        // The question names the file with its extension although only "proj" was typed, so the
        // suffix is added before the dialog looks for an existing file.
        QVERIFY(script.seen[1].text.contains(QStringLiteral("proj.tvn")));
        QVERIFY(script.unexpected.isEmpty());
    }
    {
        modal_script script;
        script.file(QStringLiteral("proj")).button(QStringLiteral("&Yes"));
        // "Yes" only lets the path through. Overwriting the file is left to the caller.
        QCOMPARE(save_project_dialog(nullptr, QString()), native(root + QStringLiteral("/projects/proj.tvn")));
        QVERIFY(script.done());
        QVERIFY(script.unexpected.isEmpty());
    }
}

void tst_file_dialogs::another_extension_asks_before_replacing()
{
    // plan.txt becomes plan.txt.pdf after the dialog; that file exists.
    touch(root + QStringLiteral("/projects/plan.txt.pdf"));
    {
        modal_script script;
        // The file dialog itself has no reason to ask, as there is no plan.txt. The question comes
        // from the code that runs after it, and "No" leads back to a file dialog.
        script.file(QStringLiteral("plan.txt")).button(QStringLiteral("&No")).cancel();
        QVERIFY(save_pdf_dialog(nullptr, QString()).isNull());
        QVERIFY(script.done());
        QCOMPARE(script.seen[1].title, QStringLiteral("Print to PDF"));
        // The text has the bare file name, not the whole path, and the title of the box repeats
        // the caption of the dialog.
        QCOMPARE(script.seen[1].text, QStringLiteral("plan.txt.pdf already exists.\nDo you want to replace it?"));
        // Asked again with the name the user typed.
        QCOMPARE(script.seen[2].class_name, QStringLiteral("QFileDialog"));
        QCOMPARE(script.seen[2].name, QStringLiteral("plan.txt"));
        QVERIFY(script.unexpected.isEmpty());
    }
    {
        modal_script script;
        script.file(QStringLiteral("plan.txt")).button(QStringLiteral("&Yes"));
        // After "Yes" the path with the added extension is returned, not the plan.txt that the
        // dialog delivered.
        QCOMPARE(save_pdf_dialog(nullptr, QString()), native(root + QStringLiteral("/projects/plan.txt.pdf")));
        QVERIFY(script.done());
    }
}

void tst_file_dialogs::folder_chooser()
{
    QDir().mkpath(root + QStringLiteral("/out/gerber"));
    // Filled in by the step below while the chooser is open. Capturing it by reference works
    // because the variable outlives the script.
    bool folders_only = false;
    modal_script script;
    // A step of its own is needed to look at the dialog's options while it is still open. It must
    // also answer the dialog, or the call would never return.
    script.step([&folders_only](QWidget *modal) {
        // The cast gives null for any other kind of window, so the test below then ends as false
        // instead of crashing.
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        folders_only =
            dialog && dialog->testOption(QFileDialog::ShowDirsOnly) && dialog->fileMode() == QFileDialog::Directory;
        modal_script::type_and_accept(modal, QStringLiteral("gerber"));
    });
    // This second step waits for the second chooser at the end of the test, since steps are used
    // up in order across calls.
    script.cancel();
    QCOMPARE(choose_directory_dialog(nullptr, QStringLiteral("Output folder"), root + QStringLiteral("/out")),
             native(root + QStringLiteral("/out/gerber")));
    QVERIFY(folders_only);
    QCOMPARE(script.seen.first().title, QStringLiteral("Output folder"));
    QCOMPARE(script.seen.first().directory, native(root + QStringLiteral("/out")));
    QVERIFY(script.seen.first().non_native);
    // A cancelled chooser gives a null string, just as the file dialogs do.
    QVERIFY(choose_directory_dialog(nullptr, QStringLiteral("Output folder"), root).isNull());
    QVERIFY(script.done());
}

// Supplies main() with a QApplication, without which no file dialog could be opened.
QTEST_MAIN(tst_file_dialogs)
#include "tst_file_dialogs.moc"
