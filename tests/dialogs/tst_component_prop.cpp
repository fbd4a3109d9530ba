// The component properties dialog in a project and in library mode: what
// Ok answers, what it refuses (with the warning, the dialog left open and
// the component untouched), and the ungated-pin editor's refusals.

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "design/my_component.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_ungated_pins_edit.h"
#include "shell_fixture.h"

namespace {

// A symbol part on the project's first sheet.
myComponent *add_symbol(const QString &ident, qint32 idstamp)
{
    auto *c = new myComponent;
    c->ident = ident;
    c->idstamp = idstamp;
    c->alias = QStringLiteral("R");
    c->value = QStringLiteral("10k");
    c->ungatedpins = QStringLiteral("8;VCC;4;GND");
    c->footprintlink = QStringLiteral("SMD/r0805.pff");
    current_view->components.append(c);
    return c;
}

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
        for (myComponent *c : {r1, r2}) {
            current_view->components.removeAll(c);
            delete c;
        }
    }
};

}  // namespace

class tst_component_prop : public QObject {
    Q_OBJECT

private slots:
    void init() { qputenv("LC_ALL", "C"); }
    void project_mode_answers_the_typed_values();
    void refusals_data();
    void refusals();
    void library_mode_on_the_edited_symbol();
    void ungated_pin_editor_refusals_data();
    void ungated_pin_editor_refusals();
};

void tst_component_prop::project_mode_answers_the_typed_values()
{
    project_fixture f;
    win_component_prop dialog(f.shell.window.get(), standard_dialog_flags(), f.r1, 0);
    QVERIFY(!dialog.alias_combo && dialog.ident_field && dialog.value_field && dialog.footprint_field);
    QVERIFY(!dialog.devices_table);
    // Only a pin's net can be changed in a project.
    QVERIFY(!dialog.ungated_add_button->isEnabled() && !dialog.ungated_remove_button->isEnabled());
    QCOMPARE(dialog.ungated_pins_table->rowCount(), 2);
    // Untouched, Ok is no change: the table's sorted order is not one.
    dialog.accept();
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
    QCOMPARE(normalized_pairs(edited.result.ungatedpins), normalized_pairs(f.r1->ungatedpins));
    // The dialog itself changes nothing.
    QCOMPARE(f.r1->ident, QStringLiteral("R1"));
    QCOMPARE(f.r1->value, QStringLiteral("10k"));
}

void tst_component_prop::refusals_data()
{
    QTest::addColumn<bool>("library");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty ident") << false << ""
                                 << "Name can't be empty";
    QTest::newRow("another's ident") << false << "R2"
                                     << "Duplicated Ident. Change it.";
    QTest::newRow("empty alias") << true << ""
                                 << "Alias can't be empty";
    QTest::newRow("blank alias") << true << "   "
                                 << "Alias can't be empty";
}

void tst_component_prop::refusals()
{
    QFETCH(bool, library);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    project_fixture f;
    win_component_prop dialog(f.shell.window.get(), standard_dialog_flags(), f.r1, library ? 1 : 0);
    const component_property_values before = dialog.result;
    dialog.show();
    if (library)
        dialog.alias_combo->setEditText(typed);
    else
        dialog.ident_field->setText(typed);
    modal_answer box;
    answer_next_modal(&box, QStringLiteral("OK"));
    dialog.accept();
    QVERIFY(box.answered);
    QCOMPARE(box.title, QStringLiteral("Warning"));
    QCOMPARE(box.text, warning);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.QDialog::result(), 0);
    QCOMPARE(dialog.result.ident, before.ident);
    QCOMPARE(dialog.result.alias, before.alias);
    QCOMPARE(f.r1->ident, QStringLiteral("R1"));
    QCOMPARE(f.r1->alias, QStringLiteral("R"));
}

void tst_component_prop::library_mode_on_the_edited_symbol()
{
    shell_fixture shell;
    shell.open_symbol();
    myComponent *own = current_view->own_component;
    QVERIFY(own);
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
    QCOMPARE(normalized_pairs(dialog.result.devices), normalized_pairs(own->devices));
}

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
    win_ungated_pins_edit editor(shell.window.get(), standard_dialog_flags(), -1, QString(), QString());
    QVERIFY(editor.pin_field->text().isEmpty() && editor.net_field->text().isEmpty());
    editor.show();
    editor.pin_field->setText(pin);
    editor.net_field->setText(net);
    modal_answer box;
    if (!accepted)
        answer_next_modal(&box, QString());
    editor.accept();
    QCOMPARE(box.answered, !accepted);
    QCOMPARE(box.text, warning);
    QCOMPARE(editor.result() == QDialog::Accepted, accepted);
}

QTEST_MAIN(tst_component_prop)
#include "tst_component_prop.moc"
