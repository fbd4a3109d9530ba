/*
 * Shows one of two character tables as a grid and puts a double-clicked character into the target
 * line edit. Painting, tooltips and clicks turn a position into row and column, then into an index
 * for character_at, whose 0 stands for an empty cell. group chooses the table and display_font the
 * look of both grid and tooltip.
 */
#include "dialogs/character_widget.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <iterator>

#include "design/stored/stored_text.h"

static const char16_t electronic_characters[] = {0x03A9, 0x03BC};
static const char16_t other_characters[] = {0x00A9, 0x00AE, 0x00B2, 0x00B3};

// Without tracking, move events would arrive only while a button is held, and the tooltips need
// them on plain hovering.
CharacterWidget::CharacterWidget(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

char16_t CharacterWidget::character_at(int index) const
{
    if (index < 0 || index >= character_count)
        return 0;
    if (group == 'E')
        return index < int(std::size(electronic_characters)) ? electronic_characters[index] : 0;
    return index < int(std::size(other_characters)) ? other_characters[index] : 0;
}

QSize CharacterWidget::sizeHint() const
{
    // The extra row makes room for a last row that is partly filled: 100 characters in 16 columns
    // give 6 + 1 = 7 rows.
    return QSize(column_count * square_size, (character_count / column_count + 1) * square_size);
}

int CharacterWidget::cell_index(const QPoint &point) const
{
    // Tested before the division, which would turn a small negative position into column or row 0.
    // A row below the grid is not caught here; character_at answers 0 for its index.
    if (point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / square_size;
    const int row = point.y() / square_size;
    if (column >= column_count)
        return -1;
    return row * column_count + column;
}

void CharacterWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPos();
    const QPoint local = mapFromGlobal(global);
    // Integer division cuts toward zero, so up to one cell left of or above
    // the grid still reads column or row 0.
    const int column = local.x() / square_size;
    const int row = local.y() / square_size;
    const int index = row * column_count + column;
    // A column past the last would otherwise run on into the next row's characters.
    const char16_t code = column >= 0 && row >= 0 && column < column_count ? character_at(index) : 0;
    if (!code) {
        QToolTip::hideText();
        return;
    }
    const QString text =
        QStringLiteral("<p>Character: <span style=\"font-size: 24pt; font-family: %1\">").arg(display_font.family())
        + QChar(code) + QStringLiteral("</span><p>Unicode: 0x") + QString::number(uint(code), 16);
    QToolTip::showText(global, text, this);
}

void CharacterWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const char16_t code = character_at(cell_index(event->pos()));
    // Only what a stored file can keep goes into the field.
    const QString character(QChar{code});
    if (code && target && first_unstorable_character(character) < 0)
        target->insert(character);
}

void CharacterWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, Qt::white);
    painter.setFont(display_font);
    const QFontMetrics metrics(display_font);

    const int first_row = exposed.top() / square_size;
    const int last_row = exposed.bottom() / square_size;
    const int first_column = exposed.left() / square_size;
    const int last_column = exposed.right() / square_size;

    painter.setPen(Qt::gray);
    for (int row = first_row; row <= last_row; ++row)
        for (int column = first_column; column <= last_column; ++column)
            painter.drawRect(column * square_size, row * square_size, square_size, square_size);

    painter.setPen(Qt::black);
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            // The grid lines fill the whole exposed area, but characters stop at the last column.
            if (column >= column_count)
                continue;
            const char16_t code = character_at(row * column_count + column);
            if (!code)
                continue;
            // The braces make this a variable; with round brackets the line would declare a
            // function.
            const QString character(QChar{code});
            const QRect cell(column * square_size, row * square_size, square_size, square_size);
            // Keeps a wide character out of its neighbours. The grid is drawn in an earlier pass,
            // before any clipping is set.
            painter.setClipRect(cell);
            painter.drawText(column * square_size + square_size / 2 - metrics.horizontalAdvance(character) / 2,
                             row * square_size + 4 + metrics.ascent(), character);
        }
    }
}
