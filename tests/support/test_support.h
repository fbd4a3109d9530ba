#pragma once
// Helpers shared by the tests: a temporary settings store and working
// folder, and answering modal boxes for real.

#include <memory>

#include <QEvent>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

class QAbstractButton;
class QAction;
class QDialog;
class QImage;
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

// Counts the events of one type that the objects it is installed on
// receive, letting them through.
class event_counter : public QObject {
public:
    explicit event_counter(QEvent::Type type) : type(type) {}
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEvent::Type type;
};

// Waits for the modal window it expects, a visible one that has a button
// whose text (without '&') is button_text (any visible one when the text is
// empty), and presses that button. Returns at once; the answer happens
// inside the modal loop. The box's title and text are recorded for later
// checks. It waits as long as it takes: only a caller for whom no box may
// come gives a timeout_ms after which it stops waiting. The wait ends, too,
// when the record is destroyed.
struct modal_answer {
    QString title;
    QString text;
    bool answered = false;

    modal_answer();
    modal_answer(const modal_answer &other);
    modal_answer &operator=(const modal_answer &other);
    ~modal_answer();
    // Shared with the waiting answer: cleared when the record goes.
    std::shared_ptr<modal_answer *> waiting;
};
void answer_next_modal(modal_answer *record, const QString &button_text = QString(), int timeout_ms = 0);

// Shows the dialog and runs its accept, answering the box it brings with
// the button, and returns the box's text; with no button, no box may come
// (one would wait for ever and fail the test by its time limit).
QString accept_answering(QDialog &dialog, const QString &button);

// Runs a dialog's accept() expecting no warning box; one that comes all the
// same is answered and counts against it. True when the dialog closed as
// accepted without a box.
bool accept_quietly(QDialog &dialog);
// Runs a dialog's accept() answering the warning box it shows, and returns
// the box (not answered when none came); accepted tells whether the dialog
// closed all the same.
modal_answer accept_refused(QDialog &dialog, bool &accepted);

// Triggers an action as a user can: a disabled action (also one disabled
// through its group) is refused, its slot not run, and false is answered.
// QAction::trigger() alone would run the slot of a disabled action.
bool trigger_enabled(QAction *action);

// The source folder (for the shipped font and fixtures). Without
// ARDVIN_SOURCE_DIR naming it, the test stops at once saying so.
QString source_dir();

// For a readable failure: the first line in which two texts differ, with
// both sides cut to 600 bytes, or nothing when the texts are equal.
QString first_difference(const QByteArray &a, const QByteArray &b);
// The same for two images: how many pixels differ and the first of them,
// or that the sizes differ; nothing when the images are equal.
QString first_difference(const QImage &a, const QImage &b);
