// The glyph canvas: drawing, erasing, the hover test and painting.

#include "editors/char_editor.h"

#include <cmath>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "editors/char_commands.h"

namespace {

// The round cap is what makes a dot visible as one: drawPoint with this pen paints a filled disc
// as wide as the pen, and strokes get ends of the same shape.
QPen glyph_pen(const QColor &colour, int width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Uses whatever pen the painter holds, so the caller picks the colour first; paintEvent runs it
// once for the background and once for the edited glyph.
void draw_glyph(QPainter &p, const char_symbol &g)
{
    for (const char_line &s : g.strokes)
        p.drawLine(char_editor::cell_centre(s.x1, s.y1), char_editor::cell_centre(s.x2, s.y2));
    for (const char_point &d : g.dots)
        p.drawPoint(char_editor::cell_centre(d.x, d.y));
}

}  // namespace

char_editor::char_editor(QWidget *parent) : QLabel(parent)
{
    // 20 cells of 30 pixels make 600; the extra pixel holds the closing grid line at 600.
    setFixedSize(601, 601);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, moves arrive only while a button is held, but the rubber band and the
    // hover must follow the mouse between presses.
    setMouseTracking(true);
}

QImage &char_editor::hover_image()
{
    // One pixel, kept for the whole run, so that a mouse move does not allocate an image.
    static QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

char_editor::cell char_editor::cell_at(const QPointF &pos)
{
    // Rounded to the nearest pixel, halves up; the last pixel row and column
    // and every position off the canvas give the nearest cell of the grid.
    const int px = qBound(0, int(std::floor(pos.x() + 0.5)), 599);
    const int py = qBound(0, int(std::floor(pos.y() + 0.5)), 599);
    cell c;
    // Position (100, 440) gives column 100 / 30 = 3 and row 440 / 30 - 14 = 0, whose centre is
    // (105, 435). The clamp to 599 keeps the column at most 19 and the row at most 5.
    c.x = qint8(px / 30);
    c.y = qint8(py / 30 - 14);
    return c;
}

void char_editor::clear_hover()
{
    pending = false;
    hovered_line = -1;
    hovered_point = -1;
    update();
}

void char_editor::glyph_changed()
{
    // Only the hover is dropped: a first end already placed survives an undo or redo made between
    // the two presses.
    hovered_line = -1;
    hovered_point = -1;
    update();
}

void char_editor::mousePressEvent(QMouseEvent *event)
{
    if (tool == 'D') {
        const cell c = cell_at(event->localPos());
        if (!pending) {
            start_cell = c;
            current_cell = c;
            pending = true;
        } else {
            pending = false;
            if (c == start_cell) {
                char_point dot;
                dot.x = start_cell.x;
                dot.y = start_cell.y;
                // push runs the command's redo at once, which is what adds the dot, and the stack
                // owns the command from then on.
                undo_stack.push(new char_draw_point(this, dot));
            } else {
                char_line stroke;
                stroke.x1 = start_cell.x;
                stroke.y1 = start_cell.y;
                stroke.x2 = c.x;
                stroke.y2 = c.y;
                undo_stack.push(new char_draw_line(this, stroke));
            }
        }
    } else {
        // Each erase is an undo step of its own; the second index is taken
        // before the first push clears the hover.
        const int line = hovered_line;
        const int point = hovered_point;
        if (line >= 0 && line < glyph.strokes.size())
            undo_stack.push(new char_erase_line(line, this));
        hovered_line = -1;
        if (point >= 0 && point < glyph.dots.size())
            undo_stack.push(new char_erase_point(point, this));
        hovered_point = -1;
    }
    update();
}

void char_editor::mouseMoveEvent(QMouseEvent *event)
{
    if (tool == 'D') {
        current_cell = cell_at(event->localPos());
        update();
        return;
    }
    hover_test(QPoint(int(std::floor(event->localPos().x() + 0.5)), int(std::floor(event->localPos().y() + 0.5))));
}

// Finds the element under the mouse by painting: each one is drawn, moved so that the mouse falls
// on pixel (0, 0), until that pixel turns red. Pen and centres are those of paintEvent, so an
// element is hit just where it is seen. With pen width 42 a dot centred at (105, 435) is hit from
// (110, 435), 5 pixels off. Dots are tried before strokes, and the lowest index wins.
void char_editor::hover_test(const QPoint &mouse)
{
    const int old_line = hovered_line;
    const int old_point = hovered_point;
    QImage &image = hover_image();
    // One fill serves all the tries, as a miss leaves the pixel white and the first hit ends the
    // search.
    image.fill(Qt::white);
    const QRgb red = qRgb(255, 0, 0);
    const QPoint shift(-mouse.x(), -mouse.y());
    const QPen pen = glyph_pen(QColor(255, 0, 0), pen_width);

    for (int i = 0; i < glyph.dots.size(); ++i) {
        {
            QPainter p(&image);
            p.setPen(pen);
            p.drawPoint(cell_centre(glyph.dots[i].x, glyph.dots[i].y) + shift);
        }
        if (image.pixel(0, 0) == red) {
            hovered_point = i;
            hovered_line = -1;
            // Repaints only when the hover moved to another element, not on each mouse move.
            if (hovered_point != old_point || old_line >= 0)
                update();
            return;
        }
    }
    hovered_point = -1;
    for (int i = 0; i < glyph.strokes.size(); ++i) {
        const char_line &s = glyph.strokes[i];
        {
            QPainter p(&image);
            p.setPen(pen);
            p.drawLine(cell_centre(s.x1, s.y1) + shift, cell_centre(s.x2, s.y2) + shift);
        }
        if (image.pixel(0, 0) == red) {
            hovered_line = i;
            if (hovered_line != old_line || old_point >= 0)
                update();
            return;
        }
    }
    hovered_line = -1;
    if (old_line >= 0 || old_point >= 0)
        update();
}

// Later layers cover earlier ones: grid, background glyph, edited glyph, red marks, and last the
// grey area beyond the glyph's width.
void char_editor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);

    p.setPen(QPen(QColor(200, 200, 200), 1));
    for (int i = 0; i <= 20; ++i) {
        p.drawLine(30 * i, 0, 30 * i, 600);
        p.drawLine(0, 30 * i, 600, 30 * i);
    }
    p.setPen(QPen(QColor(140, 140, 140), 1));
    // The baseline is the lower edge of row 0, whose centre lies at 435, 15 pixels above.
    p.drawLine(0, 450, 600, 450);

    p.setPen(glyph_pen(QColor(200, 200, 200), pen_width));
    draw_glyph(p, background_glyph);
    p.setPen(glyph_pen(QColor(0, 0, 0), pen_width));
    draw_glyph(p, glyph);

    p.setPen(glyph_pen(QColor(255, 0, 0), pen_width));
    if (tool == 'E') {
        if (hovered_point >= 0 && hovered_point < glyph.dots.size())
            p.drawPoint(cell_centre(glyph.dots[hovered_point].x, glyph.dots[hovered_point].y));
        if (hovered_line >= 0 && hovered_line < glyph.strokes.size()) {
            const char_line &s = glyph.strokes[hovered_line];
            p.drawLine(cell_centre(s.x1, s.y1), cell_centre(s.x2, s.y2));
        }
    } else if (pending) {
        if (current_cell == start_cell)
            p.drawPoint(cell_centre(start_cell.x, start_cell.y));
        else
            p.drawLine(cell_centre(start_cell.x, start_cell.y), cell_centre(current_cell.x, current_cell.y));
    }

    const QColor grey(140, 140, 140);
    p.setPen(QPen(grey, 1));
    p.setBrush(grey);
    // Width 11 starts the grey at x = 330 and hides columns 11 to 19, with any part of a stroke
    // that reaches into them; what sticks out of the widget is clipped.
    p.drawRect(30 * glyph.width, 0, 600, 600);
}
