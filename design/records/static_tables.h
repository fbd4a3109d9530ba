#pragma once
// Program-wide tables built once at start-up: paper formats, the length
// converter's units, the input validators, the default pen and brush and
// the rows of the layer and workspace colour tables.

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QString>
#include <QVector>

#include "design/records/design_types.h"

class QRegExpValidator;

struct paper_format {
    qint32 width;         // internal units, the long side
    qint32 height;        // internal units
    qint32 page_size_id;  // QPageSize::PageSizeId of the printer's page
    QString name;
    qint32 inch;  // 1 for the formats defined in inches
};

struct converter_unit {
    QString name;
    float microns;  // size in microns
};

// One drawing layer. The key names the layer in files and output names.
struct layer_row {
    QColor colour;
    QString name;  // translated display name
    QString key;
    quint8 schematic = 0;
    quint8 conductive = 0;
};

// One workspace colour (background, grid, pads, selection ...).
struct colour_row {
    QColor colour;
    QString name;
    QString key;
    quint8 schematic = 0;
};

extern QVector<paper_format> paper_formats;      // 24 rows
extern QVector<converter_unit> converter_units;  // 9 rows

extern QRegExpValidator *signed_length_validator;  // "(-?\d{0,6})[.,](\d{0,6})"
extern QRegExpValidator *length_validator;         // "(\d{0,6})[.,](\d{0,6})"
extern QRegExpValidator *integer_validator;        // "(\d{1,7})"
extern QRegExpValidator *converter_validator;      // "(\d{0,10})[.,](\d{0,10})"
extern QRegExpValidator *number_validator;         // "[1-9]\d{0,3}"
extern QRegExpValidator *no_semicolon_validator;   // "[^;]+"

// The one pen and brush every painter draws with, setting colour, width
// and style in place before each object.
extern QPen default_pen;
extern QBrush default_brush;
// Both in one colour, as a painter of objects draws them.
void set_default_colour(const QColor &colour);

// Rows 0-2 are the schematic layers, 3-12 the board layers (design_types.h).
extern layer_row layer_table[layer_count];
// Rows 0-3 schematic, 4-13 board; their colours follow the settings table.
extern colour_row colour_items[colour_item_count];

// Builds every static table of the design data: the display units, these
// tables and the settings table with its factory values. Called first by
// main and by the tests' setup; later calls do nothing.
void init_static_tables();

// Gives every layer and colour row its key, translated display name and
// flags. The main window calls it once the application object exists.
void init_layer_and_colour_rows();

// The layer a footprint object goes to when the footprint changes sides
// (paste, silk, mask and copper top and bottom swap; others stay).
quint8 flipped_layer(quint8 layer);
