/*
 * Keeps three public values, height, bold and italic, in step with a combo and two checkable
 * buttons. User input reaches the values through the slots; the setters change value and widget
 * together. A combo row is the height minus the smallest height, so row 0 is 2 and row 8 is 10.
 */
#include "dialogs/layout_font.h"

#include <QIcon>

layout_font::layout_font(qint8 height_, bool bold_, bool italic_)
    : height(usable_height(height_)), bold(bold_ ? 1 : 0), italic(italic_ ? 1 : 0)
{
    size_label.setText(tr("Size"));
    for (int h = smallest_height; h <= largest_height; ++h)
        height_combo.addItem(QString::number(h));
    height_combo.setCurrentIndex(height - smallest_height);
    // Connected after filling: adding the first item selects row 0, and the slot would set height
    // to 2 before the wanted row is chosen.
    connect(&height_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &layout_font::height_changed);

    bold_button.setIcon(QIcon(QStringLiteral(":/Resources/textbold.png")));
    italic_button.setIcon(QIcon(QStringLiteral(":/Resources/textitalic.png")));
    for (QToolButton *button : {&bold_button, &italic_button}) {
        button->setCheckable(true);
        button->setAutoRaise(true);
    }
    bold_button.setChecked(bold);
    italic_button.setChecked(italic);
    // The signal clicked is not emitted by setChecked, so set_bold and set_italic store the value
    // themselves.
    connect(&bold_button, &QToolButton::clicked, this, &layout_font::bold_changed);
    connect(&italic_button, &QToolButton::clicked, this, &layout_font::italic_changed);

    addWidget(&size_label);
    addWidget(&height_combo);
    addWidget(&bold_button);
    addWidget(&italic_button);
    addStretch();
}

qint8 layout_font::usable_height(qint8 h)
{
    return h < smallest_height || h > largest_height ? factory_height : h;
}

void layout_font::height_changed(int index)
{
    // The combo reports -1 when nothing is selected; the last height then stays.
    if (index >= 0)
        height = qint8(index + smallest_height);
}

void layout_font::bold_changed(bool checked)
{
    bold = checked ? 1 : 0;
}

void layout_font::italic_changed(bool checked)
{
    italic = checked ? 1 : 0;
}

void layout_font::set_height(qint8 h)
{
    height = usable_height(h);
    height_combo.setCurrentIndex(height - smallest_height);
}

void layout_font::set_bold(bool b)
{
    bold = b ? 1 : 0;
    bold_button.setChecked(b);
}

void layout_font::set_italic(bool b)
{
    italic = b ? 1 : 0;
    italic_button.setChecked(b);
}
