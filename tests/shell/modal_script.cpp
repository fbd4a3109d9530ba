/*
 * Answers modal windows from a timer, which keeps firing inside the event loop a dialog runs while
 * its caller waits. The builder calls queue steps, each pairing a test of the window with an
 * action, and return the script so that they can be chained. A poll records the active modal
 * window and hands it to the first step in the queue; a window that step doesn't fit is rejected
 * and listed as unexpected. Steps are used strictly in order, so they must be queued in the order
 * the windows open.
 */
#include "modal_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Drops the mnemonic marks, so "&Save" and "Save" compare equal. The text is passed by value, so
// the button keeps its own.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

void reject_window(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

// Hidden and disabled buttons are found too; whether one can be pressed is for the caller to
// check.
QAbstractButton *button_with_text(QWidget *modal, const QString &text)
{
    for (QAbstractButton *b : modal->findChildren<QAbstractButton *>()) {
        if (plain(b->text()) == plain(text))
            return b;
    }
    return nullptr;
}

// The accept button of a file dialog built with widgets.
QAbstractButton *accept_button(QFileDialog *dialog)
{
    // The name is the one Qt gives the box in its own widget dialog; where it is absent the result
    // is null.
    auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
    if (!buttons)
        return nullptr;
    for (QAbstractButton *b : buttons->buttons()) {
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
            return b;
    }
    return nullptr;
}

// The script that answers: the one made last.
QPointer<modal_script> answering;

}  // namespace

modal_script::modal_script()
{
    // This takes over from any older script. The pointer clears itself when this script is
    // destroyed, and the older one does not resume.
    answering = this;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &modal_script::poll);
    timer.start();
}

modal_script::~modal_script()
{
    timer.stop();
}

// A window without the button is a mismatch and gets rejected, while one whose button is hidden or
// disabled is left alone until a later poll finds it ready.
modal_script &modal_script::button(const QString &text)
{
    return add(
        [text](QWidget *modal) {
            QAbstractButton *b = button_with_text(modal, text);
            if (!b)
                return fit::other;
            return b->isVisible() && b->isEnabled() ? fit::ready : fit::not_ready;
        },
        [text](QWidget *modal) {
            // Looked up again because the action runs after the test, and the button may have gone
            // by then.
            if (QAbstractButton *b = button_with_text(modal, text))
                b->click();
            else
                reject_window(modal);
        });
}

modal_script &modal_script::file(const QString &text)
{
    return add(
        [](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog || !dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) || !accept_button(dialog))
                return fit::other;
            return fit::ready;
        },
        [text](QWidget *modal) { type_and_accept(modal, text); });
}

void modal_script::type_and_accept(QWidget *modal, const QString &text)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
    if (!name || !buttons) {
        reject_window(modal);
        return;
    }
    name->setText(text);
    // The dialog enables its accept button from the typed name.
    QAbstractButton *accept = accept_button(dialog);
    // A name the dialog doesn't accept leaves the button disabled; rejecting then keeps the dialog
    // from waiting for ever.
    if (accept && accept->isEnabled())
        accept->click();
    else
        reject_window(modal);
}

modal_script &modal_script::cancel()
{
    return step(reject_window);
}

// Fits whatever window comes next, so the action itself must check the window's type.
modal_script &modal_script::step(std::function<void(QWidget *)> action)
{
    return add([](QWidget *) { return fit::ready; }, std::move(action));
}

modal_script &modal_script::add(std::function<fit(QWidget *)> expects, std::function<void(QWidget *)> action)
{
    steps.append(scripted_step{std::move(expects), std::move(action)});
    return *this;
}

// Runs before the action, so a file dialog's name is the one it proposed, not the one typed by the
// step.
void modal_script::record(QWidget *modal)
{
    seen_window window;
    window.class_name = QString::fromLatin1(modal->metaObject()->className());
    window.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        window.text = box->text();
    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        window.directory = QDir::toNativeSeparators(dialog->directory().absolutePath());
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            window.name = name->text();
        window.filters = dialog->nameFilters();
        window.default_suffix = dialog->defaultSuffix();
        window.non_native = dialog->testOption(QFileDialog::DontUseNativeDialog);
        window.resolves_symlinks = !dialog->testOption(QFileDialog::DontResolveSymlinks);
        window.save = dialog->acceptMode() == QFileDialog::AcceptSave;
    }
    seen.append(window);
}

void modal_script::poll()
{
    // An older script's timer goes on ticking but stops here, before the signal.
    if (answering.data() != this)
        return;
    emit polled();
    QWidget *modal = QApplication::activeModalWidget();
    // A window whose step runs on after a box it opened has closed is the
    // step's own business: another poll can come before the step returns.
    if (!modal || modal == last.data() || !modal->isVisible() || running.contains(modal))
        return;
    // With no steps left, any window counts as unexpected.
    const fit match = steps.isEmpty() ? fit::other : steps.first().expects(modal);
    if (match == fit::not_ready)
        return;  // the window the step waits for, not ready yet: the next poll
    // Set before the action is scheduled, so the next poll can't match the same window twice. A
    // window that isn't ready never gets this far and is tested again.
    last = modal;
    record(modal);
    std::function<void(QWidget *)> action;
    if (match == fit::other) {
        unexpected.append(seen.last().class_name + QStringLiteral(": ") + seen.last().title + QStringLiteral(" ")
                          + seen.last().text);
        action = reject_window;
    } else {
        // The step leaves the queue before it runs, so a box it opens meets the following step. A
        // mismatch leaves the queue as it was.
        action = steps.takeFirst().action;
    }
    // The step runs outside this timer's call, so that the windows it opens
    // in turn are met by the next polls.
    QPointer<QWidget> target(modal);
    // The script is the timer's context, so destroying it cancels the call; the guarded pointer
    // covers a window destroyed in between.
    QTimer::singleShot(0, this, [this, target, action] {
        if (!target)
            return;
        // If the step for window A opens box B, last moves on to B. Once B closes, only this entry
        // keeps A from using up the next step.
        running.append(target);
        action(target.data());
        running.removeAll(target);
    });
}
