/*
 * Carries the program from start-up to its exit code. The globals for version, folders and static
 * tables are filled first, then the splash runs, and only then is the main window built and the
 * event loop entered. The window lives in a block of its own, so it is destroyed before the
 * clipboard pointer and the settings are dropped.
 */
#include "shell/app_main.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>

#include <csignal>

#include "design/records/static_tables.h"
#include "dialogs/init_resources.h"
#include "shell/app_state.h"
#include "shell/win_help_about.h"
#include "shell/win_main.h"

void ignore_file_size_signal()
{
#ifdef SIGXFSZ
    // Windows has no such signal, so the function does nothing there.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int app_main(int argc, char *argv[])
{
    ignore_file_size_signal();
    init_resources();
    program_version = QStringLiteral("1.4.5");
    window_state_version = 145;
    QApplication app(argc, argv);
    init_static_tables();

    // The folders hang off the working directory, not the program's folder.
    symbol_library_dir = QDir::currentPath() + QStringLiteral("/Library/SDT");
    footprint_library_dir = QDir::currentPath() + QStringLiteral("/Library/PCB");
    vector_font_dir = QDir::currentPath() + QStringLiteral("/Internal_Vector_Font");
    if (!QDir(vector_font_dir).exists()) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Ardvin"),
                        QApplication::translate("main", "Can't load internal vector font in:\n%1").arg(vector_font_dir),
                        QMessageBox::Ok);
        box.exec();
        return 0;
    }

    main_window = nullptr;
    {
        win_help_about splash(nullptr, Qt::SplashScreen);
        // Start-up waits here until the splash closes.
        splash.exec();
    }

    int result = 0;
    {
        win_main window(nullptr);
        // Set after the constructor has returned, so code that the constructor runs still finds
        // null.
        main_window = &window;
        window.show();
        QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
        app_clipboard = QApplication::clipboard();
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/Ardvin.ico")));
        result = app.exec();
    }
    main_window = nullptr;
    app_clipboard = nullptr;
    // The window is already destroyed here, so its destructor could still reach the settings.
    delete settings_store;
    settings_store = nullptr;
    return result;
}
