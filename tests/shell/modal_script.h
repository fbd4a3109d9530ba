#pragma once
// Answers the modal windows a command opens, one scripted step per window
// in the order they appear: press a message box's button, type a name into
// a file dialog's name field and accept it, or cancel. Each step waits for
// the window it expects (a window with that button, a file dialog) until
// that window is shown and ready to take the answer. Each window it meets
// is recorded; a window that is not the one the next step expects, or that
// appears when no step is left, is cancelled and recorded as unexpected, so
// that a test never hangs. A window whose step is still running (its step
// opened a box, which has just been answered) is not met again before the
// step returns. The script made last answers alone: one made earlier in the
// same test stops answering.

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QWidget;

class modal_script : public QObject {
    Q_OBJECT

public:
    modal_script();
    ~modal_script() override;

    struct seen_window {
        QString class_name;
        QString title;
        QString text;  // a message box's text
        // A file dialog's state when it came up.
        QString directory;  // native separators
        QString name;       // the name field's text
        QStringList filters;
        QString default_suffix;
        bool non_native = false;
        bool resolves_symlinks = true;
        bool save = false;
    };

    // A message box: presses the button with this text ('&' ignored).
    modal_script &button(const QString &text);
    // A file dialog: types the text into its name field and accepts it.
    modal_script &file(const QString &text);
    // Any modal window: rejects it.
    modal_script &cancel();
    // Any modal window: runs the action on it.
    modal_script &step(std::function<void(QWidget *)> action);
    // What file() does to a file dialog; other windows are rejected.
    static void type_and_accept(QWidget *modal, const QString &text);

    QList<seen_window> seen;
    QStringList unexpected;
    bool done() const { return steps.isEmpty(); }
    int remaining() const { return steps.size(); }

signals:
    // Each look for a modal window, for tests of the script itself.
    void polled();

private:
    // What a step expects of its window: the kind of window, and whether
    // it is ready for the answer.
    enum class fit { other, not_ready, ready };
    struct scripted_step {
        std::function<fit(QWidget *)> expects;
        std::function<void(QWidget *)> action;
    };
    modal_script &add(std::function<fit(QWidget *)> expects, std::function<void(QWidget *)> action);
    void poll();
    void record(QWidget *modal);

    QList<scripted_step> steps;
    QPointer<QWidget> last;
    QList<QPointer<QWidget>> running;  // windows whose step has not returned
    QTimer timer;
};
