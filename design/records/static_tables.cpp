/*
 * Builds lookup tables and drawing defaults that other code reads as globals. init_static_tables
 * fills the formats, units, validators, pen and brush in one guarded run;
 * init_layer_and_colour_rows stands apart and can run later, as its names go through the
 * translator. Until then the vectors are empty and the validators null. At draw time
 * set_default_colour changes the shared pen and brush in place, and flipped_layer is plain
 * arithmetic on the layer order.
 */
#include "design/records/static_tables.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QRegExp>
#include <QRegExpValidator>

#include "design/program/settings_table.h"
#include "design/records/units.h"

QVector<paper_format> paper_formats;
QVector<converter_unit> converter_units;

// Null until init_validators runs.
QRegExpValidator *signed_length_validator = nullptr;
QRegExpValidator *length_validator = nullptr;
QRegExpValidator *integer_validator = nullptr;
QRegExpValidator *converter_validator = nullptr;
QRegExpValidator *number_validator = nullptr;
QRegExpValidator *no_semicolon_validator = nullptr;

QPen default_pen;
QBrush default_brush;

// Both colours are compared, because pen and brush are shared globals that can be altered
// separately: a match in one says nothing about the other.
void set_default_colour(const QColor &colour)
{
    // The painters set the colour for every object: the pen makes a brush
    // of it each time, which a colour it already has can spare.
    if (default_pen.color() == colour && default_brush.color() == colour)
        return;
    default_pen.setColor(colour);
    default_brush.setColor(colour);
}

layer_row layer_table[layer_count];
colour_row colour_items[colour_item_count];

static constexpr qint32 mm(int millimetres)
{
    // One inch is 100000 internal units, so a millimetre is 100000 / 25.4 = 3937.008, kept as the
    // whole number 3937. The long side of A4, mm(297), gives 1169289, about 2 units short of the
    // exact value.
    return millimetres * 3937;
}
static constexpr qint32 inch(double inches)
{
    // The cast cuts toward zero; the sizes used here come out whole, such as 8.5 giving 850000.
    return qint32(inches * 100000);
}

// The long side comes first in each row. The two custom rows start from the A4 and Letter sizes
// and share QPageSize::Custom, so the page id alone does not tell them apart; Ledger and Tabloid
// in turn share their size and differ by id and name.
static void init_paper_formats()
{
    // The B series are the JIS sizes, so they carry the JIS page ids.
    paper_formats = {
        {mm(841), mm(594), QPageSize::A1, QStringLiteral("A1"), 0},
        {mm(594), mm(420), QPageSize::A2, QStringLiteral("A2"), 0},
        {mm(420), mm(297), QPageSize::A3, QStringLiteral("A3"), 0},
        {mm(297), mm(210), QPageSize::A4, QStringLiteral("A4"), 0},
        {mm(210), mm(148), QPageSize::A5, QStringLiteral("A5"), 0},
        {mm(148), mm(105), QPageSize::A6, QStringLiteral("A6"), 0},
        {mm(105), mm(74), QPageSize::A7, QStringLiteral("A7"), 0},
        {mm(515), mm(364), QPageSize::JisB3, QStringLiteral("B3"), 0},
        {mm(364), mm(257), QPageSize::JisB4, QStringLiteral("B4"), 0},
        {mm(257), mm(182), QPageSize::JisB5, QStringLiteral("B5"), 0},
        {mm(182), mm(128), QPageSize::JisB6, QStringLiteral("B6"), 0},
        {mm(128), mm(91), QPageSize::JisB7, QStringLiteral("B7"), 0},
        {mm(91), mm(64), QPageSize::JisB8, QStringLiteral("B8"), 0},
        {mm(229), mm(163), QPageSize::C5E, QStringLiteral("C5E"), 0},
        {mm(241), mm(105), QPageSize::Comm10E, QStringLiteral("Comm10E"), 0},
        {mm(220), mm(110), QPageSize::DLE, QStringLiteral("DLE"), 0},
        {inch(10), inch(7.5), QPageSize::Executive, QStringLiteral("Executive"), 1},
        {mm(330), mm(210), QPageSize::Folio, QStringLiteral("Folio"), 0},
        {mm(432), mm(279), QPageSize::Ledger, QStringLiteral("Ledger"), 0},
        {inch(14), inch(8.5), QPageSize::Legal, QStringLiteral("Legal"), 1},
        {inch(11), inch(8.5), QPageSize::Letter, QStringLiteral("Letter"), 1},
        {mm(432), mm(279), QPageSize::Tabloid, QStringLiteral("Tabloid"), 0},
        {mm(297), mm(210), QPageSize::Custom, QStringLiteral("Custom (mm)"), 0},
        {inch(11), inch(8.5), QPageSize::Custom, QStringLiteral("Custom (inch)"), 1},
    };
}

static void init_converter_units()
{
    // A conversion goes by the ratio of two rows: 2 inch in mm is 2 * 25400 / 1000 = 50.8.
    converter_units = {
        {QStringLiteral("cm"), 10000.0f},   {QStringLiteral("dm"), 100000.0f},     {QStringLiteral("feet"), 304800.0f},
        {QStringLiteral("inch"), 25400.0f}, {QStringLiteral("metre"), 1000000.0f}, {QStringLiteral("micron"), 1.0f},
        {QStringLiteral("mm"), 1000.0f},    {QStringLiteral("thou"), 25.4f},       {QStringLiteral("yards"), 914400.0f},
    };
}

static QRegExpValidator *make_validator(const char *pattern)
{
    // The validator matches the whole input, so the patterns need no anchors, and a text that
    // could still grow into a match counts as intermediate, not invalid. With a null parent, no
    // QObject deletes it.
    return new QRegExpValidator(QRegExp(QString::fromLatin1(pattern), Qt::CaseSensitive, QRegExp::RegExp), nullptr);
}

static void init_validators()
{
    // The separator, dot or comma, is required, while the digits on either side may be missing:
    // "-12,5" and "3." are acceptable, but "12" is still intermediate.
    signed_length_validator = make_validator("(-?\\d{0,6})[.,](\\d{0,6})");
    length_validator = make_validator("(\\d{0,6})[.,](\\d{0,6})");
    integer_validator = make_validator("(\\d{1,7})");
    converter_validator = make_validator("(\\d{0,10})[.,](\\d{0,10})");
    // The first digit cannot be 0, which limits this to 1 to 9999.
    number_validator = make_validator("[1-9]\\d{0,3}");
    no_semicolon_validator = make_validator("[^;]+");
}

static void init_pen_and_brush()
{
    // Width 0 with the cosmetic flag draws one pixel wide at any zoom. The flag stays on through
    // later width changes until it is cleared, so such widths count in device pixels.
    default_pen = QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    default_pen.setCosmetic(true);
    default_brush = QBrush(Qt::black, Qt::SolidPattern);
}

void init_static_tables()
{
    static bool done = false;
    if (done)
        return;
    // Marked before the work starts, so a call made from within one of the steps returns at once
    // instead of starting over.
    done = true;
    init_measure_units();
    init_paper_formats();
    init_settings_table();
    init_converter_units();
    init_validators();
    init_pen_and_brush();
}

void init_layer_and_colour_rows()
{
    struct layer_text {
        const char *key;
        const char *name;
    };
    // The rows must stay in the order of the layer constants, as the loop copies by index.
    // QT_TRANSLATE_NOOP just marks the text for extraction; the lookup happens in the loop and
    // must use the same context.
    static const layer_text layers[layer_count] = {
        {"Normal", QT_TRANSLATE_NOOP("win_main", "Normal")},
        {"Frame", QT_TRANSLATE_NOOP("win_main", "Frame")},
        {"Wire", QT_TRANSLATE_NOOP("win_main", "Wire")},
        {"Board", QT_TRANSLATE_NOOP("win_main", "Board")},
        {"PasteTop", QT_TRANSLATE_NOOP("win_main", "Top Paste")},
        {"SilkTop", QT_TRANSLATE_NOOP("win_main", "Top Silk")},
        {"MaskTop", QT_TRANSLATE_NOOP("win_main", "Top Mask")},
        {"CopperTop", QT_TRANSLATE_NOOP("win_main", "1 Copper (Top)")},
        {"CopperBottom", QT_TRANSLATE_NOOP("win_main", "16 Copper (Bottom)")},
        {"MaskBottom", QT_TRANSLATE_NOOP("win_main", "Bottom Mask")},
        {"SilkBottom", QT_TRANSLATE_NOOP("win_main", "Bottom Silk")},
        {"PasteBottom", QT_TRANSLATE_NOOP("win_main", "Bottom Paste")},
        {"Help", QT_TRANSLATE_NOOP("win_main", "Help")},
    };
    // Keys stay untranslated, while names follow the language active at this call. Colours are
    // left alone, so calling again renews the names without losing them.
    for (int i = 0; i < layer_count; ++i) {
        layer_table[i].key = QString::fromLatin1(layers[i].key);
        layer_table[i].name = QCoreApplication::translate("win_main", layers[i].name);
        layer_table[i].schematic = i <= layer_wire ? 1 : 0;
        layer_table[i].conductive = (i == layer_wire || i == layer_copper_top || i == layer_copper_bottom) ? 1 : 0;
    }

    // Background, Grid and Selection occur twice, once for the schematic and once for the board,
    // so a key identifies a row only together with the schematic flag.
    static const layer_text colours[colour_item_count] = {
        {"Background", QT_TRANSLATE_NOOP("win_main", "Background")},
        {"Page", QT_TRANSLATE_NOOP("win_main", "Page")},
        {"Grid", QT_TRANSLATE_NOOP("win_main", "Grid")},
        {"Selection", QT_TRANSLATE_NOOP("win_main", "Selection")},
        {"Background", QT_TRANSLATE_NOOP("win_main", "Background")},
        {"Grid", QT_TRANSLATE_NOOP("win_main", "Grid")},
        {"PadThrough", QT_TRANSLATE_NOOP("win_main", "Pad Through")},
        {"PadTop", QT_TRANSLATE_NOOP("win_main", "Pad Top")},
        {"PadBottom", QT_TRANSLATE_NOOP("win_main", "Pad Bottom")},
        {"Via", QT_TRANSLATE_NOOP("win_main", "Via")},
        {"ViaBuried", QT_TRANSLATE_NOOP("win_main", "Buried Via")},
        {"Ratsnest", QT_TRANSLATE_NOOP("win_main", "Ratsnest")},
        {"Dynamic Ratsnest", QT_TRANSLATE_NOOP("win_main", "Dynamic Ratsnest")},
        {"Selection", QT_TRANSLATE_NOOP("win_main", "Selection")},
    };
    for (int i = 0; i < colour_item_count; ++i) {
        colour_items[i].key = QString::fromLatin1(colours[i].key);
        colour_items[i].name = QCoreApplication::translate("win_main", colours[i].name);
        colour_items[i].schematic = i < 4 ? 1 : 0;
    }
}

quint8 flipped_layer(quint8 layer)
{
    // The range from top paste to bottom paste is symmetric, so subtracting from the sum of its
    // ends mirrors it. In the table's order these are 4 and 11, so top silk, 5, becomes 15 - 5 =
    // 10, bottom silk, and a second flip brings it back.
    if (layer >= layer_paste_top && layer <= layer_paste_bottom)
        return quint8(layer_paste_top + layer_paste_bottom - layer);
    return layer;
}
