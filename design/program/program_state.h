#pragma once
// Program-wide values every layer reads: what kind of file is open, the
// library folders, the settings store, the display preferences, the
// identity of the open file and the editing-mode flags. Plain values only;
// the window and its tool windows stay with the shell.

#include <QString>
#include <QStringList>

class QClipboard;
class QSettings;

// 0 nothing open, 1 project (".tvn"), 2 schematic symbol (".ssf"), 3 PCB footprint (".pff").
enum file_type_code : quint8 { file_none = 0, file_project = 1, file_symbol = 2, file_footprint = 3 };
extern quint8 file_type;

extern QString program_version;
// Version under which the toolbar layout is saved and restored.
extern int window_state_version;
extern QString symbol_library_dir;
extern QString footprint_library_dir;
extern QString vector_font_dir;
extern QClipboard *app_clipboard;

// The one settings store, created first by the main window.
extern QSettings *settings_store;

// measure_units index of the display unit in use.
extern quint8 current_unit;
// y values shown and typed negated.
extern bool y_axis_is_up;
// Folder of the project dialogs.
extern QString project_dir;
// Read from the settings store; no translation is installed from it.
extern QString interface_language;
// The four recent files, most recent first; an empty entry is "".
extern QStringList recent_files;

// Identity of the open file.
extern QString current_file_path;
extern QString current_file_name;
extern bool untitled;

// Editing modes read by the canvas.
extern bool drag_mode;  // selection drags (true) or moves
extern bool node_edit_all_layers;
extern bool placement_pending;  // an operation of the current tool runs
extern quint8 move_prepared;
// Tool last chosen on a schematic and on a board document.
extern quint8 last_tool_schematic;
extern quint8 last_tool_board;
extern qint32 part_selection_result;
// Set while the library browser runs from Insert Component.
extern bool library_browser_open;
// A net is highlighted while a track is routed; a dynamic ratsnest line is drawn.
extern quint8 net_highlight_on;
extern quint8 dynamic_ratsnest_on;
