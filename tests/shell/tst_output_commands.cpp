// The Output menu's Gerber, Board and Drills and Drill commands and the
// Layers command on the real window: each opens its dialog on the board,
// which writes into a temporary folder; the overwrite question's No keeps
// the dialog open; a folder nothing may be written into reports its error
// and gets no file.

#include <QtTest>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/static_tables.h"
#include "dialogs/my_layers.h"
#include "modal_script.h"
#include "shell_fixture.h"
#include "support/read_only_folder.h"

namespace {

// Fills the output dialog's name and folder and presses its Ok.
std::function<void(QWidget *)> fill_and_accept(const QString &folder, const QString &name)
{
    // Folder and name are captured by value, because the step runs later, once the dialog is up,
    // when the caller's temporary strings are gone.
    return [folder, name](QWidget *modal) {
        // Matching by object name lets one helper serve dialogs that call their name field either
        // name_edit or root_edit. Line edits with other names keep their text.
        const QList<QLineEdit *> edits = modal->findChildren<QLineEdit *>();
        for (QLineEdit *edit : edits) {
            if (edit->objectName() == QLatin1String("folder_edit"))
                edit->setText(folder);
            else if (edit->objectName() == QLatin1String("name_edit")
                     || edit->objectName() == QLatin1String("root_edit"))
                edit->setText(name);
        }
        // The mnemonic ampersand is stripped before comparing, so "&Ok" matches while "OK" does
        // not. The return right after the click avoids touching the dialog's other buttons once it
        // may have closed.
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("Ok")) {
                button->click();
                return;
            }
        }
    };
}

// Returns bare names sorted by name, so a test can compare them with a literal list. Subfolders
// and hidden files are left out.
QStringList files_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Brings up the board of a new project, which is on tab 1. A failed QCOMPARE here leaves just this
// helper; the calling test records the failure but runs on.
void show_board(shell_fixture &f)
{
    f.open_project();
    f.window->tab_widget->setCurrentIndex(1);
    QCOMPARE(current_view, board_view);
}

}  // namespace

// Qt Test runs the private slots in the order declared. Each builds its own shell_fixture and
// opens a new project in it.
class tst_output_commands : public QObject {
    Q_OBJECT

private slots:
    void gerber_writes_and_no_keeps_the_dialog_open();
    void board_and_drills_and_drill();
    void read_only_folder_reports_and_writes_nothing();
    void layers_dialog_moves_the_active_layer();
};

void tst_output_commands::gerber_writes_and_no_keeps_the_dialog_open()
{
    shell_fixture f;
    show_board(f);
    // The loop sets the flag of every layer, clearing the others, so the expected file list does
    // not depend on which layers a new board outputs by default.
    for (int layer = 0; layer < layer_count; ++layer)
        board_view->layer_flags[layer].gerber_output = layer == layer_copper_top || layer == layer_silk_top;
    QTemporaryDir folder;
    {
        modal_script script;
        // The answer is queued before the trigger, since the dialog is answered while the trigger
        // call is still running.
        script.step(fill_and_accept(folder.path(), QStringLiteral("p")));
        QVERIFY(trigger_enabled(f.window->act_output_gerber));
        QVERIFY(script.done());
        QVERIFY(script.unexpected.isEmpty());
        QCOMPARE(script.seen.first().title, QStringLiteral("Gerber"));
    }
    // File names are the root typed in the dialog, an underscore and the layer's name: root "p"
    // gives p_CopperTop.gbr.
    QCOMPARE(files_in(folder.path()), (QStringList{"p_CopperTop.gbr", "p_SilkTop.gbr"}));
    QFile top(folder.filePath(QStringLiteral("p_CopperTop.gbr")));
    // A marker replaces the Gerber text, so a second run that wrote the file after all would show
    // up in the final comparison.
    QVERIFY(top.open(QIODevice::WriteOnly | QIODevice::Truncate));
    top.write("kept");
    top.close();
    // No: the dialog is still there for the next answer, nothing written.
    modal_script script;
    bool still_open = false;
    // Three windows are expected in this order: the Gerber dialog, the overwrite question, and the
    // Gerber dialog again.
    script.step(fill_and_accept(folder.path(), QStringLiteral("p")))
        .button(QStringLiteral("&No"))
        .step([&still_open](QWidget *modal) {
            still_open = qobject_cast<QDialog *>(modal) && modal->windowTitle() == QLatin1String("Gerber");
            // Without this reject the dialog would stay open and the trigger would not return.
            qobject_cast<QDialog *>(modal)->reject();
        });
    QVERIFY(trigger_enabled(f.window->act_output_gerber));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(still_open);
    // Entry 0 is the Gerber dialog, so the question is entry 1.
    QCOMPARE(script.seen.at(1).text, QStringLiteral("File already exists. Overwrite?"));
    QVERIFY(top.open(QIODevice::ReadOnly));
    QCOMPARE(top.readAll(), QByteArray("kept"));
}

void tst_output_commands::board_and_drills_and_drill()
{
    shell_fixture f;
    show_board(f);
    QTemporaryDir folder;
    modal_script script;
    script.step(fill_and_accept(folder.path(), QStringLiteral("bd")));
    QVERIFY(trigger_enabled(f.window->act_output_board_and_drills));
    QVERIFY(script.done());
    QCOMPARE(script.seen.first().title, QStringLiteral("Board and Drills"));
    // No drill file appears beside the board file, as the board has no holes.
    QCOMPARE(files_in(folder.path()), QStringList{"bd.gbr"});
    // A new board has no holes: Drill writes nothing and closes.
    modal_script drill;
    drill.step(fill_and_accept(folder.path(), QStringLiteral("d")));
    QVERIFY(trigger_enabled(f.window->act_output_drill));
    QVERIFY(drill.done());
    QVERIFY(drill.unexpected.isEmpty());
    QCOMPARE(drill.seen.first().title, QStringLiteral("Drill"));
    // The list is the one left by the first run; a file named after "d" would make it differ.
    QCOMPARE(files_in(folder.path()), QStringList{"bd.gbr"});
}

void tst_output_commands::read_only_folder_reports_and_writes_nothing()
{
    shell_fixture f;
    show_board(f);
    read_only_folder locked;
    // Where the folder cannot be made to refuse writes, the error could not occur, so the test is
    // skipped rather than failed.
    if (!locked.valid())
        QSKIP("no folder here refuses writes");
    modal_script script;
    bool still_open = false;
    // OK dismisses the error box, after which the Gerber dialog must come up again and be
    // rejected.
    script.step(fill_and_accept(locked.path(), QStringLiteral("r")))
        .button(QStringLiteral("OK"))
        .step([&still_open](QWidget *modal) {
            still_open = modal->windowTitle() == QLatin1String("Gerber");
            qobject_cast<QDialog *>(modal)->reject();
        });
    QVERIFY(trigger_enabled(f.window->act_output_gerber));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(still_open);
    // Just the start of the message is compared, leaving the file name and the reason after the
    // folder open.
    QVERIFY(script.seen.at(1).text.startsWith(QStringLiteral("Cannot write file ") + locked.path()));
    QVERIFY(files_in(locked.path()).isEmpty());
}

void tst_output_commands::layers_dialog_moves_the_active_layer()
{
    shell_fixture f;
    show_board(f);
    // Starting on the top copper layer makes the later check for the bottom one meaningful.
    QCOMPARE(board_view->active_layer, quint8(layer_copper_top));
    modal_script script;
    script.step([](QWidget *modal) {
        auto *table = modal->findChild<My_Layers *>();
        // Table rows count from layer_board, so a layer's row is its number minus layer_board.
        // visualRect answers in viewport coordinates, which is why the press goes to the viewport.
        const QRect cell = table->visualRect(table->model()->index(layer_copper_bottom - layer_board, 1));
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        modal->findChild<QPushButton *>(QStringLiteral("ok_button"))->click();
    });
    QVERIFY(trigger_enabled(f.window->act_documents_layers));
    QVERIFY(script.done());
    QCOMPARE(script.seen.first().title, QStringLiteral("Layers"));
    // The view's active layer and the layer box of the main window are checked separately, because
    // they must agree after Ok.
    QCOMPARE(board_view->active_layer, quint8(layer_copper_bottom));
    QCOMPARE(f.window->layer_box->currentText(), layer_table[layer_copper_bottom].key);
}

QTEST_MAIN(tst_output_commands)
#include "tst_output_commands.moc"
