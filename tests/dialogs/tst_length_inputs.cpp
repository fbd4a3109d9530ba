// The shared inputs of the dialogs: length fields, page size, font and the
// pad and via block, driven through their real widgets.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "design/records/units.h"
#include "dialog_fixture.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/layout_size.h"
#include "support/test_support.h"

namespace {

// A window holding one input layout, as a dialog's grid would.
struct host {
    // Declared before column, whose initializer takes the address of window. Members are built in
    // declaration order, so swapping them would hand the layout a window not yet constructed.
    QWidget window;
    QVBoxLayout *column = new QVBoxLayout(&window);
    template <class L>
    L *hold(L *layout)
    {
        // Adding the layout hands it to the window's layout, and its widgets become children of
        // the window. That is why the tests create inputs with new and never delete them; the
        // pointers are good only while the host lives.
        column->addLayout(layout);
        return layout;
    }
};

bool is_red(const QLineEdit *edit)
{
    // Reads the Active colour group explicitly, so the answer does not depend on whether the
    // window has the focus. Only pure red counts as the mark.
    return edit->palette().color(QPalette::Active, QPalette::Text) == QColor(255, 0, 0);
}

// Replaces the edit's text by typing, as the user does.
void type_into(QLineEdit *edit, const QString &keys)
{
    // Real key events pass through the validator one at a time, so a refused character is simply
    // dropped and the later ones still arrive. setText would skip that filter. Empty keys leave
    // the field cleared by the Backspace.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (!keys.isEmpty())
        QTest::keyClicks(edit, keys);
}

QValidator::State pattern_state(const QLineEdit *edit)
{
    // validate() takes its text by non-const reference and may change it, so it gets a copy.
    QString text = edit->text();
    int position = 0;
    return edit->validator()->validate(text, position);
}

}  // namespace

class tst_length_inputs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { init_dialog_globals(); }
    // Runs before every test and every data row. Several tests change current_unit and do not put
    // it back, while others expect millimetres without setting them.
    void init() { init_dialog_globals(); }

    void code_values_are_kept_exactly_data();
    void code_values_are_kept_exactly();
    void code_value_outside_bounds_is_held_and_marked();
    void tiny_lengths_show_without_exponent();
    void typed_text_is_read_in_the_unit_data();
    void typed_text_is_read_in_the_unit();
    void typing_back_into_range_restores_the_field();
    void check_valid_warns_with_the_field_name();
    void pen_weight_form();
    void disabling_covers_label_edit_and_unit();

    void page_size_a4_landscape();
    void page_size_custom_inch();
    void page_size_of_no_format();
    void page_size_without_orientation();

    void font_input();

    void pad_types_and_layers_data();
    void pad_types_and_layers();
    void pad_values_read_back();
    void via_reads_one_diameter();
    void pad_length_out_of_range_is_refused_by_name();
};

void tst_length_inputs::code_values_are_kept_exactly_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("value");
    // Fourteen lengths in each of six units give 84 rows. They include both bounds, 1 and 100000,
    // and lengths that are not round in metric units, such as 5511, which is 1.39979 mm.
    const int values[] = {1, 5, 9, 99, 1499, 1500, 2200, 3149, 5000, 5511, 10000, 39370, 99999, 100000};
    for (int unit = 0; unit < 6; ++unit)
        for (int value : values)
            QTest::addRow("%s %d", qPrintable(measure_units.at(unit).name), value) << unit << value;
}

void tst_length_inputs::code_values_are_kept_exactly()
{
    QFETCH(int, unit);
    QFETCH(int, value);
    // Must be set before the fields are built, since a new field takes its unit from here.
    current_unit = quint8(unit);
    host h;

    // First path: the value handed to the constructor.
    auto *built = h.hold(new layout_length(QString(), value, 1, 100000));
    QCOMPARE(built->value, value);
    QVERIFY(built->valid);
    QCOMPARE(built->edit->text(), layout_length::field_text(value, quint8(unit)));

    // Second path: set_value on a field that already holds another length. 777 is not among the
    // tested values, so a match cannot be a leftover.
    auto *field = h.hold(new layout_length(QStringLiteral("Width"), 777, 1, 100000));
    field->set_value(value);
    QCOMPARE(field->value, value);
    QVERIFY(field->valid);
    QVERIFY(!is_red(field->edit));
    QCOMPARE(field->edit->text(), layout_length::field_text(value, quint8(unit)));
    QCOMPARE(field->unit_label->text(), measure_units.at(unit).name);
    // The field never shows text that its own pattern refuses.
    QVERIFY(pattern_state(field->edit) != QValidator::Invalid);

    // Showing the value in every other unit and back leaves it as it was.
    for (int other = 0; other < 6; ++other) {
        // Changing the unit may only change the text. If the value were read back from the rounded
        // text, it would drift a little with each unit passed through.
        field->set_unit(quint8(other));
        QCOMPARE(field->value, value);
        QVERIFY(field->valid);
    }
    field->set_unit(quint8(unit));
    QCOMPARE(field->value, value);
    QCOMPARE(field->edit->text(), layout_length::field_text(value, quint8(unit)));
}

void tst_length_inputs::code_value_outside_bounds_is_held_and_marked()
{
    host h;
    auto *field = h.hold(new layout_length(QString(), 5000, 1, 100000));
    // The value is held at the maximum, but the text still shows what was set: 200000 at 100000 to
    // the inch is 2 inches, or 50.8 mm.
    field->set_value(200000);
    QCOMPARE(field->value, 100000);
    QVERIFY(!field->valid);
    QVERIFY(is_red(field->edit));
    QCOMPARE(field->edit->text(), QStringLiteral("50.8"));
    // Below the minimum of 1 the value is held at 1, and the field is marked in the same way.
    field->set_value(0);
    QCOMPARE(field->value, 1);
    QVERIFY(!field->valid);
    // A length within the bounds clears the mark again, so invalid is not a lasting state.
    field->set_value(4000);
    QCOMPARE(field->value, 4000);
    QVERIFY(field->valid);
    QVERIFY(!is_red(field->edit));
}

void tst_length_inputs::tiny_lengths_show_without_exponent()
{
    current_unit = 1;  // inch
    host h;
    auto *field = h.hold(new layout_length(QString(), 5, 1, 100000));
    // 5 / 100000 inch. General number formatting switches to an exponent below 0.0001 and would
    // give 5e-05, which a user could not type back into the field.
    QCOMPARE(field->edit->text(), QStringLiteral("0.00005"));
    QCOMPARE(field->value, 5);
    field->set_unit(3);  // metre
    // 5 is 0.00000127 m, shown with six decimals as 0.000001. Reading that text back would give 3,
    // yet the value stays 5 because it is kept apart from the text.
    QCOMPARE(field->edit->text(), QStringLiteral("0.000001"));
    QCOMPARE(field->value, 5);
    QVERIFY(field->valid);
    QCOMPARE(layout_length::field_text(-7, 1), QStringLiteral("-0.00007"));
}

void tst_length_inputs::typed_text_is_read_in_the_unit_data()
{
    // Each row gives the bounds, the keys pressed, the text left in the field and the value read
    // from it. Keys and shown text differ where the validator refuses a character.
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");

    // An empty field holds the minimum but is not valid, so clearing a field does not silently
    // choose a length.
    QTest::newRow("empty, positive minimum") << 0 << 1 << 100000 << ""
                                             << "" << 1 << false;
    // 1.5 / 25.4 * 100000 is 5905.5, cut to 5905. The comma is read as a decimal mark but stays in
    // the text as typed.
    QTest::newRow("comma as decimal mark") << 0 << 1 << 100000 << "1,5"
                                           << "1,5" << 5905 << true;
    QTest::newRow("point as decimal mark") << 0 << 1 << 100000 << "1.5"
                                           << "1.5" << 5905 << true;
    QTest::newRow("whole number without mark") << 0 << 0 << 100000 << "12"
                                               << "12" << 47244 << true;
    // 2 inches are 200000, so the value stops at 100000 while the text keeps the 2.
    QTest::newRow("above the maximum holds it") << 1 << 1 << 100000 << "2"
                                                << "2" << 100000 << false;
    // 0.1 mm is 393, below the minimum of 1000.
    QTest::newRow("below the minimum holds it") << 0 << 1000 << 100000 << "0.1"
                                                << "0.1" << 1000 << false;
    // The first key of a negative number must not be flagged. It reads as 0, which lies within
    // these bounds.
    QTest::newRow("minus alone in a signed field") << 0 << -2000000 << 2000000 << "-"
                                                   << "-" << 0 << true;
    // A thou is 100 units, so -12.5 becomes -1250.
    QTest::newRow("negative length") << 2 << -2000000 << 2000000 << "-12.5"
                                     << "-12.5" << -1250 << true;
    // With a minimum of 0 the minus never reaches the text, and the remaining 3 mm read as 11811.
    QTest::newRow("minus refused when unsigned") << 0 << 0 << 100000 << "-3"
                                                 << "3" << 11811 << true;
    QTest::newRow("letters refused") << 0 << 1 << 100000 << "1a5"
                                     << "15" << 59055 << true;
    QTest::newRow("second mark refused") << 0 << 1 << 100000 << "1.5.2"
                                         << "1.52" << 5984 << true;
    // Six digits fit before the decimal mark. The 123456 mm left over are far above the maximum,
    // so the value is held there.
    QTest::newRow("seventh digit refused") << 0 << 1 << 100000 << "1234567"
                                           << "123456" << 100000 << false;
    QTest::newRow("inch") << 1 << 1 << 100000 << "0.05511"
                          << "0.05511" << 5511 << true;
    QTest::newRow("thou") << 2 << 1 << 100000 << "55.11"
                          << "55.11" << 5511 << true;
    // 0.0014 m, like 0.14 cm in the next row, is 5511.8 and is cut to 5511.
    QTest::newRow("metre") << 3 << 1 << 100000 << "0.0014"
                           << "0.0014" << 5511 << true;
    QTest::newRow("cm") << 4 << 1 << 100000 << "0.14"
                        << "0.14" << 5511 << true;
    // 1399 microns are 5507.87; rounding to nearest would give 5508.
    QTest::newRow("micron cuts toward zero") << 5 << 1 << 100000 << "1399"
                                             << "1399" << 5507 << true;
    // Reads as 0, which is valid here only because the minimum is 0.
    QTest::newRow("mark alone reads zero") << 0 << 0 << 100000 << "."
                                           << "." << 0 << true;
}

void tst_length_inputs::typed_text_is_read_in_the_unit()
{
    QFETCH(int, unit);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, value);
    QFETCH(bool, valid);

    current_unit = quint8(unit);
    host h;
    // The starting value lies within the bounds in every row: 1000 for a minimum of 1000, and 1
    // for a negative one. An invalid result can therefore only come from the typing.
    auto *field = h.hold(new layout_length(QString(), qMax(minimum, 1), minimum, maximum));
    type_into(field->edit, keys);
    QCOMPARE(field->edit->text(), shown);
    QCOMPARE(field->value, value);
    QCOMPARE(field->valid, valid);
    // The red text must agree with the valid flag in both directions, in every row.
    QCOMPARE(is_red(field->edit), !valid);
}

void tst_length_inputs::typing_back_into_range_restores_the_field()
{
    host h;
    auto *field = h.hold(new layout_length(QString(), 5000, 1, 100000));
    // 30 mm are 118110, above the maximum of 100000. Deleting the 0 leaves 3 mm, or 11811, which
    // must clear the mark without any call from the test.
    type_into(field->edit, QStringLiteral("30"));
    QVERIFY(!field->valid);
    QVERIFY(is_red(field->edit));
    QTest::keyClick(field->edit, Qt::Key_Backspace);  // "3"
    QCOMPARE(field->value, 11811);
    QVERIFY(field->valid);
    QVERIFY(!is_red(field->edit));
}

void tst_length_inputs::check_valid_warns_with_the_field_name()
{
    host h;
    auto *field = h.hold(new layout_length(QString(), 5000, 1, 100000));
    // check_valid returns true when the field is not valid. A valid field gives false and opens no
    // box, so nothing is prepared to answer one here.
    QVERIFY(!field->check_valid(QStringLiteral("Pad width")));

    type_into(field->edit, QString());
    modal_answer box;
    // Must be arranged before check_valid, which does not return until its message box is closed.
    answer_next_modal(&box);
    QVERIFY(field->check_valid(QStringLiteral("Pad width")));
    QVERIFY(box.answered);
    QCOMPARE(box.title, QStringLiteral("Warning"));
    QCOMPARE(box.text, QStringLiteral("Pad width parameter is not valid."));
}

void tst_length_inputs::pen_weight_form()
{
    host h;
    // The last argument selects the pen form: a combo of three weights takes the place of the edit
    // and the unit label, and both of those pointers stay null.
    auto *field = h.hold(new layout_length(QStringLiteral("Pen"), 1200, 0, 1000000, true));
    QVERIFY(!field->edit);
    QVERIFY(!field->unit_label);
    QCOMPARE(field->weight_combo->count(), 3);
    QCOMPARE(field->weight_combo->currentText(), QStringLiteral("SemiBold"));
    QCOMPARE(field->value, 1200);

    // Widths up to 1000 show the first weight, up to 1600 the second, and anything wider the
    // third. Only the shown weight is rounded: 9000 shows index 2, but the value stays 9000 and
    // not 2200.
    const struct {
        int width;
        int index;
    } weights[] = {{0, 0}, {1000, 0}, {1001, 1}, {1600, 1}, {1601, 2}, {2200, 2}, {9000, 2}};
    for (const auto &w : weights) {
        field->set_weight(w.width);
        QCOMPARE(field->weight_combo->currentIndex(), w.index);
        QCOMPARE(field->value, w.width);
    }

    const int chosen[] = {1000, 1600, 2200};
    // The loop above leaves index 2 selected, so the steps go 2, 0, 2, 1 and each one is a real
    // change. Starting with 2 would signal nothing and leave the value at 9000.
    for (int index : {0, 2, 1}) {
        field->weight_combo->setCurrentIndex(index);
        QCOMPARE(field->value, chosen[index]);
        QVERIFY(field->valid);
    }
}

void tst_length_inputs::disabling_covers_label_edit_and_unit()
{
    host h;
    auto *field = h.hold(new layout_length(QStringLiteral("Drill"), 3000, 1, 100000));
    QCOMPARE(field->label->text(), QStringLiteral("Drill"));
    // The three widgets are switched together, so a disabled length does not keep a live-looking
    // label or unit.
    field->set_disabled(true);
    QVERIFY(!field->label->isEnabled());
    QVERIFY(!field->edit->isEnabled());
    QVERIFY(!field->unit_label->isEnabled());
    field->set_enabled(true);
    QVERIFY(field->label->isEnabled() && field->edit->isEnabled() && field->unit_label->isEnabled());

    auto *unlabelled = h.hold(new layout_length(QString(), 3000, 1, 100000));
    // With an empty name no label is made at all, so code using the label has to allow for null.
    QVERIFY(!unlabelled->label);
}

void tst_length_inputs::page_size_a4_landscape()
{
    host h;
    // The width is larger than the height, so the page starts as landscape.
    auto *page = h.hold(new layout_size(3, 1169289, 826770, true));
    QCOMPARE(page->format_combo->count(), 24);
    QCOMPARE(page->format_combo->currentText(), QStringLiteral("A4"));
    QCOMPARE(page->format_index, 3);
    QVERIFY(page->landscape_radio->isChecked());
    QVERIFY(page->landscape);
    // A named format fixes the size, so neither length can be typed.
    QVERIFY(!page->width_field->edit->isEnabled());
    QVERIFY(!page->height_field->edit->isEnabled());
    QCOMPARE(page->width_field->edit->text(), QStringLiteral("297"));
    QCOMPARE(page->height_field->edit->text(), QStringLiteral("210"));
    QCOMPARE(page->width_field->unit_label->text(), QStringLiteral("mm"));
    // The size passed in is kept exactly. Reading the shown 297 mm back would give 1169291.
    QCOMPARE(page->width_field->value, 1169289);
    QCOMPARE(page->height_field->value, 826770);

    // Turning the page swaps the texts and the exact values alike, with nothing read back from the
    // fields.
    page->portrait_radio->click();
    QVERIFY(!page->landscape);
    QCOMPARE(page->width_field->edit->text(), QStringLiteral("210"));
    QCOMPARE(page->height_field->edit->text(), QStringLiteral("297"));
    QCOMPARE(page->width_field->value, 826770);
    QCOMPARE(page->height_field->value, 1169289);
    // Pixmaps have no comparison by content, so both are turned into images first.
    QCOMPARE(page->picture->pixmap()->toImage(), QPixmap(QStringLiteral(":/Resources/portrait.png")).toImage());
}

void tst_length_inputs::page_size_custom_inch()
{
    host h;
    auto *page = h.hold(new layout_size(3, 826770, 1169289, true));
    QVERIFY(page->portrait_radio->isChecked());
    // activated is the signal for a choice made by the user, and setCurrentIndex does not send it.
    // Emitting it stands in for picking the last of the 24 entries.
    emit page->format_combo->activated(23);
    QCOMPARE(page->format_index, 23);
    QVERIFY(page->width_field->edit->isEnabled());
    QVERIFY(page->height_field->edit->isEnabled());
    // The unit comes from the chosen format, not from current_unit.
    QCOMPARE(page->width_field->unit_label->text(), QStringLiteral("inch"));
    QCOMPARE(page->width_field->edit->text(), QStringLiteral("8.5"));
    QCOMPARE(page->height_field->edit->text(), QStringLiteral("11"));

    // A typed custom size is read in the format's unit.
    type_into(page->width_field->edit, QStringLiteral("9,25"));
    // 9.25 inches at 100000 to the inch.
    QCOMPARE(page->width_field->value, 925000);
    // The typed width has to survive the turn: 11 inches, 1100000, become the width and the typed
    // 925000 the height.
    page->landscape_radio->click();
    QCOMPARE(page->width_field->value, 1100000);
    QCOMPARE(page->height_field->value, 925000);
}

void tst_length_inputs::page_size_of_no_format()
{
    host h;
    // The formats run from 0 to 23, so 30 matches none. The page falls back to the custom
    // millimetre entry, 22, and keeps the size it was given, with both fields open for typing.
    auto *page = h.hold(new layout_size(30, 1181585, 826770, true));
    QCOMPARE(page->format_combo->currentText(), QStringLiteral("Custom (mm)"));
    QCOMPARE(page->format_index, 22);
    QCOMPARE(page->width_field->value, 1181585);
    QCOMPARE(page->height_field->value, 826770);
    QVERIFY(page->width_field->edit->isEnabled());
    QVERIFY(page->height_field->edit->isEnabled());
    QVERIFY(page->landscape_radio->isChecked());
}

void tst_length_inputs::page_size_without_orientation()
{
    host h;
    auto *page = h.hold(new layout_size(3, 826770, 1169289, false));
    // isVisible is false for every child of a window that is not shown. The window must be up for
    // the hidden radio button to mean anything, and the visible format combo below confirms that
    // it is.
    h.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    QVERIFY(!page->portrait_radio->isVisible());
    QVERIFY(page->format_combo->isVisible());
    // The hidden buttons still hold the orientation worked out from the size.
    QVERIFY(page->portrait_radio->isChecked());
}

void tst_length_inputs::font_input()
{
    host h;
    auto *font = h.hold(new layout_font(10, true, false));
    // Heights 2 to 100 give 99 entries, and the index is the height less 2: height 10 sits at
    // index 8.
    QCOMPARE(font->height_combo.count(), 99);
    QCOMPARE(font->height_combo.currentIndex(), 8);
    QCOMPARE(font->height_combo.currentText(), QStringLiteral("10"));
    QVERIFY(font->bold_button.isChecked());
    QVERIFY(!font->italic_button.isChecked());

    font->height_combo.setCurrentIndex(0);
    QCOMPARE(int(font->height), 2);
    font->italic_button.click();
    QCOMPARE(int(font->italic), 1);
    font->bold_button.click();
    QCOMPARE(int(font->bold), 0);

    // Setting bold from code must move the button without a clicked signal, or listeners would
    // take it for a user's change.
    QSignalSpy clicks(&font->bold_button, &QToolButton::clicked);
    font->set_bold(true);
    QCOMPARE(int(font->bold), 1);
    QVERIFY(font->bold_button.isChecked());
    QCOMPARE(clicks.count(), 0);

    font->set_height(100);
    QCOMPARE(font->height_combo.currentText(), QStringLiteral("100"));
    QCOMPARE(int(font->height), 100);

    // Heights no font has (a damaged file) show the factory height.
    for (qint8 bad : {qint8(0), qint8(1), qint8(101), qint8(-56)}) {
        font->set_height(bad);
        QCOMPARE(int(font->height), 10);
        QCOMPARE(font->height_combo.currentIndex(), 8);
        auto *built = h.hold(new layout_font(bad, false, false));
        QCOMPARE(int(built->height), 10);
        QCOMPARE(built->height_combo.currentIndex(), 8);
    }
}

void tst_length_inputs::pad_types_and_layers_data()
{
    // Layer 7 is top copper and 8 bottom copper; a pad from 7 to 8 goes through. Each row names
    // the layers at construction, an optional change, and what must be read back.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("set_from");  // -1: leave; -2: choose the type in the combo
    QTest::addColumn<int>("set_to");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("drill_enabled");
    QTest::addColumn<int>("read_from");
    QTest::addColumn<int>("read_to");
    QTest::addColumn<int>("read_drill");

    QTest::newRow("through as built") << 7 << 8 << -1 << -1 << "Through" << true << 7 << 8 << 3149;
    // With -2 in set_from, the set_to column is an index in the type combo and not a layer: 1 is
    // Top Copper.
    QTest::newRow("top copper chosen") << 7 << 8 << -2 << 1 << "Top Copper" << false << 7 << 7 << 2000;
    QTest::newRow("bottom copper as built") << 8 << 8 << -1 << -1 << "Bottom Copper" << false << 8 << 8 << 2000;
    QTest::newRow("top copper as built") << 7 << 7 << -1 << -1 << "Top Copper" << false << 7 << 7 << 2000;
    QTest::newRow("set to bottom") << 7 << 8 << 8 << 8 << "Bottom Copper" << false << 8 << 8 << 2000;
    QTest::newRow("set to top") << 8 << 8 << 7 << 7 << "Top Copper" << false << 7 << 7 << 2000;
    QTest::newRow("set to through") << 8 << 8 << 7 << 8 << "Through" << true << 7 << 8 << 3149;
}

void tst_length_inputs::pad_types_and_layers()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, set_from);
    QFETCH(int, set_to);
    QFETCH(QString, type);
    QFETCH(bool, drill_enabled);
    QFETCH(int, read_from);
    QFETCH(int, read_to);
    QFETCH(int, read_drill);

    host h;
    // The pad starts with a drill of 2000, different from the 3149 set later, so the value read
    // back shows whether the drill field was used.
    auto *pad = h.hold(new layout_pad_via(true, 0, 5511, 5511, quint8(from), quint8(to), 2000));
    if (set_from == -2)
        pad->type_combo->setCurrentIndex(set_to);
    else if (set_from >= 0)
        pad->set_layers(quint8(set_from), quint8(set_to));
    QCOMPARE(pad->type_combo->currentText(), type);
    QCOMPARE(pad->drill_field->edit->isEnabled(), drill_enabled);

    pad->set_drill(3149);
    if (!drill_enabled)
        pad->set_drill(3149);  // the field changes, the pad's drill does not
    // The layers follow the chosen type, while the drill is taken from its field only for a
    // through pad. A copper pad keeps its 2000.
    pad->read_widgets();
    QCOMPARE(int(pad->layer_from), read_from);
    QCOMPARE(int(pad->layer_to), read_to);
    QCOMPARE(pad->drill, read_drill);
}

void tst_length_inputs::pad_values_read_back()
{
    current_unit = 5;  // micron: the unit that shows these values least exactly
    host h;
    auto *pad = h.hold(new layout_pad_via(true, 2, 5511, 3149, 7, 8, 1500));
    QCOMPARE(pad->shape_combo->currentText(), QStringLiteral("Rounded Rectangle"));
    QCOMPARE(pad->width_label->text(), QStringLiteral("width:"));
    // Nothing was typed, so the lengths must come back unchanged although microns show 5511 only
    // approximately.
    pad->read_widgets();
    QCOMPARE(int(pad->shape), 2);
    QCOMPARE(pad->width, 5511);
    QCOMPARE(pad->height, 3149);
    QCOMPARE(pad->drill, 1500);

    pad->set_shape(1);
    pad->set_width(6000);
    pad->set_height(4000);
    QCOMPARE(pad->width, 5511);  // the fields follow only at read_widgets
    pad->read_widgets();
    QCOMPARE(int(pad->shape), 1);
    QCOMPARE(pad->width, 6000);
    QCOMPARE(pad->height, 4000);

    // Once text is typed, the length is what the text says: 1399 microns read as 5507.
    type_into(pad->height_field->edit, QStringLiteral("1399"));
    pad->read_widgets();
    QCOMPARE(pad->height, 5507);

    // A shape no pad has shows the factory shape.
    auto *odd = h.hold(new layout_pad_via(true, 7, 5511, 5511, 7, 8, 1500));
    // Shape 7 is replaced as soon as the pad is built, and read_widgets then stores 0 in place of
    // the 7.
    QCOMPARE(odd->shape_combo->currentIndex(), 0);
    odd->read_widgets();
    QCOMPARE(int(odd->shape), 0);
}

void tst_length_inputs::via_reads_one_diameter()
{
    host h;
    // A via has a single diameter, so the shape 2 and the height 99 given here must both be
    // dropped: the shape reads as 0 and the height as the width, 5511.
    auto *via = h.hold(new layout_pad_via(false, 2, 5511, 99, 7, 8, 3149));
    QVERIFY(!via->shape_combo);
    QVERIFY(!via->height_field);
    QCOMPARE(via->width_label->text(), QStringLiteral("diameter:"));
    // The type combo exists but is not placed in the layout, so a via's layers cannot be chosen
    // here and come back as they were given.
    QVERIFY(via->indexOf(via->type_combo) < 0);
    via->read_widgets();
    QCOMPARE(int(via->shape), 0);
    QCOMPARE(via->width, 5511);
    QCOMPARE(via->height, 5511);
    QCOMPARE(int(via->layer_from), 7);
    QCOMPARE(int(via->layer_to), 8);
    QCOMPARE(via->drill, 3149);

    // A via on one layer only has its drill field disabled, as a copper pad does, and read_widgets
    // must not widen it to 7 and 8.
    auto *blind = h.hold(new layout_pad_via(false, 0, 5511, 5511, 7, 7, 3149));
    QVERIFY(!blind->drill_field->edit->isEnabled());
    blind->read_widgets();
    QCOMPARE(int(blind->layer_from), 7);
    QCOMPARE(int(blind->layer_to), 7);
}

void tst_length_inputs::pad_length_out_of_range_is_refused_by_name()
{
    host h;
    auto *pad = h.hold(new layout_pad_via(true, 0, 5511, 5511, 7, 8, 3149));
    current_unit = 0;
    // 50.8 mm are 200000, twice the maximum.
    type_into(pad->width_field->edit, QStringLiteral("50.8"));  // 2 inches
    pad->read_widgets();
    // read_widgets does not report the bad length, it just takes the held maximum. The caller has
    // to ask check_valid as well, or the pad would quietly get 100000.
    QCOMPARE(pad->width, 100000);
    modal_answer box;
    answer_next_modal(&box);
    QVERIFY(pad->width_field->check_valid(QStringLiteral("Pad width")));
    QCOMPARE(box.text, QStringLiteral("Pad width parameter is not valid."));
}

QTEST_MAIN(tst_length_inputs)
#include "tst_length_inputs.moc"
