#pragma once
// Display units and the conversions between internal lengths (1/100000
// inch) and the texts the user reads and types.

#include <QString>
#include <QVector>

struct measure_unit {
    QString name;     // also the stored value of the "measure_unit" preference
    float factor;     // internal units per unit
    qint32 decimals;  // decimals shown
};

// The six display units: mm, inch, thou, metre, cm, micron. Filled by
// init_static_tables() and never changed afterwards.
extern QVector<measure_unit> measure_units;

// Fills measure_units (called by init_static_tables()).
void init_measure_units();

// A length as text in a unit: divided by the unit's factor, rounded half
// away from zero at the unit's decimals (micron: an offset of 0.05, then
// cut), shown with the 'g' format and six significant digits, C locale.
QString length_to_text(qint32 length, quint8 unit);

// Typed text (C locale, '.' as the decimal mark; anything that is not a
// number reads as 0) multiplied by the unit's factor and cut toward zero.
// Lengths beyond the 32-bit range saturate at its ends.
qint32 text_to_length(const QString &text, quint8 unit);

// Index of the unit with exactly this name, 0 (mm) when there is none.
quint8 unit_index_from_name(const QString &name);
