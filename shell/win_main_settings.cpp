// What the main window keeps in the settings store: its geometry and toolbar
// layout, the display unit and the preferences read at start.

#include "shell/win_main.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/static_tables.h"
#include "design/records/units.h"
#include "shell/app_state.h"

void win_main::read_window_geometry()
{
    const QSize size = settings_store->value(QStringLiteral("win_size"), QSize(0, 0)).toSize();
    if (size != QSize(0, 0)) {
        resize(size);
        move(settings_store->value(QStringLiteral("win_pos"), QPoint(0, 0)).toPoint());
    } else {
        // Un-maximized (or without a window manager) it still fills the screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            resize(screen->availableSize());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void win_main::write_window_geometry()
{
    settings_store->setValue(QStringLiteral("win_pos"), pos());
    settings_store->setValue(QStringLiteral("win_size"), isMaximized() ? QSize(0, 0) : size());
    settings_store->setValue(QStringLiteral("win_state"), saveState(window_state_version));
    // The store outlives the window and the event loop: write through now.
    settings_store->sync();
}

void win_main::read_display_unit()
{
    const QString unit = settings_store->value(QStringLiteral("measure_unit"), QStringLiteral("mm")).toString();
    current_unit = quint8(unit_index_from_name(unit));
}

void win_main::read_preferences()
{
    const QString default_projects = QCoreApplication::applicationDirPath() + QStringLiteral("/Projects");
    project_dir =
        QDir::toNativeSeparators(settings_store->value(QStringLiteral("directory_prj"), default_projects).toString());
    interface_language =
        settings_store->value(QStringLiteral("environment_language"), QStringLiteral("English")).toString();
    y_axis_is_up = settings_store->value(QStringLiteral("y_axis_is_up"), true).toBool();
    recent_files.clear();
    for (int i = 1; i <= 4; ++i)
        recent_files.append(settings_store->value(QStringLiteral("recent_file_%1").arg(i), QString()).toString());
}

void win_main::update_recent_file_actions()
{
    const QList<QAction *> recent = {act_file_recent_1, act_file_recent_2, act_file_recent_3, act_file_recent_4};
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = i < recent_files.size() ? recent_files[i] : QString();
        // The part after the last separator, whichever separator the entry holds.
        recent[i]->setText(path.isEmpty() ? QString() : QFileInfo(QDir::fromNativeSeparators(path)).fileName());
    }
}

void win_main::init_tables()
{
    init_layer_and_colour_rows();
    reset_to_factory_values();
    apply_settings();
}
