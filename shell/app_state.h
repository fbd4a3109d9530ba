#pragma once
// Program-wide state owned by the application shell: what is open, the
// library folders, the settings store and the editing-mode flags. Lower
// layers read it through this header and never include the main window.

#include <QList>
#include <QString>

class QSettings;
class QWidget;
class win_main;

// The one main window; none until its constructor has returned.
extern win_main *main_window;
// The main window as the parent of message boxes (none before it exists).
QWidget *main_window_widget();

// 0 nothing open, 1 project (".tvn"), 2 schematic symbol (".ssf"), 3 PCB footprint (".pff").
enum file_type_code : quint8 { file_none = 0, file_project = 1, file_symbol = 2, file_footprint = 3 };
extern quint8 file_type;

extern QString program_version;
extern QString symbol_library_dir;
extern QString footprint_library_dir;
extern QString vector_font_dir;

// The one settings store, created first by the main window.
extern QSettings *settings_store;

// measure_units index of the display unit in use.
extern quint8 current_unit;
// y values shown and typed negated.
extern bool y_axis_is_up;
// Folder of the project dialogs.
extern QString project_dir;

// Identity of the open file.
extern QString current_file_path;
extern QString current_file_name;
extern bool untitled;

// Editing modes read by the canvas.
extern bool drag_mode;             // selection drags (true) or moves
extern bool node_edit_all_layers;
extern quint8 placement_pending;   // an operation of the current tool runs
extern quint8 move_prepared;
extern quint8 last_schematic_tool;
extern quint8 last_board_tool;
extern qint32 part_selection_result;
extern quint8 add_component_dialog_open;
