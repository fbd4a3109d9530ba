// Commands of the main window whose work is done by the file commands, the
// tool and edit commands, the dialogs, the outputs and the auxiliary editors.
// Their actions exist with texts, keys, icons and enabling; the slots are
// completed together with the windows and operations they start.

#include "shell/win_main.h"

#include "canvas/clean_up_board.h"
#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "shell/app_state.h"

void win_main::file_print() {}
void win_main::file_print_to_pdf() {}
void win_main::edit_properties() {}
void win_main::edit_find() {}
void win_main::editor_find() {}
void win_main::editor_style() {}
void win_main::project_documents_manager() {}
void win_main::documents_layers() {}
void win_main::documents_artistic_grid() {}
void win_main::documents_grid() {}
void win_main::documents_style() {}
void win_main::documents_colours() {}
void win_main::documents_workspace() {}
void win_main::documents_page() {}
void win_main::documents_realtime_drc() {}
void win_main::documents_insulation_check() {}
void win_main::documents_clean_up()
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    view->escape();
    view->setUpdatesEnabled(false);
    clean_up_board();
    view->setUpdatesEnabled(true);
}
void win_main::documents_update_netlist() {}
void win_main::documents_component_properties() {}
void win_main::documents_report() {}
void win_main::actions_add()
{
    // The add tool takes the clicks from here on; it is never remembered as
    // the last tool. The choice of an unplaced part or a library part, which
    // fills its paste buffer, comes with the library browser.
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    const quint8 schematic_tool = last_tool_schematic;
    const quint8 board_tool = last_tool_board;
    view->set_tool(tool_add);
    last_tool_schematic = schematic_tool;
    last_tool_board = board_tool;
}
void win_main::output_bom() {}
void win_main::output_gerber() {}
void win_main::output_drill() {}
void win_main::output_board_and_drills() {}
void win_main::tools_options() {}
void win_main::tools_library_info() {}
void win_main::tools_general_default_settings() {}
void win_main::tools_xml_editor() {}
void win_main::tools_char_editor() {}
void win_main::help_user_manual() {}
void win_main::help_web() {}
void win_main::help_email() {}
void win_main::mainwindow_select_tab() {}
void win_main::sb_grid_pressed() {}
void win_main::sb_style_pressed() {}
