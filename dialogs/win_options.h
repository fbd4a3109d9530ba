#pragma once
// The "Options" dialog of the Tools menu: the interface language (only
// English is offered, and no translation is loaded whatever it says) and the
// direction of the y axis in the coordinates shown and typed, which is
// stored at once.

#include <QDialog>

class QComboBox;
class QGridLayout;
class QRadioButton;

class win_options : public QDialog {
    Q_OBJECT

public:
    win_options(QWidget *parent, Qt::WindowFlags flags);

    QComboBox *language_combo = nullptr;
    QRadioButton *up_radio = nullptr;
    QRadioButton *down_radio = nullptr;

    // interface_language and y_axis_is_up from the widgets; the direction
    // goes to the settings store too.
    void accept() override;

private:
    void create_language_group(QGridLayout *grid);
    void create_y_axis_group(QGridLayout *grid);
    void create_button_row(QGridLayout *grid);
};
