/*
 * Gives the shared program values their storage and the state they hold before anything is opened;
 * the clipboard and settings pointers start null, so code that may run before they are set has to
 * test them.
 */
#include "design/program/program_state.h"

quint8 file_type = file_none;
QString program_version;
int window_state_version = 145;
QString symbol_library_dir;
QString footprint_library_dir;
QString vector_font_dir;
QClipboard *app_clipboard = nullptr;
QSettings *settings_store = nullptr;
quint8 current_unit = 0;
bool y_axis_is_up = true;
QString project_dir;
QString interface_language;
// Four empty entries from the start, so indexes 0 to 3 exist before any file is recorded.
QStringList recent_files{QString(), QString(), QString(), QString()};
QString current_file_path;
QString current_file_name;
bool untitled = false;
bool drag_mode = true;
bool node_edit_all_layers = true;
bool placement_pending = false;
quint8 move_prepared = 0;
quint8 last_tool_schematic = 0;
quint8 last_tool_board = 0;
qint32 part_selection_result = 0;
bool library_browser_open = false;
quint8 net_highlight_on = 0;
quint8 dynamic_ratsnest_on = 0;
