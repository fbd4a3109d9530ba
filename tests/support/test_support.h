#pragma once
// Helpers shared by the tests: a temporary settings store and working
// folder, and answering modal boxes for real.

#include <QString>
#include <QTemporaryDir>

class QAbstractButton;
class QAction;
class QWidget;

// Points QSettings and the working directory at fresh temporary folders for
// the lifetime of the object.
class test_environment {
public:
    test_environment();
    ~test_environment();
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QString old_cwd;
};

// Arms a timer that waits for the next modal widget and presses the button
// whose text (without '&') is button_text, or the first button when the text
// is empty. Returns at once; the answer happens inside the modal loop. The
// box's title and text are recorded for later checks.
struct modal_answer {
    QString title;
    QString text;
    bool answered = false;
};
void answer_next_modal(modal_answer *record, const QString &button_text = QString(), int timeout_ms = 5000);

// Triggers an action as a user can: a disabled action (also one disabled
// through its group) is refused, its slot not run, and false is answered.
// QAction::trigger() alone would run the slot of a disabled action.
bool trigger_enabled(QAction *action);

// The source folder (for the shipped font and fixtures).
QString source_dir();
