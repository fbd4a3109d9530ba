#include "design/program/working_settings.h"

#include <QColor>
#include <QStringList>
#include <cmath>
#include <utility>

#include "design/program/settings_table.h"
#include "design/records/static_tables.h"

qint32 sch_pen_width_normal = 1000;
qint32 sch_pen_width_frame = 1000;
qint32 sch_pen_width_wire = 1000;
quint8 sch_fill_polygon = 0;
qint8 sch_font_height = 10;
quint8 sch_font_bold = 0;
quint8 sch_font_italic = 0;
qint32 pcb_pen_width_copper = 1500;
qint32 pcb_pen_width_silk = 500;
qint32 pcb_pen_width_paste = 500;
qint32 pcb_pen_width_mask = 500;
qint32 pcb_pen_width_board = 500;
qint32 pcb_pen_width_help = 500;
quint8 pcb_fill_polygon = 0;
qint8 pcb_font_height = 10;
quint8 pcb_font_bold = 0;
quint8 pcb_font_italic = 0;
qint8 pcb_pad_shape = 0;
qint32 pcb_pad_width = 5511;
qint32 pcb_pad_height = 5511;
quint8 pcb_pad_layer_from = 7;
quint8 pcb_pad_layer_to = 8;
qint32 pcb_pad_drill = 3149;
qint32 pcb_via_width = 5511;
quint8 pcb_via_layer_from = 7;
quint8 pcb_via_layer_to = 8;
qint32 pcb_via_drill = 3149;
double sch_artistic_grid = 2500;
quint8 pcb_grid_visible = 1;
double pcb_grid_size = 50;
quint8 pcb_grid_thou = 1;
qint8 pcb_grid_snap = 'I';
quint8 pcb_pad_via_filled = 0;
qint32 pcb_ident_height = 8;

namespace {

// How a working setting holds its value.
enum holder { as_int, as_signed_byte, as_layer, as_bool, as_double };

// The values a setting accepts; everything else falls back to the factory
// value. 'snap' admits only the three snap letters.
enum limit { any, bounded, snap_letter };

struct working_setting {
    const char *key;
    holder kind;
    void *target;
    limit check;
    double minimum;
    double maximum;
};

// Font and ident heights as the font input offers them; pad and via sizes
// and drills as the pad input accepts them; the copper layers; the
// artistic grid between its finest and coarsest entry.
const working_setting working_settings[] = {
    {"SCH_pen_width_normal", as_int, &sch_pen_width_normal, any, 0, 0},
    {"SCH_pen_width_frame", as_int, &sch_pen_width_frame, any, 0, 0},
    {"SCH_pen_width_wire", as_int, &sch_pen_width_wire, any, 0, 0},
    {"SCH_fill_polygon", as_bool, &sch_fill_polygon, any, 0, 0},
    {"SCH_font_height", as_signed_byte, &sch_font_height, bounded, 2, 100},
    {"SCH_font_bold", as_bool, &sch_font_bold, any, 0, 0},
    {"SCH_font_italic", as_bool, &sch_font_italic, any, 0, 0},
    {"PCB_pen_width_copper", as_int, &pcb_pen_width_copper, any, 0, 0},
    {"PCB_pen_width_silk", as_int, &pcb_pen_width_silk, any, 0, 0},
    {"PCB_pen_width_paste", as_int, &pcb_pen_width_paste, any, 0, 0},
    {"PCB_pen_width_mask", as_int, &pcb_pen_width_mask, any, 0, 0},
    {"PCB_pen_width_board", as_int, &pcb_pen_width_board, any, 0, 0},
    {"PCB_pen_width_help", as_int, &pcb_pen_width_help, any, 0, 0},
    {"PCB_fill_polygon", as_bool, &pcb_fill_polygon, any, 0, 0},
    {"PCB_font_height", as_signed_byte, &pcb_font_height, bounded, 2, 100},
    {"PCB_font_bold", as_bool, &pcb_font_bold, any, 0, 0},
    {"PCB_font_italic", as_bool, &pcb_font_italic, any, 0, 0},
    {"PCB_pad_shape", as_signed_byte, &pcb_pad_shape, bounded, 0, 2},
    {"PCB_pad_width", as_int, &pcb_pad_width, bounded, 1, 100000},
    {"PCB_pad_height", as_int, &pcb_pad_height, bounded, 1, 100000},
    {"PCB_pad_layer_from", as_layer, &pcb_pad_layer_from, bounded, 7, 8},
    {"PCB_pad_layer_to", as_layer, &pcb_pad_layer_to, bounded, 7, 8},
    {"PCB_pad_drill", as_int, &pcb_pad_drill, bounded, 1, 100000},
    {"PCB_via_width", as_int, &pcb_via_width, bounded, 1, 100000},
    {"PCB_via_layer_from", as_layer, &pcb_via_layer_from, bounded, 7, 8},
    {"PCB_via_layer_to", as_layer, &pcb_via_layer_to, bounded, 7, 8},
    {"PCB_via_drill", as_int, &pcb_via_drill, bounded, 1, 100000},
    {"SCH_artistic_grid", as_double, &sch_artistic_grid, bounded, 625, 10000},
    {"PCB_grid_visible", as_bool, &pcb_grid_visible, any, 0, 0},
    {"PCB_grid_size", as_double, &pcb_grid_size, any, 0, 0},  // checked with its unit below
    {"PCB_grid_thou", as_bool, &pcb_grid_thou, any, 0, 0},
    {"PCB_grid_snap", as_signed_byte, &pcb_grid_snap, snap_letter, 0, 0},
    {"PCB_pad_via_filled", as_bool, &pcb_pad_via_filled, any, 0, 0},
    {"PCB_ident_height", as_int, &pcb_ident_height, bounded, 2, 100},
};

const working_setting *find_working_setting(const QString &key)
{
    for (const working_setting &w : working_settings)
        if (key == QLatin1String(w.key))
            return &w;
    return nullptr;
}

// The first 14 colour keys are the colour_items rows, the next 13 the
// layer_table rows, in table order.
QColor *row_colour(int colour_number)
{
    if (colour_number < colour_item_count)
        return &colour_items[colour_number].colour;
    if (colour_number < colour_item_count + layer_count)
        return &layer_table[colour_number - colour_item_count].colour;
    return nullptr;
}

bool acceptable(const working_setting &w, const QVariant &value)
{
    switch (w.check) {
    case any:
        return true;
    case snap_letter: {
        const int letter = value.toInt();
        return letter == 'N' || letter == 'G' || letter == 'I';
    }
    case bounded: {
        const double v = w.kind == as_double ? value.toDouble() : double(value.toInt());
        return std::isfinite(v) && v >= w.minimum && v <= w.maximum;
    }
    }
    return true;
}

void store(const working_setting &w, const QVariant &value)
{
    switch (w.kind) {
    case as_int:
        *static_cast<qint32 *>(w.target) = value.toInt();
        break;
    case as_signed_byte:
        *static_cast<qint8 *>(w.target) = qint8(quint8(value.toInt() & 0xff));
        break;
    case as_layer:
        *static_cast<quint8 *>(w.target) = quint8(value.toInt() & 0xff);
        break;
    case as_bool:
        *static_cast<quint8 *>(w.target) = value.toBool() ? 1 : 0;
        break;
    case as_double:
        *static_cast<double *>(w.target) = value.toDouble();
        break;
    }
}

QVariant fetch(const working_setting &w)
{
    switch (w.kind) {
    case as_int:
        return *static_cast<const qint32 *>(w.target);
    case as_signed_byte:
        return int(*static_cast<const qint8 *>(w.target));
    case as_layer:
        return int(*static_cast<const quint8 *>(w.target));
    case as_bool:
        return *static_cast<const quint8 *>(w.target) != 0;
    case as_double:
        return *static_cast<const double *>(w.target);
    }
    return QVariant();
}

// The default pad's and via's layer ranges, each a pair of keys and the
// working layers they fill.
struct layer_range_setting {
    const char *from_key;
    const char *to_key;
    quint8 *from;
    quint8 *to;
};
const layer_range_setting layer_range_settings[] = {
    {"PCB_pad_layer_from", "PCB_pad_layer_to", &pcb_pad_layer_from, &pcb_pad_layer_to},
    {"PCB_via_layer_from", "PCB_via_layer_to", &pcb_via_layer_from, &pcb_via_layer_to},
};

}  // namespace

bool board_grid_acceptable(double size, bool thou)
{
    if (!std::isfinite(size) || size <= 0)
        return false;
    const double step = thou ? size * 100.0 : size * 3937.007874;
    return step >= 1.0 && step <= 4000000.0;
}

void replace_unusable_values()
{
    for (setting_entry &entry : settings_table) {
        if (entry.type == setting_colour) {
            if (!entry.current_value.value<QColor>().isValid())
                entry.current_value = entry.factory_value;
            continue;
        }
        const working_setting *w = find_working_setting(entry.key);
        if (w && !acceptable(*w, entry.current_value))
            entry.current_value = entry.factory_value;
    }

    // A grid size is meant in its own unit: an unusable one takes the
    // factory size together with the factory unit.
    const int size = setting_index(QStringLiteral("PCB_grid_size"));
    const int thou = setting_index(QStringLiteral("PCB_grid_thou"));
    if (size < 0 || thou < 0)
        return;
    setting_entry &size_entry = settings_table[size];
    setting_entry &thou_entry = settings_table[thou];
    if (!board_grid_acceptable(size_entry.current_value.toDouble(), thou_entry.current_value.toBool())) {
        size_entry.current_value = size_entry.factory_value;
        thou_entry.current_value = thou_entry.factory_value;
    }
}

void apply_settings()
{
    replace_unusable_values();
    int colour_number = 0;
    for (const setting_entry &entry : settings_table) {
        if (entry.type == setting_colour) {
            if (QColor *c = row_colour(colour_number++))
                *c = entry.current_value.value<QColor>();
            continue;
        }
        if (const working_setting *w = find_working_setting(entry.key))
            store(*w, entry.current_value);
    }
    // A range stored from the bottom to the top is worked with in order, so
    // that every new pad and via runs from its first layer to its last.
    for (const layer_range_setting &r : layer_range_settings) {
        if (*r.from > *r.to)
            std::swap(*r.from, *r.to);
    }
}

namespace {
// A layer range the table holds from the bottom to the top, worked with in
// order and unchanged since: the table keeps it as it came.
bool held_upward(const layer_range_setting &r)
{
    const int from = settings_table.value(setting_index(QLatin1String(r.from_key))).current_value.toInt();
    const int to = settings_table.value(setting_index(QLatin1String(r.to_key))).current_value.toInt();
    return from > to && from == *r.to && to == *r.from;
}
}  // namespace

void capture_settings()
{
    QStringList kept;
    for (const layer_range_setting &r : layer_range_settings) {
        if (held_upward(r))
            kept << QLatin1String(r.from_key) << QLatin1String(r.to_key);
    }
    int colour_number = 0;
    for (setting_entry &entry : settings_table) {
        if (entry.type == setting_colour) {
            if (QColor *c = row_colour(colour_number++))
                entry.current_value = QVariant::fromValue(*c);
            continue;
        }
        const working_setting *w = find_working_setting(entry.key);
        if (w && !kept.contains(entry.key))
            entry.current_value = fetch(*w);
    }
}
