// The scope of a read into scratch records.

#include "editors/scratch_read_scope.h"

#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/view_data.h"
#include "design/stored/xml_sax_handler.h"

scratch_read_scope::scratch_read_scope()
    : hooks(window_hooks), view(current_view_data), scene(current_scene_data), type(file_type), reading_view(read_view),
      reading_scene(read_scene), reading_object(read_object), reading_component(read_component),
      decoder_error(load_error), decoder_error_detail(load_error_detail), part_selection(part_selection_result),
      tool_schematic(last_tool_schematic), tool_board(last_tool_board), browser_open(library_browser_open),
      table(settings_table)
{
    // The working values are read out through the table, which then gets
    // its own values back: the read replaces both.
    capture_settings();
    working = settings_table;
    settings_table = table;
    layout_points.swap(text_points);
    layout_segments.swap(text_segments);

    window_hooks = design_window_hooks();
    documents.swap(own_document_records());
    set_current_data(nullptr, nullptr);
    file_type = file_none;
    read_view = nullptr;
    read_scene = nullptr;
    read_object = nullptr;
    read_component = nullptr;
    // Nothing of the library browser is read here.
    library_browser_open = false;
}

scratch_read_scope::~scratch_read_scope()
{
    // With the hooks still empty this deletes the scratch records only.
    close_all_documents();
    own_document_records().swap(documents);
    window_hooks = hooks;
    set_current_data(view, scene);
    file_type = type;
    read_view = reading_view;
    read_scene = reading_scene;
    read_object = reading_object;
    read_component = reading_component;
    load_error = decoder_error;
    load_error_detail = decoder_error_detail;
    part_selection_result = part_selection;
    last_tool_schematic = tool_schematic;
    last_tool_board = tool_board;
    library_browser_open = browser_open;
    settings_table = working;
    apply_settings();
    settings_table = table;
    text_points.swap(layout_points);
    text_segments.swap(layout_segments);
}
