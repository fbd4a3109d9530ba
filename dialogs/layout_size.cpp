/*
 * Builds the page-size input and keeps width, height, unit and orientation consistent. Picking a
 * format runs change_page_size, which stores the index and fills both fields; toggling a radio
 * button runs change_page_orientation, which exchanges the fields when they contradict the choice.
 * The combo lists the formats in table order, so one index serves the combo, format_index and
 * paper_formats alike. For a known format the constructor reuses change_page_size, then puts in
 * the caller's own size; in both cases it derives the orientation from the fields.
 */
#include "dialogs/layout_size.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>

#include "design/records/static_tables.h"
#include "design/records/units.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_length.h"

// Row numbers in paper_formats, so they must follow that table's order.
static constexpr int custom_mm_format = 22;
static constexpr int custom_inch_format = 23;
static constexpr quint8 unit_mm = 0;
static constexpr quint8 unit_inch = 1;

static bool is_format(int index)
{
    return index >= 0 && index < paper_formats.size();
}

layout_size::layout_size(int format_index_, qint32 width, qint32 height, bool show_orientation)
    : initial_format_index(format_index_), initial_width(width), initial_height(height)
{
    format_combo = new QComboBox;
    for (const paper_format &row : qAsConst(paper_formats))
        format_combo->addItem(row.name);

    width_field = new layout_length(QString(), 10000, 1000, 10000000);
    height_field = new layout_length(QString(), 10000, 1000, 10000000);

    auto *size_group = new QGroupBox(tr("Size"));
    auto *size_grid = new QGridLayout(size_group);
    size_grid->addWidget(format_combo, 0, 0, 1, 2);
    size_grid->addWidget(field_label(tr("Width:")), 1, 0);
    size_grid->addLayout(width_field, 1, 1);
    size_grid->addWidget(field_label(tr("Height:")), 2, 0);
    size_grid->addLayout(height_field, 2, 1);
    // activated comes only from a user's choice, so the setCurrentIndex in change_page_size
    // doesn't call the slot again.
    connect(format_combo, QOverload<int>::of(&QComboBox::activated), this, &layout_size::change_page_size);

    auto *orientation_group = new QGroupBox(tr("Orientation"));
    auto *orientation_grid = new QGridLayout(orientation_group);
    // Both buttons end up in the same group box, so Qt keeps them exclusive: checking one unchecks
    // the other.
    portrait_radio = new QRadioButton(tr("Portrait"));
    landscape_radio = new QRadioButton(tr("Landscape"));
    picture = new QLabel;
    orientation_grid->addWidget(picture, 0, 0, 2, 1);
    orientation_grid->addWidget(portrait_radio, 0, 1);
    orientation_grid->addWidget(landscape_radio, 1, 1);
    connect(portrait_radio, &QRadioButton::toggled, this, &layout_size::change_page_orientation);
    connect(landscape_radio, &QRadioButton::toggled, this, &layout_size::change_page_orientation);

    if (is_format(format_index_)) {
        // Needs the radio buttons to exist, since it reads landscape_radio. Neither is checked
        // yet, so it fills in the portrait size, which the caller's width and height then replace.
        change_page_size(format_index_);
        width_field->set_value(width);
        height_field->set_value(height);
        const quint8 unit = paper_formats.at(format_index_).inch ? unit_inch : unit_mm;
        width_field->set_unit(unit);
        height_field->set_unit(unit);
    } else {
        // A size of no format: shown as it is, as a custom millimetre page.
        format_index = custom_mm_format;
        format_combo->setCurrentIndex(is_format(custom_mm_format) ? custom_mm_format : -1);
        width_field->set_unit(unit_mm);
        height_field->set_unit(unit_mm);
        width_field->set_value(width);
        height_field->set_value(height);
        width_field->set_enabled(true);
        height_field->set_enabled(true);
    }

    // Checking a button fires change_page_orientation, which sets landscape. A square page counts
    // as portrait.
    if (width_field->value > height_field->value) {
        landscape_radio->setChecked(true);
        picture->setPixmap(QPixmap(QStringLiteral(":/Resources/landscape.png")));
    } else {
        portrait_radio->setChecked(true);
        picture->setPixmap(QPixmap(QStringLiteral(":/Resources/portrait.png")));
    }

    addWidget(size_group, 0, 0);
    // Without the choice the group still keeps the orientation, unseen.
    addWidget(orientation_group, 1, 0);
    if (!show_orientation)
        orientation_group->hide();
}

void layout_size::show_format_unit(int index)
{
    const quint8 unit = paper_formats.at(index).inch ? unit_inch : unit_mm;
    width_field->set_unit(unit);
    height_field->set_unit(unit);
    const bool custom = index == custom_mm_format || index == custom_inch_format;
    width_field->set_enabled(custom);
    height_field->set_enabled(custom);
}

void layout_size::change_page_size(int index)
{
    if (!is_format(index))
        return;
    format_index = index;
    format_combo->setCurrentIndex(index);
    const paper_format &row = paper_formats.at(index);
    show_format_unit(index);
    // Landscape takes the row as it stands and portrait takes it crosswise: a row of 297 by 210
    // gives width 210 and height 297.
    if (landscape_radio->isChecked()) {
        width_field->set_value(row.width);
        height_field->set_value(row.height);
    } else {
        width_field->set_value(row.height);
        height_field->set_value(row.width);
    }
}

// Changing the choice toggles both buttons and so calls this twice. It reads landscape_radio
// instead of the argument and swaps only when the sizes contradict it, so the second call changes
// nothing: 200 by 300 becomes 300 by 200 on the first and stays so. Equal sides are never swapped.
void layout_size::change_page_orientation(bool)
{
    if (landscape_radio->isChecked()) {
        landscape = true;
        picture->setPixmap(QPixmap(QStringLiteral(":/Resources/landscape.png")));
        if (width_field->value < height_field->value)
            swap_width_height();
    } else {
        landscape = false;
        picture->setPixmap(QPixmap(QStringLiteral(":/Resources/portrait.png")));
        if (height_field->value < width_field->value)
            swap_width_height();
    }
}

void layout_size::swap_width_height()
{
    const qint32 old_width = width_field->value;
    const qint32 old_height = height_field->value;
    width_field->set_value(old_height);
    height_field->set_value(old_width);
}
