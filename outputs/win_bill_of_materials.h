#pragma once
// The "Bill of Materials" dialog: the components of the project's schematic
// sheets, grouped by value with a quantity or one row per component, saved
// as tab-separated text or copied to the clipboard. It changes nothing in
// the documents.

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;
class QTableWidget;

class win_bill_of_materials : public QDialog {
    Q_OBJECT

public:
    win_bill_of_materials(QWidget *parent, Qt::WindowFlags flags);

    QTableWidget *table = nullptr;
    QCheckBox *group_check = nullptr;
    QPushButton *save_button = nullptr;
    QPushButton *copy_button = nullptr;
    QPushButton *cancel_button = nullptr;
    QString export_text;  // the last text built for Save or Copy to Clipboard

    // Rebuilds the export text from the table, rows in the order shown.
    void build_text();

public slots:
    void load_bom();
    void save_as_csv();
    void copy_to_clipboard();
};
