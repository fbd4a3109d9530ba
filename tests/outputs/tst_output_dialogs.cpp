// The Gerber, Board and Drills and Drill dialogs on a document built in
// code, writing into temporary folders: the names they form, the overwrite
// and deletion questions, and writes that fail (missing or read-only folder,
// full disk, a value outside the number format) leaving every old file as it
// was and the dialog open.

#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>

#include "canvas/canvas_fixture.h"
#include "canvas/view/current_document.h"
#include "design/program/program_state.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/init_resources.h"
#include "dialogs/my_layers.h"
#include "outputs/output_sets.h"
#include "outputs/win_drill.h"
#include "outputs/win_gerber.h"
#include "support/full_disk.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"

namespace {

QByteArray read_file(const QString &path)
{
    // A missing file reads as "(missing)", so a failed comparison tells it from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void put_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // On failure QVERIFY leaves this helper only: the failure is recorded and the calling test
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList files_in(const QString &folder)
{
    // Hidden files are listed too, so a temporary file left behind by a failed write shows up.
    // Sorting by name lets the tests compare whole lists.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A board with a track on the top copper and a through via.
struct small_board {
    test_document doc{false};
    small_board()
    {
        // Lengths are in 100000ths of an inch and y is negated on output: the via at (100000,
        // 50000) comes out at X1.0000 Y-0.5000. Its hole of 3149 is 0.03149 inch, written cut to
        // four decimals as 0.0314.
        doc.add_wire(doc.add_node(0, 0), doc.add_node(100000, 0), 1500, layer_copper_top);
        doc.add_pad(doc.add_node(100000, 50000), 6000, 6000, 3149, layer_copper_top, layer_copper_bottom, 0, kind_via);
        // Every layer starts unflagged and the ground plane unsketched, so a test gets files only
        // for the layers it flags, and no warning box it did not ask for.
        for (int layer = 0; layer < layer_count; ++layer)
            doc.view->layer_flags[layer].gerber_output = 0;
        doc.view->ground_plane_sketch = 0;
    }
};

}  // namespace

class tst_output_dialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void names_from_the_current_file();
    void gerber_writes_the_flagged_layers();
    void overwrite_question();
    void board_and_drills();
    void failed_writes_leave_everything_as_it_was();
    void full_disk();
    void value_outside_the_format();
    void ground_plane_warning();
    void drill_pairs_and_deletion();
    void emptied_folder_is_the_working_one();
};

void tst_output_dialogs::initTestCase()
{
    // Runs once, before all the tests. The version is fixed because the first line of a Gerber
    // file carries it and is compared below.
    init_resources();
    program_version = QStringLiteral("1.4.5");
}

void tst_output_dialogs::init()
{
    // Runs before each test. Without the reset, the path that one test gives the current file
    // would fill the name and folder fields in the next.
    init_canvas_globals();
    current_file_path = QString();
}

void tst_output_dialogs::names_from_the_current_file()
{
    // The dialogs are not handed a document: they work on the current one, so a board has to exist
    // before a dialog is made.
    small_board board;
    {
        // The last argument picks the kind of output: 0 for one file per flagged layer, 1 for the
        // single board and drills file. With no current file the name is empty and the folder is
        // the working one.
        win_gerber dialog(nullptr, standard_dialog_flags(), 0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Gerber"));
        QCOMPARE(dialog.name_edit->text(), QString());
        QCOMPARE(dialog.folder_edit->text(), QStringLiteral("."));
        QVERIFY(dialog.layers);
        QCOMPARE(dialog.layers->mode, 'G');
    }
    // The path need not exist, since no dialog is accepted here: it is only split into the folder
    // "/x" and the name "board", without its extension.
    current_file_path = QStringLiteral("/x/board.tvn");
    win_gerber gerber(nullptr, standard_dialog_flags(), 0);
    QCOMPARE(gerber.name_edit->text(), QStringLiteral("board"));
    QCOMPARE(gerber.folder_edit->text(), QStringLiteral("/x"));
    QVERIFY(!gerber.only_selected->isChecked());
    // This kind adds its own ending to the name, so its file does not take the plain name of the
    // board, and it offers no choice of layers.
    win_gerber both(nullptr, standard_dialog_flags(), 1);
    QCOMPARE(both.windowTitle(), QStringLiteral("Board and Drills"));
    QCOMPARE(both.name_edit->text(), QStringLiteral("board_board_and_drills"));
    QVERIFY(!both.layers);
    win_drill drill(nullptr, standard_dialog_flags());
    QCOMPARE(drill.windowTitle(), QStringLiteral("Drill"));
    // A drill file is named after both layers of its pair, in order, so each pair of layers has a
    // file of its own.
    QCOMPARE(drill.drill_file_name(layer_copper_top, layer_copper_bottom),
             QStringLiteral("/x/board_from_Top_to_Bottom.drl"));
}

void tst_output_dialogs::gerber_writes_the_flagged_layers()
{
    small_board board;
    QTemporaryDir folder;
    board.doc.view->layer_flags[layer_copper_top].gerber_output = 1;
    board.doc.view->layer_flags[layer_mask_bottom].gerber_output = 1;
    {
        // No flagged layer: nothing asked, nothing written, closed.
        board.doc.view->layer_flags[layer_copper_top].gerber_output = 0;
        board.doc.view->layer_flags[layer_mask_bottom].gerber_output = 0;
        win_gerber dialog(nullptr, standard_dialog_flags(), 0);
        dialog.folder_edit->setText(folder.path());
        // An empty answer goes with no box expected. The text that comes back is that of the box,
        // so an empty one shows that nothing was asked.
        QCOMPARE(accept_answering(dialog, QString()), QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(files_in(folder.path()).isEmpty());
        board.doc.view->layer_flags[layer_copper_top].gerber_output = 1;
        board.doc.view->layer_flags[layer_mask_bottom].gerber_output = 1;
    }
    win_gerber dialog(nullptr, standard_dialog_flags(), 0);
    dialog.folder_edit->setText(folder.path());
    dialog.name_edit->setText(QStringLiteral("run"));
    QCOMPARE(accept_answering(dialog, QString()), QString());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Each name is the root, an underscore and the layer's name; the layers left unflagged give no
    // file.
    QCOMPARE(files_in(folder.path()), (QStringList{"run_CopperTop.gbr", "run_MaskBottom.gbr"}));
    const QByteArray top = read_file(folder.filePath(QStringLiteral("run_CopperTop.gbr")));
    QVERIFY(top.startsWith("G04 Gerber R-274X file produced by Ardvin 1.4.5*\n"));
    // D01 draws to a point and D03 flashes a pad at one. The numbers have four decimals and no
    // point: x of 100000 is 1.0000 inch, written 010000, and y of 50000 is -0.5000, written
    // -005000. The line breaks around the text make it match a whole line.
    QVERIFY(top.contains("\nX010000Y00001D01*\n"));
    QVERIFY(top.contains("\nX010000Y-005000D03*\n"));
    QVERIFY(top.endsWith("M02*\n"));
    // The via shows on the bottom mask as well, at the same point as on the copper.
    QVERIFY(read_file(folder.filePath(QStringLiteral("run_MaskBottom.gbr"))).contains("X010000Y-005000D03*"));
}

void tst_output_dialogs::overwrite_question()
{
    small_board board;
    board.doc.view->layer_flags[layer_copper_top].gerber_output = 1;
    board.doc.view->layer_flags[layer_silk_top].gerber_output = 1;
    QTemporaryDir folder;
    const QString top = folder.filePath(QStringLiteral("b_CopperTop.gbr"));
    const QString silk = folder.filePath(QStringLiteral("b_SilkTop.gbr"));
    put_file(top, "old top");
    put_file(silk, "old silk");
    win_gerber dialog(nullptr, standard_dialog_flags(), 0);
    dialog.folder_edit->setText(folder.path());
    dialog.name_edit->setText(QStringLiteral("b"));
    // No: nothing written, the dialog open with its fields.
    QCOMPARE(accept_answering(dialog, QStringLiteral("No")), QStringLiteral("File already exists. Overwrite?"));
    QVERIFY(dialog.isVisible());
    // Rejected is also the result a dialog starts with, so it is the visibility checked above that
    // proves the dialog did not close.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(read_file(top), QByteArray("old top"));
    QCOMPARE(dialog.name_edit->text(), QStringLiteral("b"));
    // Yes: one question for both, both overwritten.
    QCOMPARE(accept_answering(dialog, QStringLiteral("Yes")), QStringLiteral("File already exists. Overwrite?"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(read_file(top).startsWith("G04 "));
    QVERIFY(read_file(silk).startsWith("G04 "));
    // Only the drill name of the same root: the question comes too.
    QTemporaryDir other;
    put_file(other.filePath(QStringLiteral("b_Hole.drl")), "drill");
    // Neither of the two Gerber files this run would write exists in the folder, so the drill file
    // alone brings the question.
    win_gerber again(nullptr, standard_dialog_flags(), 0);
    again.folder_edit->setText(other.path());
    again.name_edit->setText(QStringLiteral("b"));
    QCOMPARE(accept_answering(again, QStringLiteral("No")), QStringLiteral("File already exists. Overwrite?"));
    QCOMPARE(files_in(other.path()), QStringList{"b_Hole.drl"});
}

void tst_output_dialogs::board_and_drills()
{
    small_board board;
    QTemporaryDir folder;
    win_gerber dialog(nullptr, standard_dialog_flags(), 1);
    dialog.folder_edit->setText(folder.path());
    dialog.name_edit->setText(QStringLiteral("bd"));
    QCOMPARE(accept_answering(dialog, QString()), QString());
    // No layer is flagged on this board, yet the file is written: this kind of output does not
    // depend on the flags.
    QCOMPARE(files_in(folder.path()), QStringList{"bd.gbr"});
    const QByteArray text = read_file(folder.filePath(QStringLiteral("bd.gbr")));
    // The hole of 3149 becomes a round aperture of 0.0314 inch, flashed once at the via. The track
    // lies on the copper, which this file leaves out, so nothing is drawn with D01.
    QVERIFY(text.contains("%ADD10C,0.0314*%"));
    QVERIFY(text.contains("D10*\nX010000Y-005000D03*\n"));
    QVERIFY(!text.contains("D01*"));
}

void tst_output_dialogs::failed_writes_leave_everything_as_it_was()
{
    small_board board;
    board.doc.view->layer_flags[layer_copper_top].gerber_output = 1;
    board.doc.view->layer_flags[layer_copper_bottom].gerber_output = 1;
    // A folder that does not exist, and one nothing may be written into.
    QTemporaryDir parent;
    read_only_folder locked;
    QStringList folders{parent.filePath(QStringLiteral("missing"))};
    if (locked.valid())
        folders << locked.path();
    else
        qWarning("no read-only folder here: only the missing folder is tried");
    for (const QString &folder : qAsConst(folders)) {
        win_gerber gerber(nullptr, standard_dialog_flags(), 0);
        gerber.folder_edit->setText(folder);
        gerber.name_edit->setText(QStringLiteral("r"));
        const QString text = accept_answering(gerber, QStringLiteral("OK"));
        // Two layers are flagged, but the box names the first file, the top copper. What follows
        // the line break is the system's reason, which differs between the two folders and so is
        // not compared.
        QVERIFY2(text.startsWith(QStringLiteral("Cannot write file ") + folder + QStringLiteral("/r_CopperTop.gbr:\n")),
                 qPrintable(text));
        QVERIFY(gerber.isVisible());
        QCOMPARE(gerber.result(), int(QDialog::Rejected));
        win_drill drill(nullptr, standard_dialog_flags());
        drill.folder_edit->setText(folder);
        drill.root_edit->setText(QStringLiteral("r"));
        // There are no earlier drill files in either folder, so no deletion question comes first
        // and the one box is the failure.
        QVERIFY(accept_answering(drill, QStringLiteral("OK")).startsWith(QStringLiteral("Cannot write file ")));
        QCOMPARE(drill.result(), int(QDialog::Rejected));
    }
    QVERIFY(files_in(parent.path()).isEmpty());
    QVERIFY(files_in(locked.path()).isEmpty());
}

// Inside this class the plain name full_disk means this method, so the helper type of the same
// name is written with a leading "::".
void tst_output_dialogs::full_disk()
{
    small_board board;
    for (int layer = layer_board; layer < layer_count; ++layer)
        board.doc.view->layer_flags[layer].gerber_output = 1;
    ::full_disk disk;
    QVERIFY(disk.valid());
    // The old file has to be written before the disk is filled, while there is still room for it.
    put_file(disk.file_path(QStringLiteral("f_CopperTop.gbr")), "old top");
    disk.fill();
    win_gerber dialog(nullptr, standard_dialog_flags(), 0);
    dialog.folder_edit->setText(disk.path());
    dialog.name_edit->setText(QStringLiteral("f"));
    modal_answer overwrite;
    // Two boxes come in a row. This answer, set up first, takes the overwrite question; the OK
    // given to accept_answering then takes the box about the failure.
    answer_next_modal(&overwrite, QStringLiteral("Yes"));
    const QString text = accept_answering(dialog, QStringLiteral("OK"));
    QVERIFY(overwrite.answered);
    QVERIFY2(text.startsWith(QStringLiteral("Cannot write file ")), qPrintable(text));
    QVERIFY2(text.endsWith(disk.reason()), qPrintable(text));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    disk.release();
    // The old file whole, no new file half written beside it.
    QCOMPARE(read_file(disk.file_path(QStringLiteral("f_CopperTop.gbr"))), QByteArray("old top"));
    QStringList left = files_in(disk.path());
    // The file that fills the disk belongs to the helper, not to the output run, and is left out
    // of the comparison.
    left.removeAll(QStringLiteral(".filler"));
    QCOMPARE(left, QStringList{"f_CopperTop.gbr"});
}

void tst_output_dialogs::value_outside_the_format()
{
    small_board board;
    board.doc.view->layer_flags[layer_silk_top].gerber_output = 1;
    board.doc.view->layer_flags[layer_copper_top].gerber_output = 1;
    // An x of 12000000 is 120 inches, past the 100 the format can hold. The box quotes the value
    // as 120.00000.
    board.doc.add_pad(board.doc.add_node(12000000, 0), 6000, 6000, 3000, layer_copper_top, layer_copper_bottom);
    QTemporaryDir folder;
    win_gerber dialog(nullptr, standard_dialog_flags(), 0);
    dialog.folder_edit->setText(folder.path());
    const QString text = accept_answering(dialog, QStringLiteral("OK"));
    QVERIFY2(text.contains(QStringLiteral("120.00000")) && text.contains(QStringLiteral("100 inches")),
             qPrintable(text));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    win_drill drill(nullptr, standard_dialog_flags());
    drill.folder_edit->setText(folder.path());
    // The pad has a hole from top to bottom, so the drill file meets the same limit.
    QVERIFY(accept_answering(drill, QStringLiteral("OK")).contains(QStringLiteral("100 inches")));
    // The via and the track are within range, but one value outside it stops the whole run: no
    // layer and no pair of holes gets a file.
    QVERIFY(files_in(folder.path()).isEmpty());
}

void tst_output_dialogs::ground_plane_warning()
{
    // Both kinds of output warn in the same way, so the three cases are run for each.
    for (int mode : {0, 1}) {
        small_board board;
        {
            // Sketched, but no plane: no warning.
            // (A box would wait for ever and fail the test by its time limit.)
            board.doc.view->ground_plane_sketch = 1;
            win_gerber dialog(nullptr, standard_dialog_flags(), mode);
        }
        auto *plane = new object_data(kind_groundplane);
        plane->layer = layer_copper_bottom;
        board.doc.add(plane);
        {
            // The plane is there but not marked as sketched, so there is no warning either: it
            // takes both together.
            board.doc.view->ground_plane_sketch = 0;
            win_gerber dialog(nullptr, standard_dialog_flags(), mode);
        }
        board.doc.view->ground_plane_sketch = 1;
        modal_answer box;
        // Set up before the dialog is made, because the box comes from the constructor and holds
        // it until answered. The dialog itself is never accepted here.
        answer_next_modal(&box, QStringLiteral("OK"));
        win_gerber dialog(nullptr, standard_dialog_flags(), mode);
        QVERIFY(box.answered);
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, QStringLiteral("Ground Planes are only sketched."));
    }
}

void tst_output_dialogs::drill_pairs_and_deletion()
{
    small_board board;
    // The pair runs from bottom to top, the reverse of the via's. The order counts: this hole goes
    // to a file of its own and not into the via's.
    board.doc.add_pad(board.doc.add_node(0, 0), 6000, 6000, 3937, layer_copper_bottom, layer_copper_top);
    QTemporaryDir folder;
    const QString top = folder.filePath(QStringLiteral("d_from_Top_to_Bottom.drl"));
    put_file(top, "old");
    win_drill drill(nullptr, standard_dialog_flags());
    drill.folder_edit->setText(folder.path());
    drill.root_edit->setText(QStringLiteral("d"));
    // The count is of the drill files already in the folder, here the one put there above, not of
    // the two about to be written.
    QCOMPARE(accept_answering(drill, QStringLiteral("No")),
             QStringLiteral("All 1 previous drill file(s) will be deleted. Proceed?"));
    QCOMPARE(drill.result(), int(QDialog::Rejected));
    QCOMPARE(read_file(top), QByteArray("old"));
    accept_answering(drill, QStringLiteral("Yes"));
    QCOMPARE(drill.result(), int(QDialog::Accepted));
    QCOMPARE(files_in(folder.path()), (QStringList{"d_from_Bottom_to_Top.drl", "d_from_Top_to_Bottom.drl"}));
    // The whole file is compared: one tool of 0.0314 inch and one hole, the via's. The other pad's
    // hole of 3937 must not appear in it.
    QCOMPARE(read_file(top), QByteArray("M48\nINCH\nT1C0.0314\n%\nG05\nT1\nX1.0000Y-0.5000\nT00\nM30\n"));

    // Only single-layer pads: the old file is offered for deletion and goes.
    test_document smd(false);
    // The new document takes the board's place as the current one. Its pad has a hole size of 3000
    // but starts and ends on the same layer, so it gives no pair and no drill file.
    smd.add_pad(smd.add_node(0, 0), 6000, 6000, 3000, layer_copper_top, layer_copper_top);
    // Leaves one earlier file, the one from top to bottom, for the dialog to find and delete.
    QFile::remove(folder.filePath(QStringLiteral("d_from_Bottom_to_Top.drl")));
    win_drill again(nullptr, standard_dialog_flags());
    again.folder_edit->setText(folder.path());
    again.root_edit->setText(QStringLiteral("d"));
    accept_answering(again, QStringLiteral("Yes"));
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QVERIFY(files_in(folder.path()).isEmpty());
}

// A folder field the user emptied means the working folder: the files
// land there, not at the root of the disk.
void tst_output_dialogs::emptied_folder_is_the_working_one()
{
    small_board board;
    board.doc.view->layer_flags[layer_copper_top].gerber_output = 1;
    QTemporaryDir work;
    const QString started_in = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    // The working folder belongs to the whole process, and a failed check returns at once, so the
    // way back sits in a destructor. Declared after the temporary folder, it runs before that
    // folder is removed, which is then no longer the working one.
    struct back_to {
        QString folder;
        ~back_to() { QDir::setCurrent(folder); }
    } restore{started_in};

    // The names first: nothing is written where they would go wrong.
    win_drill drill(nullptr, standard_dialog_flags());
    drill.folder_edit->setText(QString());
    drill.root_edit->setText(QStringLiteral("e"));
    // An empty folder joined plainly to the name would give "/e_from_Top_to_Bottom.drl", at the
    // root. It has to count as "." instead.
    QCOMPARE(drill.drill_file_name(layer_copper_top, layer_copper_bottom),
             QStringLiteral("./e_from_Top_to_Bottom.drl"));
    QCOMPARE(gerber_layer_path(QString(), QStringLiteral("e"), layer_copper_top), QStringLiteral("./e_CopperTop.gbr"));

    win_gerber gerber(nullptr, standard_dialog_flags(), 0);
    gerber.folder_edit->setText(QString());
    gerber.name_edit->setText(QStringLiteral("e"));
    QCOMPARE(accept_answering(gerber, QString()), QString());
    win_gerber both(nullptr, standard_dialog_flags(), 1);
    both.folder_edit->setText(QString());
    both.name_edit->setText(QStringLiteral("e"));
    // The layer file written just before has the same root, yet no question comes: this kind looks
    // for its own name, "e.gbr", which is not there yet.
    QCOMPARE(accept_answering(both, QString()), QString());
    accept_answering(drill, QString());
    QCOMPARE(drill.result(), int(QDialog::Accepted));
    // The three kinds of output share the root "e" and their names do not collide, so all three
    // files stand side by side.
    QCOMPARE(files_in(work.path()), (QStringList{"e.gbr", "e_CopperTop.gbr", "e_from_Top_to_Bottom.drl"}));
}

QTEST_MAIN(tst_output_dialogs)
#include "tst_output_dialogs.moc"
