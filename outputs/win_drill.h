#pragma once
// The Drill dialog: one Excellon file per layer pair of the through pads
// and vias of the current document. The file text comes from drill_writer;
// this dialog names, asks and writes.

#include <QDialog>

class QCheckBox;
class QLineEdit;

class win_drill : public QDialog {
    Q_OBJECT

public:
    win_drill(QWidget *parent, Qt::WindowFlags flags);

    QLineEdit *root_edit = nullptr;
    QLineEdit *folder_edit = nullptr;
    QCheckBox *only_selected = nullptr;

    // The full name of a pair's file.
    QString drill_file_name(int first, int last) const;

public slots:
    void change_directory();
    void accept() override;
};
