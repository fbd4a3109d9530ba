// The settings dialog's filling from the settings table, "Load Factory
// Settings", and what Ok checks and writes.

#include "dialogs/win_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "canvas/view/shell_hooks.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"

namespace {

// The artistic grid entries' sizes in internal units.
const double artistic_sizes[] = {10000, 5000, 2500, 1250, 625};

// The entry at an index; a scratch entry for an index the table lacks.
setting_entry &entry_at(int i)
{
    // One scratch entry is shared by all failed lookups and reset at each, so a value written to
    // it does not show up in the next lookup. Callers can read and write without a test, but a
    // write to it is lost.
    static setting_entry none;
    if (i < 0 || i >= settings_table.size()) {
        none = setting_entry();
        return none;
    }
    return settings_table[i];
}

setting_entry &entry_of(const char *key)
{
    return entry_at(setting_index(QLatin1String(key)));
}

// Returns a copy, so changing the result leaves the table as it is; set_value_of is the way to
// write.
QVariant value_of(const char *key)
{
    return entry_of(key).current_value;
}

// Changes the table in memory only. accept passes it on, to the settings store in mode 0 or to the
// open document in the other modes.
void set_value_of(const char *key, const QVariant &value)
{
    entry_of(key).current_value = value;
}

// The text can be shorter than the value: 1.23456789 is shown as "1.23457". That is why
// load_board_grid keeps the exact size next to the text.
QString grid_size_text(double size)
{
    return QString::number(float(size), 'g', 6);
}

// Two current values of one entry hold the same setting.
bool same_setting(const QVariant &a, const QVariant &b, qint32 type)
{
    // Compared by the entry's type and not as variants, since a widget may hand back the same
    // setting in another form than the one loaded.
    switch (type) {
    case setting_colour:
        // rgba compares the 8-bit channels, so two colours that differ only in how QColor stores
        // them count as equal.
        return a.value<QColor>().rgba() == b.value<QColor>().rgba();
    case setting_double:
        return a.toDouble() == b.toDouble();
    case setting_bool:
        return a.toBool() == b.toBool();
    default:
        return a.toInt() == b.toInt();
    }
}

}  // namespace

// Copies the table into the widgets, and write_widgets is its counterpart for the way back: a
// setting added to one needs its line in the other. The builds tests are required, because the
// widgets of a page that was not built are null.
void win_settings::load_widgets()
{
    for (QTableWidget *table : colour_tables()) {
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem *swatch = table->item(r, 0);
            // The swatch in column 0 carries the table index of its colour, so rows can be in any
            // order without affecting which setting they show.
            const setting_entry &entry = entry_at(swatch->data(settings_index_role).toInt());
            QColor colour = entry.current_value.value<QColor>();
            // A colour that cannot be read is replaced by the factory one; if that is invalid too,
            // the swatch keeps its background.
            if (!colour.isValid())
                colour = entry.factory_value.value<QColor>();
            if (colour.isValid())
                swatch->setBackground(colour);
        }
    }
    if (builds(schematic_style)) {
        sch_pen_width_field->set_weight(value_of("SCH_pen_width_normal").toInt());
        sch_font_input->set_height(qint8(value_of("SCH_font_height").toInt()));
        sch_font_input->set_bold(value_of("SCH_font_bold").toBool());
        sch_font_input->set_italic(value_of("SCH_font_italic").toBool());
        sch_fill_polygon_box->setChecked(value_of("SCH_fill_polygon").toBool());
    }
    if (builds(artistic_grid)) {
        // Exact comparison of doubles works here because the sizes are whole numbers and
        // write_widgets stores them from the same array. A size not in the array leaves the
        // selection where it was.
        const double size = value_of("SCH_artistic_grid").toDouble();
        for (int i = 0; i < 5; ++i)
            if (artistic_sizes[i] == size)
                artistic_grid_combo->setCurrentIndex(i);
    }
    if (builds(schematic_workspace)) {
        wire_pen_width_field->set_weight(value_of("SCH_pen_width_wire").toInt());
        frame_pen_width_field->set_weight(value_of("SCH_pen_width_frame").toInt());
    }
    if (builds(board_style)) {
        copper_pen_width_field->set_value(value_of("PCB_pen_width_copper").toInt());
        silk_pen_width_field->set_value(value_of("PCB_pen_width_silk").toInt());
        paste_pen_width_field->set_value(value_of("PCB_pen_width_paste").toInt());
        mask_pen_width_field->set_value(value_of("PCB_pen_width_mask").toInt());
        board_pen_width_field->set_value(value_of("PCB_pen_width_board").toInt());
        help_pen_width_field->set_value(value_of("PCB_pen_width_help").toInt());
        pcb_font_input->set_height(qint8(value_of("PCB_font_height").toInt()));
        pcb_font_input->set_bold(value_of("PCB_font_bold").toBool());
        pcb_font_input->set_italic(value_of("PCB_font_italic").toBool());
        pcb_fill_polygon_box->setChecked(value_of("PCB_fill_polygon").toBool());

        pad_input->set_shape(quint8(value_of("PCB_pad_shape").toInt()));
        pad_input->set_width(value_of("PCB_pad_width").toInt());
        pad_input->set_height(value_of("PCB_pad_height").toInt());
        pad_input->set_layers(quint8(value_of("PCB_pad_layer_from").toInt()),
                              quint8(value_of("PCB_pad_layer_to").toInt()));
        // A pad on one copper side shows no drill, and keeps the one it has.
        pad_input->drill = value_of("PCB_pad_drill").toInt();
        pad_input->set_drill(pad_input->drill);
        pad_input->read_widgets();

        via_input->set_width(value_of("PCB_via_width").toInt());
        // A via's layer pair is not shown: it is carried through unchanged.
        via_input->layer_from = quint8(value_of("PCB_via_layer_from").toInt());
        via_input->layer_to = quint8(value_of("PCB_via_layer_to").toInt());
        via_input->set_layers(via_input->layer_from, via_input->layer_to);
        via_input->set_drill(value_of("PCB_via_drill").toInt());
        via_input->read_widgets();
    }
    if (builds(board_grid)) {
        load_board_grid();
        // The snap mode is stored as a character code. Any other value leaves the buttons as they
        // are; if none is checked, write_widgets does not touch the stored value either.
        switch (value_of("PCB_grid_snap").toInt()) {
        case 'N':
            snap_none_radio->setChecked(true);
            break;
        case 'G':
            snap_grid_radio->setChecked(true);
            break;
        case 'I':
            snap_objects_radio->setChecked(true);
            break;
        default:
            break;
        }
    }
    if (builds(board_workspace)) {
        if (value_of("PCB_pad_via_filled").toBool())
            gerber_mode_radio->setChecked(true);
        else
            draft_mode_radio->setChecked(true);
        int height = value_of("PCB_ident_height").toInt();
        // A height outside 2 to 100 has no entry in the combo, so the factory height is shown in
        // its place. Height 10 selects index 8.
        if (height < 2 || height > 100)
            height = entry_of("PCB_ident_height").factory_value.toInt();
        ident_height_combo->setCurrentIndex(height - 2);
    }
}

void win_settings::load_board_grid()
{
    // First the check box, then the unit (which refills the list), then the
    // size, which is shown as stored also when no entry lists it.
    grid_visible_box->setChecked(value_of("PCB_grid_visible").toBool());
    grid_unit_combo->setCurrentIndex(value_of("PCB_grid_thou").toBool() ? 0 : 1);
    // Size and text are remembered together: as long as the text is unchanged, grid_size_refused
    // and write_widgets use this exact size and do not parse the rounded text.
    loaded_grid_size = value_of("PCB_grid_size").toDouble();
    loaded_grid_text = grid_size_text(loaded_grid_size);
    // Must come after the unit is set, because a change of unit refills the list and would replace
    // this text with one of its entries.
    grid_size_combo->setEditText(loaded_grid_text);
}

// Escape and closing the box count as Cancel and change nothing. After Ok the table is reset first
// and the widgets are filled from it, which discards choices made on all the tabs; the settings
// store is written when the dialog itself is accepted.
void win_settings::load_factory_settings()
{
    QMessageBox box(QMessageBox::Warning, tr("Ardvin"), tr("Attention: this operation will affect all tabs. Proceed?"),
                    QMessageBox::NoButton, this);
    QPushButton *ok = box.addButton(tr("&Ok"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(tr("&Cancel."), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    // With buttons added by addButton, the result of exec is no standard button code, so the
    // clicked button is compared instead.
    if (box.clickedButton() != ok)
        return;
    reset_to_factory_values();
    load_widgets();
}

// Does nothing in modes 1 to 8, where tab_widget is null and the one page is in view anyway.
void win_settings::show_page(quint8 page)
{
    if (tab_widget && page < 9 && pages[page])
        tab_widget->setCurrentWidget(pages[page]);
}

bool win_settings::refused(layout_length *field, const QString &name, quint8 page)
{
    // A disabled field (the drill of a pad on one copper side) is not used.
    if (!field || field->valid || (field->edit && !field->edit->isEnabled()))
        return false;
    // The tab is switched before the warning, so that the user sees the field it names.
    show_page(page);
    return field->check_valid(name);
}

// Tests the same size that write_widgets will store, the remembered one for unedited text and the
// parsed one otherwise; the two must keep the same rule. Text that is not a number, including
// empty text, is refused.
bool win_settings::grid_size_refused()
{
    QString text = grid_size_combo->currentText();
    bool readable = true;
    double size = loaded_grid_size;
    if (text != loaded_grid_text) {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        size = text.toDouble(&readable);
    }
    // The canvas divides by the grid step when it snaps and draws the grid.
    if (readable && board_grid_acceptable(size, grid_unit_combo->currentIndex() == 0))
        return false;
    show_page(board_grid);
    QMessageBox::warning(nullptr, tr("Warning"), tr("Grid size parameter is not valid."), QMessageBox::Ok);
    grid_size_combo->setFocus();
    return true;
}

// Every check runs before the first write, so a refused value leaves the table untouched and the
// dialog open. Only the built pages are checked, and the first bad field ends the pass, so one
// warning is shown at a time.
void win_settings::accept()
{
    if (builds(schematic_style) && refused(sch_pen_width_field, tr("Normal Pen width"), schematic_style))
        return;
    if (builds(schematic_workspace)
        && (refused(wire_pen_width_field, tr("Wire Pen width"), schematic_workspace)
            || refused(frame_pen_width_field, tr("Frame Pen width"), schematic_workspace)))
        return;
    if (builds(board_style)) {
        // The order of the list decides which field is reported first when several are invalid.
        // The drill of a one-sided pad can stay in it, as refused skips disabled fields.
        const QPair<layout_length *, QString> checks[] = {
            {copper_pen_width_field, tr("Copper Pen width")},
            {silk_pen_width_field, tr("Silk Pen width")},
            {paste_pen_width_field, tr("Paste Pen width")},
            {mask_pen_width_field, tr("Mask Pen width")},
            {board_pen_width_field, tr("Board Pen width")},
            {help_pen_width_field, tr("Help Pen width")},
            {pad_input->width_field, tr("Pad width")},
            {pad_input->height_field, tr("Pad height")},
            {pad_input->drill_field, tr("Drill diameter")},
            {via_input->width_field, tr("Via Diameter")},
            {via_input->drill_field, tr("Drill")},
        };
        for (const auto &check : checks)
            if (refused(check.first, check.second, board_style))
                return;
    }
    if (builds(board_grid) && grid_size_refused())
        return;

    write_widgets();
    if (mode == general_defaults) {
        write_general_default_settings();
    } else {
        // Compared after write_widgets, when the table holds the new choices, against the copy
        // taken by the constructor in the same order. Pressing Ok without a change therefore does
        // not report the document as changed, though the settings are applied in either case.
        bool changed = false;
        for (int i = 0; i < settings_table.size() && i < values_at_start.size(); ++i)
            changed =
                changed
                || !same_setting(settings_table.at(i).current_value, values_at_start.at(i), settings_table.at(i).type);
        apply_settings();
        // The settings belong to the file as a whole and are saved with it.
        if (changed && shell_hooks.document_changed_outside_undo)
            shell_hooks.document_changed_outside_undo(nullptr);
    }
    QDialog::accept();
}

// Expects values that accept has already checked. Settings of pages that were not built are not
// written and keep the values the table was loaded with.
void win_settings::write_widgets()
{
    for (QTableWidget *table : colour_tables()) {
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem *swatch = table->item(r, 0);
            const QColor colour = swatch->background().color();
            if (colour.isValid())
                entry_at(swatch->data(settings_index_role).toInt()).current_value = QVariant::fromValue(colour);
        }
    }
    if (builds(schematic_style)) {
        set_value_of("SCH_pen_width_normal", sch_pen_width_field->value);
        set_value_of("SCH_font_height", int(sch_font_input->height));
        set_value_of("SCH_font_bold", sch_font_input->bold != 0);
        set_value_of("SCH_font_italic", sch_font_input->italic != 0);
        set_value_of("SCH_fill_polygon", sch_fill_polygon_box->isChecked());
    }
    if (builds(artistic_grid)) {
        const int entry = artistic_grid_combo->currentIndex();
        // Index 3 stores 1250. Index 0 and an empty selection, -1, both give the first size, so
        // the array is not read out of bounds.
        set_value_of("SCH_artistic_grid", entry >= 1 && entry <= 4 ? artistic_sizes[entry] : artistic_sizes[0]);
    }
    if (builds(schematic_workspace)) {
        set_value_of("SCH_pen_width_wire", wire_pen_width_field->value);
        set_value_of("SCH_pen_width_frame", frame_pen_width_field->value);
    }
    if (builds(board_style)) {
        set_value_of("PCB_pen_width_copper", copper_pen_width_field->value);
        set_value_of("PCB_pen_width_silk", silk_pen_width_field->value);
        set_value_of("PCB_pen_width_paste", paste_pen_width_field->value);
        set_value_of("PCB_pen_width_mask", mask_pen_width_field->value);
        set_value_of("PCB_pen_width_board", board_pen_width_field->value);
        set_value_of("PCB_pen_width_help", help_pen_width_field->value);
        set_value_of("PCB_font_height", int(pcb_font_input->height));
        set_value_of("PCB_font_bold", pcb_font_input->bold != 0);
        set_value_of("PCB_font_italic", pcb_font_input->italic != 0);
        set_value_of("PCB_fill_polygon", pcb_fill_polygon_box->isChecked());
        // Has to precede the lines below, which take the members and not the widgets; the via's
        // call further down has the same role.
        pad_input->read_widgets();
        set_value_of("PCB_pad_shape", int(pad_input->shape));
        set_value_of("PCB_pad_width", pad_input->width);
        set_value_of("PCB_pad_height", pad_input->height);
        set_value_of("PCB_pad_layer_from", int(pad_input->layer_from));
        set_value_of("PCB_pad_layer_to", int(pad_input->layer_to));
        set_value_of("PCB_pad_drill", pad_input->drill);
        via_input->read_widgets();
        set_value_of("PCB_via_width", via_input->width);
        set_value_of("PCB_via_layer_from", int(via_input->layer_from));
        set_value_of("PCB_via_layer_to", int(via_input->layer_to));
        set_value_of("PCB_via_drill", via_input->drill);
    }
    if (builds(board_grid)) {
        set_value_of("PCB_grid_visible", grid_visible_box->isChecked());
        set_value_of("PCB_grid_thou", grid_unit_combo->currentIndex() == 0);
        QString text = grid_size_combo->currentText();
        // Unedited text stores the size exactly as loaded, so opening the dialog and pressing Ok
        // does not round 1.23456789 to 1.23457 or mark the document as changed.
        if (text == loaded_grid_text) {
            set_value_of("PCB_grid_size", loaded_grid_size);
        } else {
            // The same comma rule as in grid_size_refused, which has already found this text
            // readable, so the conversion needs no further test.
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            set_value_of("PCB_grid_size", text.toDouble());
        }
        if (snap_none_radio->isChecked())
            set_value_of("PCB_grid_snap", int('N'));
        else if (snap_grid_radio->isChecked())
            set_value_of("PCB_grid_snap", int('G'));
        else if (snap_objects_radio->isChecked())
            set_value_of("PCB_grid_snap", int('I'));
    }
    if (builds(board_workspace)) {
        set_value_of("PCB_pad_via_filled", gerber_mode_radio->isChecked());
        // Undoes the offset used by load_widgets: index 8 is stored as height 10.
        set_value_of("PCB_ident_height", ident_height_combo->currentIndex() + 2);
    }
}
