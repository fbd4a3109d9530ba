/*
 * Builds the property form for one drawing object, with its contents chosen by the object's kind.
 * The constructor first takes over the object's values, then calls the group builders for that
 * kind, which place their boxes in rows of the shared grid, and adds the buttons below them.
 * Several record fields change their meaning with the kind, so each builder decides what penwidth,
 * width, shape, text or fillpolygon stands for. The current view decides whether schematic or
 * board options appear.
 */
#include "dialogs/win_object_prop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/object_data.h"
#include "design/records/property_values.h"
#include "design/records/static_tables.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/text_field_checks.h"

// In the units of the grid choices below, where 2500 is 25 thou, this is 10 inches.
static constexpr qint32 largest_pen_width = 1000000;

// Pen widths and spacings are doubles; the fields hold whole units.
static qint32 whole_units(double length)
{
    // The negated comparison also catches NaN, which fails every ordering test; NaN becomes 0 and
    // anything at or below the lower limit becomes that limit.
    if (!(length > -2147483648.0))
        return length != length ? 0 : std::numeric_limits<qint32>::min();
    // Converting a double outside the integer's range is undefined, so both ends are clamped
    // before the cast.
    if (length >= 2147483647.0)
        return std::numeric_limits<qint32>::max();
    // The fraction is cut off toward zero: 1250.9 gives 1250.
    return qint32(length);
}

// With no current view the answer is true, so the schematic form is the fallback.
bool win_object_prop::on_schematic()
{
    return !current_view || current_view->is_schematic;
}

// Equal stretches on both sides keep the widget centred.
static QHBoxLayout *row_of(QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}

// The object must not be null, as it is read at once. The dialog keeps the pointer and does not
// take ownership here.
win_object_prop::win_object_prop(QWidget *parent, Qt::WindowFlags flags, object_data *object_)
    : QDialog(parent, flags), object(object_)
{
    assign_object_values(*this, property_values_of(*object));
    setModal(true);
    grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    // The window is held at the size its contents ask for, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Stays -1 for kinds without a form, which then get no buttons. Otherwise it must lie below
    // the last group: text fills rows 0 and 1 and uses 2, pins fill 0 and 2 and use 3. Unused rows
    // in between take no height.
    int button_row = -1;
    switch (object->kind) {
    case kind_wire:
        setWindowTitle(tr("Wire Properties"));
        build_pen_width_group(tr("Track"), false);
        button_row = 1;
        break;
    case kind_polyline:
        setWindowTitle(tr("Polyline Properties"));
        build_pen_width_group(tr("Polyline"), false);
        button_row = 1;
        break;
    case kind_ellipse:
        setWindowTitle(tr("Circle Properties"));
        build_pen_width_group(tr("Circle"), true);
        button_row = 1;
        break;
    case kind_rectangle:
        setWindowTitle(tr("Rectangle Properties"));
        build_pen_width_group(tr("Rect"), true);
        button_row = 1;
        break;
    case kind_polygon:
        setWindowTitle(tr("Polygon Properties"));
        build_pen_width_group(tr("Polygon"), true);
        button_row = 1;
        break;
    case kind_text:
        setWindowTitle(tr("Text Properties"));
        build_text_groups();
        button_row = 2;
        break;
    case kind_pin:
    case kind_partpin:
        setWindowTitle(tr("Pin Properties"));
        build_pin_group();
        build_orientation_group(2);
        button_row = 3;
        break;
    case kind_pad:
        setWindowTitle(tr("Pad Properties"));
        build_pad_groups();
        button_row = 1;
        break;
    case kind_via:
        setWindowTitle(tr("Via Properties"));
        build_via_group();
        button_row = 1;
        break;
    case kind_port:
        setWindowTitle(tr("Module Port Properties"));
        build_port_group();
        build_orientation_group(2);
        button_row = 3;
        break;
    case kind_power:
        setWindowTitle(tr("Power Port Properties"));
        build_power_group();
        button_row = 3;
        break;
    case kind_groundplane:
        setWindowTitle(tr("Ground Properties"));
        build_ground_plane_group();
        button_row = 1;
        break;
    default:
        // Ident, value and the outline being drawn have no properties here.
        break;
    }
    if (button_row >= 0)
        add_ok_cancel_row(this, grid, button_row);
}

// Wires are left out even on a schematic, so their width field takes the same form as on a board.
bool win_object_prop::pen_weight_form() const
{
    return object->kind != kind_wire && on_schematic();
}

// The position in the list is the stored value, so the order of the items passed in must not
// change. An index outside the list, such as 7 among five items, selects the first entry instead
// of leaving the combo blank.
QComboBox *win_object_prop::make_combo(const QStringList &items, int index)
{
    auto *combo = new QComboBox;
    combo->addItems(items);
    combo->setCurrentIndex(index >= 0 && index < items.size() ? index : 0);
    return combo;
}

void win_object_prop::build_pen_width_group(const QString &title, bool with_fill)
{
    auto *group = new QGroupBox(title);
    auto *layout = new QGridLayout(group);
    // The stored width is a double and the field works in whole units, hence the conversion.
    pen_width_field =
        new layout_length(QString(), whole_units(object->penwidth), 0, largest_pen_width, pen_weight_form());
    layout->addWidget(field_label(tr("Pen Width:")), 0, 0);
    layout->addLayout(pen_width_field, 0, 1);
    layout->setRowStretch(0, 1);
    if (with_fill) {
        fill_polygon_box = new QCheckBox(tr("Fill Polygon?"));
        fill_polygon_box->setChecked(object->fillpolygon);
        layout->addWidget(fill_polygon_box, 1, 0, 1, 2);
        connect(fill_polygon_box, &QCheckBox::stateChanged, this, &win_object_prop::change_fill_polygon);
        // The box was set before its signal was connected, so the slot is called by hand to bring
        // the form in line with the initial state.
        change_fill_polygon(fill_polygon_box->checkState());
    }
    grid->addWidget(group, 0, 0);
}

// The mirror option is built for boards only, so mirror_box must be tested before it is used on a
// schematic.
void win_object_prop::build_text_groups()
{
    auto *font_group = new QGroupBox(tr("Font Properties"));
    auto *font_layout = new QHBoxLayout(font_group);
    font_input = new layout_font(object->textheight, object->bold, object->italic);
    font_layout->addLayout(font_input);
    grid->addWidget(font_group, 0, 0);

    auto *text_group = new QGroupBox(tr("Text"));
    auto *text_layout = new QGridLayout(text_group);
    text_edit = new QLineEdit(object->text);
    limit_text_field(text_edit);
    keyboard_button = new QToolButton(this);
    keyboard_button->setIcon(QIcon(QStringLiteral(":/Resources/keyboard.png")));
    keyboard_button->setAutoRaise(true);
    keyboard_button->setCheckable(false);
    connect(keyboard_button, &QToolButton::clicked, this, &win_object_prop::unicode_input_pressed);
    text_layout->addWidget(text_edit, 0, 0);
    text_layout->addWidget(keyboard_button, 0, 1);
    if (!on_schematic()) {
        mirror_box = new QCheckBox(tr("Mirror?"));
        mirror_box->setChecked(object->textmirror);
        text_layout->addWidget(mirror_box, 1, 0);
    }
    grid->addWidget(text_group, 1, 0);
    // Typing goes straight into the text, the value most likely to be edited.
    text_edit->setFocus();
}

// The pin's name is held in the object's text and its symbol in shape, which matches the combo's
// order from 0, None, to 4, Dot Clock.
void win_object_prop::build_pin_group()
{
    auto *group = new QGroupBox(tr("General"));
    auto *layout = new QGridLayout(group);
    number_edit = new QLineEdit(QString::number(object->number));
    // The validator is set after the initial number, which is therefore shown even if it would not
    // pass.
    number_edit->setValidator(number_validator);
    name_edit = new QLineEdit(object->text);
    limit_text_field(name_edit);
    pin_shape_combo = make_combo({tr("None"), tr("Line"), tr("Clock"), tr("Dot"), tr("Dot Clock")}, object->shape);
    layout->addWidget(field_label(tr("Number:")), 0, 0);
    layout->addWidget(number_edit, 0, 1);
    layout->addWidget(field_label(tr("Name:")), 1, 0);
    layout->addWidget(name_edit, 1, 1);
    layout->addWidget(field_label(tr("Shape:")), 2, 0);
    layout->addWidget(pin_shape_combo, 2, 1);
    // The spare width goes to this empty third column and not to the fields.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    grid->addWidget(group, 0, 0);
}

void win_object_prop::build_pad_groups()
{
    auto *general = new QGroupBox(tr("General"));
    auto *general_layout = new QGridLayout(general);
    number_edit = new QLineEdit(QString::number(object->number));
    number_edit->setValidator(number_validator);
    // A pad of a footprint placed on a board takes its number from the footprint.
    number_edit->setDisabled(file_type == file_project && object->owner);
    general_layout->addWidget(field_label(tr("Number:")), 0, 0);
    general_layout->addWidget(number_edit, 0, 1);

    auto *options = new QGroupBox(tr("Shape and drill options"));
    auto *options_layout = new QVBoxLayout(options);
    // The first argument tells a pad from a via; the remaining values are passed in the same order
    // for both.
    pad_input = new layout_pad_via(true, object->shape, object->width, object->height, object->layer, object->layerto,
                                   object->drill);
    options_layout->addLayout(pad_input);

    auto *column = new QVBoxLayout;
    column->addWidget(general);
    column->addWidget(options);
    grid->addLayout(column, 0, 0);
}

// Unlike a pad, a via gets no number field, so its options fill the grid cell alone.
void win_object_prop::build_via_group()
{
    auto *options = new QGroupBox(tr("Shape and drill options"));
    auto *options_layout = new QVBoxLayout(options);
    via_input = new layout_pad_via(false, object->shape, object->width, object->height, object->layer, object->layerto,
                                   object->drill);
    options_layout->addLayout(via_input);
    grid->addWidget(options, 0, 0);
}

// Ports share name_edit with pins, power ports and ground planes, but have their own shape combo
// because the same shape number means something else here: 1 is Input for a port and Line for a
// pin.
void win_object_prop::build_port_group()
{
    auto *group = new QGroupBox(tr("General"));
    auto *layout = new QGridLayout(group);
    name_edit = new QLineEdit(object->text);
    limit_text_field(name_edit);
    port_shape_combo = make_combo({tr("Generic"), tr("Input"), tr("Output"), tr("Bidirectional")}, object->shape);
    layout->addWidget(field_label(tr("Name:")), 0, 0);
    layout->addWidget(name_edit, 0, 1);
    layout->addWidget(field_label(tr("Shape:")), 1, 0);
    layout->addWidget(port_shape_combo, 1, 1);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addWidget(group, 0, 0);
}

void win_object_prop::build_power_group()
{
    auto *group = new QGroupBox(tr("General"));
    auto *layout = new QGridLayout(group);
    name_edit = new QLineEdit(object->text);
    limit_text_field(name_edit);
    power_shape_combo =
        make_combo({tr("Power Ground"), tr("Signal Ground"), tr("Earth Ground"), tr("Circle Power"), tr("Bar Power")},
                   object->shape);
    show_name_box = new QCheckBox(tr("Show Name?"));
    // For a power port fillpolygon records whether the name is shown; nothing is filled.
    show_name_box->setChecked(object->fillpolygon);
    layout->addWidget(field_label(tr("Name:")), 0, 0);
    layout->addWidget(name_edit, 0, 1);
    layout->addWidget(field_label(tr("Shape:")), 1, 0);
    layout->addWidget(power_shape_combo, 1, 1);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    layout->addWidget(show_name_box, 2, 1);
    grid->addWidget(group, 0, 0);
}

// A ground plane reuses the record's fields: text is the net, penwidth the spacing to other
// copper, width the grid step and shape the style.
void win_object_prop::build_ground_plane_group()
{
    auto *group = new QGroupBox(tr("Ground Plane"));
    auto *layout = new QGridLayout(group);
    name_edit = new QLineEdit(object->text);
    limit_text_field(name_edit);
    pen_width_field = new layout_length(QString(), whole_units(object->penwidth), 0, largest_pen_width);
    // Maps the stored step to a list position: 2500 gives 1, 25 thou, and 5000 gives 2, 50 thou.
    // Every other width is shown as 10 thou.
    const int grid_index = object->width == 2500 ? 1 : object->width == 5000 ? 2 : 0;
    grid_combo = make_combo({tr("10 thou"), tr("25 thou"), tr("50 thou")}, grid_index);
    style_combo = make_combo({tr("Full"), tr("Medium"), tr("Thin")}, object->shape);
    layout->addWidget(field_label(tr("Net:")), 0, 0);
    layout->addWidget(name_edit, 0, 1);
    layout->addWidget(field_label(tr("Spacing:")), 1, 0);
    layout->addLayout(pen_width_field, 1, 1);
    layout->addWidget(field_label(tr("Grid:")), 2, 0);
    layout->addWidget(grid_combo, 2, 1);
    layout->addWidget(field_label(tr("Style:")), 3, 0);
    layout->addWidget(style_combo, 3, 1);
    layout->setRowStretch(0, 1);
    grid->addWidget(group, 0, 0);
}

// Lays four unlabelled radio buttons around a picture, one for each side the text position can
// take. The group box becomes their common parent, which makes them exclusive.
void win_object_prop::build_orientation_group(int row)
{
    auto *group = new QGroupBox(tr("Orientation"));
    auto *layout = new QGridLayout(group);
    top_radio = new QRadioButton;
    bottom_radio = new QRadioButton;
    left_radio = new QRadioButton;
    right_radio = new QRadioButton;
    orientation_picture = new QLabel;

    // Expanding spacers in columns 0 and 4 span all three rows and keep the cross centred.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0, 3, 1);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4, 3, 1);
    layout->addLayout(row_of(top_radio), 0, 2);
    layout->addWidget(orientation_picture, 1, 2);
    auto *bottom_row = new QHBoxLayout;
    bottom_row->addStretch(10);
    bottom_row->addWidget(bottom_radio);
    bottom_row->addStretch(10);
    layout->addLayout(bottom_row, 2, 2);
    layout->addWidget(left_radio, 1, 1);
    layout->addWidget(right_radio, 1, 3);

    // A position other than these four leaves all the buttons unchecked.
    switch (object->textposition) {
    case pos_top:
        top_radio->setChecked(true);
        break;
    case pos_bottom:
        bottom_radio->setChecked(true);
        break;
    case pos_left:
        left_radio->setChecked(true);
        break;
    case pos_right:
        right_radio->setChecked(true);
        break;
    default:
        break;
    }
    // Connected only after the initial choice is set. A later click changes two buttons, so the
    // slot runs once with false and once with true.
    for (QRadioButton *radio : {top_radio, bottom_radio, left_radio, right_radio})
        connect(radio, &QRadioButton::toggled, this, &win_object_prop::change_orientation);
    // No signal has reached the slot yet, so this call sets up the display for the initial choice.
    change_orientation(true);
    grid->addWidget(group, row, 0);
}
