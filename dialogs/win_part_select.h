#pragma once
// The part chooser. In add mode (title "Add") it offers the unplaced parts
// of the multi-part components on the sheets, or a new component from the
// libraries; in part-count mode (title "New SSF") it asks how many parts a
// new schematic symbol has, 1 to 16. Its result goes to
// part_selection_result: the combo's index + 1 when accepted, 0 when
// rejected.

#include <QDialog>

class QComboBox;
class QGridLayout;
class QRadioButton;

class win_part_select : public QDialog {
    Q_OBJECT

public:
    win_part_select(QWidget *parent, Qt::WindowFlags flags, quint8 add_mode);

    quint8 add_mode;
    QComboBox *combo = nullptr;
    // Add mode only.
    QRadioButton *available_part_button = nullptr;
    QRadioButton *new_component_button = nullptr;

public slots:
    void accept() override;
    void reject() override;
    void change_add_type(bool);

private:
    void build_add_group(QGridLayout *grid);
    void build_part_count_group(QGridLayout *grid);
};
