#pragma once
// The drawing surface of the glyph editor: a 20 x 20 grid of 30-pixel cells
// (columns 0 to 19, rows -14 to 5, the baseline below row 0) showing the
// edited glyph in black, an optional background glyph in grey, and in red
// the rubber band of the stroke being drawn or the element a click would
// erase. Two presses in draw mode make a stroke (a dot when both hit one
// cell); one press in erase mode removes the hovered dot or stroke. Every
// change of the glyph's strokes and dots is a command on the canvas's own
// undo stack.

#include <QLabel>
#include <QUndoStack>

#include "design/font/char_symbol.h"

class QImage;

class char_editor : public QLabel {
    Q_OBJECT

public:
    explicit char_editor(QWidget *parent);
    // The stack says nothing more while it goes: its listeners may be gone.
    ~char_editor() override { undo_stack.blockSignals(true); }

    // A glyph cell in grid coordinates.
    struct cell {
        qint8 x = 0;
        qint8 y = 0;
        bool operator==(const cell &o) const { return x == o.x && y == o.y; }
    };

    QUndoStack undo_stack;
    bool pending = false;  // the first end of a stroke has been placed
    cell start_cell;       // that first end
    cell current_cell;     // the cell under the mouse in draw mode
    char_symbol glyph;
    char_symbol background_glyph;  // only its strokes and dots are shown
    char tool = 'D';               // 'D' draw, 'E' erase
    qint8 pen_width = 42;
    int hovered_line = -1;
    int hovered_point = -1;

    // The cell under a widget position, clamped to the grid so that every
    // position gives a cell a signed byte holds.
    static cell cell_at(const QPointF &pos);
    // The centre pixel of a cell.
    static QPoint cell_centre(qint8 x, qint8 y) { return QPoint(30 * x + 15, 30 * y + 435); }

    // Drops the pending first end and the hover; repaints.
    void clear_hover();
    // Called by the commands after they changed the glyph's lists: a hover
    // index may no longer name the element it did.
    void glyph_changed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void hover_test(const QPoint &mouse);
    static QImage &hover_image();
};
