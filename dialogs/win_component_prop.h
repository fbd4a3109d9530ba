#pragma once
// The "Properties" dialog of one component: a symbol part on a sheet, a
// footprint on the board, or in library mode the symbol or footprint of the
// symbol or footprint editor. It never changes the component: accept fills
// the result values (always a complete set) and the caller, when
// is_changed says so, pushes change_component_prop made from them.
//
// The ungated pins and devices texts are compared as sets of pairs, so the
// table's sorted order alone is no change; the footprint check of the
// devices editor works on a copy of the symbol as the dialog shows it.

#include <QDialog>

#include "design/records/property_values.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class myComponent;

class win_component_prop : public QDialog {
    Q_OBJECT

public:
    win_component_prop(QWidget *parent, Qt::WindowFlags flags, myComponent *component, quint8 library_mode);

    myComponent *component;
    quint8 library_mode;
    QTabWidget *tab_widget = nullptr;
    QComboBox *alias_combo = nullptr;
    QLineEdit *ident_field = nullptr;
    QLineEdit *value_field = nullptr;
    QToolButton *ident_keyboard_button = nullptr;
    QToolButton *value_keyboard_button = nullptr;
    QCheckBox *pin_numbers_box = nullptr;
    QCheckBox *pin_names_box = nullptr;
    QLineEdit *footprint_field = nullptr;
    QToolButton *footprint_button = nullptr;
    QTableWidget *ungated_pins_table = nullptr;
    QTableWidget *devices_table = nullptr;
    QPushButton *ungated_add_button = nullptr;
    QPushButton *ungated_remove_button = nullptr;
    QPushButton *ungated_edit_button = nullptr;

    // The result, named after the component's fields.
    component_property_values result;

    bool is_changed() const;

public slots:
    void accept() override;
    void alias_index_changed(int);
    void browse();
    void unicode_input_ident_pressed();
    void unicode_input_value_pressed();
    void ungated_pins_add();
    void ungated_pins_remove();
    void ungated_pins_edit();
    void devices_add();
    void devices_remove();
    void devices_edit();

private:
    QWidget *build_general_tab();
    QWidget *build_ungated_pins_tab();
    QTableWidget *make_table(const QString &first, const QString &second);
    void fill_table(QTableWidget *table, const QString &text);
    void set_row(QTableWidget *table, int row, const QString &first, const QString &second);
    QString table_text(const QTableWidget *table) const;
    bool devices_have_footprint() const;
    bool ask_remove(const QString &text);
    // The edited symbol as the dialog shows it, for the devices editor.
    void edit_device(int row);

    bool schematic = false;
    bool project = false;
};

// A ";"-separated list of pairs in a fixed order, so that two texts holding
// the same pairs compare equal.
QString normalized_pairs(const QString &text);
