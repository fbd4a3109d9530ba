/*
 * Lays out the input of a pad or a via in one grid and translates between widgets and stored
 * values. The constructor and the setters push values into the widgets; nothing flows back until
 * read_widgets, so the owner must call it before using the fields. The type combo stands for a
 * pair of copper layers and, through change_type, switches the drill input on or off. A via has
 * the same combo, outside the grid, which lets set_layers and change_type work without a special
 * case.
 */
#include "dialogs/layout_pad_via.h"

#include <QComboBox>
#include <QLabel>

#include "design/records/design_types.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_length.h"

static constexpr qint32 smallest_length = 1;
static constexpr qint32 largest_length = 100000;

// The numbers are the rows of type_combo, so they must follow the order in which its items are
// added.
enum pad_type_index { type_through = 0, type_top_copper = 1, type_bottom_copper = 2 };

layout_pad_via::layout_pad_via(bool is_pad_, quint8 shape_, qint32 width_, qint32 height_, quint8 layer_from_,
                               quint8 layer_to_, qint32 drill_)
    : is_pad(is_pad_), shape(shape_), width(width_), height(height_), layer_from(layer_from_), layer_to(layer_to_),
      drill(drill_)
{
    if (is_pad) {
        shape_label = field_label(tr("shape:"));
        shape_combo = new QComboBox;
        shape_combo->addItem(tr("Round"));
        shape_combo->addItem(tr("Rectangle"));
        shape_combo->addItem(tr("Rounded Rectangle"));
        // The stored shape number is used directly as the combo row, here and in read_widgets, so
        // the order of the three items above is fixed.
        set_shape(shape);
        width_label = field_label(tr("width:"));
    } else {
        width_label = field_label(tr("diameter:"));
    }
    // The label text is empty because the grid places its own labels in a separate column.
    width_field = new layout_length(QString(), width, smallest_length, largest_length);
    if (is_pad) {
        height_label = field_label(tr("height:"));
        height_field = new layout_length(QString(), height, smallest_length, largest_length);
    }
    type_label = field_label(tr("type:"));
    type_combo = new QComboBox;
    type_combo->addItem(tr("Through"));
    type_combo->addItem(tr("Top Copper"));
    type_combo->addItem(tr("Bottom Copper"));
    drill_label = field_label(tr("drill:"));
    drill_field = new layout_length(QString(), drill, smallest_length, largest_length);

    connect(type_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &layout_pad_via::change_type);
    // Must follow the connect: selecting a copper type here fires change_type, which disables the
    // drill. A through type keeps row 0 and fires nothing, which is fine because the drill field
    // starts enabled.
    set_layers(layer_from, layer_to);

    if (is_pad) {
        addWidget(shape_label, 0, 0);
        addWidget(shape_combo, 0, 1);
        addWidget(width_label, 0, 2);
        addLayout(width_field, 0, 3);
        addWidget(height_label, 1, 2);
        addLayout(height_field, 1, 3);
        addWidget(type_label, 2, 0);
        addWidget(type_combo, 2, 1);
        addWidget(drill_label, 2, 2);
        addLayout(drill_field, 2, 3);
    } else {
        addWidget(width_label, 0, 0);
        addLayout(width_field, 0, 1);
        addWidget(drill_label, 1, 0);
        addLayout(drill_field, 1, 1);
    }
}

layout_pad_via::~layout_pad_via()
{
    // A via's type widgets are in no layout, so no window owns them.
    if (!is_pad) {
        delete type_combo;
        delete type_label;
    }
}

void layout_pad_via::change_type(int index)
{
    drill_field->set_enabled(index == type_through);
}

// Takes each length as its field holds it, without looking at valid: an entry that was out of
// range arrives as the crossed bound. An owner that wants to refuse such input has to ask the
// fields' check_valid itself.
void layout_pad_via::read_widgets()
{
    if (!is_pad) {
        shape = pad_round;
        // A via is a circle, so the one diameter fills both sizes. Its layers are left as they
        // were.
        width = height = width_field->value;
        drill = drill_field->value;
        return;
    }
    // An empty selection gives -1, which would wrap to 255 in a quint8; it counts as row 0
    // instead.
    shape = quint8(qMax(0, shape_combo->currentIndex()));
    width = width_field->value;
    height = height_field->value;
    switch (type_combo->currentIndex()) {
    case type_through:
        layer_from = layer_copper_top;
        layer_to = layer_copper_bottom;
        drill = drill_field->value;
        drill_field->set_enabled(true);
        break;
    case type_top_copper:
        // The drill member is not read for a one-sided pad and keeps its earlier value.
        layer_from = layer_to = layer_copper_top;
        drill_field->set_enabled(false);
        break;
    case type_bottom_copper:
        layer_from = layer_to = layer_copper_bottom;
        drill_field->set_enabled(false);
        break;
    default:
        break;
    }
}

void layout_pad_via::set_shape(quint8 s)
{
    if (!shape_combo)
        return;
    // A shape no pad has (a damaged file) shows the factory shape, round.
    shape_combo->setCurrentIndex(s < shape_combo->count() ? int(s) : int(pad_round));
}

void layout_pad_via::set_width(qint32 w)
{
    width_field->set_value(w);
}

void layout_pad_via::set_height(qint32 h)
{
    if (height_field)
        height_field->set_value(h);
}

// Two different layers mean Through, whichever they are. Equal layers mean Top Copper for the top
// layer and Bottom Copper for every other one. The members layer_from and layer_to stay unchanged
// here.
void layout_pad_via::set_layers(quint8 from, quint8 to)
{
    int index = type_through;
    if (from == to)
        index = from == layer_copper_top ? int(type_top_copper) : int(type_bottom_copper);
    type_combo->setCurrentIndex(index);
}

void layout_pad_via::set_drill(qint32 d)
{
    drill_field->set_value(d);
}
