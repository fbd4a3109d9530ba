#include "shell/app_state.h"

win_main *main_window = nullptr;
quint8 file_type = file_none;
QString program_version;
QString symbol_library_dir;
QString footprint_library_dir;
QString vector_font_dir;
QSettings *settings_store = nullptr;
quint8 current_unit = 0;
bool y_axis_is_up = false;
QString project_dir;
QString current_file_path;
QString current_file_name;
bool untitled = false;
bool drag_mode = true;
bool node_edit_all_layers = true;
quint8 placement_pending = 0;
quint8 move_prepared = 0;
quint8 last_schematic_tool = 0;
quint8 last_board_tool = 0;
qint32 part_selection_result = 0;
quint8 add_component_dialog_open = 0;
