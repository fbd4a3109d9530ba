#pragma once
// The 61 document style settings: key, factory value, current value and
// type, and their transfer to and from the general default settings in
// the settings store.

#include <QString>
#include <QVariant>
#include <QVector>

// Value types of the entries (the QMetaType numbers).
enum setting_type : qint32 {
    setting_bool = 1,     // QMetaType::Bool
    setting_int = 2,      // QMetaType::Int
    setting_double = 6,   // QMetaType::Double
    setting_colour = 67,  // QMetaType::QColor
};

struct setting_entry {
    QString key;  // settings key and project root attribute
    QVariant factory_value;
    QVariant current_value;
    qint32 type;  // setting_type
};

// The 61 entries in their fixed order: 14 workspace colours, 13 layer
// colours, then pens, fonts, pads, vias, grids and modes. Filled by
// init_static_tables(); both values start as the factory value.
extern QVector<setting_entry> settings_table;

// Fills settings_table (called by init_static_tables()).
void init_settings_table();

// The index of the entry with this key, -1 when there is none.
int setting_index(const QString &key);

// Every entry: current value := factory value.
void reset_to_factory_values();
// Every entry: current value := the settings store's value under its key
// (the factory value when the store has none or holds a colour that names
// none), converted by type.
void read_general_default_settings();
// Every entry: the settings store's value under its key := current value.
void write_general_default_settings();

// A value converted as the entry type says: bool, int (0 when it is no
// number), double (0 when it is no number) or colour (invalid when it
// names none).
QVariant convert_setting_value(const QVariant &value, qint32 type);
