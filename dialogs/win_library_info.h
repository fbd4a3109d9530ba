#pragma once
// "Library Info": the folders of the symbol library, the footprint library
// and the stroke font, each with a button that opens it in the desktop's
// file browser. It changes nothing.

#include <QDialog>

class QLineEdit;

class win_library_info : public QDialog {
    Q_OBJECT

public:
    win_library_info(QWidget *parent, Qt::WindowFlags flags);

    QLineEdit *ssf_field = nullptr;
    QLineEdit *pff_field = nullptr;
    QLineEdit *ivf_field = nullptr;

public slots:
    void change_ssf_directory();
    void change_pff_directory();
    void change_ivf_directory();
};

// Opens a folder in the desktop's file browser; a path that is no folder is
// not handed on.
void open_folder_in_desktop(const QString &folder);
