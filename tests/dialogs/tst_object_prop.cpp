// The object properties dialog, kind by kind: what it shows, what it reads
// back, what it refuses and when it reports a change.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "dialog_fixture.h"
#include "dialogs/character_widget.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/win_object_prop.h"
#include "dialogs/win_unicode_input.h"
#include "support/test_support.h"

namespace {

// The fifteen values the dialog hands back, side by side with an object's.
struct fields {
    // of_object() and of_dialog() fill this struct by position, so the order of the members here
    // must match the order in both of their lists.
    double penwidth;
    int fillpolygon;
    QString text;
    int textposition;
    int textmirror;
    int textheight;
    int bold;
    int italic;
    int shape;
    int width;
    int height;
    int layer;
    int layerto;
    int drill;
    int number;

    // Compares all fifteen values, the pen width exactly; that works because the widths expected
    // in these tests are whole numbers.
    bool operator==(const fields &o) const
    {
        return penwidth == o.penwidth && fillpolygon == o.fillpolygon && text == o.text
               && textposition == o.textposition && textmirror == o.textmirror && textheight == o.textheight
               && bold == o.bold && italic == o.italic && shape == o.shape && width == o.width && height == o.height
               && layer == o.layer && layerto == o.layerto && drill == o.drill && number == o.number;
    }
    QString describe() const
    {
        // Each arg() fills the lowest marker still open, so the order of the calls must be that of
        // the struct. A text that itself held something like %1 would upset the numbering.
        return QStringLiteral("pen %1 fill %2 text '%3' pos %4 mirror %5 height %6 bold %7 italic %8 shape %9 "
                              "width %10 height %11 layers %12-%13 drill %14 number %15")
            .arg(penwidth)
            .arg(fillpolygon)
            .arg(text)
            .arg(textposition)
            .arg(textmirror)
            .arg(textheight)
            .arg(bold)
            .arg(italic)
            .arg(shape)
            .arg(width)
            .arg(height)
            .arg(layer)
            .arg(layerto)
            .arg(drill)
            .arg(number);
    }
};

// Takes the object's values in the member order of fields, so that they can be compared directly
// with what of_dialog() takes from the dialog.
fields of_object(const object_data &o)
{
    return {o.penwidth, o.fillpolygon, o.text,   o.textposition, o.textmirror, o.textheight, o.bold,  o.italic,
            o.shape,    o.width,       o.height, o.layer,        o.layerto,    o.drill,      o.number};
}

fields of_dialog(const win_object_prop &d)
{
    return {d.penwidth, d.fillpolygon, d.text,   d.textposition, d.textmirror, d.textheight, d.bold,  d.italic,
            d.shape,    d.width,       d.height, d.layer,        d.layerto,    d.drill,      d.number};
}

// An object whose every field holds a value that a wrong copy would show.
std::unique_ptr<object_data> distinctive(quint8 kind)
{
    // Values that could be confused differ from each other, such as width 2500 and height 3000 or
    // layers 7 and 8. Lengths count 100 to the thou, so the width is also the "25 thou" entry of
    // the ground-plane grid, and 3149 is 0.8 mm with the fraction cut off.
    auto o = std::make_unique<object_data>(kind);
    o->penwidth = 1500;
    o->fillpolygon = 1;
    o->text = QStringLiteral("R1");
    o->textposition = 'T';
    o->textmirror = 1;
    o->textheight = 12;
    o->bold = 1;
    o->italic = 1;
    o->shape = 1;
    o->width = 2500;
    o->height = 3000;
    o->layer = 7;
    o->layerto = 8;
    o->drill = 3149;
    o->number = 42;
    return o;
}

// Replaces the contents through key events as a user would, so the field's own input handling
// takes part. Empty keys leave the field empty.
void type_into(QLineEdit *edit, const QString &keys)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (!keys.isEmpty())
        QTest::keyClicks(edit, keys);
}

// Sorted, so that the result doesn't depend on the order in which the dialog creates its groups;
// callers have to sort the list they compare it with.
QStringList group_titles(const QDialog &dialog)
{
    QStringList titles;
    for (const QGroupBox *group : dialog.findChildren<QGroupBox *>())
        titles << group->title();
    titles.sort();
    return titles;
}

// Keeps the order of the combo, because several tests choose entries by index and the dialog
// stores that index as the shape.
QStringList combo_items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Goes through a QPixmap, like the picture in the dialog's label, so that both images have had the
// same conversion when they are compared.
QImage picture_of(const QString &resource)
{
    return QPixmap(resource).toImage();
}

}  // namespace

// Each test creates a dialog_document first and then dialogs on loose objects or on objects added
// to it. The document fixes the kind of view and file, which decide what controls a dialog has and
// what numbers it accepts.
class tst_object_prop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { init_dialog_globals(); }
    // Repeated before each test and data row, because tests change the globals:
    // lengths_set_by_code_are_kept_in_every_unit() leaves current_unit at 5, for example.
    void init() { init_dialog_globals(); }

    void layout_by_kind_data();
    void layout_by_kind();
    void untouched_ok_keeps_every_value_data();
    void untouched_ok_keeps_every_value();
    void entered_values_are_read_back();
    void refusals_name_the_first_fault();
    void accepted_edge_cases();
    void pad_numbers_by_file_type();
    void lengths_set_by_code_are_kept_in_every_unit();
    void changes_that_matter_by_kind();
    void orientation_radios_and_pictures();
    void fill_polygon_disables_the_pen_width();
    void objects_without_properties();
    void runs_modally_with_ok_and_cancel();
    void keyboard_button_inserts_into_the_text();
    void text_fields_hold_at_most_a_stored_text();
};

void tst_object_prop::layout_by_kind_data()
{
    // The kinds are written as plain numbers here, so 0 has to be kind_wire and 15 kind_partpin
    // for a row to reach its case in the switch of layout_by_kind().
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("groups");

    QTest::newRow("wire") << 0 << true << "Wire Properties" << QStringList{"Track"};
    QTest::newRow("polyline") << 1 << true << "Polyline Properties" << QStringList{"Polyline"};
    QTest::newRow("ellipse") << 2 << false << "Circle Properties" << QStringList{"Circle"};
    QTest::newRow("rectangle") << 3 << false << "Rectangle Properties" << QStringList{"Rect"};
    QTest::newRow("polygon") << 4 << true << "Polygon Properties" << QStringList{"Polygon"};
    // Text appears for both views because its dialog differs: the mirror box exists on a board but
    // not on a schematic.
    QTest::newRow("text schematic") << 5 << true << "Text Properties" << QStringList{"Font Properties", "Text"};
    QTest::newRow("text board") << 5 << false << "Text Properties" << QStringList{"Font Properties", "Text"};
    QTest::newRow("pin") << 8 << true << "Pin Properties" << QStringList{"General", "Orientation"};
    QTest::newRow("part pin") << 15 << true << "Pin Properties" << QStringList{"General", "Orientation"};
    QTest::newRow("pad") << 9 << false << "Pad Properties" << QStringList{"General", "Shape and drill options"};
    QTest::newRow("via") << 10 << false << "Via Properties" << QStringList{"Shape and drill options"};
    QTest::newRow("port") << 11 << true << "Module Port Properties" << QStringList{"General", "Orientation"};
    QTest::newRow("power") << 12 << true << "Power Port Properties" << QStringList{"General"};
    QTest::newRow("ground plane") << 13 << false << "Ground Properties" << QStringList{"Ground Plane"};
}

void tst_object_prop::layout_by_kind()
{
    QFETCH(int, kind);
    QFETCH(bool, schematic);
    QFETCH(QString, title);
    QFETCH(QStringList, groups);

    // The document has to be there before the dialog is constructed, since the dialog picks its
    // controls in the constructor.
    dialog_document doc(schematic);
    auto object = distinctive(quint8(kind));
    win_object_prop dialog(nullptr, standard_dialog_flags(), object.get());
    QCOMPARE(dialog.windowTitle(), title);
    QVERIFY(dialog.isModal());
    // With this constraint the window keeps to the size its contents ask for and can't be resized
    // by the user.
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(dialog.layout()->spacing(), 6);
    QCOMPARE(dialog.layout()->contentsMargins(), QMargins(8, 8, 8, 8));
    // Put into the same sorted order that group_titles() returns.
    groups.sort();
    QCOMPARE(group_titles(dialog), groups);

    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("ok_button"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cancel_button"));
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // An autoDefault button in a QDialog answers the Enter key. Cancel is left out of this, so
    // that moving the focus to it doesn't make it the default button.
    QVERIFY(ok->autoDefault());
    QVERIFY(!cancel->autoDefault());

    switch (kind) {
    case kind_wire:
        // The wire row is on a schematic, yet the field takes a length and not a pen weight; the
        // other drawn kinds below switch to weights there.
        QVERIFY(!dialog.pen_width_field->pen_weight_mode);
        QCOMPARE(dialog.pen_width_field->value, 1500);
        // At 100 to the thou this is 10000 thou, or ten inches.
        QCOMPARE(dialog.pen_width_field->maximum, 1000000);
        // Controls that a kind doesn't have are null pointers, which is why the later cases test
        // the pointer before they use it.
        QVERIFY(!dialog.fill_polygon_box);
        break;
    case kind_polyline:
    case kind_ellipse:
    case kind_rectangle:
    case kind_polygon:
        // On a schematic the pen width is chosen from named weights, on a board it is typed as a
        // length. Either way the field must hold the object's 1500.
        QCOMPARE(dialog.pen_width_field->pen_weight_mode, schematic);
        QCOMPARE(dialog.pen_width_field->value, 1500);
        // A polyline is open and has nothing to fill, so it alone among these four kinds has no
        // fill box.
        QCOMPARE(bool(dialog.fill_polygon_box), kind != kind_polyline);
        if (dialog.fill_polygon_box)
            QCOMPARE(dialog.fill_polygon_box->text(), QStringLiteral("Fill Polygon?"));
        break;
    case kind_text:
        QCOMPARE(dialog.text_edit->text(), QStringLiteral("R1"));
        QCOMPARE(int(dialog.font_input->height), 12);
        QVERIFY(dialog.font_input->bold_button.isChecked());
        QVERIFY(dialog.font_input->italic_button.isChecked());
        QVERIFY(dialog.keyboard_button->autoRaise());
        QVERIFY(!dialog.keyboard_button->isCheckable());
        QCOMPARE(bool(dialog.mirror_box), !schematic);
        if (dialog.mirror_box)
            QVERIFY(dialog.mirror_box->isChecked());
        // The text field is the one that gets the focus when the dialog opens, so typing can start
        // at once.
        QCOMPARE(dialog.focusWidget(), dialog.text_edit);
        break;
    case kind_pin:
    case kind_partpin:
        QCOMPARE(dialog.number_edit->text(), QStringLiteral("42"));
        QCOMPARE(dialog.name_edit->text(), QStringLiteral("R1"));
        QCOMPARE(combo_items(dialog.pin_shape_combo), (QStringList{"None", "Line", "Clock", "Dot", "Dot Clock"}));
        // The shape is stored as the index of the entry, so the object's 1 shows as Line.
        QCOMPARE(dialog.pin_shape_combo->currentIndex(), 1);
        // The orientation is stored as a letter, and the object's 'T' checks the top radio.
        QVERIFY(dialog.top_radio->isChecked());
        QVERIFY(!dialog.keyboard_button);
        break;
    case kind_pad:
        QCOMPARE(dialog.number_edit->text(), QStringLiteral("42"));
        QVERIFY(dialog.number_edit->isEnabled());
        QVERIFY(dialog.pad_input->is_pad);
        QCOMPARE(dialog.pad_input->width_field->value, 2500);
        QCOMPARE(dialog.pad_input->height_field->value, 3000);
        QCOMPARE(dialog.pad_input->drill_field->value, 3149);
        // Layers 7 to 8 show as Through. The second entry of the combo stands for layer 7 alone,
        // as the later pad tests expect.
        QCOMPARE(dialog.pad_input->type_combo->currentText(), QStringLiteral("Through"));
        break;
    case kind_via:
        QVERIFY(!dialog.via_input->is_pad);
        // A via is round, so its one diameter is the width field; it has no number either.
        QCOMPARE(dialog.via_input->width_field->value, 2500);
        QVERIFY(!dialog.number_edit);
        break;
    case kind_port:
        QCOMPARE(dialog.name_edit->text(), QStringLiteral("R1"));
        QCOMPARE(combo_items(dialog.port_shape_combo), (QStringList{"Generic", "Input", "Output", "Bidirectional"}));
        QCOMPARE(dialog.port_shape_combo->currentIndex(), 1);
        break;
    case kind_power:
        QCOMPARE(combo_items(dialog.power_shape_combo),
                 (QStringList{"Power Ground", "Signal Ground", "Earth Ground", "Circle Power", "Bar Power"}));
        QCOMPARE(dialog.power_shape_combo->currentIndex(), 1);
        QCOMPARE(dialog.show_name_box->text(), QStringLiteral("Show Name?"));
        // A power port keeps this choice in fillpolygon, which is 1 in the object.
        QVERIFY(dialog.show_name_box->isChecked());
        QVERIFY(!dialog.top_radio);
        break;
    case kind_groundplane:
        QCOMPARE(dialog.name_edit->text(), QStringLiteral("R1"));
        // For a ground plane this field edits the spacing, which is stored in penwidth and refused
        // with a message of its own.
        QVERIFY(!dialog.pen_width_field->pen_weight_mode);
        QCOMPARE(dialog.pen_width_field->value, 1500);
        QCOMPARE(combo_items(dialog.grid_combo), (QStringList{"10 thou", "25 thou", "50 thou"}));
        // The grid lives in the object's width: 2500 is 25 thou and so the second entry. The style
        // below is the shape, again stored as an index.
        QCOMPARE(dialog.grid_combo->currentIndex(), 1);
        QCOMPARE(combo_items(dialog.style_combo), (QStringList{"Full", "Medium", "Thin"}));
        QCOMPARE(dialog.style_combo->currentIndex(), 1);
        break;
    default:
        break;
    }
}

void tst_object_prop::untouched_ok_keeps_every_value_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("schematic");
    // Tells whether pressing Ok without any input counts as a change. That is so for the power
    // port alone, whose 'T' becomes 'L'.
    QTest::addColumn<bool>("changed");

    QTest::newRow("wire") << 0 << false << false;
    QTest::newRow("polyline") << 1 << true << false;
    QTest::newRow("ellipse") << 2 << true << false;
    QTest::newRow("rectangle") << 3 << false << false;
    QTest::newRow("polygon") << 4 << false << false;
    QTest::newRow("text schematic") << 5 << true << false;
    QTest::newRow("text board") << 5 << false << false;
    QTest::newRow("pin") << 8 << true << false;
    QTest::newRow("part pin") << 15 << true << false;
    QTest::newRow("pad") << 9 << false << false;
    QTest::newRow("via") << 10 << false << false;
    QTest::newRow("port") << 11 << true << false;
    QTest::newRow("power") << 12 << true << true;  // always written on the left
    QTest::newRow("ground plane") << 13 << false << false;
}

void tst_object_prop::untouched_ok_keeps_every_value()
{
    QFETCH(int, kind);
    QFETCH(bool, schematic);
    QFETCH(bool, changed);

    dialog_document doc(schematic);
    auto object = distinctive(quint8(kind));
    win_object_prop dialog(nullptr, standard_dialog_flags(), object.get());
    // Starts from the object's own values and then changes just those that the dialog fills in by
    // itself for the kind. Kinds left to the default, such as text and pad, must give back all
    // fifteen values unchanged.
    fields expected = of_object(*object);
    switch (kind) {
    case kind_wire:
    case kind_polyline:
    case kind_ellipse:
    case kind_rectangle:
    case kind_polygon:
        // The drawn kinds have no text, so the dialog hands back an empty one and position 0,
        // whatever the object held.
        expected.text.clear();
        expected.textposition = 0;
        break;
    case kind_pin:
    case kind_partpin:
        // Pins have a fixed font: the object's height of 12 comes back as 8 and its bold, italic
        // and mirror flags come back cleared. The row still expects no change to be reported, as
        // the user can't see these fields.
        expected.textheight = 8;
        expected.bold = expected.italic = expected.textmirror = 0;
        break;
    case kind_via:
        expected.shape = 0;
        // The height follows the diameter, so the object's 3000 comes back as 2500.
        expected.height = expected.width;
        break;
    case kind_port:
        expected.textheight = 8;
        // A port clears fillpolygon along with the font flags, whereas a pin hands it back as it
        // was.
        expected.bold = expected.italic = expected.textmirror = expected.fillpolygon = 0;
        break;
    case kind_power:
        expected.textposition = 'L';
        expected.textheight = 8;
        expected.bold = expected.italic = expected.textmirror = 0;
        break;
    default:
        break;
    }

    QVERIFY(accept_quietly(dialog));
    QVERIFY2(of_dialog(dialog) == expected, qPrintable(of_dialog(dialog).describe() + " / " + expected.describe()));
    QCOMPARE(dialog.is_changed(), changed);
    // The dialog never touches the object.
    fields untouched = of_object(*distinctive(quint8(kind)));
    QVERIFY(of_object(*object) == untouched);
}

void tst_object_prop::entered_values_are_read_back()
{
    // A case is a pair of functions: enter works the dialog like a user, and expect changes the
    // object's values to what the dialog should then hand back.
    struct entry {
        const char *name;
        quint8 kind;
        bool schematic;
        std::function<void(win_object_prop &)> enter;
        std::function<void(fields &)> expect;
    };
    // Lengths are typed in mm and stored at 3937 to the mm with the fraction cut off. The wire's
    // "0,5" also shows that a comma is taken as the decimal mark: 0.5 mm is 1968.5 and becomes
    // 1968.
    const entry entries[] = {
        {"wire width in mm", kind_wire, false, [](win_object_prop &d) { type_into(d.pen_width_field->edit, "0,5"); },
         [](fields &f) { f.penwidth = 1968; }},
        {"polyline weight on a schematic", kind_polyline, true,
         [](win_object_prop &d) { d.pen_width_field->weight_combo->setCurrentIndex(2); },
         [](fields &f) { f.penwidth = 2200; }},
        {"rectangle unfilled", kind_rectangle, false,
         [](win_object_prop &d) {
             // The object is filled, which keeps the pen width disabled; the box has to be
             // unchecked before anything can be typed into the field.
             d.fill_polygon_box->click();
             type_into(d.pen_width_field->edit, "0.2");
         },
         [](fields &f) {
             f.fillpolygon = 0;
             // 0.2 mm is 787.4, cut to 787.
             f.penwidth = 787;
         }},
        {"text", kind_text, false,
         [](win_object_prop &d) {
             // The blanks around a text are part of it and must come back, unlike those around the
             // port and power names further down.
             type_into(d.text_edit, "  C12 ");
             d.font_input->height_combo.setCurrentIndex(0);
             d.font_input->bold_button.click();
             // The mirror box exists on a board only, so this case must not be moved to a
             // schematic. The click clears the flag, as the object starts mirrored.
             d.mirror_box->click();
         },
         [](fields &f) {
             f.text = "  C12 ";
             f.textheight = 2;
             f.bold = 0;
             f.textmirror = 0;
         }},
        {"pin", kind_pin, true,
         [](win_object_prop &d) {
             type_into(d.number_edit, "7");
             // The leading blank of a pin name is kept.
             type_into(d.name_edit, " CLK");
             d.pin_shape_combo->setCurrentIndex(2);
             d.left_radio->click();
         },
         [](fields &f) {
             f.number = 7;
             f.text = " CLK";
             f.shape = 2;
             f.textposition = 'L';
             f.textheight = 8;
             f.bold = f.italic = f.textmirror = 0;
         }},
        {"pad", kind_pad, false,
         [](win_object_prop &d) {
             type_into(d.number_edit, "3");
             d.pad_input->shape_combo->setCurrentIndex(0);
             type_into(d.pad_input->width_field->edit, "2");
             // The second type puts the pad on layer 7 alone, so layer and layerto both become 7.
             d.pad_input->type_combo->setCurrentIndex(1);
         },
         [](fields &f) {
             f.number = 3;
             f.shape = 0;
             // 2 mm is 7874. The height is not touched and stays at 3000.
             f.width = 7874;
             f.layer = f.layerto = 7;
         }},
        {"via", kind_via, false,
         [](win_object_prop &d) {
             type_into(d.via_input->width_field->edit, "1");
             type_into(d.via_input->drill_field->edit, "0.5");
         },
         [](fields &f) {
             // 1 mm is 3937, and the height takes the same value because a via has just the one
             // diameter.
             f.width = f.height = 3937;
             f.drill = 1968;
             f.shape = 0;
         }},
        {"port", kind_port, true,
         [](win_object_prop &d) {
             // The blanks at both ends of a port name are dropped, so " P1 " is stored as "P1".
             type_into(d.name_edit, " P1 ");
             d.port_shape_combo->setCurrentIndex(2);
             d.bottom_radio->click();
         },
         [](fields &f) {
             f.text = "P1";
             f.shape = 2;
             f.textposition = 'B';
             f.textheight = 8;
             f.bold = f.italic = f.textmirror = f.fillpolygon = 0;
         }},
        {"power", kind_power, true,
         [](win_object_prop &d) {
             type_into(d.name_edit, "VCC ");
             d.power_shape_combo->setCurrentIndex(4);
             // The object shows its name, so one click turns that off, which is stored as
             // fillpolygon 0.
             d.show_name_box->click();
         },
         [](fields &f) {
             f.text = "VCC";
             f.shape = 4;
             f.fillpolygon = 0;
             f.textposition = 'L';
             f.textheight = 8;
             f.bold = f.italic = f.textmirror = 0;
         }},
        {"ground plane", kind_groundplane, false,
         [](win_object_prop &d) {
             // A net name keeps its trailing blank. It may also be empty, as the last case shows,
             // while an empty port or power name is refused.
             type_into(d.name_edit, "GND ");
             type_into(d.pen_width_field->edit, "1");
             d.grid_combo->setCurrentIndex(2);
             d.style_combo->setCurrentIndex(2);
         },
         [](fields &f) {
             f.text = "GND ";
             f.penwidth = 3937;
             // The third grid entry is 50 thou, which is 5000 in the object's width.
             f.width = 5000;
             f.shape = 2;
         }},
        {"ground plane without net", kind_groundplane, false, [](win_object_prop &d) { type_into(d.name_edit, ""); },
         [](fields &f) { f.text.clear(); }},
    };
    for (const entry &e : entries) {
        dialog_document doc(e.schematic);
        auto object = distinctive(e.kind);
        win_object_prop dialog(nullptr, standard_dialog_flags(), object.get());
        e.enter(dialog);
        fields expected = of_object(*object);
        // Relies on the numbering of the kinds: wire, polyline, ellipse, rectangle and polygon are
        // 0 to 4, and these five hand back no text.
        if (e.kind <= kind_polygon) {
            expected.text.clear();
            expected.textposition = 0;
        }
        // Comes after the general adjustment, so that a case has the last word on the values it
        // names.
        e.expect(expected);
        QVERIFY2(accept_quietly(dialog), e.name);
        QVERIFY2(of_dialog(dialog) == expected,
                 qPrintable(QString(e.name) + ": " + of_dialog(dialog).describe() + " / " + expected.describe()));
        QVERIFY2(dialog.is_changed(), e.name);
    }
}

void tst_object_prop::refusals_name_the_first_fault()
{
    // A case gives the kind of file as well, because some rules depend on it: an empty pad number,
    // for instance, is refused in the footprint editor but accepted on a project's board.
    struct refusal {
        const char *name;
        quint8 kind;
        quint8 type;
        bool schematic;
        std::function<void(win_object_prop &)> enter;
        const char *message;
    };
    // Each case makes one wrong entry, apart from the empty pad number, which is joined by an
    // empty width to show which fault is named first.
    const refusal refusals[] = {
        {"empty text", kind_text, file_project, true, [](win_object_prop &d) { type_into(d.text_edit, ""); },
         "Text can't be empty"},
        {"blank port name", kind_port, file_project, true, [](win_object_prop &d) { type_into(d.name_edit, "   "); },
         "Text can't be empty"},
        {"empty power name", kind_power, file_project, true, [](win_object_prop &d) { type_into(d.name_edit, ""); },
         "Text can't be empty"},
        {"empty pin number", kind_pin, file_symbol, true, [](win_object_prop &d) { type_into(d.number_edit, ""); },
         "Number can't be empty"},
        {"pin number of another pin", kind_pin, file_symbol, true,
         [](win_object_prop &d) { type_into(d.number_edit, "5"); }, "Duplicated Number. Change it."},
        {"pin number of a part pin", kind_pin, file_symbol, true,
         [](win_object_prop &d) { type_into(d.number_edit, "6"); }, "Duplicated Number. Change it."},
        {"empty pad number in the footprint editor", kind_pad, file_footprint, false,
         [](win_object_prop &d) {
             type_into(d.number_edit, "");
             // A second fault beside the empty number. The message expected is the one about the
             // number, so the number must be checked before the sizes.
             type_into(d.pad_input->width_field->edit, "");
         },
         "Number can't be empty"},
        {"pad number of another pad in the footprint editor", kind_pad, file_footprint, false,
         [](win_object_prop &d) { type_into(d.number_edit, "5"); }, "Duplicated Number. Change it."},
        {"wire too wide", kind_wire, file_project, false,
         [](win_object_prop &d) {
             // In mm an entry of 20 would be 78740, well below the wire's maximum of 1000000, so
             // the field is switched to another unit first.
             d.pen_width_field->set_unit(1);
             type_into(d.pen_width_field->edit, "20");
         },
         "Pen width parameter is not valid."},
        {"polygon pen width too wide", kind_polygon, file_project, false,
         [](win_object_prop &d) {
             // Unchecks the fill box, as the pen width of a filled polygon can't be typed into.
             d.fill_polygon_box->click();
             type_into(d.pen_width_field->edit, "1234567");
         },
         "Pen width parameter is not valid."},
        {"ground plane spacing", kind_groundplane, file_project, false,
         [](win_object_prop &d) {
             d.pen_width_field->set_unit(1);
             type_into(d.pen_width_field->edit, "20");
         },
         "Spacing parameter is not valid."},
        {"pad width", kind_pad, file_project, false,
         [](win_object_prop &d) { type_into(d.pad_input->width_field->edit, "30"); },
         "Pad width parameter is not valid."},
        {"pad height", kind_pad, file_project, false,
         [](win_object_prop &d) { type_into(d.pad_input->height_field->edit, ""); },
         "Pad height parameter is not valid."},
        {"pad drill", kind_pad, file_project, false,
         [](win_object_prop &d) { type_into(d.pad_input->drill_field->edit, "0"); },
         "Drill diameter parameter is not valid."},
        {"via diameter", kind_via, file_project, false,
         [](win_object_prop &d) { type_into(d.via_input->width_field->edit, ""); },
         "Via Diameter parameter is not valid."},
        {"via drill", kind_via, file_project, false,
         [](win_object_prop &d) { type_into(d.via_input->drill_field->edit, "26"); }, "Drill parameter is not valid."},
        // Pasted characters that no file can keep.
        {"U+FFFF in a text", kind_text, file_project, true,
         [](win_object_prop &d) { d.text_edit->insert(QStringLiteral("a\uffffb")); },
         "Text holds a character that can't be stored (U+FFFF)."},
        {"lone surrogate in a pin name", kind_pin, file_symbol, true,
         [](win_object_prop &d) { d.name_edit->insert(QString(QChar(0xD800))); },
         "Text holds a character that can't be stored (U+D800)."},
        {"U+FFFE in a port name", kind_port, file_project, true,
         [](win_object_prop &d) { d.name_edit->insert(QString(QChar(0xFFFE))); },
         "Text holds a character that can't be stored (U+FFFE)."},
        {"U+0000 in a power name", kind_power, file_project, true,
         [](win_object_prop &d) { d.name_edit->insert(QString(QChar(0x0000)) + QStringLiteral("V")); },
         "Text holds a character that can't be stored (U+0000)."},
        {"lone surrogate in a ground-plane net", kind_groundplane, file_project, false,
         [](win_object_prop &d) { d.name_edit->insert(QString(QChar(0xDC00))); },
         "Text holds a character that can't be stored (U+DC00)."},
    };
    for (const refusal &r : refusals) {
        dialog_document doc(r.schematic, r.type);
        // The document gets a pin and a pad with number 5 and a part pin with number 6, the
        // numbers that the duplicate cases type in.
        auto *other_pin = doc.add(new object_data(kind_pin));
        other_pin->number = 5;
        auto *part_pin = doc.add(new object_data(kind_partpin));
        part_pin->number = 6;
        auto *other_pad = doc.add(new object_data(kind_pad));
        other_pad->number = 5;
        other_pad->layer = 7;
        other_pad->layerto = 8;
        // The edited object is not added to the document, as with an object about to be inserted.
        // Its own number 42 is used by nothing else there.
        auto object = distinctive(r.kind);
        win_object_prop dialog(nullptr, standard_dialog_flags(), object.get());
        r.enter(dialog);
        // Taken after the input but before Ok: a refused Ok must not have copied any of the
        // fields, not even those that were checked before the faulty one.
        const fields before = of_dialog(dialog);
        // Starts as true, so the check below depends on accept_refused() really reporting the
        // refusal.
        bool accepted = true;
        const modal_answer box = accept_refused(dialog, accepted);
        QVERIFY2(!accepted, r.name);
        QVERIFY2(box.answered, r.name);
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, QString::fromUtf8(r.message));
        QVERIFY2(of_dialog(dialog) == before, r.name);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

void tst_object_prop::accepted_edge_cases()
{
    // A symbol file with the pin numbers 1, 2 and 2. The repeated 2 is there to show which of two
    // equal pins is refused.
    dialog_document doc(true, file_symbol);
    auto *first = doc.add(new object_data(kind_pin));
    first->number = 1;
    auto *second = doc.add(new object_data(kind_pin));
    second->number = 2;
    auto *again = doc.add(new object_data(kind_pin));
    again->number = 2;

    // A text of blanks is kept as typed.
    auto text = distinctive(kind_text);
    win_object_prop text_dialog(nullptr, standard_dialog_flags(), text.get());
    // Three blanks are a valid text but not a valid port name, which is trimmed first and then
    // found empty.
    type_into(text_dialog.text_edit, "   ");
    bool accepted = false;
    QVERIFY(accept_quietly(text_dialog));
    QCOMPARE(text_dialog.text, QStringLiteral("   "));

    // A pin keeps its own number and may have no name.
    win_object_prop own(nullptr, standard_dialog_flags(), first);
    type_into(own.name_edit, "");
    QVERIFY(accept_quietly(own));
    QCOMPARE(own.number, 1);
    QCOMPARE(own.text, QString());

    // Its own number is refused when another pin with it comes first.
    win_object_prop later(nullptr, standard_dialog_flags(), again);
    const modal_answer box = accept_refused(later, accepted);
    QVERIFY(!accepted);
    QCOMPARE(box.text, QStringLiteral("Duplicated Number. Change it."));
    // The pin that comes first in the document is accepted with the same number 2, although the
    // later pin holds it too.
    win_object_prop earlier(nullptr, standard_dialog_flags(), second);
    QVERIFY(accept_quietly(earlier));

    // A part pin keeps its part number in drill.
    auto part_pin = distinctive(kind_partpin);
    part_pin->drill = 3;
    win_object_prop part(nullptr, standard_dialog_flags(), part_pin.get());
    QVERIFY(accept_quietly(part));
    QCOMPARE(part.drill, 3);
}

void tst_object_prop::pad_numbers_by_file_type()
{
    // Declared outside the block so that it outlives the document, whose placed pad points to it
    // as its owner.
    myComponent footprint;
    {
        // On a project's board two pads may share a number; a placed
        // footprint's pad shows its number disabled.
        dialog_document doc(false, file_project);
        auto *placed = doc.add(new object_data(kind_pad));
        placed->number = 1;
        placed->layer = 7;
        placed->layerto = 8;
        // The sizes have to be valid, or Ok would be refused for them and the test would say
        // nothing about the number.
        placed->width = placed->height = placed->drill = 3000;
        // Having an owner is what marks the pad as part of a placed footprint and disables its
        // number.
        placed->owner = &footprint;
        auto free_pad = distinctive(kind_pad);
        win_object_prop dialog(nullptr, standard_dialog_flags(), free_pad.get());
        QVERIFY(dialog.number_edit->isEnabled());
        type_into(dialog.number_edit, "1");
        QVERIFY(accept_quietly(dialog));
        QCOMPARE(dialog.number, 1);

        win_object_prop placed_dialog(nullptr, standard_dialog_flags(), placed);
        QVERIFY(!placed_dialog.number_edit->isEnabled());
        QVERIFY(accept_quietly(placed_dialog));
        QVERIFY(!placed_dialog.is_changed());

        // A free pad with an empty number reads 0 outside the footprint editor.
        win_object_prop empty(nullptr, standard_dialog_flags(), free_pad.get());
        // The same empty number is refused in the footprint editor, as a case of
        // refusals_name_the_first_fault() shows.
        type_into(empty.number_edit, "");
        QVERIFY(accept_quietly(empty));
        QCOMPARE(empty.number, 0);
    }
    {
        // In the footprint editor the pad's own number is accepted.
        dialog_document doc(false, file_footprint);
        // release() gives the pad up to the document, so that the unique_ptr doesn't delete it as
        // well. As the dialog edits a pad that is in the document, the search for duplicates must
        // not count the pad against itself.
        auto *pad = doc.add(distinctive(kind_pad).release());
        win_object_prop dialog(nullptr, standard_dialog_flags(), pad);
        QVERIFY(accept_quietly(dialog));
        QVERIFY(!dialog.is_changed());
    }
}

void tst_object_prop::lengths_set_by_code_are_kept_in_every_unit()
{
    // Odd lengths that no unit shows exactly survive an untouched Ok.
    for (quint8 unit = 0; unit < 6; ++unit) {
        // Set before the dialogs are built, so that their fields show the lengths in this unit
        // from the start.
        current_unit = unit;
        dialog_document doc(false);
        auto wire = distinctive(kind_wire);
        // 1499 is about 0.3807 mm. Had the dialog read back a text rounded to 0.38, the result
        // would be 1496, so the field must keep the original value until someone edits it.
        wire->penwidth = 1499;
        auto pad = distinctive(kind_pad);
        // 5511 is 1.4 mm (5511.8) with the fraction cut off, a value the dialog itself would
        // store. The height of 3 is a mere 0.03 thou.
        pad->width = 5511;
        pad->height = 3;
        pad->drill = 3149;
        auto via = distinctive(kind_via);
        via->width = via->height = 5507;
        via->drill = 7;
        auto plane = distinctive(kind_groundplane);
        plane->penwidth = 1181;
        // One dialog for each kind with length fields, accepted without input; the message names
        // the unit and kind that failed.
        for (object_data *o : {wire.get(), pad.get(), via.get(), plane.get()}) {
            win_object_prop dialog(nullptr, standard_dialog_flags(), o);
            QVERIFY2(accept_quietly(dialog), qPrintable(QString("unit %1 kind %2").arg(unit).arg(o->kind)));
            QVERIFY2(!dialog.is_changed(), qPrintable(QString("unit %1 kind %2").arg(unit).arg(o->kind)));
            QCOMPARE(dialog.penwidth, o->penwidth);
            QCOMPARE(dialog.width, o->width);
            QCOMPARE(dialog.drill, o->drill);
        }
    }
}

void tst_object_prop::changes_that_matter_by_kind()
{
    {
        // A schematic pen width between the weights shows the next one up
        // and stays as it is.
        dialog_document doc(true);
        auto polyline = distinctive(kind_polyline);
        polyline->penwidth = 1200;
        win_object_prop dialog(nullptr, standard_dialog_flags(), polyline.get());
        QCOMPARE(dialog.pen_width_field->weight_combo->currentText(), QStringLiteral("SemiBold"));
        QVERIFY(accept_quietly(dialog));
        // The weight on display is written back only once the user chooses one, so the 1200
        // survives although the combo reads SemiBold.
        QCOMPARE(dialog.penwidth, 1200.0);
        QVERIFY(!dialog.is_changed());
    }
    {
        dialog_document doc(false);
        // A pad set to top copper keeps its drill.
        auto pad = distinctive(kind_pad);
        win_object_prop pad_dialog(nullptr, standard_dialog_flags(), pad.get());
        // Chooses the entry for layer 7 alone. The drill is kept, so that changing the type back
        // later doesn't lose it.
        pad_dialog.pad_input->type_combo->setCurrentIndex(1);
        QVERIFY(accept_quietly(pad_dialog));
        QCOMPARE(pad_dialog.layer, 7);
        QCOMPARE(pad_dialog.layerto, 7);
        QCOMPARE(pad_dialog.drill, 3149);
        QVERIFY(pad_dialog.is_changed());

        // An unusual ground-plane grid shows and becomes 10 thou.
        auto plane = distinctive(kind_groundplane);
        // 2000 is none of the three grids (1000, 2500 and 5000). Unlike the pen weight above, the
        // entry shown in its place is stored on Ok, so the dialog reports a change without any
        // input.
        plane->width = 2000;
        win_object_prop plane_dialog(nullptr, standard_dialog_flags(), plane.get());
        QCOMPARE(plane_dialog.grid_combo->currentText(), QStringLiteral("10 thou"));
        QVERIFY(accept_quietly(plane_dialog));
        QCOMPARE(plane_dialog.width, 1000);
        QVERIFY(plane_dialog.is_changed());

        // A via's height is no property of its own.
        auto via = distinctive(kind_via);
        // The dialog hands back the diameter of 2500 as the height, but the difference from 99
        // doesn't count as a change.
        via->height = 99;
        win_object_prop via_dialog(nullptr, standard_dialog_flags(), via.get());
        QVERIFY(accept_quietly(via_dialog));
        QCOMPARE(via_dialog.height, 2500);
        QVERIFY(!via_dialog.is_changed());

        // Mirroring counts on a board.
        auto text = distinctive(kind_text);
        win_object_prop text_dialog(nullptr, standard_dialog_flags(), text.get());
        text_dialog.mirror_box->click();
        QVERIFY(accept_quietly(text_dialog));
        QCOMPARE(text_dialog.textmirror, 0);
        QVERIFY(text_dialog.is_changed());
    }
    {
        dialog_document doc(true);
        // Shapes out of their combos' range (a damaged file) show the first one.
        auto power = distinctive(kind_power);
        // Set to the left beforehand, because a power port is always written with 'L' and any
        // other letter would itself count as a change.
        power->textposition = 'L';
        // The combo has the indexes 0 to 4, so 9 has no entry; the first one is shown and stored
        // in its place.
        power->shape = 9;
        win_object_prop power_dialog(nullptr, standard_dialog_flags(), power.get());
        QCOMPARE(power_dialog.power_shape_combo->currentIndex(), 0);
        QVERIFY(accept_quietly(power_dialog));
        QCOMPARE(power_dialog.shape, 0);
        QVERIFY(power_dialog.is_changed());

        power->shape = 3;
        // The counterpart with a shape that exists: no change now, so the change reported above
        // came from the shape alone.
        win_object_prop same(nullptr, standard_dialog_flags(), power.get());
        QVERIFY(accept_quietly(same));
        QVERIFY(!same.is_changed());

        // Only the shown fields count: a changed name of a pin counts, its
        // fixed font does not.
        auto pin = distinctive(kind_pin);
        win_object_prop pin_dialog(nullptr, standard_dialog_flags(), pin.get());
        QVERIFY(accept_quietly(pin_dialog));
        QCOMPARE(pin_dialog.textheight, 8);
        QVERIFY(!pin_dialog.is_changed());
        win_object_prop renamed(nullptr, standard_dialog_flags(), pin.get());
        type_into(renamed.name_edit, "R2");
        QVERIFY(accept_quietly(renamed));
        QVERIFY(renamed.is_changed());
    }
}

void tst_object_prop::orientation_radios_and_pictures()
{
    dialog_document doc(true);
    // Covers the four letters for both pins and ports, with one part pin among them, since part
    // pins use the same pictures as pins.
    const struct {
        quint8 kind;
        char letter;
        const char *picture;
    } cases[] = {
        {kind_pin, 'T', ":/Resources/pin_t.png"},     {kind_pin, 'B', ":/Resources/pin_b.png"},
        {kind_partpin, 'L', ":/Resources/pin_l.png"}, {kind_pin, 'R', ":/Resources/pin_r.png"},
        {kind_port, 'T', ":/Resources/port_t.png"},   {kind_port, 'B', ":/Resources/port_b.png"},
        {kind_port, 'L', ":/Resources/port_l.png"},   {kind_port, 'R', ":/Resources/port_r.png"},
    };
    for (const auto &c : cases) {
        auto object = distinctive(c.kind);
        object->textposition = quint8(c.letter);
        win_object_prop dialog(nullptr, standard_dialog_flags(), object.get());
        // The label returns a null pointer as long as it has no picture, so this is checked before
        // the pointer is used.
        QVERIFY(dialog.orientation_picture->pixmap());
        QCOMPARE(dialog.orientation_picture->pixmap()->toImage(), picture_of(c.picture));
        QVERIFY(accept_quietly(dialog));
        QCOMPARE(int(dialog.textposition), int(c.letter));
        QVERIFY(!dialog.is_changed());
    }

    // The cases above test the picture set when the dialog opens; this one starts at the top and
    // tests that it follows the radios afterwards.
    auto pin = distinctive(kind_pin);
    win_object_prop dialog(nullptr, standard_dialog_flags(), pin.get());
    dialog.right_radio->click();
    QCOMPARE(dialog.orientation_picture->pixmap()->toImage(), picture_of(":/Resources/pin_r.png"));
    dialog.bottom_radio->click();
    QCOMPARE(dialog.orientation_picture->pixmap()->toImage(), picture_of(":/Resources/pin_b.png"));
    QVERIFY(!dialog.right_radio->isChecked());

    // A letter no radio stands for checks none and is kept.
    auto port = distinctive(kind_port);
    port->textposition = 'X';
    win_object_prop odd(nullptr, standard_dialog_flags(), port.get());
    for (QRadioButton *radio : {odd.top_radio, odd.bottom_radio, odd.left_radio, odd.right_radio})
        QVERIFY(!radio->isChecked());
    // A missing pixmap and an empty one both count as no picture.
    QVERIFY(!odd.orientation_picture->pixmap() || odd.orientation_picture->pixmap()->isNull());
    QVERIFY(accept_quietly(odd));
    QCOMPARE(int(odd.textposition), int('X'));
}

void tst_object_prop::fill_polygon_disables_the_pen_width()
{
    dialog_document doc(false);
    auto ellipse = distinctive(kind_ellipse);
    win_object_prop dialog(nullptr, standard_dialog_flags(), ellipse.get());
    QVERIFY(dialog.fill_polygon_box->isChecked());
    QVERIFY(!dialog.pen_width_field->edit->isEnabled());
    dialog.fill_polygon_box->click();
    QVERIFY(dialog.pen_width_field->edit->isEnabled());
    // 300 mm comes to about 1181100, which is more than the field allows. It is typed while the
    // field is enabled, and the next click disables the field with this value still in it.
    type_into(dialog.pen_width_field->edit, "300");
    dialog.fill_polygon_box->click();
    QVERIFY(!dialog.pen_width_field->edit->isEnabled());
    // Disabled, yet still checked.
    bool accepted = true;
    // Ok checks the pen width even when the fill makes it irrelevant, so the user has to uncheck
    // the box to correct it.
    const modal_answer box = accept_refused(dialog, accepted);
    QVERIFY(!accepted);
    QCOMPARE(box.text, QStringLiteral("Pen width parameter is not valid."));

    auto unfilled = distinctive(kind_polygon);
    unfilled->fillpolygon = 0;
    win_object_prop open(nullptr, standard_dialog_flags(), unfilled.get());
    QVERIFY(open.pen_width_field->edit->isEnabled());
}

void tst_object_prop::objects_without_properties()
{
    dialog_document doc(true);
    // These three kinds get an empty dialog: no title, no groups and no buttons. The casts give
    // the list one element type, which the range loop needs.
    for (quint8 kind : {quint8(kind_ident), quint8(kind_value), quint8(kind_outline)}) {
        auto object = distinctive(kind);
        win_object_prop dialog(nullptr, standard_dialog_flags(), object.get());
        QCOMPARE(dialog.windowTitle(), QString());
        QVERIFY(dialog.findChildren<QPushButton *>().isEmpty());
        QVERIFY(dialog.findChildren<QGroupBox *>().isEmpty());
        QVERIFY(!dialog.is_changed());
        // With no button to press, the rejection is queued before exec() and carried out by its
        // event loop; without it exec() would not return.
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
}

void tst_object_prop::runs_modally_with_ok_and_cancel()
{
    dialog_document doc(true, file_symbol);
    auto pin = distinctive(kind_pin);
    {
        win_object_prop dialog(nullptr, standard_dialog_flags(), pin.get());
        // The caller may replace the title after construction, and exec() must not set it back to
        // "Pin Properties".
        dialog.setWindowTitle(QStringLiteral("Insert Pin"));
        // The timer fires once exec() runs its event loop. The dialog can be captured by reference
        // because exec() doesn't return before the lambda has closed it.
        QTimer::singleShot(0, [&dialog] {
            type_into(dialog.number_edit, "12");
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok_button")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Pin"));
        QCOMPARE(dialog.number, 12);
        QVERIFY(dialog.is_changed());
    }
    {
        // Uses the same pin again, which still has number 42, since the accepted dialog above
        // changed its own fields and not the object.
        win_object_prop dialog(nullptr, standard_dialog_flags(), pin.get());
        QTimer::singleShot(0, [&dialog] {
            type_into(dialog.number_edit, "13");
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cancel_button")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(dialog.number, 42);
    }
    {
        // A refused Ok leaves the dialog open with the input; then Cancel.
        win_object_prop dialog(nullptr, standard_dialog_flags(), pin.get());
        modal_answer box;
        QTimer::singleShot(0, [&dialog, &box] {
            type_into(dialog.number_edit, "");
            // Has to come before the click: the refusal opens a message box inside mouseClick(),
            // which doesn't return until that box is answered.
            answer_next_modal(&box);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok_button")), Qt::LeftButton);
            // Control is back in the lambda while the outer exec() is still running, so the dialog
            // must still be open, with the field as empty as the user left it.
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.number_edit->text(), QString());
            dialog.reject();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(box.text, QStringLiteral("Number can't be empty"));
    }
}

void tst_object_prop::keyboard_button_inserts_into_the_text()
{
    dialog_document doc(false);
    auto text = distinctive(kind_text);
    text->text = QStringLiteral("10k");
    win_object_prop dialog(nullptr, standard_dialog_flags(), text.get());
    dialog.show();
    // Waits until the window is on the screen, as the picker's place is compared with global
    // coordinates of the text field.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *field = dialog.text_edit;
    // The field's own background is remembered, because it turns yellow while the picker is open
    // and must return to this colour afterwards.
    const QColor own_base = field->palette().color(QPalette::Active, QPalette::Base);
    // Sets the cursor behind the three characters of "10k", where the picked characters are
    // expected to go.
    field->setCursorPosition(3);

    bool seen = false;
    QPoint picker_position, expected_position;
    QColor base_while_open;
    // Polled until the picker is up, however long it takes to open.
    std::function<void()> when_open = [&] {
        auto *picker = qobject_cast<win_unicode_input *>(QApplication::activeModalWidget());
        if (!picker) {
            QTimer::singleShot(10, &dialog, when_open);
            return;
        }
        seen = true;
        picker_position = picker->pos();
        // The picker should open with its corner at the lower left corner of the text field.
        expected_position = field->mapToGlobal(QPoint(0, field->height()));
        base_while_open = field->palette().color(QPalette::Active, QPalette::Base);
        QCOMPARE(picker->parentWidget(), &dialog);
        // A double click inserts a character and leaves the picker open, so a second one can
        // follow from the other character set. The two clicks are expected to give U+03A9 and
        // U+00B2.
        QTest::mouseDClick(picker->characters, Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
        picker->others_radio->click();
        QTest::mouseDClick(picker->characters, Qt::LeftButton, Qt::NoModifier, QPoint(60, 12));
        picker->close();
    };
    QTimer::singleShot(0, &dialog, when_open);
    // Blocks until the picker is closed, which is why the polling had to be started on the line
    // before.
    dialog.keyboard_button->click();
    QVERIFY(seen);
    QCOMPARE(picker_position, expected_position);
    QCOMPARE(base_while_open, QColor(255, 255, 0));
    QCOMPARE(field->text(), QStringLiteral("10k") + QChar(0x03A9) + QChar(0x00B2));
    QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), own_base);

    QVERIFY(accept_quietly(dialog));
    QCOMPARE(dialog.text, field->text());
}

// A paste beyond the longest text a file keeps is cut there, in every text
// and name field; an emoji (a surrogate pair) is kept.
void tst_object_prop::text_fields_hold_at_most_a_stored_text()
{
    const struct {
        quint8 kind;
        bool schematic;
    } kinds[] = {{kind_text, true}, {kind_pin, true}, {kind_port, true}, {kind_power, true}, {kind_groundplane, false}};
    for (const auto &k : kinds) {
        // Pins are edited in a symbol file, the other kinds in a project.
        dialog_document doc(k.schematic, k.kind == kind_pin ? file_symbol : file_project);
        auto object = distinctive(k.kind);
        win_object_prop dialog(nullptr, standard_dialog_flags(), object.get());
        // The text kind has its own field, while the other four share name_edit, which holds the
        // net in the case of a ground plane.
        QLineEdit *field = k.kind == kind_text ? dialog.text_edit : dialog.name_edit;
        QVERIFY(field);
        field->clear();
        // insert() puts everything in at once, as a paste does. The emoji takes two QChars, so
        // 5002 arrive and 4000 remain: the emoji and 3998 times x.
        field->insert(QString::fromUtf8("\xF0\x9F\x98\x80") + QString(5000, QLatin1Char('x')));
        QCOMPARE(field->text().size(), 4000);
        QVERIFY(accept_quietly(dialog));
        // Ok must hand back the same 4000. The text has no blanks at its ends, so the trimming of
        // port and power names takes nothing off.
        QCOMPARE(dialog.text.size(), 4000);
        QVERIFY(dialog.text.startsWith(QString::fromUtf8("\xF0\x9F\x98\x80x")));
    }
}

QTEST_MAIN(tst_object_prop)
#include "tst_object_prop.moc"
