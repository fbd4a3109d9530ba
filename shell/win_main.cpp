// Construction, teardown and closing of the main window.

#include "shell/win_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QSettings>

#include "canvas/edits/record_copies.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/shell_hooks.h"
#include "design/font/vector_font.h"
#include "design/program/window_hooks.h"
#include "shell/app_state.h"

win_main::win_main(QWidget *parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    hide();
    delete settings_store;
    settings_store =
        new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Darmo"), QStringLiteral("Ardvin"));
    read_window_geometry();
    // Whatever flags came in, this is a plain top-level window.
    setWindowFlags(Qt::Window);
    setWindowTitle(tr("Ardvin"));
    setMinimumSize(400, 400);
    placement_pending = false;
    read_display_unit();

    install_canvas_hooks();
    create_actions();
    create_menus();
    create_toolbars();
    create_status_bar();
    restoreState(settings_store->value(QStringLiteral("win_state"), QByteArray()).toByteArray(), window_state_version);

    read_preferences();
    update_recent_file_actions();
    init_tables();

    change_file_type(0);
    load_vector_font();

    drag_mode = true;
    act_actions_mode_drag->setChecked(true);
    node_edit_all_layers = true;
    act_actions_edit_node_all_layers->setChecked(true);

    // The off-screen document that library parts are read into.
    create_library_preview();
    manual_process = nullptr;
    library_browser_open = false;
}

win_main::~win_main()
{
    // Code reached from here on sees no main window.
    if (main_window == this)
        main_window = nullptr;
    write_window_geometry();
    // Nothing calls up into a window on its way out.
    shell_hooks = canvas_shell_hooks();
    window_hooks = design_window_hooks();
    disconnect(layer_box, nullptr, this, nullptr);
    disconnect(unit_box, nullptr, this, nullptr);
    tear_down_documents();
    // The copies on the clipboard and in the paste buffer live as long as
    // the window that made them.
    release_all_copies();
    destroy_library_preview();
    // A help viewer still open is asked to close with the program.
    if (manual_process && manual_process->state() != QProcess::NotRunning) {
        manual_process->terminate();
        manual_process->waitForFinished(3000);
    }
    delete manual_process;
    for (QMenu *menu :
         {selection_popup_menu, board_selection_popup_menu, connection_popup_menu, via_connection_popup_menu,
          edit_node_popup_menu, edit_component_popup_menu, transform_menu, node_layer_menu, drag_mode_menu, file_menu,
          edit_menu, text_edit_menu, project_menu, part_menu, document_menu, output_menu, tools_menu, help_menu})
        delete menu;
}

void win_main::closeEvent(QCloseEvent *event)
{
    if (maybe_save())
        event->accept();
    else
        event->ignore();
}

QWidget *main_window_widget()
{
    return main_window;
}
