#pragma once
// Edits one ungated pin of the component properties dialog: a pin number
// no part of the symbol draws, and the net it joins. In a project only the
// net can be changed. The caller reads the two fields after an accepted run;
// the net is then trimmed.

#include <QDialog>

class QLineEdit;

class win_ungated_pins_edit : public QDialog {
    Q_OBJECT

public:
    // Row -1 is a new pin: both fields start empty.
    win_ungated_pins_edit(QWidget *parent, Qt::WindowFlags flags, int row, const QString &pin, const QString &net);

    QLineEdit *pin_field = nullptr;
    QLineEdit *net_field = nullptr;

public slots:
    void accept() override;

private:
    QString edited_pin;  // the pin number of the row edited; empty for a new pin
};

// No drawn pin (kind pin) of the edited symbol carries the number: in a
// project the first selected component of the current view, elsewhere the
// current scene.
bool ungated_pin_number_is_free(qint32 number);
