// Runs the program's start-up as main does and reports what it showed, one
// line per event on stdout: the refusal box, the splash, the main window
// (with what the process does on SIGXFSZ by then), and the exit code. It closes the main window itself once it has
// looked at it. Used by tst_start_up, which runs it as a child process.

#include <csignal>
#include <cstdio>

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "shell/app_main.h"
#include "shell/app_state.h"
#include "shell/win_help_about.h"
#include "shell/win_main.h"

namespace {

void report(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString escaped(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

bool splash_seen = false;
bool window_seen = false;

void watch()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        report(QStringLiteral("BOX|%1|%2|%3|%4")
                   .arg(box->windowTitle(), escaped(box->text()))
                   .arg(int(box->icon()))
                   .arg(box->parentWidget() ? QStringLiteral("parent") : QStringLiteral("no parent")));
        box->button(QMessageBox::Ok)->click();
        return;
    }
    if (auto *about = qobject_cast<win_help_about *>(modal)) {
        if (!splash_seen) {
            splash_seen = true;
            report(QStringLiteral("SPLASH|buttons=%1|main_window=%2|window_visible=%3")
                       .arg(about->findChildren<QPushButton *>().size())
                       .arg(main_window ? QStringLiteral("set") : QStringLiteral("none"))
                       .arg(main_window && main_window->isVisible() ? 1 : 0));
        }
        return;
    }
    if (main_window && main_window->isVisible() && !window_seen) {
        window_seen = true;
        QStringList menus;
        for (QAction *menu : main_window->menuBar()->actions())
            menus << menu->text();
        report(QStringLiteral("WINDOW|%1|%2|file_type=%3|maximized=%4|size=%5x%6|pos=%7,%8")
                   .arg(main_window->windowTitle(), menus.join(QLatin1Char(',')))
                   .arg(file_type)
                   .arg(main_window->isMaximized() ? 1 : 0)
                   .arg(main_window->width())
                   .arg(main_window->height())
                   .arg(main_window->x())
                   .arg(main_window->y()));
        struct sigaction action {};
        sigaction(SIGXFSZ, nullptr, &action);
        report(action.sa_handler == SIG_IGN ? QStringLiteral("SIGXFSZ|ignored") : QStringLiteral("SIGXFSZ|handled"));
        QTimer::singleShot(100, main_window, &QWidget::close);
    }
}

void arm_watch()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, &watch);
    timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(arm_watch)

int main(int argc, char *argv[])
{
    const int result = app_main(argc, argv);
    report(QStringLiteral("EXIT|%1").arg(result));
    return result;
}
