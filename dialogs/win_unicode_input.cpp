/*
 * Runs a modal character picker for one text field. run_for places the window, hands it the field
 * and blocks until it closes. The radio buttons switch the group that the character widget offers,
 * while that widget also holds the target field. The field's palette is saved when the field is
 * set and given back by the destructor, so the picker's lifetime bounds the yellow background.
 */
#include "dialogs/win_unicode_input.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "dialogs/character_widget.h"
#include "dialogs/dialog_common.h"

win_unicode_input::win_unicode_input(QWidget *parent, Qt::WindowFlags flags, const QPoint &position)
    : QDialog(parent, flags)
{
    setWindowTitle(tr("Insert Character"));
    setModal(true);
    move(position);

    characters = new CharacterWidget(this);

    auto *group_box = new QGroupBox(tr("Group"), this);
    auto *group_layout = new QVBoxLayout(group_box);
    electronic_radio = new QRadioButton(tr("Electronic"), group_box);
    others_radio = new QRadioButton(tr("Others"), group_box);
    group_layout->addWidget(electronic_radio);
    group_layout->addWidget(others_radio);
    group_layout->addStretch(1);
    // toggled also fires for the button being released. Qt sends that first, so the slot of the
    // newly chosen button runs last and its group stays.
    connect(electronic_radio, &QRadioButton::toggled, this, &win_unicode_input::set_electronic);
    connect(others_radio, &QRadioButton::toggled, this, &win_unicode_input::set_accented);
    // Must follow the connections: this check runs set_electronic, which gives the widget its
    // first group and count before it is sized.
    electronic_radio->setChecked(true);

    auto *list_box = new QGroupBox(tr("List"), this);
    auto *list_layout = new QVBoxLayout(list_box);
    auto *scroll = new QScrollArea(list_box);
    scroll->setWidget(characters);
    characters->resize(characters->sizeHint());
    list_layout->addWidget(scroll);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(group_box, 0, 0);
    grid->addWidget(list_box, 0, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

// saved_palette holds a field's colours once set_lineedit has been given one; without a target
// there is nothing to restore.
win_unicode_input::~win_unicode_input()
{
    if (characters->target)
        characters->target->setPalette(saved_palette);
}

void win_unicode_input::set_electronic(bool)
{
    characters->group = 'E';
    characters->character_count = 2;
    characters->update();
}

void win_unicode_input::set_accented(bool)
{
    characters->group = 'A';
    characters->character_count = 4;
    characters->update();
}

void win_unicode_input::set_lineedit(QLineEdit *edit)
{
    characters->target = edit;
    if (!edit)
        return;
    saved_palette = edit->palette();
    const QColor own_base = saved_palette.color(saved_palette.currentColorGroup(), QPalette::Base);
    QPalette yellow = saved_palette;
    const QBrush yellow_brush(QColor(255, 255, 0), Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        yellow.setBrush(group, QPalette::Base, yellow_brush);
    // Once yellow is applied, the field's former base colour goes into all three groups of the
    // saved palette, so the restored background is the same whether the field is active, inactive
    // or disabled.
    edit->setPalette(yellow);
    edit->setFocus();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        saved_palette.setColor(group, QPalette::Base, own_base);
}

void win_unicode_input::run_for(QWidget *dialog, QLineEdit *field)
{
    // The point (0, height) is the field's lower left corner, so the window opens directly beneath
    // it.
    const QPoint position = field->mapToGlobal(QPoint(0, field->height()));
    win_unicode_input picker(dialog, tool_window_flags(), position);
    picker.raise();
    picker.activateWindow();
    picker.set_lineedit(field);
    picker.exec();
}
