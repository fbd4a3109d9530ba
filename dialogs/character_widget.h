#pragma once
// The grid of the Insert Character picker: the characters of one group in
// cells of 24 x 24 pixels, ten to a row. A double click inserts the cell's
// character into the target field; the cursor over a cell shows it large
// with its code point.

#include <QFont>
#include <QPointer>
#include <QWidget>

class QLineEdit;

class CharacterWidget : public QWidget {
    Q_OBJECT

public:
    explicit CharacterWidget(QWidget *parent);

    QFont display_font;
    int column_count = 10;
    int square_size = 24;
    char group = 'E';  // 'E' Electronic, 'A' Others
    int character_count = 2;
    QPointer<QLineEdit> target;  // not owned

    // The character of a cell of the current group, or 0 for none.
    char16_t character_at(int index) const;

    QSize sizeHint() const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The index of the cell at a point of the widget, or -1 left of or above
    // the grid and right of its last column.
    int cell_index(const QPoint &point) const;
};
