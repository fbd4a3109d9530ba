#include "test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QWidget>

test_environment::test_environment()
{
    old_cwd = QDir::currentPath();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/settings");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path() + "/settings");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/settings"));
    QDir().mkpath(dir.path() + "/work");
    QDir::setCurrent(dir.path() + "/work");
}

test_environment::~test_environment()
{
    QDir::setCurrent(old_cwd);
}

static QString plain(QString s)
{
    return s.remove(QLatin1Char('&'));
}

static void try_answer(modal_answer *record, QString button_text, QElapsedTimer *clock, int timeout_ms)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        if (clock->elapsed() > timeout_ms) {
            delete clock;
            return;
        }
        QTimer::singleShot(10, [=] { try_answer(record, button_text, clock, timeout_ms); });
        return;
    }
    delete clock;
    if (record) {
        record->title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            record->text = box->text();
        record->answered = true;
    }
    const QList<QAbstractButton *> buttons = modal->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (button_text.isEmpty() || plain(b->text()) == plain(button_text)) {
            b->click();
            return;
        }
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        box->done(0);
    else
        modal->close();
}

void answer_next_modal(modal_answer *record, const QString &button_text, int timeout_ms)
{
    auto *clock = new QElapsedTimer;
    clock->start();
    QTimer::singleShot(0, [=] { try_answer(record, button_text, clock, timeout_ms); });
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
    return QString::fromLocal8Bit(qgetenv("ARDVIN_SOURCE_DIR"));
}
