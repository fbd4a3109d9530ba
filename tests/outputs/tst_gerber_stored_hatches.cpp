// The Gerber files of a board whose stored hatch the fill would not have
// given, and the box that names the planes a fill for the files leaves
// without copper, on a shipped example opened in the window. A plane left
// without its hatch on a board saved filled, a hatch line outside its
// plane's outline or one that runs neither along a row nor a column: the
// board opens sketched, and the files hold the planes filled for the board
// as it stands. On a board read as filled, a stored hatch that holds no
// copper goes into the files as it is, and the box names its plane.

#include <QtTest>

#include <QLineEdit>
#include <QRegularExpression>
#include <memory>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/stored/stored_file.h"
#include "design_steps.h"
#include "dialogs/dialog_common.h"
#include "document_edits.h"
#include "outputs/win_gerber.h"
#include "shell_fixture.h"
#include "support/test_support.h"

namespace {

QString layer_file(const QString &folder, int layer)
{
    return folder + QStringLiteral("/board_") + layer_table[layer].key + QStringLiteral(".gbr");
}

// The Gerber dialog writing the files of the layers into the folder under
// the root name "board"; the box the dialog shows when made, if any, is
// answered into made, and the one after the files, if any, into after.
int write_layers(const QString &folder, const QList<int> &layers, modal_answer &made, modal_answer &after)
{
    for (int l = 0; l < layer_count; ++l)
        current_view->layer_flags[l].gerber_output = layers.contains(l) ? 1 : 0;
    answer_next_modal(&made, QStringLiteral("OK"));
    win_gerber dialog(nullptr, standard_dialog_flags(), 0);
    dialog.folder_edit->setText(folder);
    dialog.name_edit->setText(QStringLiteral("board"));
    dialog.show();
    answer_next_modal(&after, QStringLiteral("OK"));
    dialog.accept();
    return dialog.result();
}

QByteArray file_of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString example_text()
{
    QFile example(source_dir() + QStringLiteral("/Projects/blinker_555.tvn"));
    QByteArray text;
    if (!example.open(QIODevice::ReadOnly) || !unpack_stored_bytes(example.readAll(), text))
        return QString();
    return QString::fromUtf8(text);
}

// A plane of the example's grid with an empty stored hatch, its mark given
// as the attribute text.
QString empty_plane(const char *layer, const char *points, const char *net, const char *mark)
{
    return QStringLiteral("\n    <groundplane layer=\"%1\" points=\"%2\" net=\"%3\" spacing=\"1000\" grid=\"2500\" "
                          "lines=\"\"%4 />")
        .arg(QLatin1String(layer), QLatin1String(points), QLatin1String(net), QLatin1String(mark));
}

constexpr const char *board_outline = "-67500,-47500,102500,-47500,102500,67500,-67500,67500";

// The example with the planes added after its own, which keeps its hatch,
// opened in the window with the board shown.
bool open_example_with(shell_fixture &shell, const QString &added)
{
    const QString text = example_text();
    const QRegularExpressionMatch found =
        QRegularExpression(QStringLiteral("<groundplane layer=\"CopperBottom\"[^>]*/>")).match(text);
    if (!found.hasMatch())
        return false;
    if (!shell.open_text(QStringLiteral("changed.tvn"), QString(text).insert(found.capturedEnd(), added).toUtf8()))
        return false;
    show_view(shell.window.get(), board_view);
    return true;
}

}  // namespace

class tst_gerber_stored_hatches : public QObject {
    Q_OBJECT
private slots:
    void hatches_the_fill_did_not_give_are_filled_again_data();
    void hatches_the_fill_did_not_give_are_filled_again();
    void planes_the_files_hold_no_copper_of_are_named();
    void empty_stored_hatches_of_a_filled_board_are_named();
    void board_and_drills_names_the_empty_planes_it_takes();
    void an_empty_plane_beside_nets_that_differ_is_named();
};

void tst_gerber_stored_hatches::hatches_the_fill_did_not_give_are_filled_again_data()
{
    // The example's one plane, on the bottom; each row changes its text.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("top_plane");
    const QString plane = QStringLiteral("(<groundplane layer=\"CopperBottom\"[^>]*) lines=\"([^\"]*)\"");
    QTest::newRow("a plane without its hatch beside a filled one")
        << plane
        << QStringLiteral("\\1 lines=\"\\2\" />\n    <groundplane layer=\"CopperTop\" "
                          "points=\"-67500,-47500,102500,-47500,102500,67500,-67500,67500\" net=\"GND\" "
                          "spacing=\"2500\" grid=\"2500\" style=\"1\"")
        << true;
    // A stroke of 18 inches across the board and beyond.
    QTest::newRow("a hatch line outside its plane's outline")
        << plane << QStringLiteral("\\1 lines=\"\\2,-900000,-500,900000,-500\"") << false;
    QTest::newRow("a hatch line along neither a row nor a column")
        << plane << QStringLiteral("\\1 lines=\"\\2,-50000,-30000,50000,40000\"") << false;
    QTest::newRow("a hatch line one unit outside")
        << plane << QStringLiteral("\\1 lines=\"\\2,-67501,0,-60000,0\"") << false;
}

// The files of the changed example hold the copper of the example's own
// fill (the plane is where it was) and that of the added plane, as a fill
// gives them, and nothing of the stored strokes.
void tst_gerber_stored_hatches::hatches_the_fill_did_not_give_are_filled_again()
{
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(bool, top_plane);
    QTemporaryDir filled;
    {
        shell_fixture shell;
        QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
        show_view(shell.window.get(), board_view);
        QVERIFY(!board_view->ground_plane_sketch);
        modal_answer made, after;
        QCOMPARE(write_layers(filled.path(), {layer_copper_top, layer_copper_bottom}, made, after),
                 int(QDialog::Accepted));
        QVERIFY(!made.answered && !after.answered);
    }
    shell_fixture shell;
    QString text = example_text();
    QVERIFY(!text.isEmpty());
    const QString changed = QString(text).replace(QRegularExpression(pattern), replacement);
    QVERIFY(changed != text);
    QVERIFY(shell.open_text(QStringLiteral("changed.tvn"), changed.toUtf8()));
    const QString path = shell.environment.path() + QStringLiteral("/changed.tvn");
    show_view(shell.window.get(), board_view);
    QVERIFY(board_view->ground_plane_sketch);

    QTemporaryDir folder;
    modal_answer made, after;
    QCOMPARE(write_layers(folder.path(), {layer_copper_top, layer_copper_bottom}, made, after), int(QDialog::Accepted));
    QCOMPARE(made.text, QStringLiteral("Ground Planes are only sketched."));
    QVERIFY(!after.answered);
    QCOMPARE(file_of(layer_file(folder.path(), layer_copper_bottom)),
             file_of(layer_file(filled.path(), layer_copper_bottom)));
    const QByteArray top = file_of(layer_file(folder.path(), layer_copper_top));
    const QByteArray top_before = file_of(layer_file(filled.path(), layer_copper_top));
    if (top_plane) {
        // The added plane is filled: the same hatch as the bottom's, but
        // where the top's copper keeps it away.
        QVERIFY(top.size() > top_before.size() + 1000);
    } else {
        QCOMPARE(top, top_before);
    }
    // Saved, the sketched board keeps no hatch; reopened it is sketched.
    QVERIFY(shell.window->save_to_file(path));
    QByteArray saved;
    QVERIFY(unpack_stored_bytes(file_of(path), saved));
    QVERIFY(!saved.contains("lines="));
}

// A fill for the files that leaves planes without copper names each, as
// the netlist update's report does; the files are written all the same.
void tst_gerber_stored_hatches::planes_the_files_hold_no_copper_of_are_named()
{
    shell_fixture shell;
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    show_view(shell.window.get(), board_view);
    const quint8 bottom = layer_copper_bottom;
    const QString on = QStringLiteral(" on ") + layer_table[bottom].name;
    // A net no sheet has; a strip narrower than a hatch line; a plane far
    // from the copper of its net; one far larger than the fill takes on.
    draw_ground_plane(QRect(200000, 0, 50000, 50000), QStringLiteral("NOWHERE"), bottom);
    draw_ground_plane(QRect(200000, 100000, 50000, 2000), QStringLiteral("GND"), bottom);
    draw_ground_plane(QRect(300000, 0, 50000, 50000), QStringLiteral("GND"), bottom);
    const qint32 side = 4100 * 2500;
    draw_ground_plane(QRect(-side / 2, -side / 2, side, side), QStringLiteral("GND"), layer_copper_top);
    QVERIFY(board_view->ground_plane_sketch);

    QTemporaryDir folder;
    modal_answer made, after;
    QCOMPARE(write_layers(folder.path(), {layer_copper_top, layer_copper_bottom}, made, after), int(QDialog::Accepted));
    QCOMPARE(made.text, QStringLiteral("Ground Planes are only sketched."));
    QVERIFY(after.answered);
    QCOMPARE(after.title, QStringLiteral("Ardvin"));
    QStringList lines = after.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeFirst(), QStringLiteral("The files hold no copper of these ground planes:"));
    lines.sort();
    QStringList expected{
        QStringLiteral("Ground plane GND") + on + QStringLiteral(" has no room for a hatch line: it has no hatch."),
        QStringLiteral("Ground plane GND") + on + QStringLiteral(" touches no copper of its net: it has no hatch."),
        QStringLiteral("Ground plane GND on ") + layer_table[layer_copper_top].name
            + QStringLiteral(" is too large to be filled: it has no hatch."),
        QStringLiteral("Ground plane NOWHERE") + on
            + QStringLiteral(" names a net that no sheet has: it has no hatch."),
    };
    expected.sort();
    QCOMPARE(lines, expected);
    QVERIFY(QFileInfo(layer_file(folder.path(), layer_copper_bottom)).size() > 1000);
}

// A board read as filled keeps a stored hatch that holds no copper, marked
// or not (earlier versions wrote a plane filled to nothing without the
// mark): the files hold it as stored, and the box names each such plane
// with what a fill of it would give now.
void tst_gerber_stored_hatches::empty_stored_hatches_of_a_filled_board_are_named()
{
    shell_fixture shell;
    // A strip narrower than a hatch line, marked as the writer marks a fill
    // that gave no copper; a net no sheet has; a plane far from the copper
    // of its net; and one over the board, which a fill now gives copper.
    QVERIFY(open_example_with(
        shell,
        empty_plane("CopperBottom", "200000,100000,250000,100000,250000,102000,200000,102000", "GND", " filled=\"Y\"")
            + empty_plane("CopperBottom", "200000,0,250000,0,250000,50000,200000,50000", "NOWHERE", "")
            + empty_plane("CopperBottom", "300000,0,350000,0,350000,50000,300000,50000", "GND", "")
            + empty_plane("CopperTop", board_outline, "GND", "")));
    QVERIFY(!board_view->ground_plane_sketch);

    QTemporaryDir folder;
    modal_answer after;
    for (int l = 0; l < layer_count; ++l)
        current_view->layer_flags[l].gerber_output = l == layer_copper_top || l == layer_copper_bottom ? 1 : 0;
    // No box when the dialog is made: the board is filled.
    win_gerber dialog(nullptr, standard_dialog_flags(), 0);
    dialog.folder_edit->setText(folder.path());
    dialog.name_edit->setText(QStringLiteral("board"));
    dialog.show();
    answer_next_modal(&after, QStringLiteral("OK"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(after.answered);
    QCOMPARE(after.title, QStringLiteral("Ardvin"));
    const QString bottom = QStringLiteral(" on ") + layer_table[layer_copper_bottom].name;
    // Layer by layer, as the files are written; each layer's in order.
    QCOMPARE(after.text, QStringLiteral("The files hold no copper of these ground planes:\n")
                             + QStringLiteral("Ground plane GND on ") + layer_table[layer_copper_top].name
                             + QStringLiteral(" has an empty stored hatch: Update Netlist fills it.\n")
                             + QStringLiteral("Ground plane GND") + bottom
                             + QStringLiteral(" has no room for a hatch line: it has no hatch.\n")
                             + QStringLiteral("Ground plane NOWHERE") + bottom
                             + QStringLiteral(" names a net that no sheet has: it has no hatch.\n")
                             + QStringLiteral("Ground plane GND") + bottom
                             + QStringLiteral(" touches no copper of its net: it has no hatch."));
    // The files hold the stored hatches, which stay as they were.
    QVERIFY(!board_view->ground_plane_sketch);
    int empty = 0;
    for (const object_data *o : board_view->scene->object_list)
        empty += o->kind == kind_groundplane && o->lines.isEmpty() ? 1 : 0;
    QCOMPARE(empty, 4);
    for (int layer : {int(layer_copper_top), int(layer_copper_bottom)}) {
        QString error;
        QCOMPARE(file_of(layer_file(folder.path(), layer)), dialog.write_layer_file(layer, error));
        QVERIFY(error.isEmpty());
    }
}

// Board and Drills writes the planes of the Board layer: an empty one of
// them is named, one on copper it does not take is not.
void tst_gerber_stored_hatches::board_and_drills_names_the_empty_planes_it_takes()
{
    shell_fixture shell;
    QVERIFY(open_example_with(shell, empty_plane("Board", board_outline, "GND", "")
                                         + empty_plane("CopperTop", board_outline, "GND", "")));
    QVERIFY(!board_view->ground_plane_sketch);
    QTemporaryDir folder;
    win_gerber dialog(nullptr, standard_dialog_flags(), 1);
    dialog.folder_edit->setText(folder.path());
    dialog.show();
    modal_answer after;
    answer_next_modal(&after, QStringLiteral("OK"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(after.answered);
    QCOMPARE(after.text, QStringLiteral("The files hold no copper of these ground planes:\nGround plane GND on ")
                             + layer_table[layer_board].name
                             + QStringLiteral(" touches no copper of its net: it has no hatch."));
}

// While a pad's net differs from the one the schematics give it, no fill
// tells what the plane would get: it is named for Update Netlist, and the
// pad keeps the net it has.
void tst_gerber_stored_hatches::an_empty_plane_beside_nets_that_differ_is_named()
{
    shell_fixture shell;
    QVERIFY(open_example_with(shell, empty_plane("CopperTop", board_outline, "GND", "")));
    QVERIFY(!board_view->ground_plane_sketch);
    node_data *moved = first_netted_pad_node(board_view);
    QVERIFY(moved);
    moved->net = 9999;
    QTemporaryDir folder;
    modal_answer made, after;
    QCOMPARE(write_layers(folder.path(), {layer_copper_top}, made, after), int(QDialog::Accepted));
    // No box comes when the dialog is made: the first answer takes the one
    // after the files.
    QVERIFY(made.answered);
    QCOMPARE(made.text, QStringLiteral("The files hold no copper of these ground planes:\nGround plane GND on ")
                            + layer_table[layer_copper_top].name
                            + QStringLiteral(" has an empty stored hatch: Update Netlist fills it."));
    QVERIFY(!after.answered);
    QCOMPARE(moved->net, 9999);
}

QTEST_MAIN(tst_gerber_stored_hatches)
#include "tst_gerber_stored_hatches.moc"
