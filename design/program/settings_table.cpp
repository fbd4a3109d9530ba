/*
 * Keeps the program's default settings in one table, each entry pairing a factory value with the
 * current one and a type that governs conversion. The table is empty until init_settings_table
 * fills it with both values equal. Reading then replaces the current values from the settings
 * store, and writing puts them back under the same keys. Both do nothing while settings_store is
 * null, so the store has to exist before either is called.
 */
#include "design/program/settings_table.h"

#include <QColor>
#include <QSettings>

#include "design/program/program_state.h"

QVector<setting_entry> settings_table;

namespace {

setting_entry colour(const char *key, QRgb rgb)
{
    // QColor ignores the alpha bits of a QRgb, so the six-digit values in the table give opaque
    // colours although their top byte is 0.
    const QVariant v = QColor(rgb);
    return {QString::fromLatin1(key), v, v, setting_colour};
}

setting_entry integer(const char *key, int value)
{
    return {QString::fromLatin1(key), value, value, setting_int};
}

// Boolean entries start as the integers 0 and 1; every user converts by type.
setting_entry boolean(const char *key, bool value)
{
    const QVariant v = int(value ? 1 : 0);
    return {QString::fromLatin1(key), v, v, setting_bool};
}

setting_entry real(const char *key, double value)
{
    return {QString::fromLatin1(key), value, value, setting_double};
}

}  // namespace

// Replaces the whole table, so a later call drops the current values, and indexes kept from
// setting_index hold only while the order of entries stays the same. A key is also the name in the
// store: renaming one makes the next read fall back to the factory value. PCB_grid_snap keeps a
// character code, 'I' being held as the integer 73.
void init_settings_table()
{
    settings_table = {
        colour("SCH_colour_background", 0x646464),
        colour("SCH_colour_page", 0xffffff),
        colour("SCH_colour_grid", 0x000000),
        colour("SCH_colour_selection", 0xff0000),
        colour("PCB_colour_background", 0x000000),
        colour("PCB_colour_grid", 0xffffff),
        colour("PCB_colour_pad_through", 0x00ff00),
        colour("PCB_colour_pad_top", 0x00ff00),
        colour("PCB_colour_pad_bottom", 0xff0000),
        colour("PCB_colour_via", 0x0000ff),
        colour("PCB_colour_buried_via", 0x0000ff),
        colour("PCB_colour_ratsnest", 0xffffff),
        colour("PCB_colour_dynamic_ratsnest", 0xff0000),
        colour("PCB_colour_selection", 0xffffff),
        colour("SCH_colour_normal", 0x000000),
        colour("SCH_colour_frame", 0x000000),
        colour("SCH_colour_wire", 0x0000ff),
        colour("PCB_colour_board", 0x0000ff),
        colour("PCB_colour_pastetop", 0xff0000),
        colour("PCB_colour_silktop", 0xffff00),
        colour("PCB_colour_masktop", 0xff0000),
        colour("PCB_colour_copper1", 0x00ff00),
        colour("PCB_colour_copper16", 0xff0000),
        colour("PCB_colour_maskbottom", 0xff0000),
        colour("PCB_colour_silkbottom", 0xff0000),
        colour("PCB_colour_pastebottom", 0xff0000),
        colour("PCB_colour_help", 0x000000),
        integer("SCH_pen_width_normal", 1000),
        integer("SCH_pen_width_frame", 1000),
        integer("SCH_pen_width_wire", 1000),
        boolean("SCH_fill_polygon", false),
        integer("SCH_font_height", 10),
        boolean("SCH_font_bold", false),
        boolean("SCH_font_italic", false),
        integer("PCB_pen_width_copper", 1500),
        integer("PCB_pen_width_silk", 500),
        integer("PCB_pen_width_paste", 500),
        integer("PCB_pen_width_mask", 500),
        integer("PCB_pen_width_board", 500),
        integer("PCB_pen_width_help", 500),
        boolean("PCB_fill_polygon", false),
        integer("PCB_font_height", 10),
        boolean("PCB_font_bold", false),
        boolean("PCB_font_italic", false),
        integer("PCB_pad_shape", 0),
        integer("PCB_pad_width", 5511),
        integer("PCB_pad_height", 5511),
        integer("PCB_pad_layer_from", 7),
        integer("PCB_pad_layer_to", 8),
        integer("PCB_pad_drill", 3149),
        integer("PCB_via_width", 5511),
        integer("PCB_via_layer_from", 7),
        integer("PCB_via_layer_to", 8),
        integer("PCB_via_drill", 3149),
        real("SCH_artistic_grid", 2500),
        boolean("PCB_grid_visible", true),
        real("PCB_grid_size", 50),
        boolean("PCB_grid_thou", true),
        integer("PCB_grid_snap", 'I'),
        boolean("PCB_pad_via_filled", false),
        integer("PCB_ident_height", 8),
    };
}

// Searches from the front for an exact, case-sensitive match; -1 means an unknown key or a table
// not filled yet, and must be tested before it is used as an index.
int setting_index(const QString &key)
{
    for (int i = 0; i < settings_table.size(); ++i)
        if (settings_table.at(i).key == key)
            return i;
    return -1;
}

// Changes the table only; the store keeps its old values until write_general_default_settings
// runs.
void reset_to_factory_values()
{
    for (setting_entry &entry : settings_table)
        entry.current_value = entry.factory_value;
}

// Brings a value to the type its entry declares, since a store kept as text may hand back "1"
// where a number or a boolean was written. Text that is no number becomes 0.
QVariant convert_setting_value(const QVariant &value, qint32 type)
{
    switch (type) {
    case setting_bool:
        // The table's starting 1 or 0 becomes true or false here, so after a read a boolean entry
        // holds a real bool.
        return value.toBool();
    case setting_int:
        return value.toInt();
    case setting_double:
        return value.toDouble();
    case setting_colour:
        if (value.userType() == QMetaType::QColor)
            return value;
        // Text such as "#ff0000" becomes a colour; what cannot be converted becomes an invalid
        // one, which read_general_default_settings replaces.
        return QVariant::fromValue(value.value<QColor>());
    default:
        return value;
    }
}

void read_general_default_settings()
{
    if (!settings_store)
        return;
    for (setting_entry &entry : settings_table) {
        // A key absent from the store yields the factory value, which goes through the same
        // conversion as a stored one.
        entry.current_value = convert_setting_value(settings_store->value(entry.key, entry.factory_value), entry.type);
        // A stored colour that names none is not spread any further.
        if (entry.type == setting_colour && !entry.current_value.value<QColor>().isValid())
            entry.current_value = entry.factory_value;
    }
}

// Writes unchanged entries too, so a factory value once written counts as stored and wins over a
// factory value changed later in the table.
void write_general_default_settings()
{
    if (!settings_store)
        return;
    for (const setting_entry &entry : settings_table)
        settings_store->setValue(entry.key, entry.current_value);
}
