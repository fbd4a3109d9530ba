// The length unit converter window.

#include "editors/win_converter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include "design/program/program_state.h"
#include "design/records/static_tables.h"
#include "design/records/units.h"

namespace {

// The converter_units row of each label, by name, so the label order does
// not depend on the table order.
int unit_row(const QString &name)
{
    // A linear search with an exact name match; -1 means the table has no such unit, and the
    // callers test for it before indexing.
    for (int i = 0; i < converter_units.size(); ++i)
        if (converter_units[i].name == name)
            return i;
    return -1;
}

// Indexed by label_index, so the order here must follow that enum. A spelling that differs from
// the table's name finds no row: its name label stays blank and its value is shown in microns.
const char *const label_unit_names[win_converter::label_count] = {"cm",   "dm",   "metre", "micron", "mm",
                                                                  "feet", "inch", "thou",  "yards"};

}  // namespace

win_converter::win_converter(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Length Unit Converter"));
    setModal(true);

    value_edit = new QLineEdit;
    value_edit->setValidator(converter_validator);
    value_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value_edit->setText(QStringLiteral("1"));
    // textEdited reports typing only, not setText, so the initial "1" is converted by the call at
    // the end of the constructor.
    connect(value_edit, &QLineEdit::textEdited, this, &win_converter::T_edited);

    unit_box = new QComboBox;
    // Items go in table order, so the index of an entry is also its converter_units row; T_edited
    // relies on that.
    for (const converter_unit &unit : converter_units)
        unit_box->addItem(unit.name);
    // The two tables are matched by name, not by index. A current unit that the converter lacks
    // leaves the first entry selected.
    if (current_unit < measure_units.size()) {
        const int row = unit_row(measure_units[current_unit].name);
        if (row >= 0)
            unit_box->setCurrentIndex(row);
    }
    connect(unit_box, QOverload<int>::of(&QComboBox::activated), this, &win_converter::U_change);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(value_edit, 0, 0);
    grid->addWidget(unit_box, 0, 1);
    grid->addWidget(create_metric_group(), 2, 0, 1, -1);
    grid->addWidget(create_imperial_group(), 3, 0, 1, -1);
    grid->addLayout(create_button_row(), 5, 0, 1, -1);

    // Comes last because it writes to the value labels, which the two group functions create.
    T_edited(value_edit->text());
}

QGroupBox *win_converter::create_group(const QString &title, const label_index *rows, int row_count)
{
    auto *group = new QGroupBox(title);
    auto *grid = new QGridLayout(group);
    for (int r = 0; r < row_count; ++r) {
        // r is only the line inside this group; the label arrays are filled by label_index, so
        // both groups share them without overlap.
        const label_index index = rows[r];
        value_labels[index] = new QLabel;
        value_labels[index]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int row = unit_row(QLatin1String(label_unit_names[index]));
        name_labels[index] = new QLabel(row >= 0 ? converter_units[row].name : QString());
        name_labels[index]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(value_labels[index], r, 0);
        grid->addWidget(name_labels[index], r, 1);
    }
    return group;
}

QGroupBox *win_converter::create_metric_group()
{
    static const label_index rows[] = {cm, dm, metre, micron, mm};
    return create_group(tr("Metric System"), rows, 5);
}

QGroupBox *win_converter::create_imperial_group()
{
    static const label_index rows[] = {feet, inch, thou, yards};
    return create_group(tr("Imperial System"), rows, 4);
}

QHBoxLayout *win_converter::create_button_row()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(tr("Ok"));
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    return row;
}

// The argument is ignored and the field read again, which lets U_change use the same path.
void win_converter::T_edited(const QString &)
{
    // Either mark is the decimal point; no number (empty, a mark alone) is 0.
    QString text = value_edit->text();
    // QString::toFloat follows the C locale and would reject a comma.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    float typed = text.toFloat(&ok);
    if (!ok)
        typed = 0.0f;

    const int selected = unit_box->currentIndex();
    // With nothing selected the number is taken as microns.
    const float size = selected >= 0 && selected < converter_units.size() ? converter_units[selected].microns : 1.0f;
    const float microns = typed * size;

    for (int i = 0; i < label_count; ++i) {
        const int row = unit_row(QLatin1String(label_unit_names[i]));
        // Everything goes through microns: 2 in a unit of 25400 microns is 50800, shown as 50.8
        // for a unit of 1000.
        const float shown = i == micron || row < 0 ? microns : microns / converter_units[row].microns;
        // Six significant digits, with an exponent for large or tiny values: 1234567 becomes
        // 1.23457e+06.
        value_labels[i]->setText(QString::number(double(shown), 'g', 6));
    }
}

void win_converter::U_change(int)
{
    T_edited(value_edit->text());
}
