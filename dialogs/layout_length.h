#pragma once
// The composite input of one length: an optional label, a right-aligned line
// edit showing the length in a display unit and the unit's name; or, in the
// pen-weight form, a "Normal" / "SemiBold" / "Bold" combo for the pen widths
// 1000 / 1600 / 2200. The owning dialog reads value and valid (as a rule
// through check_valid) when it accepts.
//
// A value given by code is kept exactly as given; only text the user types is
// read back, multiplied by the unit's factor and cut toward zero.

#include <QHBoxLayout>
#include <QPalette>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

class layout_length : public QHBoxLayout {
    Q_OBJECT

public:
    // The label text is shown as given (none when empty). The value is stored
    // as given, without clamping; minimum and maximum are inclusive.
    layout_length(const QString &label_text, qint32 value, qint32 minimum, qint32 maximum,
                  bool pen_weight_mode = false);

    const bool pen_weight_mode;
    bool valid = true;  // the last text read lay within the bounds
    qint32 value;       // internal units
    const qint32 minimum;
    const qint32 maximum;
    quint8 unit;  // measure_units index of the edit's unit

    QLabel *label = nullptr;            // none when the label text is empty
    QLineEdit *edit = nullptr;          // length form only
    QComboBox *weight_combo = nullptr;  // pen-weight form only
    QLabel *unit_label = nullptr;       // length form only
    QPalette normal_palette;
    QPalette red_palette;

    // When the field is not valid: the warning "%1 parameter is not valid."
    // naming the field, and true. Otherwise false, showing nothing.
    bool check_valid(const QString &name);

    // Length form: shows v in the field's unit and keeps v exactly. A v
    // outside the bounds is held at the crossed bound and marked invalid.
    void set_value(qint32 v);
    // Pen-weight form: selects Normal (v <= 1000), SemiBold (<= 1600) or Bold
    // and keeps v exactly until the user picks an item.
    void set_weight(qint32 v);
    // Length form: shows the value in another unit (the value stays).
    void set_unit(quint8 u);
    void set_disabled(bool flag);
    void set_enabled(bool flag);

    // The text the edit shows for a length in a unit: the unit's display
    // rule, written without exponent so that the field's own pattern takes it.
    static QString field_text(qint32 length, quint8 unit);

public slots:
    // The edit's text changed: read it back (typed text).
    void T_changed(const QString &text);
    // The user picked a pen weight.
    void C_changed(int index);

private:
    // Applies the bounds to value: held at a crossed bound with valid false
    // and the red text, otherwise valid with the normal text.
    void apply_bounds();
};
