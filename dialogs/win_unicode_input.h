#pragma once
// The "Insert Character" picker: a small modal tool window under a text field
// offering characters a keyboard lacks, in the groups "Electronic" and
// "Others". A double click inserts one at the field's cursor; the field is
// shown with a yellow background while the picker is open.

#include <QDialog>
#include <QPalette>
#include <QPointer>

class QLineEdit;
class QRadioButton;
class CharacterWidget;

class win_unicode_input : public QDialog {
    Q_OBJECT

public:
    // position: global coordinates of the window's top-left corner.
    win_unicode_input(QWidget *parent, Qt::WindowFlags flags, const QPoint &position);
    // Gives the target field its own palette back.
    ~win_unicode_input() override;

    QRadioButton *electronic_radio;
    QRadioButton *others_radio;
    CharacterWidget *characters;
    QPalette saved_palette;

    // Opens the picker under a field of a dialog, modally, and returns when
    // the user has closed it; the characters are inserted meanwhile.
    static void run_for(QWidget *dialog, QLineEdit *field);

public slots:
    void set_electronic(bool);
    void set_accented(bool);
    void set_lineedit(QLineEdit *edit);
};
