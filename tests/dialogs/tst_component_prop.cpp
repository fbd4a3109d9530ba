// The component properties dialog in a project and in library mode: what
// Ok answers, what it refuses (with the warning, the dialog left open and
// the component untouched), and the ungated-pin editor's refusals.

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidgetItem>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler_read_devices.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_devices_edit.h"
#include "dialogs/win_ungated_pins_edit.h"
#include "modal_script.h"
#include "shell_fixture.h"

namespace {

// A symbol part on the project's first sheet.
myComponent *add_symbol(const QString &ident, qint32 idstamp)
{
    // The view's list takes the bare pointer; project_fixture removes and deletes it.
    auto *c = new myComponent;
    c->ident = ident;
    c->idstamp = idstamp;
    c->alias = QStringLiteral("R");
    c->value = QStringLiteral("10k");
    // Pairs of pin and net, here 8 on VCC and 4 on GND. Pin 8 comes before pin 4, so a table
    // sorted by pin shows another order than the stored one.
    c->ungatedpins = QStringLiteral("8;VCC;4;GND");
    c->footprintlink = QStringLiteral("SMD/r0805.pff");
    current_view->components.append(c);
    return c;
}

// An open project with two components that share everything but ident and idstamp. Most checks
// edit R1; R2 is there so that its ident is already taken.
struct project_fixture {
    shell_fixture shell;
    myComponent *r1 = nullptr;
    myComponent *r2 = nullptr;
    project_fixture()
    {
        shell.open_project();
        r1 = add_symbol(QStringLiteral("R1"), 1);
        r2 = add_symbol(QStringLiteral("R2"), 2);
    }
    ~project_fixture()
    {
        // This body runs before the shell member is destroyed, so the view still exists here and
        // doesn't keep pointers to deleted components.
        for (myComponent *c : {r1, r2}) {
            current_view->components.removeAll(c);
            delete c;
        }
    }
};

}  // namespace

// Each test function builds its own shell, so no open project or symbol is carried from one data
// row to the next. The tests set the dialog's widgets directly and call accept() or a slot, with a
// prepared answer wherever a modal window will open.
class tst_component_prop : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so code that reads LC_ALL
    // later sees the C locale and not the user's.
    void init() { qputenv("LC_ALL", "C"); }
    void project_mode_answers_the_typed_values();
    void refusals_data();
    void refusals();
    void library_mode_on_the_edited_symbol();
    void ungated_pin_editor_refusals_data();
    void ungated_pin_editor_refusals();
    void ungated_pin_editor_on_a_drawn_pin_number_data();
    void ungated_pin_editor_on_a_drawn_pin_number();
    void devices_editor_and_reader_agree_data();
    void devices_editor_and_reader_agree();
};

// Opens the dialog twice on the same component: first Ok without an edit, then Ok after four
// edits. The answer is read from the dialog's result, and the component itself has to keep its old
// values.
void tst_component_prop::project_mode_answers_the_typed_values()
{
    project_fixture f;
    // The last argument picks the mode, 0 for a project and 1 for the library. Fields that don't
    // belong to the mode are null, which is what the next checks look at.
    win_component_prop dialog(f.shell.window.get(), standard_dialog_flags(), f.r1, 0);
    QVERIFY(!dialog.alias_combo && dialog.ident_field && dialog.value_field && dialog.footprint_field);
    QVERIFY(!dialog.devices_table);
    // Only a pin's net can be changed in a project.
    QVERIFY(!dialog.ungated_add_button->isEnabled() && !dialog.ungated_remove_button->isEnabled());
    QCOMPARE(dialog.ungated_pins_table->rowCount(), 2);
    // Untouched, Ok is no change: the table's sorted order is not one.
    dialog.accept();
    // The dialog has a member named result that holds the answered values and hides QDialog's
    // function, hence the qualified call.
    QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
    QVERIFY(!dialog.is_changed());

    win_component_prop edited(f.shell.window.get(), standard_dialog_flags(), f.r1, 0);
    edited.ident_field->setText(QStringLiteral("R7"));
    edited.value_field->setText(QStringLiteral("4k7"));
    edited.pin_names_box->setChecked(true);
    edited.footprint_field->setText(QStringLiteral("SMD/r0603.pff"));
    edited.accept();
    QCOMPARE(edited.QDialog::result(), int(QDialog::Accepted));
    QVERIFY(edited.is_changed());
    QCOMPARE(edited.result.ident, QStringLiteral("R7"));
    QCOMPARE(edited.result.value, QStringLiteral("4k7"));
    QCOMPARE(edited.result.pinnamevisible, quint8(1));
    QCOMPARE(edited.result.footprintlink, QStringLiteral("SMD/r0603.pff"));
    // Both sides are normalized, because the answer may list the same pin and net pairs in another
    // order than the component does.
    QCOMPARE(normalized_pairs(edited.result.ungatedpins), normalized_pairs(f.r1->ungatedpins));
    // The dialog itself changes nothing.
    QCOMPARE(f.r1->ident, QStringLiteral("R1"));
    QCOMPARE(f.r1->value, QStringLiteral("10k"));
}

void tst_component_prop::refusals_data()
{
    // The library flag chooses the mode and with it the field that gets the typed text: the alias
    // box when true, the ident field when false.
    QTest::addColumn<bool>("library");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty ident") << false << ""
                                 << "Name can't be empty";
    // R2 is the ident of the fixture's second component, while the dialog edits R1.
    QTest::newRow("another's ident") << false << "R2"
                                     << "Duplicated Ident. Change it.";
    QTest::newRow("empty alias") << true << ""
                                 << "Alias can't be empty";
    QTest::newRow("blank alias") << true << "   "
                                 << "Alias can't be empty";
}

// Types one bad value, presses Ok and checks three things: the warning, that the dialog is still
// open, and that neither its result nor the component has changed.
void tst_component_prop::refusals()
{
    QFETCH(bool, library);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    project_fixture f;
    win_component_prop dialog(f.shell.window.get(), standard_dialog_flags(), f.r1, library ? 1 : 0);
    // A copy, taken before Ok, so that a result changed in spite of the refusal shows up below.
    const component_property_values before = dialog.result;
    // The dialog has to be shown first, or the visibility check after the refusal would tell
    // nothing about Ok closing it.
    dialog.show();
    if (library)
        dialog.alias_combo->setEditText(typed);
    else
        dialog.ident_field->setText(typed);
    modal_answer box;
    // Prepared before accept(), because the warning is modal and accept() doesn't return until it
    // is answered.
    answer_next_modal(&box, QStringLiteral("OK"));
    dialog.accept();
    QVERIFY(box.answered);
    QCOMPARE(box.title, QStringLiteral("Warning"));
    QCOMPARE(box.text, warning);
    QVERIFY(dialog.isVisible());
    // Zero is also the value of a dialog that hasn't finished, so it is the visibility check
    // before it that tells a refused Ok from a cancel.
    QCOMPARE(dialog.QDialog::result(), 0);
    QCOMPARE(dialog.result.ident, before.ident);
    QCOMPARE(dialog.result.alias, before.alias);
    QCOMPARE(f.r1->ident, QStringLiteral("R1"));
    QCOMPARE(f.r1->alias, QStringLiteral("R"));
}

// Edits the open symbol's own component: the alias is changed through the list, and the devices
// have to come through unchanged.
void tst_component_prop::library_mode_on_the_edited_symbol()
{
    shell_fixture shell;
    shell.open_symbol();
    myComponent *own = current_view->own_component;
    QVERIFY(own);
    // R0805 is stored first, but the table is sorted by device, so row 0 below has to show R0603.
    own->devices = QStringLiteral("R0805;SMD/r0805.pff;R0603;SMD/r0603.pff");
    win_component_prop dialog(shell.window.get(), standard_dialog_flags(), own, 1);
    QVERIFY(dialog.alias_combo && !dialog.ident_field && !dialog.value_field && !dialog.footprint_field);
    QCOMPARE(dialog.devices_table->rowCount(), 2);
    QCOMPARE(dialog.devices_table->item(0, 0)->text(), QStringLiteral("R0603"));
    // A list entry gives its letter alone.
    dialog.alias_combo->setCurrentIndex(dialog.alias_combo->findText(QStringLiteral("C   (Capacitor)")));
    dialog.accept();
    QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
    QVERIFY(dialog.is_changed());
    QCOMPARE(dialog.result.alias, QStringLiteral("C"));
    // Compared as normalized pairs, since the table's order differs from the stored one.
    QCOMPARE(normalized_pairs(dialog.result.devices), normalized_pairs(own->devices));
}

// An empty warning marks a row whose input is accepted; otherwise it is the exact text of the
// refusal.
void tst_component_prop::ungated_pin_editor_refusals_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("warning");
    QTest::newRow("free pin") << "14"
                              << "VCC"
                              << "";
    QTest::newRow("empty pin") << ""
                               << "VCC"
                               << "Invalid Pin. Change it.";
    QTest::newRow("pin 0") << "0"
                           << "VCC"
                           << "Invalid Pin. Change it.";
    QTest::newRow("blank net") << "14"
                               << "  "
                               << "Invalid Net. Change it.";
}

void tst_component_prop::ungated_pin_editor_refusals()
{
    QFETCH(QString, pin);
    QFETCH(QString, net);
    QFETCH(QString, warning);
    const bool accepted = warning.isEmpty();
    shell_fixture shell;
    shell.open_symbol();
    // Row -1 with an empty pin and net opens the editor for a new pair, so both fields start out
    // empty.
    win_ungated_pins_edit editor(shell.window.get(), standard_dialog_flags(), -1, QString(), QString());
    QVERIFY(editor.pin_field->text().isEmpty() && editor.net_field->text().isEmpty());
    editor.show();
    editor.pin_field->setText(pin);
    editor.net_field->setText(net);
    modal_answer box;
    // An answer is prepared just for the rows that expect a warning. In an accepted row the box
    // stays unanswered and its text empty, which equals the empty warning, so the comparisons
    // below serve both cases.
    if (!accepted)
        answer_next_modal(&box, QString());
    editor.accept();
    QCOMPARE(box.answered, !accepted);
    QCOMPARE(box.text, warning);
    QCOMPARE(editor.result() == QDialog::Accepted, accepted);
}

void tst_component_prop::ungated_pin_editor_on_a_drawn_pin_number_data()
{
    // The edited symbol draws pin 8.
    QTest::addColumn<bool>("project");
    // The index of the edited row, or -1 for a new one.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("pin");  // the row's pin, then the one typed
    QTest::addColumn<QString>("typed_pin");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("answered_net");
    // The number 8 is drawn, yet it is accepted here because the row already had it.
    QTest::newRow("project: only the net of pin 8") << true << 0 << "8"
                                                    << "8"
                                                    << "GND"
                                                    << ""
                                                    << "GND";
    QTest::newRow("project: blanks around the net") << true << 1 << "3"
                                                    << "3"
                                                    << " VCC "
                                                    << ""
                                                    << "VCC";
    // Same typed pin as in the next row but another outcome: this row was 8 before and stays 8,
    // whereas the next one changes from 9 to 8 and so collides with the drawn pin.
    QTest::newRow("symbol: only the net of pin 8") << false << 0 << "8"
                                                   << "8"
                                                   << "GND "
                                                   << ""
                                                   << "GND";
    QTest::newRow("symbol: a row moved onto pin 8") << false << 0 << "9"
                                                    << "8"
                                                    << "GND"
                                                    << "Duplicated Pin. Change it."
                                                    << "";
    QTest::newRow("symbol: a new pin 8") << false << -1 << ""
                                         << "8"
                                         << "GND"
                                         << "Duplicated Pin. Change it."
                                         << "";
    // Pin 9 isn't drawn and is free. The tab and the blanks around the net are dropped, which
    // leaves N1.
    QTest::newRow("symbol: a new pin 9, net in blanks") << false << -1 << ""
                                                        << "9"
                                                        << "\tN1  "
                                                        << ""
                                                        << "N1";
}

// Runs the editor against a pin numbered 8 that is drawn in the symbol, or in the selected
// component when a project is open. An unchanged pin number has to pass, and a change to a drawn
// one has to be refused.
void tst_component_prop::ungated_pin_editor_on_a_drawn_pin_number()
{
    QFETCH(bool, project);
    QFETCH(int, row);
    QFETCH(QString, pin);
    QFETCH(QString, typed_pin);
    QFETCH(QString, net);
    QFETCH(QString, warning);
    QFETCH(QString, answered_net);
    shell_fixture shell;
    // Who frees this pin depends on the mode: a scene takes ownership of what is inserted into it,
    // while in a project the test deletes it at the end.
    auto *drawn = new object_data(kind_pin);
    drawn->number = 8;
    myComponent component;
    if (project) {
        shell.open_project();
        // In a project the dialog's component is the one selected.
        component.idstamp = 1;
        component.add_object(drawn);
        // The view gets the address of a local object, so the component has to be out of the list
        // again before this function returns.
        current_view->components.append(&component);
        component.set_selected(1);
    } else {
        shell.open_symbol();
        current_scene->insert_object(drawn);
    }
    {
        // The inner block destroys the editor before the component and its pin are taken away.
        win_ungated_pins_edit editor(shell.window.get(), standard_dialog_flags(), row, pin, QStringLiteral("VCC"));
        editor.show();
        QCOMPARE(editor.pin_field->isEnabled(), !project);
        // setText also works on a disabled field. The project rows type the pin the row already
        // has, so this changes nothing there.
        editor.pin_field->setText(typed_pin);
        editor.net_field->setText(net);
        if (warning.isEmpty()) {
            QVERIFY(accept_quietly(editor));
            QCOMPARE(editor.net_field->text(), answered_net);
        } else {
            // Starts out true, so the check below fails unless the refused Ok sets it to false.
            bool accepted = true;
            const modal_answer box = accept_refused(editor, accepted);
            QCOMPARE(box.text, warning);
            QVERIFY(!accepted);
        }
    }
    // The selection and the view's entry are undone before the pin is deleted. In the symbol case
    // the scene owns the pin, and there is nothing to undo.
    if (project) {
        component.set_selected(0);
        current_view->components.removeAll(&component);
        delete drawn;
    }
}

void tst_component_prop::devices_editor_and_reader_agree_data()
{
    // Pairs of device and footprint as typed into the devices editor, and
    // the library browser's rows of the symbol saved with them: device rows
    // as device|footprint name|footprint path, a single device on the
    // file's own row as file|footprint name|footprint path.
    QTest::addColumn<QStringList>("entered");
    QTest::addColumn<QStringList>("listed");
    // Rows come sorted by device, so NE555D is listed first although it was typed second. The
    // footprint name is the file name without folder and suffix: THT/dip8.pff gives dip8.
    QTest::newRow("two devices") << QStringList{"NE555P", "THT/dip8.pff", "NE555D", "SMD/soic8.pff"}
                                 << QStringList{"NE555D|soic8|SMD/soic8.pff", "NE555P|dip8|THT/dip8.pff"};
    // The missing footprint stands between two filled values here and at the end in the next row.
    // Both have to give the same list, so an empty value may not shift the pairs after it.
    QTest::newRow("the first without footprint") << QStringList{"NE555P", "", "NE555D", "SMD/soic8.pff"}
                                                 << QStringList{"NE555D|soic8|SMD/soic8.pff", "NE555P||"};
    QTest::newRow("the last without footprint") << QStringList{"NE555D", "SMD/soic8.pff", "NE555P", ""}
                                                << QStringList{"NE555D|soic8|SMD/soic8.pff", "NE555P||"};
    QTest::newRow("one without footprint among three")
        << QStringList{"A", "THT/dip8.pff", "B", "", "C", "SMD/soic8.pff"}
        << QStringList{"A|dip8|THT/dip8.pff", "B||", "C|soic8|SMD/soic8.pff"};
    // An empty device name is kept as a row and sorts before the named one.
    QTest::newRow("a device without name")
        << QStringList{"", "SMD/soic8.pff", "NE555P", ""} << QStringList{"|soic8|SMD/soic8.pff", "NE555P||"};
    // One device gets no row of its own: its footprint goes onto the file's row, whose first
    // column stays "file".
    QTest::newRow("a single device") << QStringList{"NE555P", "THT/dip8.pff"} << QStringList{"file|dip8|THT/dip8.pff"};
    QTest::newRow("a single device without footprint") << QStringList{"NE555P", ""} << QStringList{"file||"};
}

// Sends device pairs through the whole round: typed into the editor, joined into one string by the
// dialog, shown again by a second dialog, then saved in a symbol file and read back by the library
// browser's reader. Both readings have to agree with what was typed.
void tst_component_prop::devices_editor_and_reader_agree()
{
    QFETCH(QStringList, entered);
    QFETCH(QStringList, listed);
    shell_fixture shell;
    shell.open_symbol();
    myComponent *own = current_view->own_component;
    QVERIFY(own);
    // The symbol starts without devices, so the result holds just the typed pairs.
    own->devices.clear();
    win_component_prop dialog(shell.window.get(), standard_dialog_flags(), own, 1);
    // Goes through the list two at a time: entry i is the device and i + 1 its footprint.
    for (int i = 0; i + 1 < entered.size(); i += 2) {
        modal_script script;
        // The step is set up before devices_add(), which opens the editor as a modal window and
        // waits for it. The captured references stay valid because the step runs inside that call.
        script.step([&](QWidget *modal) {
            auto *editor = qobject_cast<win_devices_edit *>(modal);
            // Some other window is closed and its fields left alone, so that devices_add() returns
            // and the test doesn't hang.
            if (!editor) {
                modal->close();
                return;
            }
            editor->device_field->setText(entered.at(i));
            editor->footprint_field->setText(entered.at(i + 1));
            editor->findChild<QPushButton *>(QStringLiteral("ok_button"))->click();
        });
        dialog.devices_add();
        // Confirms that the step has run and that no window came up beyond the expected one.
        QVERIFY(script.done() && script.unexpected.isEmpty());
    }
    QVERIFY(accept_quietly(dialog));
    const QString devices = dialog.result.devices;

    // The rows as the component dialog shows them again.
    auto shown_rows = [](const win_component_prop &shown) {
        QStringList rows;
        for (int r = 0; r < shown.devices_table->rowCount(); ++r)
            rows << shown.devices_table->item(r, 0)->text() + '|' + shown.devices_table->item(r, 1)->text();
        return rows;
    };
    // The answered string is put back into the component, so the second dialog has to split it
    // into the same rows, empty names and footprints included.
    own->devices = devices;
    win_component_prop again(shell.window.get(), standard_dialog_flags(), own, 1);
    QCOMPARE(shown_rows(again), shown_rows(dialog));

    // The rows as the library browser lists them.
    const QString path = shell.environment.path() + QStringLiteral("/ic.ssf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The devices string is escaped here, as it goes into an XML attribute and may hold characters
    // that would end it.
    file.write(pack_stored_text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinschsymbol>\n"
                                "<ardvinschsymbol version=\"1.4.5\">\n  <symbol idstamp=\"0\" partcount=\"1\" "
                                "alias=\"U\" name=\"U***\" value=\"\" devices=\""
                                + devices.toHtmlEscaped().toUtf8() + "\">\n  </symbol>\n</ardvinschsymbol>\n"));
    file.close();
    // Plays the part of the browser's row for the file. The columns read below are 0 for the name,
    // 1 for the footprint name and 3 for the footprint path.
    QTreeWidgetItem file_row(QStringList{"file", "", "ic.ssf", ""});
    QList<QTreeWidgetItem *> created;
    xml_sax_handler_read_devices reader;
    QVERIFY(reader.parse_file(path, &file_row, &created));
    QStringList rows;
    for (int r = 0; r < file_row.childCount(); ++r) {
        const QTreeWidgetItem *row = file_row.child(r);
        rows << row->text(0) + '|' + row->text(1) + '|' + row->text(3);
    }
    // Without child rows the single device was put on the file's own row, so that row is compared
    // instead.
    if (rows.isEmpty())
        rows << file_row.text(0) + '|' + file_row.text(1) + '|' + file_row.text(3);
    QCOMPARE(rows, listed);
    // Device rows name the devices the dialog shows, in its order.
    if (file_row.childCount() > 0) {
        // The dialog's table has just device and footprint path, so columns 0 and 3 are joined the
        // same way. The lists are compared as they stand, which checks the order too.
        QStringList reader_pairs;
        for (int r = 0; r < file_row.childCount(); ++r)
            reader_pairs << file_row.child(r)->text(0) + '|' + file_row.child(r)->text(3);
        QCOMPARE(reader_pairs, shown_rows(dialog));
    }
}

QTEST_MAIN(tst_component_prop)
#include "tst_component_prop.moc"
