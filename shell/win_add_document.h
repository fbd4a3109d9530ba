#pragma once
// "Add": a new schematic sheet, the board or a new Info document for the
// open project. The user picks the kind, may edit the proposed name, and Ok
// creates the document at once as the last tab, the one shown. A name that
// another document of the project has is refused and the dialog stays open.

#include <QDialog>

class QLineEdit;
class QRadioButton;

class win_add_document : public QDialog {
    Q_OBJECT

public:
    win_add_document(QWidget *parent, Qt::WindowFlags flags);

    QLineEdit *sheet_name;
    QLineEdit *board_name;
    QLineEdit *info_name;
    QRadioButton *sheet_radio;
    QRadioButton *board_radio;
    QRadioButton *info_radio;

public slots:
    // Shows the name field of the kind chosen, hides the other two.
    void change_type(bool);
    void accept() override;
};
