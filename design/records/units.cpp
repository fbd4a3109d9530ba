/*
 * Converts between stored integer lengths and text through one table of unit factors. Both
 * conversions take their row from unit_row, which fills the table if it is still empty and falls
 * back to row 0 for an unknown index.
 */
#include "design/records/units.h"

#include <cmath>

#include "design/records/geometry.h"

QVector<measure_unit> measure_units;

void init_measure_units()
{
    // A row's position is its unit index, so reordering the rows changes what a held index means.
    measure_units = {
        {QStringLiteral("mm"), 3937.0f, 3},  {QStringLiteral("inch"), 100000.0f, 5},
        {QStringLiteral("thou"), 100.0f, 2}, {QStringLiteral("metre"), 3937000.0f, 6},
        {QStringLiteral("cm"), 39370.0f, 4}, {QStringLiteral("micron"), 3.937f, 0},
    };
}

// The row of a unit index; an index outside the table means millimetres.
static const measure_unit &unit_row(quint8 unit)
{
    if (measure_units.isEmpty())
        init_measure_units();
    if (unit >= measure_units.size())
        unit = 0;
    return measure_units.at(unit);
}

QString length_to_text(qint32 length, quint8 unit)
{
    const measure_unit &row = unit_row(unit);
    const double v = double(length) / double(row.factor);
    const int d = row.decimals;
    double cut = v;
    if (d == 0) {
        cut = v >= 0 ? std::trunc(v + 0.05) : -std::trunc(0.05 - v);
    } else if (d <= 6) {
        // Adding half of the last decimal before the cut does the rounding: 100000 in mm is
        // 25.40005, plus 0.0005 is cut to 25.400, and the text is "25.4".
        const double s = std::pow(10.0, d);
        const double h = 0.5 / s;
        cut = v >= 0 ? std::trunc((v + h) * s) / s : -std::trunc((h - v) * s) / s;
    }
    return QString::number(double(float(cut)), 'g', 6);
}

qint32 text_to_length(const QString &text, quint8 unit)
{
    const measure_unit &row = unit_row(unit);
    bool ok = false;
    const float value = text.toFloat(&ok);
    // On overflow toFloat reports failure but returns infinity, which goes on to be saturated
    // instead of reading as 0.
    if (!ok && !std::isinf(value))
        return 0;
    return saturate_to_int(double(value) * double(row.factor));
}

quint8 unit_index_from_name(const QString &name)
{
    if (measure_units.isEmpty())
        init_measure_units();
    for (int i = 0; i < measure_units.size(); ++i)
        if (measure_units.at(i).name == name)
            return quint8(i);
    return 0;
}
