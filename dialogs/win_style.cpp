// The text style window.

#include "dialogs/win_style.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "dialogs/simplified_note_guard.h"

// Wires the controls and the editor both ways, then calls the two follower slots once by hand,
// since the editor signals only later changes. With a null editor, format changes end in
// merge_format without effect.
win_style::win_style(QWidget *parent, Qt::WindowFlags flags, QTextEdit *editor) : QDialog(parent, flags), target(editor)
{
    setWindowTitle(tr("Style"));
    setModal(false);

    family_box = new QFontComboBox;
    size_box = new QComboBox;
    size_box->setEditable(false);
    for (int size : QFontDatabase::standardSizes())
        size_box->addItem(QString::number(size));
    bold_button = make_button(":/Resources/textbold.png");
    italic_button = make_button(":/Resources/textitalic.png");
    underline_button = make_button(":/Resources/textunder.png");
    left_button = make_button(":/Resources/textleft.png");
    center_button = make_button(":/Resources/textcenter.png");
    right_button = make_button(":/Resources/textright.png");
    justify_button = make_button(":/Resources/textjustify.png");

    // The controls were made without a parent; adding them to this dialog's layout makes the
    // dialog their owner.
    auto *grid = new QGridLayout(this);
    QWidget *row[] = {family_box,  size_box,      bold_button,  italic_button, underline_button,
                      left_button, center_button, right_button, justify_button};
    for (int column = 0; column < 9; ++column)
        grid->addWidget(row[column], 0, column);

    // activated and clicked report the user's choices, not setCurrentIndex or setChecked calls
    // from code, so the follower slots can update the controls without writing back into the text.
    connect(family_box, QOverload<const QString &>::of(&QComboBox::activated), this, &win_style::change_family);
    connect(size_box, QOverload<const QString &>::of(&QComboBox::activated), this, &win_style::change_size);
    connect(bold_button, &QToolButton::clicked, this, &win_style::change_bold);
    connect(italic_button, &QToolButton::clicked, this, &win_style::change_italic);
    connect(underline_button, &QToolButton::clicked, this, &win_style::change_underline);
    connect(left_button, &QToolButton::clicked, this, &win_style::change_left);
    connect(center_button, &QToolButton::clicked, this, &win_style::change_center);
    connect(right_button, &QToolButton::clicked, this, &win_style::change_right);
    connect(justify_button, &QToolButton::clicked, this, &win_style::change_justify);

    if (editor) {
        connect(editor, &QTextEdit::currentCharFormatChanged, this, &win_style::currentCharFormatChanged);
        connect(editor, &QTextEdit::cursorPositionChanged, this, &win_style::cursorPositionChanged);
        currentCharFormatChanged(editor->currentCharFormat());
        cursorPositionChanged();
    }
}

// A checkable button flips before it sends clicked, so the change slots read the new state from
// isChecked.
QToolButton *win_style::make_button(const char *icon)
{
    auto *button = new QToolButton;
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

void win_style::merge_format(const QTextCharFormat &format)
{
    if (!target)
        return;
    // The click has already changed the control, so a refusal must also reset it: Bold pressed on
    // normal text would otherwise stay down.
    if (!may_edit_info_note(target, this)) {
        // The controls show the text as it stays.
        currentCharFormatChanged(target->currentCharFormat());
        return;
    }
    // textCursor returns a copy, so selecting a word in it leaves the editor's visible cursor
    // alone.
    QTextCursor cursor = target->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    // One undo step for the whole change, not one per merge.
    cursor.beginEditBlock();
    // format holds just the property its slot set, so merging keeps the others, such as italics
    // when the size changes. The second merge, through the editor, also covers text typed next at
    // a bare cursor.
    cursor.mergeCharFormat(format);
    target->mergeCurrentCharFormat(format);
    cursor.endEditBlock();
}

void win_style::change_family(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamily(family);
    merge_format(format);
}

void win_style::change_size(const QString &size)
{
    const qreal points = size.toDouble();
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    merge_format(format);
}

void win_style::change_bold()
{
    QTextCharFormat format;
    // Un-bold is the normal weight, not the lightest one there is.
    format.setFontWeight(bold_button->isChecked() ? QFont::Bold : QFont::Normal);
    merge_format(format);
}

void win_style::change_italic()
{
    QTextCharFormat format;
    format.setFontItalic(italic_button->isChecked());
    merge_format(format);
}

void win_style::change_underline()
{
    QTextCharFormat format;
    format.setUnderlineStyle(underline_button->isChecked() ? QTextCharFormat::SingleUnderline
                                                           : QTextCharFormat::NoUnderline);
    merge_format(format);
}

// Looks the family up by the font QFontInfo reports as really used, not by the name asked for.
// findText returns -1 for a missing entry, which leaves the box blank, as for a 500 point size.
void win_style::currentCharFormatChanged(const QTextCharFormat &format)
{
    const QFont font = format.font();
    family_box->setCurrentIndex(
        family_box->findText(QFontInfo(font).family(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    size_box->setCurrentIndex(size_box->findText(QString::number(font.pointSize()), Qt::MatchExactly));
    // QFont::Normal is 50 and QFont::Bold 75 on this scale, so both values change_bold writes are
    // shown back correctly.
    bold_button->setChecked(font.weight() > 57);
    italic_button->setChecked(font.style() != QFont::StyleNormal);
    underline_button->setChecked(font.underline());
}

// Makes the four buttons one exclusive choice: clicking the button already down releases it, and
// the loop presses it again. On a refusal cursorPositionChanged puts the buttons back from the
// text.
void win_style::set_alignment(Qt::Alignment alignment, QToolButton *checked)
{
    if (target && !may_edit_info_note(target, this)) {
        cursorPositionChanged();
        return;
    }
    if (target)
        target->setAlignment(alignment);
    for (QToolButton *button : {left_button, center_button, right_button, justify_button})
        button->setChecked(button == checked);
}

void win_style::change_left()
{
    set_alignment(Qt::AlignLeft, left_button);
}

// AlignCenter joins the horizontal and vertical centre flags; cursorPositionChanged tests the
// horizontal one and so recognises it.
void win_style::change_center()
{
    set_alignment(Qt::AlignCenter, center_button);
}

void win_style::change_right()
{
    set_alignment(Qt::AlignRight, right_button);
}

void win_style::change_justify()
{
    set_alignment(Qt::AlignJustify, justify_button);
}

// Presses the button of the first flag found in the alignment and releases the other three; with
// no match the buttons stay as they were.
void win_style::cursorPositionChanged()
{
    if (!target)
        return;
    const Qt::Alignment alignment = target->alignment();
    const std::pair<Qt::Alignment, QToolButton *> order[] = {{Qt::AlignLeft, left_button},
                                                             {Qt::AlignHCenter, center_button},
                                                             {Qt::AlignRight, right_button},
                                                             {Qt::AlignJustify, justify_button}};
    for (const auto &entry : order) {
        if (alignment & entry.first) {
            for (QToolButton *button : {left_button, center_button, right_button, justify_button})
                button->setChecked(button == entry.second);
            return;
        }
    }
}
