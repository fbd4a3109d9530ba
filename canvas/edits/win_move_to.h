#pragma once
// The "Edit Position" dialog: moves the selection of the current document by
// a typed offset, or puts a duplicate of it there. One component, or one pad
// or via, may also be given the absolute position it is to take. It stays
// open after each action so that the user can repeat it.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class layout_length;
class myGraphicsView;

class win_move_to : public QDialog {
    Q_OBJECT

public:
    win_move_to(QWidget *parent, Qt::WindowFlags flags);

    bool absolute_available = false;
    qint32 current_x = 0;
    qint32 current_y = 0;               // as shown: negated when the y axis points up
    QCheckBox *relative_box = nullptr;  // only when absolute is available
    QLabel *x_label = nullptr;
    QLabel *y_label = nullptr;
    layout_length *x_field = nullptr;
    layout_length *y_field = nullptr;

    // Reads the position of a selection of one component, pad or via.
    void read_position();

public slots:
    void change_is_relative(int state);
    void drag_move();
    void duplicate();

private:
    QGroupBox *create_position_group();
    QVBoxLayout *create_button_row();
    // The offset in document orientation that the fields ask for.
    QPoint offset() const;
    // A field in red: its warning, and true.
    bool fields_refused();
    // The offset cut so that the selection stays inside the drawing area.
    QPoint kept_inside(myGraphicsView *view, QPoint delta);
};
