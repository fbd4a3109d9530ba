#pragma once
// The length unit converter: one length typed in one unit, shown at once
// in the nine units of converter_units, in a metric and an imperial group.
// It touches no document and no setting.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class win_converter : public QDialog {
    Q_OBJECT

public:
    win_converter(QWidget *parent, Qt::WindowFlags flags);

    // The label pairs in this order: cm, dm, metre, micron, mm, feet, inch,
    // thou, yards.
    enum label_index { cm, dm, metre, micron, mm, feet, inch, thou, yards, label_count };

    QLineEdit *value_edit = nullptr;
    QComboBox *unit_box = nullptr;
    QLabel *value_labels[label_count] = {};
    QLabel *name_labels[label_count] = {};

public slots:
    void T_edited(const QString &text);
    void U_change(int index);

private:
    QGroupBox *create_metric_group();
    QGroupBox *create_imperial_group();
    QHBoxLayout *create_button_row();
    QGroupBox *create_group(const QString &title, const label_index *rows, int row_count);
};
