// The length unit converter on the real window: conversions between the
// nine units with their single-precision rounding and "%g" formatting,
// typed input through the field's validator, the unit choice, the opening
// state per display unit, and opening it from the Tools menu.

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "design/program/program_state.h"
#include "design/records/static_tables.h"
#include "design/records/units.h"
#include "editors/win_converter.h"
#include "shell_fixture.h"
#include "support/test_support.h"

namespace {

// The index is the contract here: entry i names the unit shown by value_labels[i] and
// name_labels[i] of the dialog. A reordered label there must be reordered here too, or shown()
// reads the wrong value.
const char *const label_names[win_converter::label_count] = {"cm",   "dm",   "metre", "micron", "mm",
                                                             "feet", "inch", "thou",  "yards"};

// Reads the result as the user sees it, so rounding and formatting are tested along with the
// arithmetic. An unknown unit gives a text that equals no expected number, so the comparison fails
// visibly.
QString shown(const win_converter &w, const QString &unit)
{
    for (int i = 0; i < win_converter::label_count; ++i)
        if (unit == QLatin1String(label_names[i]))
            return w.value_labels[i]->text();
    return QStringLiteral("<no such label>");
}

// Chooses a unit as the user does: the entry becomes current, then activated.
void choose_unit(win_converter &w, const QString &unit)
{
    const int index = w.unit_box->findText(unit);
    // A failed check leaves only this helper, not the calling test, which then runs on with the
    // old unit.
    QVERIFY2(index >= 0, qPrintable(unit));
    w.unit_box->setCurrentIndex(index);
    // QComboBox emits activated() only for user interaction, not for setCurrentIndex(), so the
    // signal is sent by hand.
    emit w.unit_box->activated(index);
}

// Replaces the field's text keystroke by keystroke.
void type_value(win_converter &w, const QString &text)
{
    w.value_edit->setFocus();
    // Select all plus Backspace empties the field, which opens holding "1". With an empty text no
    // further key is sent, and this is how the "empty" row gets its blank field.
    w.value_edit->selectAll();
    QTest::keyClick(w.value_edit, Qt::Key_Backspace);
    QTest::keyClicks(w.value_edit, text);
}

}  // namespace

// Apart from the menu test, each test builds its own parentless converter. What they share is the
// global current_unit, which stands at 0 between tests; a test that changes it has to put it back.
class tst_converter : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the test functions and their data functions, so the tables are set up
    // before opening_state_data() walks measure_units.
    void initTestCase()
    {
        init_static_tables();
        current_unit = 0;
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        // Units left out of a row are not checked.
        QTest::addColumn<QStringList>("expected");  // "unit=shown" pairs

        QTest::newRow("1 inch") << "inch"
                                << "1" << QStringList{"cm=2.54",      "dm=0.254",  "metre=0.0254",
                                                      "micron=25400", "mm=25.4",   "feet=0.0833333",
                                                      "inch=1",       "thou=1000", "yards=0.0277778"};
        // "%g" keeps six significant digits and turns to exponent form below 0.0001, so 0.0000254
        // metre is shown as 2.54e-05.
        QTest::newRow("1 thou") << "thou"
                                << "1"
                                << QStringList{"metre=2.54e-05", "feet=8.33333e-05", "yards=2.77778e-05", "micron=25.4",
                                               "thou=1"};
        // A million has more digits than the six "%g" keeps, hence 1e+06; the 100000 micron of the
        // "1 dm" row still fits and stays plain.
        QTest::newRow("1 metre") << "metre"
                                 << "1" << QStringList{"micron=1e+06", "yards=1.09361", "metre=1", "cm=100", "mm=1000"};
        QTest::newRow("1 mm") << "mm"
                              << "1" << QStringList{"mm=1", "thou=39.3701", "micron=1000"};
        // Comma and point are both taken as the decimal mark, while the labels show a point either
        // way; the next row expects the same results.
        QTest::newRow("1,5 cm") << "cm"
                                << "1,5" << QStringList{"cm=1.5", "mm=15", "inch=0.590551"};
        QTest::newRow("1.5 cm") << "cm"
                                << "1.5" << QStringList{"cm=1.5", "mm=15", "inch=0.590551"};
        QTest::newRow("2 feet") << "feet"
                                << "2" << QStringList{"inch=24", "yards=0.666667", "feet=2", "mm=609.6"};
        QTest::newRow("3 yards") << "yards"
                                 << "3" << QStringList{"feet=9", "inch=108", "metre=2.7432"};
        QTest::newRow("1 dm") << "dm"
                              << "1" << QStringList{"cm=10", "dm=1", "micron=100000"};
        QTest::newRow("7 micron") << "micron"
                                  << "7" << QStringList{"micron=7", "mm=0.007", "thou=0.275591", "metre=7e-06"};
        // Ten digits are the most the field takes before the mark. Six significant digits round
        // 9999999999 to 1e+10, and times 914400 micron per yard it gives 9.144e+15.
        QTest::newRow("largest value, yards") << "yards"
                                              << "9999999999" << QStringList{"yards=1e+10", "micron=9.144e+15"};
        QStringList zeros;
        // Input without a digit counts as zero in all nine labels, rather than leaving the
        // previous results standing.
        for (const char *name : label_names)
            zeros << QStringLiteral("%1=0").arg(QLatin1String(name));
        QTest::newRow("empty") << "inch"
                               << "" << zeros;
        QTest::newRow("mark alone") << "mm"
                                    << "," << zeros;
        QTest::newRow("point alone") << "feet"
                                     << "." << zeros;
    }

    void conversions()
    {
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);

        win_converter w(nullptr, Qt::WindowFlags());
        choose_unit(w, unit);
        type_value(w, text);
        // Checked before the results, so that a keystroke refused by the validator is not mistaken
        // for a conversion error.
        QCOMPARE(w.value_edit->text(), text);
        for (const QString &pair : expected) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            // The unit name is compared along with the value so that a failure message tells which
            // label was wrong.
            QCOMPARE(name + QLatin1Char('=') + shown(w, name), pair);
        }
    }

    // Choosing a unit recomputes at once with the text already typed.
    void unit_choice_recomputes()
    {
        win_converter w(nullptr, Qt::WindowFlags());
        type_value(w, QStringLiteral("2,5"));
        // No unit has been chosen yet: current_unit 0 opens the dialog on mm, so mm repeats the
        // typed value. After inch is chosen the same text gives 2.5 * 25.4 = 63.5.
        QCOMPARE(shown(w, "mm"), QStringLiteral("2.5"));
        choose_unit(w, QStringLiteral("inch"));
        QCOMPARE(shown(w, "inch"), QStringLiteral("2.5"));
        QCOMPARE(shown(w, "mm"), QStringLiteral("63.5"));
        QCOMPARE(shown(w, "thou"), QStringLiteral("2500"));
    }

    // A refused key is dropped and typing goes on: in "1.2.3" the second point is lost but the 3
    // still lands, leaving "1.23".
    void validator_refusals_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("kept");

        QTest::newRow("second point") << "1.2.3"
                                      << "1.23";
        QTest::newRow("second comma") << "1,5,5"
                                      << "1,55";
        QTest::newRow("point after comma") << "4,2.1"
                                           << "4,21";
        // The limit of ten digits applies to each side of the mark separately, as the next row
        // shows for the decimals.
        QTest::newRow("eleventh digit before the mark") << "12345678901"
                                                        << "1234567890";
        QTest::newRow("eleventh digit after the mark") << "1.12345678901"
                                                       << "1.1234567890";
        QTest::newRow("sign") << "-3"
                              << "3";
        QTest::newRow("plus") << "+3"
                              << "3";
        // The e is refused like any other letter, so exponent notation cannot be typed even though
        // the labels may show it.
        QTest::newRow("letters") << "a1e5"
                                 << "15";
        QTest::newRow("space") << "1 2"
                               << "12";
        QTest::newRow("leading mark") << ",5"
                                      << ",5";
    }

    void validator_refusals()
    {
        QFETCH(QString, keys);
        QFETCH(QString, kept);

        win_converter w(nullptr, Qt::WindowFlags());
        // Real key events are needed, since QLineEdit::setText() bypasses the validator.
        type_value(w, keys);
        QCOMPARE(w.value_edit->text(), kept);
    }

    // Each display unit opens selected with 1 of it in all nine labels.
    void opening_state_data()
    {
        QTest::addColumn<int>("unit");
        for (int i = 0; i < measure_units.size(); ++i)
            QTest::newRow(qPrintable(measure_units[i].name)) << i;
    }

    void opening_state()
    {
        QFETCH(int, unit);
        current_unit = quint8(unit);
        win_converter w(nullptr, Qt::WindowFlags());
        // The constructor has already used the unit, so it is reset before the first check; a
        // failing check returns at once and would leave the changed unit to later tests.
        current_unit = 0;

        const QString name = measure_units[unit].name;
        QCOMPARE(w.windowTitle(), QStringLiteral("Length Unit Converter"));
        QVERIFY(w.isModal());
        QCOMPARE(w.value_edit->text(), QStringLiteral("1"));
        QCOMPARE(w.unit_box->count(), converter_units.size());
        QCOMPARE(w.unit_box->currentText(), name);
        QCOMPARE(shown(w, name), QStringLiteral("1"));
        for (int i = 0; i < win_converter::label_count; ++i) {
            QVERIFY(!w.value_labels[i]->text().isEmpty());
            QCOMPARE(w.name_labels[i]->text(), QString::fromLatin1(label_names[i]));
        }
        // 1 mm is 1 / 0.0254 = 39.3701 thou, a fixed number that shows the other labels are really
        // computed on opening.
        if (name == QLatin1String("mm"))
            QCOMPARE(shown(w, "thou"), QStringLiteral("39.3701"));
    }

    void escape_closes()
    {
        win_converter w(nullptr, Qt::WindowFlags());
        w.show();
        // The dialog has to be visible first, otherwise the final check would pass without Escape
        // doing anything.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void opened_from_tools_menu()
    {
        shell_fixture fixture;
        modal_answer answer;
        // Arranged before the trigger, because the modal dialog holds up trigger() until it is
        // closed.
        answer_next_modal(&answer, QStringLiteral("Ok"));
        fixture.window->act_tools_length_unit_converter->trigger();
        QVERIFY(answer.answered);
        QCOMPARE(answer.title, QStringLiteral("Length Unit Converter"));
        // Built on the stack and gone once it returns.
        QVERIFY(fixture.window->findChildren<win_converter *>().isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// Supplies main() with a QApplication; the moc output is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(tst_converter)
#include "tst_converter.moc"
