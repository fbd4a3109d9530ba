/*
 * Links an internal length to the text or the pen-weight item that shows it. Typed text goes
 * through T_changed, which converts it with the current unit and then applies the bounds; values
 * set by code go the other way, with the widget's signals blocked so that they are not read back
 * from their rounded display. The flag valid travels beside value, because an out-of-range entry
 * leaves a usable bound in value and only the flag tells that it was not what the user typed.
 */
#include "dialogs/layout_length.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegExpValidator>
#include <QSignalBlocker>
#include <QSpacerItem>

#include "design/program/program_state.h"
#include "design/records/static_tables.h"
#include "design/records/units.h"

// Fills the unit table on first use, and falls back to its first entry for an index beyond the
// end.
static QString unit_name(quint8 unit)
{
    if (measure_units.isEmpty())
        init_measure_units();
    if (unit >= measure_units.size())
        unit = 0;
    return measure_units.at(unit).name;
}

layout_length::layout_length(const QString &label_text, qint32 value_, qint32 minimum_, qint32 maximum_,
                             bool pen_weight_mode_)
    : pen_weight_mode(pen_weight_mode_), value(value_), minimum(minimum_), maximum(maximum_), unit(current_unit)
{
    if (pen_weight_mode) {
        weight_combo = new QComboBox;
        weight_combo->addItem(tr("Normal"));
        weight_combo->addItem(tr("SemiBold"));
        weight_combo->addItem(tr("Bold"));
        set_weight(value_);
        connect(weight_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &layout_length::C_changed);
    } else {
        edit = new QLineEdit;
        // Set before the signal is connected, so the starting value is neither rounded by its
        // display text nor clamped.
        edit->setText(field_text(value, unit));
        connect(edit, &QLineEdit::textChanged, this, &layout_length::T_changed);
        normal_palette = edit->palette();
        red_palette = normal_palette;
        const QBrush red(QColor(255, 0, 0), Qt::SolidPattern);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            red_palette.setBrush(group, QPalette::Text, red);
        // The signed pattern is used only when the minimum allows negative lengths. Either
        // validator may be null, and the field then takes free text.
        QRegExpValidator *pattern = minimum < 0 ? signed_length_validator : length_validator;
        if (pattern)
            edit->setValidator(pattern);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (!label_text.isEmpty())
        label = new QLabel(label_text);
    if (!pen_weight_mode)
        unit_label = new QLabel(unit_name(unit));

    if (label)
        addWidget(label);
    if (pen_weight_mode) {
        addWidget(weight_combo);
    } else {
        addWidget(edit);
        addWidget(unit_label);
    }
    addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

QString layout_length::field_text(qint32 length, quint8 unit)
{
    QString text = length_to_text(length, unit);
    if (!text.contains(QLatin1Char('e')))
        return text;
    if (measure_units.isEmpty())
        init_measure_units();
    const int decimals = measure_units.at(unit < measure_units.size() ? unit : 0).decimals;
    // Rewrites exponent notation with the unit's number of decimals.
    text = QString::number(text.toDouble(), 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        // Zeros are cut only behind a decimal point: "2.50" becomes "2.5" and "3.00" becomes "3",
        // but "100" stays.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

void layout_length::T_changed(const QString &text)
{
    // QValidator::validate takes its text by non-const reference, hence the copy.
    QString copy = text;
    int position = 0;
    const QValidator *pattern = edit ? edit->validator() : nullptr;
    if (pattern && pattern->validate(copy, position) == QValidator::Invalid) {
        valid = false;
        value = minimum;
        return;
    }
    // A comma counts as the decimal point, so "1,5" is read as 1.5.
    copy.replace(QLatin1Char(','), QLatin1Char('.'));
    value = text_to_length(copy, unit);
    apply_bounds();
}

// Changes value but not the text. With bounds 1 and 100000, a typed 0 gives value 1, valid false
// and a red "0" that the user can still correct.
void layout_length::apply_bounds()
{
    if (value > maximum) {
        value = maximum;
        valid = false;
    } else if (value < minimum) {
        value = minimum;
        valid = false;
    } else {
        valid = true;
    }
    if (edit)
        edit->setPalette(valid ? normal_palette : red_palette);
}

void layout_length::C_changed(int index)
{
    valid = true;
    switch (index) {
    case 0:
        value = 1000;
        break;
    case 1:
        value = 1600;
        break;
    case 2:
        value = 2200;
        break;
    // Index -1, no selection, leaves the value as it was.
    default:
        break;
    }
}

bool layout_length::check_valid(const QString &name)
{
    if (valid)
        return false;
    QMessageBox::warning(nullptr, tr("Warning"), tr("%1 parameter is not valid.").arg(name), QMessageBox::Ok);
    return true;
}

void layout_length::set_value(qint32 v)
{
    if (!edit)
        return;
    value = v;
    {
        // Without the blocker T_changed would parse the shortened display text and replace the
        // exact value.
        const QSignalBlocker block(edit);
        edit->setText(field_text(v, unit));
    }
    apply_bounds();
}

void layout_length::set_weight(qint32 v)
{
    if (!weight_combo)
        return;
    value = v;
    valid = true;
    // The item is only the nearest class upwards: 1200 shows SemiBold while value stays 1200. The
    // blocked signal keeps C_changed from turning it into 1600.
    const int index = v <= 1000 ? 0 : v <= 1600 ? 1 : 2;
    const QSignalBlocker block(weight_combo);
    weight_combo->setCurrentIndex(index);
}

void layout_length::set_unit(quint8 u)
{
    if (!edit)
        return;
    unit = u;
    unit_label->setText(unit_name(u));
    // Redraws the text from the stored value, not from what was typed. After an out-of-range entry
    // this shows the bound held in value and marks the field valid again.
    set_value(value);
}

void layout_length::set_disabled(bool flag)
{
    if (label)
        label->setDisabled(flag);
    if (weight_combo)
        weight_combo->setDisabled(flag);
    if (edit)
        edit->setDisabled(flag);
    if (unit_label)
        unit_label->setDisabled(flag);
}

void layout_length::set_enabled(bool flag)
{
    set_disabled(!flag);
}
