#pragma once
// The modeless "Find Text" window: searches one text edit (an Info
// document's or the XML editor's) for a text, forward or backward, with or
// without regard to case, from that edit's cursor. At most one exists.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QRadioButton;
#include <QTextEdit>

class win_find_text : public QDialog {
    Q_OBJECT

public:
    win_find_text(QWidget *parent, Qt::WindowFlags flags, QTextEdit *target);

    // The edit searched, fixed at construction; none once it is destroyed.
    QTextEdit *target() const { return searched.data(); }

    QLineEdit *text_edit = nullptr;
    QCheckBox *case_box = nullptr;
    QRadioButton *up_button = nullptr;
    QRadioButton *down_button = nullptr;

public slots:
    void find();

private:
    QPointer<QTextEdit> searched;
};

// The one find window, or none.
extern QPointer<QWidget> find_text_window;

// Shows the find window for target with parent as its parent: a window held
// for another edit is destroyed first, a missing one is built; the window is
// then shown, raised and activated, with the text and options left in it.
void show_find_text_window(QWidget *parent, QTextEdit *target);
// Destroys the find window, if any.
void destroy_find_text_window();
