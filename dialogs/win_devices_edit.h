#pragma once
// Edits one device of a library symbol: its name and its footprint file,
// chosen in the library browser and checked against the symbol's pins. The
// caller reads the two fields after an accepted run.

#include <QDialog>

class QLineEdit;
class QToolButton;
class myComponent;

class win_devices_edit : public QDialog {
    Q_OBJECT

public:
    // Row -1 is a new device: both fields start empty.
    win_devices_edit(QWidget *parent, Qt::WindowFlags flags, int row, const QString &device, const QString &footprint);

    QLineEdit *device_field = nullptr;
    QLineEdit *footprint_field = nullptr;
    QToolButton *folder_button = nullptr;
    // The symbol the chosen footprint's pads are checked against; the
    // current view's own component when none is given.
    const myComponent *checked_symbol = nullptr;

public slots:
    void change_footprint();
};

// Asks the library browser for a footprint file starting from current
// (a library-relative path) and checks its pads against symbol's pins.
// True with chosen set when the field is to take it; false when the browser
// was cancelled or the pads do not fit (after the warning).
bool choose_footprint_for(QWidget *parent, const myComponent *symbol, const QString &current, quint8 type,
                          QString &chosen);
