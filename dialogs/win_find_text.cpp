// The find text window.

#include "dialogs/win_find_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTextDocument>
#include <QTextEdit>

#include "dialogs/dialog_common.h"

// A QPointer turns null by itself when the window is deleted along with its parent, so testing it
// never meets a dangling pointer.
QPointer<QWidget> find_text_window;

win_find_text::win_find_text(QWidget *parent, Qt::WindowFlags flags, QTextEdit *target)
    : QDialog(parent, flags), searched(target)
{
    setWindowTitle(tr("Find Text"));
    setModal(false);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    auto *fields = new QGridLayout;
    auto *text_row = new QHBoxLayout;
    text_row->addWidget(new QLabel(tr("Text")));
    text_edit = new QLineEdit;
    text_row->addWidget(text_edit);
    fields->addLayout(text_row, 0, 0);

    auto *option_row = new QHBoxLayout;
    case_box = new QCheckBox(tr("Case sensitive"));
    option_row->addWidget(case_box);
    auto *direction = new QGroupBox(tr("Direction"));
    auto *direction_grid = new QGridLayout(direction);
    up_button = new QRadioButton(tr("Up"));
    down_button = new QRadioButton(tr("Down"));
    // Up and Down share the group box as parent, which makes them exclusive; one is checked from
    // the start, so a direction is always set.
    down_button->setChecked(true);
    direction_grid->addWidget(up_button, 0, 0);
    direction_grid->addWidget(down_button, 0, 1);
    option_row->addWidget(direction);
    fields->addLayout(option_row, 1, 0);
    // The widgets above were made without a parent; adding their layout to the dialog's grid gives
    // them one, and with it an owner.
    grid->addLayout(fields, 0, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *find_button = new QPushButton(tr("Find Next"));
    find_button->setAutoDefault(true);
    auto *cancel_button = new QPushButton(tr("Cancel"));
    cancel_button->setAutoDefault(true);
    buttons->addWidget(find_button);
    buttons->addWidget(cancel_button);
    grid->addLayout(buttons, 1, 0);
    connect(find_button, &QPushButton::clicked, this, &win_find_text::find);
    // Rejecting hides the window without deleting it, which is how the text and options survive
    // until it is shown again.
    connect(cancel_button, &QPushButton::clicked, this, &win_find_text::reject);
}

void win_find_text::find()
{
    // The edit may have gone with its document; there is nothing to search.
    if (!searched)
        return;
    // Empty flags mean forward and without regard to case.
    QTextDocument::FindFlags flags;
    if (case_box->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (up_button->isChecked())
        flags |= QTextDocument::FindBackward;
    // A match becomes the edit's selection, so the next call goes on from there. At the end of the
    // text the search does not wrap, and a miss changes nothing.
    searched->find(text_edit->text(), flags);
}

void show_find_text_window(QWidget *parent, QTextEdit *target)
{
    // held is null when there is no window. If the old edit has been destroyed, target() is null
    // and differs from the new target, so the window is rebuilt and not reused.
    auto *held = qobject_cast<win_find_text *>(find_text_window.data());
    if (find_text_window && (!held || held->target() != target || held->parentWidget() != parent))
        destroy_find_text_window();
    if (!find_text_window)
        find_text_window = new win_find_text(parent, tool_window_flags(), target);
    find_text_window->show();
    find_text_window->raise();
    find_text_window->activateWindow();
}

void destroy_find_text_window()
{
    // Deleting null is harmless, so this may be called with no window present.
    delete find_text_window.data();
    find_text_window = nullptr;
}
