/*
 * Isolates a test's settings and working folder, answers modal boxes from inside their own event
 * loops, and describes differences between texts or images. The modal part runs on timers:
 * answer_next_modal queues try_answer, which looks for the expected button and queues itself again
 * until it can press it. The accept helpers start such a wait first and then run the dialog's
 * accept(), since a box blocks that call until it is answered. Their local record going out of
 * scope ends a wait no box has met.
 */
#include "test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

test_environment::test_environment()
{
    old_cwd = QDir::currentPath();
    // Setting a path does not affect QSettings objects that already exist, so the environment has
    // to come before the first of them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/settings");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path() + "/settings");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/settings"));
    QDir().mkpath(dir.path() + "/work");
    QDir::setCurrent(dir.path() + "/work");
}

test_environment::~test_environment()
{
    // Leaves the temporary folder before dir deletes it.
    QDir::setCurrent(old_cwd);
}

bool event_counter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == type)
        ++count;
    return false;
}

// Drops the mnemonic marks, so "&Save" matches "Save".
static QString plain(QString s)
{
    return s.remove(QLatin1Char('&'));
}

// The shared cell holds this record's address. A waiting answer keeps the cell alive and reads
// null from it once the record has gone, instead of following a dangling pointer.
modal_answer::modal_answer() : waiting(std::make_shared<modal_answer *>(this)) {}

// A copy gets a cell of its own: with a shared one, destroying the copy would end the original's
// wait. The waiting answer goes on filling the original.
modal_answer::modal_answer(const modal_answer &other)
    : title(other.title), text(other.text), answered(other.answered), waiting(std::make_shared<modal_answer *>(this))
{
}

// The cell is not assigned, as it must go on naming this object.
modal_answer &modal_answer::operator=(const modal_answer &other)
{
    title = other.title;
    text = other.text;
    answered = other.answered;
    return *this;
}

modal_answer::~modal_answer()
{
    *waiting = nullptr;
}

namespace {

// The button to press in the modal window, none when the window is not the
// one expected (yet).
QAbstractButton *expected_button(QWidget *modal, const QString &button_text)
{
    if (!modal || !modal->isVisible())
        return nullptr;
    const QList<QAbstractButton *> buttons = modal->findChildren<QAbstractButton *>();
    // With no text asked for, the first visible and enabled button found is taken.
    for (QAbstractButton *b : buttons) {
        if (b->isVisible() && b->isEnabled() && (button_text.isEmpty() || plain(b->text()) == plain(button_text)))
            return b;
    }
    return nullptr;
}

struct pending_answer {
    std::shared_ptr<modal_answer *> record;
    // Tells a caller who wanted no record from one whose record has gone; the cell holds null in
    // both cases.
    bool recorded = false;
    QString button_text;
    QElapsedTimer clock;
    int timeout_ms = 0;
};

void try_answer(const std::shared_ptr<pending_answer> &pending)
{
    // A record that went before its box came takes no answer any more,
    // even at the first try: a later box is not this one.
    if (pending->recorded && !*pending->record)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    QAbstractButton *button = expected_button(modal, pending->button_text);
    if (!button) {
        if (!pending->recorded || *pending->record) {
            // The time is checked only when no button was found, so a box already open at a late
            // try is still answered. A timeout of 0 sets no bound.
            if (pending->timeout_ms > 0 && pending->clock.elapsed() > pending->timeout_ms)
                return;
            QTimer::singleShot(10, [pending] { try_answer(pending); });
        }
        return;
    }
    if (modal_answer *record = pending->recorded ? *pending->record : nullptr) {
        // Recorded before the click, which can close the window and destroy it.
        record->title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            record->text = box->text();
        record->answered = true;
    }
    button->click();
}

}  // namespace

void answer_next_modal(modal_answer *record, const QString &button_text, int timeout_ms)
{
    auto pending = std::make_shared<pending_answer>();
    pending->recorded = record != nullptr;
    pending->record = record ? record->waiting : std::make_shared<modal_answer *>(nullptr);
    pending->button_text = button_text;
    pending->timeout_ms = timeout_ms;
    pending->clock.start();
    // Nothing happens until an event loop runs, normally the one the modal box starts; this is why
    // the call comes before the code that opens the box.
    QTimer::singleShot(0, [pending] { try_answer(pending); });
}

QString accept_answering(QDialog &dialog, const QString &button)
{
    modal_answer box;
    if (!button.isEmpty())
        answer_next_modal(&box, button);
    dialog.show();
    // Called by name, accept is reached even where a subclass declares it private. In the dialog's
    // own thread the call is direct, so box is filled in when it returns.
    QMetaObject::invokeMethod(&dialog, "accept");
    return box.answered ? box.text : QString();
}

bool trigger_enabled(QAction *action)
{
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

QString source_dir()
{
    // Without the source folder the shipped font, libraries and fixtures
    // cannot be found: the test stops at once and says what is missing
    // instead of failing later on files it cannot read, or waiting for them.
    static const QString dir = [] {
        // Looked up and checked on the first call only; later calls return the stored path.
        const QString path = QString::fromLocal8Bit(qgetenv("ARDVIN_SOURCE_DIR"));
        if (path.isEmpty())
            qFatal("ARDVIN_SOURCE_DIR is not set: run the tests through ctest, or set it to the source folder");
        if (!QFileInfo(path + QStringLiteral("/CMakeLists.txt")).isFile()
            || !QFileInfo(path + QStringLiteral("/Internal_Vector_Font")).isDir())
            qFatal("ARDVIN_SOURCE_DIR is %s, which is not the source folder (no CMakeLists.txt and "
                   "Internal_Vector_Font/ in it)",
                   qPrintable(path));
        return path;
    }();
    return dir;
}

bool accept_quietly(QDialog &dialog)
{
    // The signal tells whether the dialog closed as accepted, which accept() itself does not
    // return.
    QSignalSpy spy(&dialog, &QDialog::accepted);
    modal_answer box;
    // accept() returns before the wait ends when no box comes.
    answer_next_modal(&box);
    dialog.accept();
    return spy.count() == 1 && !box.answered;
}

modal_answer accept_refused(QDialog &dialog, bool &accepted)
{
    QSignalSpy spy(&dialog, &QDialog::accepted);
    modal_answer box;
    answer_next_modal(&box);
    dialog.accept();
    // Read apart from the box, since a dialog may show a warning and still close.
    accepted = spy.count() == 1;
    return box;
}

QString first_difference(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    for (int i = 0; i < qMax(la.size(), lb.size()); ++i) {
        // value(i) gives an empty line past the end of the shorter text, so the loop can run to
        // the length of the longer one.
        if (la.value(i) != lb.value(i))
            return QStringLiteral("line %1:\n%2\n%3")
                .arg(i + 1)
                .arg(QString::fromUtf8(la.value(i).left(600)), QString::fromUtf8(lb.value(i).left(600)));
    }
    return QString();
}

QString first_difference(const QImage &a, const QImage &b)
{
    // Checked first, because the loop below reads both images at the same coordinates.
    if (a.size() != b.size())
        return QStringLiteral("sizes differ: %1 x %2 against %3 x %4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    int count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // The counter goes up only for a differing pixel, and first is set only while it was
            // still 0.
            if (a.pixel(x, y) != b.pixel(x, y) && !count++)
                first = QPoint(x, y);
        }
    }
    if (!count)
        return QString();
    // The two colours are printed as eight hex digits with alpha first: opaque red is ffff0000.
    return QStringLiteral("%1 pixels differ, first at (%2, %3): %4 against %5")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(a.pixel(first), 8, 16, QLatin1Char('0'))
        .arg(b.pixel(first), 8, 16, QLatin1Char('0'));
}
