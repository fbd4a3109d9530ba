// Validation and results of the object properties dialog, and its slots.

#include "dialogs/win_object_prop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QRadioButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/object_data.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/text_field_checks.h"
#include "dialogs/win_unicode_input.h"

// Pins, ports and power symbols write their names in this fixed style.
static constexpr qint8 name_height = 8;

// QString::toInt() gives 0 for text that is not a whole decimal number or does not fit in 32 bits,
// so "12" gives 12, while an empty field and "A1" both give 0.
static qint32 decimal_number(const QLineEdit *edit)
{
    return edit->text().toInt(nullptr, 10);
}

// The box blocks until it is closed. The callers then return without closing the dialog, so what
// was typed stays there to be corrected.
void win_object_prop::refuse(const QString &message)
{
    QMessageBox::warning(nullptr, tr("Warning"), message, QMessageBox::Ok);
}

// The radios exist only for kinds that offer an orientation, hence the null tests. With none of
// them present or checked, the object's own position is returned, so storing the result changes
// nothing.
quint8 win_object_prop::checked_position() const
{
    if (top_radio && top_radio->isChecked())
        return pos_top;
    if (bottom_radio && bottom_radio->isChecked())
        return pos_bottom;
    if (left_radio && left_radio->isChecked())
        return pos_left;
    if (right_radio && right_radio->isChecked())
        return pos_right;
    return object->textposition;
}

// The storable-text check comes first because it applies to whichever kind has such a field; then
// one accept_ function per kind validates and copies. Each returns false after a refusal, which
// keeps the dialog open. A kind without a case closes the dialog with its result fields untouched.
void win_object_prop::accept()
{
    // The text or name field of the kind takes only what a file can keep.
    for (const QLineEdit *field : {text_edit, name_edit}) {
        // A field the kind lacks is null and counts as having no warning.
        const QString warning = field ? unstorable_text_warning(field->text()) : QString();
        if (!warning.isEmpty()) {
            refuse(warning);
            return;
        }
    }
    bool done = true;
    switch (object->kind) {
    case kind_wire:
    case kind_polyline:
        done = accept_pen_width();
        break;
    case kind_ellipse:
    case kind_rectangle:
    case kind_polygon:
        done = accept_shape();
        break;
    case kind_text:
        done = accept_text();
        break;
    case kind_pin:
    case kind_partpin:
        done = accept_pin();
        break;
    case kind_pad:
        done = accept_pad();
        break;
    case kind_via:
        done = accept_via();
        break;
    case kind_port:
        done = accept_port();
        break;
    case kind_power:
        done = accept_power();
        break;
    case kind_groundplane:
        done = accept_ground_plane();
        break;
    default:
        break;
    }
    if (done)
        QDialog::accept();
}

bool win_object_prop::accept_pen_width()
{
    // check_valid() answers true when the value is refused, the reverse of what its name suggests,
    // and the same holds at its other calls here.
    if (pen_width_field->check_valid(tr("Pen width")))
        return false;
    penwidth = pen_width_field->value;
    // These resets do not count as an edit, since is_changed() compares nothing but the pen width
    // for wires and polylines.
    text.clear();
    textposition = 0;
    layer = object->layer;
    layerto = object->layerto;
    return true;
}

bool win_object_prop::accept_shape()
{
    if (pen_width_field->check_valid(tr("Pen width")))
        return false;
    penwidth = pen_width_field->value;
    // The size is carried over from the object, so after this the width and height tests in
    // is_changed() find no difference for a shape.
    width = object->width;
    height = object->height;
    fillpolygon = fill_polygon_box->isChecked() ? 1 : 0;
    text.clear();
    textposition = 0;
    layer = object->layer;
    layerto = object->layerto;
    return true;
}

bool win_object_prop::accept_text()
{
    // Only a truly empty text is refused. Spaces are kept and pass, unlike in port and power
    // names, which are trimmed first.
    if (text_edit->text().isEmpty()) {
        refuse(tr("Text can't be empty"));
        return false;
    }
    textheight = font_input->height;
    bold = font_input->bold;
    italic = font_input->italic;
    text = text_edit->text();
    textposition = object->textposition;
    layer = object->layer;
    layerto = object->layerto;
    // Without a mirror box the object's own flag is carried over, so the caller can copy the field
    // regardless.
    textmirror = mirror_box ? (mirror_box->isChecked() ? 1 : 0) : object->textmirror;
    return true;
}

bool win_object_prop::accept_pin()
{
    if (number_edit->text().isEmpty()) {
        refuse(tr("Number can't be empty"));
        return false;
    }
    const qint32 n = decimal_number(number_edit);
    // The number must be unique within the current view. Finding the edited object itself is no
    // clash, so a pin can keep its number. With no view there is nothing to search and the number
    // is taken as it is.
    const object_data *first = current_view ? current_view->find_pin_by_number(n) : nullptr;
    if (first && first != object) {
        refuse(tr("Duplicated Number. Change it."));
        return false;
    }
    number = n;
    text = name_edit->text();
    textposition = checked_position();
    textheight = name_height;
    bold = 0;
    italic = 0;
    // A combo with nothing selected has index -1, which the cast to quint8 would turn into 255;
    // qMax makes it 0, the first shape.
    shape = quint8(qMax(0, pin_shape_combo->currentIndex()));
    textmirror = 0;
    layer = object->layer;
    layerto = object->layerto;
    drill = object->drill;
    return true;
}

bool win_object_prop::accept_pad()
{
    // Only a footprint file demands a pad number and checks that it is unique. Elsewhere an empty
    // number passes and is stored as 0 by decimal_number().
    if (file_type == file_footprint) {
        if (number_edit->text().isEmpty()) {
            refuse(tr("Number can't be empty"));
            return false;
        }
        const object_data *first =
            current_view ? current_view->find_pad_by_number(decimal_number(number_edit)) : nullptr;
        if (first && first != object) {
            refuse(tr("Duplicated Number. Change it."));
            return false;
        }
    }
    // The widgets are read and the three lengths checked before any result field is assigned, so a
    // refused pad leaves the results as they were.
    pad_input->read_widgets();
    // The || stops at the first refused length, so the user gets one warning at a time, in the
    // order width, height, drill.
    if (pad_input->width_field->check_valid(tr("Pad width")) || pad_input->height_field->check_valid(tr("Pad height"))
        || pad_input->drill_field->check_valid(tr("Drill diameter")))
        return false;
    number = decimal_number(number_edit);
    shape = pad_input->shape;
    width = pad_input->width;
    height = pad_input->height;
    layer = pad_input->layer_from;
    layerto = pad_input->layer_to;
    drill = pad_input->drill;
    return true;
}

bool win_object_prop::accept_via()
{
    via_input->read_widgets();
    if (via_input->width_field->check_valid(tr("Via Diameter")) || via_input->drill_field->check_valid(tr("Drill")))
        return false;
    shape = 0;
    // A via is round: its one diameter goes into both width and height, which is why is_changed()
    // compares just the width.
    width = height = via_input->width;
    layer = via_input->layer_from;
    layerto = via_input->layer_to;
    drill = via_input->drill;
    return true;
}

bool win_object_prop::accept_port()
{
    // Trimming comes before the test, so a name made only of spaces is refused and " VCC " is
    // stored as "VCC".
    const QString name = name_edit->text().trimmed();
    if (name.isEmpty()) {
        refuse(tr("Text can't be empty"));
        return false;
    }
    text = name;
    textposition = checked_position();
    textheight = name_height;
    bold = 0;
    italic = 0;
    shape = quint8(qMax(0, port_shape_combo->currentIndex()));
    textmirror = 0;
    fillpolygon = 0;
    layer = object->layer;
    layerto = object->layerto;
    return true;
}

bool win_object_prop::accept_power()
{
    const QString name = name_edit->text().trimmed();
    if (name.isEmpty()) {
        refuse(tr("Text can't be empty"));
        return false;
    }
    // The dialog takes no position for a power symbol, it sets this one. An object that had
    // another position therefore counts as changed in is_changed(), even if nothing was edited.
    textposition = pos_left;
    text = name;
    textheight = name_height;
    bold = 0;
    italic = 0;
    shape = quint8(qMax(0, power_shape_combo->currentIndex()));
    textmirror = 0;
    // For a power symbol fillpolygon holds whether the name is shown, not a fill.
    fillpolygon = show_name_box->isChecked() ? 1 : 0;
    layer = object->layer;
    layerto = object->layerto;
    return true;
}

bool win_object_prop::accept_ground_plane()
{
    if (pen_width_field->check_valid(tr("Spacing")))
        return false;
    // For a ground plane penwidth holds the spacing, and width below holds the grid step.
    penwidth = pen_width_field->value;
    static const qint32 grids[] = {1000, 2500, 5000};
    // The combo's index picks the step, so index 1 gives 2500. qBound keeps the index inside the
    // table, and -1 for no selection gives 1000.
    width = grids[qBound(0, grid_combo->currentIndex(), 2)];
    text = name_edit->text();
    shape = quint8(qMax(0, style_combo->currentIndex()));
    layer = object->layer;
    layerto = object->layerto;
    return true;
}

// Meaningful after accept() has filled the result fields; before that they equal the object's
// values and the answer is false. A field that accept() sets but that is not compared here, such
// as textheight for a pin, cannot by itself make the object count as changed.
bool win_object_prop::is_changed() const
{
    const object_data &o = *object;
    switch (o.kind) {
    case kind_wire:
    case kind_polyline:
        return penwidth != o.penwidth;
    case kind_ellipse:
    case kind_rectangle:
    case kind_polygon:
        return penwidth != o.penwidth || width != o.width || height != o.height || fillpolygon != o.fillpolygon;
    case kind_text:
        // On a schematic a difference in the mirror flag is ignored.
        return textheight != o.textheight || bold != o.bold || italic != o.italic || text != o.text
               || textposition != o.textposition || (!on_schematic() && textmirror != o.textmirror);
    case kind_pin:
    case kind_partpin:
        return number != o.number || text != o.text || textposition != o.textposition || shape != o.shape;
    case kind_port:
        return text != o.text || textposition != o.textposition || shape != o.shape;
    case kind_power:
        return text != o.text || textposition != o.textposition || shape != o.shape || fillpolygon != o.fillpolygon;
    case kind_pad:
        return number != o.number || shape != o.shape || width != o.width || height != o.height || layer != o.layer
               || layerto != o.layerto || drill != o.drill;
    case kind_via:
        return width != o.width || layer != o.layer || layerto != o.layerto || drill != o.drill;
    case kind_groundplane:
        return text != o.text || penwidth != o.penwidth || width != o.width || shape != o.shape;
    default:
        return false;
    }
}

// The argument is ignored and the radios are read instead, so it does not matter which of them
// sent the signal. The picture's name is built from kind and side: a pin with the left radio
// checked shows ":/Resources/pin_l.png".
void win_object_prop::change_orientation(bool)
{
    const char *prefix = nullptr;
    if (object->kind == kind_pin || object->kind == kind_partpin)
        prefix = ":/Resources/pin_";
    else if (object->kind == kind_port)
        prefix = ":/Resources/port_";
    // This test also protects the radio tests below, which use the four pointers without checking
    // them.
    if (!prefix || !orientation_picture)
        return;
    char letter = 0;
    if (top_radio->isChecked())
        letter = 't';
    else if (bottom_radio->isChecked())
        letter = 'b';
    else if (left_radio->isChecked())
        letter = 'l';
    else if (right_radio->isChecked())
        letter = 'r';
    // With no radio checked the picture stays as it was.
    if (!letter)
        return;
    orientation_picture->setPixmap(QPixmap(QString::fromLatin1(prefix) + QLatin1Char(letter) + QStringLiteral(".png")));
}

// A filled shape has its pen width field disabled, but accept_shape() still checks and stores that
// field's value.
void win_object_prop::change_fill_polygon(int state)
{
    if (pen_width_field)
        pen_width_field->set_disabled(state == Qt::Checked);
}

// Only a kind with a text field has something to type into; for the others this does nothing.
void win_object_prop::unicode_input_pressed()
{
    if (text_edit)
        win_unicode_input::run_for(this, text_edit);
}
