#pragma once
// The table of the ten board layers of the current view, with the flags one
// dialog edits: 'V' the active layer and which layers are shown (the Layers
// dialog), 'P' which layers are printed, 'G' which layers get a Gerber file.
// A click writes the view's flag at once and then the icon; the table keeps
// no flags of its own.

#include <QSize>
#include <QTableWidget>

class My_Layers : public QTableWidget {
    Q_OBJECT

public:
    My_Layers();

    char mode = 'V';
    int row_layer[10] = {};

    // (Re)builds the rows for the mode from the current view.
    void fill();
    // The width and height the rows need.
    QSize content_size() const;
    // Fixes the table's height to its rows unless they need two thirds of
    // the screen or more (then it scrolls): the way every owner embeds it.
    void fit_height();

    void set_active_layer(int row);
    void toggle_visible(int row);
    void toggle_printable(int row);
    void toggle_output(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void set_column_widths(int viewport_width);
    void set_flag_icon(int row, int column, bool on, const QIcon &icon);
};
