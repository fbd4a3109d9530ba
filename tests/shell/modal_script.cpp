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

}  // namespace

modal_script::modal_script()
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &modal_script::poll);
    timer.start();
}

modal_script::~modal_script()
{
    timer.stop();
}

modal_script &modal_script::button(const QString &text)
{
    return step([text](QWidget *modal) {
        for (QAbstractButton *b : modal->findChildren<QAbstractButton *>()) {
            if (plain(b->text()) == plain(text)) {
                b->click();
                return;
            }
        }
        reject_window(modal);
    });
}

modal_script &modal_script::file(const QString &text)
{
    return step([text](QWidget *modal) { type_and_accept(modal, text); });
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
    for (QAbstractButton *b : buttons->buttons()) {
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            b->click();
            return;
        }
    }
    reject_window(modal);
}

modal_script &modal_script::cancel()
{
    return step(reject_window);
}

modal_script &modal_script::step(std::function<void(QWidget *)> action)
{
    steps.append(std::move(action));
    return *this;
}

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
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == last.data() || !modal->isVisible())
        return;
    last = modal;
    record(modal);
    std::function<void(QWidget *)> action;
    if (steps.isEmpty()) {
        unexpected.append(seen.last().class_name + QStringLiteral(": ") + seen.last().title + QStringLiteral(" ")
                          + seen.last().text);
        action = reject_window;
    } else {
        action = steps.takeFirst();
    }
    // The step runs outside this timer's call, so that the windows it opens
    // in turn are met by the next polls.
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, this, [target, action] {
        if (target)
            action(target.data());
    });
}
