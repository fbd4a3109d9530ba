#pragma once
// The clearance rules of the board. Mode 0, "Realtime DRC": the switches of
// the checks made while a track is routed and the clearances they use (also
// taken over by the insulation check). Mode 1, "Insulation Check": the
// clearances of the insulation check, which "Check" runs over the copper of
// the current document, marking (highlight) both objects of every pair of
// different nets that are too close, and every ground plane whose spacing
// is below the line clearances. A field out of range is refused by name;
// nothing is set and nothing is checked until every field is valid.

#include <QDialog>

class QCheckBox;
class QPushButton;
class layout_length;

class win_drc : public QDialog {
    Q_OBJECT

public:
    win_drc(QWidget *parent, Qt::WindowFlags flags, quint8 mode);

    // The clearance fields' bounds (internal units): 0.00001 to 1 inch.
    static constexpr qint32 minimum_clearance = 1;
    static constexpr qint32 maximum_clearance = 100000;

    const quint8 mode;                        // 0 realtime DRC, 1 insulation check
    QCheckBox *drc_box = nullptr;             // mode 0 only
    QCheckBox *low_insulation_box = nullptr;  // mode 0 only
    layout_length *line_line_field;
    layout_length *line_via_field;
    layout_length *via_via_field;
    QPushButton *accept_button;  // "Ok" or "Check"

public slots:
    void enable_disable(int);
    void accept() override;

private:
    // The first field that is not valid is named in a warning; true then.
    bool input_refused();
    void run_insulation_check();
};
