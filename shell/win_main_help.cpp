// The Help menu: the user manual, the web site, e-mail and the About box.

#include "shell/win_main.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "shell/app_state.h"
#include "shell/win_help_about.h"

namespace {

// How long the help viewer may take to start before it counts as failed. A
// program that cannot be run at all fails at once.
constexpr int manual_start_ms = 30000;

const char product_web_page[] = "https://ardvin.example.org/";
const char support_email[] = "mailto:support@ardvin.example.org";

// The desktop opens the address; one it cannot open fails silently.
void open_help_target(const char *address)
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(address)));
}

}  // namespace

// The help viewer runs as a process of its own, made once and kept for the
// next try; while it runs, the command does nothing more. The program and its
// collection come from fixed folders only: the toolkit's binaries and the
// folder that holds the program (not the working directory, which is the
// user's to choose).
void win_main::help_user_manual()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    if (!manual_process)
        manual_process = new QProcess();
    if (manual_process->state() == QProcess::Running)
        return;
    const QString program =
        QLibraryInfo::location(QLibraryInfo::BinariesPath) + QDir::separator() + QStringLiteral("assistant");
    const QStringList arguments{QStringLiteral("-collectionFile"),
                                QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator()
                                    + QStringLiteral("doc.qhc")};
    manual_process->start(program, arguments);
    if (!manual_process->waitForStarted(manual_start_ms)) {
        QMessageBox::critical(this, QStringLiteral("Ardvin"), tr("Unable to launch User Manual (%1)").arg(program),
                              QMessageBox::Ok);
    }
}

void win_main::help_web()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    open_help_target(product_web_page);
}

void win_main::help_email()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    open_help_target(support_email);
}

void win_main::help_about()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    win_help_about about(this, Qt::SplashScreen);
    about.exec();
}
