// The main window's command vocabulary: one action per command, with its
// text, shortcut, icon, groups and slot.

#include "shell/win_main.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>

#include "shell/app_state.h"

namespace {

// A static table describes the window's commands, and create_actions walks it once, making a
// QAction per row and storing it in the member that the row names. The flag bits decide whether an
// action can be checked, which exclusive group it joins and whether the window itself carries it;
// a click or key then runs the row's slot. tool_action_of goes the other way, from a tool code to
// the action made for it. It reads the same members, so create_actions has to run before it, and
// before any other use of the actions or the three groups.
enum action_flag : unsigned {
    // Each flag is one bit, so a row combines them with | and the loop tests them one by one. The
    // enum is unscoped over unsigned, so the result goes into action_row::flags without a cast.
    // Drag Mode, for example, has checkable | drag_group | on_window | untranslated, that is 1 + 4
    // + 16 + 128 = 149.
    checkable = 1u << 0,
    // Goes together with checkable in the rows: an exclusive group keeps one check mark among its
    // members, which means nothing for an action that cannot be checked.
    tools = 1u << 1,           // one of the exclusive tool actions
    // These two have a group of their own, so choosing a mode leaves the check mark of the current
    // tool alone.
    drag_group = 1u << 2,      // Drag Mode / Move Mode
    node_group = 1u << 3,      // All layers / Active layer
    // A QAction's shortcut works only while the action belongs to some widget. Esc and the space
    // bar have no text to show in a menu, so the window has to carry them for their keys to fire.
    on_window = 1u << 4,       // also an action of the window itself
    // The loop in create_actions takes no step for this bit. The Tab, arrow and Page Up/Down
    // actions that have it are created and connected there, but their keys stay silent until the
    // action is added to a widget.
    on_window_keys = 1u << 5,  // the same, added with the menus
    // A disabled action ignores its shortcut as well as clicks, so F1 on the User Manual row does
    // nothing while this holds.
    disabled = 1u << 6,        // disabled for good
    // The text is shown as written in the row, whatever the language in use; Insert Wire and the
    // drag and node-layer modes have it. It has no effect on the shortcut, which goes through tr()
    // in any case.
    untranslated = 1u << 7,
};

// The rows fill this struct by position, so a change in the order of the fields has to be carried
// into every row. Null pointers and zeros mean "not given", and the loop then skips that setting.
struct action_row {
    // Points to a member of the class, not of one window: it names which act_ pointer to fill, and
    // create_actions applies it to its own object with this->*.
    QAction *win_main::*member;
    const char *text;      // none for actions without text
    // Takes precedence over key when a row gives both.
    const char *key_text;  // a key-sequence text, translated
    // Used for keys given as Qt::Key values, such as Qt::Key_Delete; this form does not pass
    // through tr(). Zero means no key.
    int key;               // or a single key
    // Only the icon at creation. Select starts with cursor_blue.png and Node Edit with
    // chart_line.png, the pictures for drag mode and all layers; set_drag_mode and
    // set_node_edit_all_layers replace them later.
    const char *icon;      // under ":/Resources/"
    unsigned flags;
    // The slots take no argument, so the checked state that triggered() sends is dropped. Exit is
    // the one row without a slot.
    void (win_main::*slot)();  // none: the window's own close
};

}  // namespace

// Meant to run once per window. A second run would point the members at new actions while the old
// ones stayed alive as children of the window, and the keys of those on the window, Esc and the
// space bar, would then be ambiguous and trigger neither. Code that uses an act_ member, such as
// set_drag_mode, needs this to have run first.
void win_main::create_actions()
{
    // A new command needs its member, its slot and a row here; a member without a row is not set
    // by this function. QT_TR_NOOP only marks a text for translation, and the lookup comes in the
    // loop. Two rows may share a slot: the toolbar's New Project and the menu's Project both run
    // file_new_prj, but only the second has Ctrl+N, since the same key on two active actions is
    // ambiguous in Qt and triggers neither.
    static const action_row rows[] = {
        {&win_main::act_file_new_prj_toolbar, QT_TR_NOOP("New Project"), nullptr, 0, "page_white.png", 0,
         &win_main::file_new_prj},
        {&win_main::act_file_new_prj, QT_TR_NOOP("Project"), "Ctrl+N", 0, "page_white.png", 0, &win_main::file_new_prj},
        {&win_main::act_file_new_ssf, QT_TR_NOOP("Schematic Symbol"), nullptr, 0, nullptr, 0, &win_main::file_new_ssf},
        {&win_main::act_file_new_pff, QT_TR_NOOP("PCB Footprint"), nullptr, 0, nullptr, 0, &win_main::file_new_pff},
        {&win_main::act_file_open_prj_toolbar, QT_TR_NOOP("Open Project"), nullptr, 0, "folder_page_white.png", 0,
         &win_main::file_open_prj},
        {&win_main::act_file_open_prj, QT_TR_NOOP("Project"), "Ctrl+O", 0, "folder_page_white.png", 0,
         &win_main::file_open_prj},
        {&win_main::act_file_open_ssf, QT_TR_NOOP("Schematic Symbol"), nullptr, 0, nullptr, 0,
         &win_main::file_open_ssf},
        {&win_main::act_file_open_pff, QT_TR_NOOP("PCB Footprint"), nullptr, 0, nullptr, 0, &win_main::file_open_pff},
        {&win_main::act_file_open_examples, QT_TR_NOOP("Examples"), nullptr, 0, nullptr, 0,
         &win_main::file_open_examples},
        {&win_main::act_file_close, QT_TR_NOOP("&Close"), nullptr, 0, nullptr, 0, &win_main::file_close},
        {&win_main::act_file_save, QT_TR_NOOP("&Save"), "Ctrl+S", 0, "disk.png", 0, &win_main::file_save},
        {&win_main::act_file_save_as, QT_TR_NOOP("Save &As..."), "Ctrl+A", 0, nullptr, 0, &win_main::file_save_as},
        {&win_main::act_file_print, QT_TR_NOOP("&Print..."), "Ctrl+P", 0, "printer.png", 0, &win_main::file_print},
        {&win_main::act_file_print_to_pdf, QT_TR_NOOP("Print to PDF"), nullptr, 0, nullptr, 0,
         &win_main::file_print_to_pdf},
        {&win_main::act_exit, QT_TR_NOOP("E&xit"), "Ctrl+Q", 0, nullptr, 0, nullptr},
        {&win_main::act_file_recent_1, nullptr, nullptr, 0, nullptr, 0, &win_main::file_recent_1},
        {&win_main::act_file_recent_2, nullptr, nullptr, 0, nullptr, 0, &win_main::file_recent_2},
        {&win_main::act_file_recent_3, nullptr, nullptr, 0, nullptr, 0, &win_main::file_recent_3},
        {&win_main::act_file_recent_4, nullptr, nullptr, 0, nullptr, 0, &win_main::file_recent_4},
        {&win_main::act_edit_undo, QT_TR_NOOP("&Undo"), "Ctrl+Z", 0, "arrow_undo.png", 0, &win_main::edit_undo},
        {&win_main::act_edit_redo, QT_TR_NOOP("&Redo"), "Ctrl+Y", 0, "arrow_redo.png", 0, &win_main::edit_redo},
        {&win_main::act_edit_undo_redo_history, QT_TR_NOOP("&Undo/Redo history"), nullptr, 0, nullptr, 0,
         &win_main::edit_undo_redo_history},
        {&win_main::act_edit_cut, QT_TR_NOOP("Cu&t"), "Ctrl+X", 0, "cut.png", 0, &win_main::edit_cut},
        {&win_main::act_edit_copy, QT_TR_NOOP("&Copy"), "Ctrl+C", 0, "page_copy.png", 0, &win_main::edit_copy},
        {&win_main::act_edit_paste, QT_TR_NOOP("&Paste"), "Ctrl+V", 0, "page_paste.png", 0, &win_main::edit_paste},
        {&win_main::act_edit_select_t, QT_TR_NOOP("Select Track"), nullptr, 0, nullptr, 0, &win_main::edit_select_t},
        {&win_main::act_edit_select_c, QT_TR_NOOP("Select Connected Tracks"), nullptr, 0, nullptr, 0,
         &win_main::edit_select_c},
        {&win_main::act_edit_select_n, QT_TR_NOOP("Select Net"), nullptr, 0, nullptr, 0, &win_main::edit_select_n},
        {&win_main::act_edit_select_all, QT_TR_NOOP("Select All"), nullptr, 0, nullptr, 0, &win_main::edit_select_all},
        {&win_main::act_edit_properties, QT_TR_NOOP("Properties"), nullptr, 0, nullptr, 0, &win_main::edit_properties},
        {&win_main::act_edit_delete, QT_TR_NOOP("&Delete"), nullptr, Qt::Key_Delete, nullptr, 0,
         &win_main::edit_delete},
        {&win_main::act_edit_duplicate, QT_TR_NOOP("Duplicate"), "Ctrl+D", 0, nullptr, 0, &win_main::edit_duplicate},
        {&win_main::act_edit_position, QT_TR_NOOP("Edit Position"), nullptr, 0, nullptr, 0, &win_main::edit_position},
        {&win_main::act_edit_find, QT_TR_NOOP("&Find Component"), "Ctrl+F", 0, "find.png", 0, &win_main::edit_find},
        {&win_main::act_edit_change_side, QT_TR_NOOP("Change Footprint Side"), nullptr, 0, nullptr, 0,
         &win_main::edit_change_side},
        {&win_main::act_edit_ground_planes_sketch_mode_on, QT_TR_NOOP("Ground Planes Skecth Mode On"), nullptr, 0,
         nullptr, 0, &win_main::edit_ground_planes_sketch_mode_on},
        {&win_main::act_editor_find, QT_TR_NOOP("&Find"), nullptr, 0, "find.png", 0, &win_main::editor_find},
        {&win_main::act_editor_style, QT_TR_NOOP("Style"), nullptr, 0, "style.png", 0, &win_main::editor_style},
        {&win_main::act_project_documents_manager, QT_TR_NOOP("Documents Manager"), nullptr, 0, nullptr, 0,
         &win_main::project_documents_manager},
        {&win_main::act_documents_layers, QT_TR_NOOP("Layers"), nullptr, 0, nullptr, 0, &win_main::documents_layers},
        {&win_main::act_documents_artistic_grid, QT_TR_NOOP("Artistic Grid"), nullptr, 0, "grid.png", 0,
         &win_main::documents_artistic_grid},
        {&win_main::act_documents_grid, QT_TR_NOOP("Grid"), nullptr, 0, "grid.png", 0, &win_main::documents_grid},
        {&win_main::act_documents_style, QT_TR_NOOP("Style"), nullptr, 0, "style_edit.png", 0,
         &win_main::documents_style},
        {&win_main::act_documents_colours, QT_TR_NOOP("Colours"), nullptr, 0, "color_swatch.png", 0,
         &win_main::documents_colours},
        {&win_main::act_documents_workspace, QT_TR_NOOP("Workspace"), nullptr, 0, nullptr, 0,
         &win_main::documents_workspace},
        {&win_main::act_documents_page, QT_TR_NOOP("Page Format and Labelling"), nullptr, 0, nullptr, 0,
         &win_main::documents_page},
        {&win_main::act_documents_realtime_drc, QT_TR_NOOP("Realtime DRC"), nullptr, 0, nullptr, 0,
         &win_main::documents_realtime_drc},
        {&win_main::act_documents_insulation_check, QT_TR_NOOP("Insulation Check"), nullptr, 0, "drc.png", 0,
         &win_main::documents_insulation_check},
        {&win_main::act_documents_clean_up, QT_TR_NOOP("Clean Up"), nullptr, 0, nullptr, 0,
         &win_main::documents_clean_up},
        {&win_main::act_documents_update_netlist, QT_TR_NOOP("Update Netlist"), nullptr, 0, "lightning.png", 0,
         &win_main::documents_update_netlist},
        {&win_main::act_documents_component_properties, QT_TR_NOOP("Properties"), nullptr, 0, nullptr, 0,
         &win_main::documents_component_properties},
        {&win_main::act_documents_report, QT_TR_NOOP("Report NC"), nullptr, 0, nullptr, 0, &win_main::documents_report},
        {&win_main::act_actions_mode_drag, QT_TR_NOOP("Drag Mode"), nullptr, 0, nullptr,
         checkable | drag_group | on_window | untranslated, &win_main::actions_mode_drag},
        {&win_main::act_actions_mode_move, QT_TR_NOOP("Move Mode"), nullptr, 0, nullptr,
         checkable | drag_group | on_window | untranslated, &win_main::actions_mode_move},
        {&win_main::act_actions_edit_node_all_layers, QT_TR_NOOP("All layers"), nullptr, 0, nullptr,
         checkable | node_group | on_window | untranslated, &win_main::actions_edit_node_all_layers},
        {&win_main::act_actions_edit_node_active_layer, QT_TR_NOOP("Active layer"), nullptr, 0, nullptr,
         checkable | node_group | on_window | untranslated, &win_main::actions_edit_node_active_layer},
        {&win_main::act_actions_escape, nullptr, nullptr, Qt::Key_Escape, nullptr, on_window,
         &win_main::actions_escape},
        {&win_main::act_actions_polyline, QT_TR_NOOP("Insert Polyline"), nullptr, 0, "draw_polyline.png",
         checkable | tools, &win_main::actions_polyline},
        {&win_main::act_actions_ground_plane, QT_TR_NOOP("Ground Plane"), nullptr, 0, "ground_plane.png",
         checkable | tools, &win_main::actions_ground_plane},
        {&win_main::act_actions_polygon, QT_TR_NOOP("Insert Polygon"), nullptr, 0, "draw_polygon.png",
         checkable | tools, &win_main::actions_polygon},
        {&win_main::act_actions_circle, QT_TR_NOOP("Insert Circle"), nullptr, 0, "draw_circle.png", checkable | tools,
         &win_main::actions_circle},
        {&win_main::act_actions_hand, QT_TR_NOOP("Hand"), nullptr, 0, "hand.png", checkable | tools,
         &win_main::actions_hand},
        {&win_main::act_actions_select, QT_TR_NOOP("Select"), nullptr, 0, "cursor_blue.png", checkable | tools,
         &win_main::actions_select},
        {&win_main::act_actions_edit_node, QT_TR_NOOP("Node Edit"), nullptr, 0, "chart_line.png", checkable | tools,
         &win_main::actions_edit_node},
        {&win_main::act_actions_add, QT_TR_NOOP("Insert Component"), nullptr, 0, "chip.png", checkable | tools,
         &win_main::actions_add},
        {&win_main::act_actions_connection, QT_TR_NOOP("Insert Wire"), nullptr, 0, "wire.png",
         checkable | tools | untranslated, &win_main::actions_connection},
        {&win_main::act_actions_rectangle, QT_TR_NOOP("Insert Rectangle"), nullptr, 0, "draw_rect.png",
         checkable | tools, &win_main::actions_rectangle},
        {&win_main::act_actions_text, QT_TR_NOOP("Insert Text"), nullptr, 0, "font.png", checkable | tools,
         &win_main::actions_text},
        {&win_main::act_actions_pin, QT_TR_NOOP("Insert Pin"), nullptr, 0, "flag_blue.png", checkable | tools,
         &win_main::actions_pin},
        {&win_main::act_actions_padvia, QT_TR_NOOP("Insert Pad/Via"), nullptr, 0, "pad.png", checkable | tools,
         &win_main::actions_padvia},
        {&win_main::act_actions_port, QT_TR_NOOP("Insert Module Port"), nullptr, 0, "tag_blue.png", checkable | tools,
         &win_main::actions_port},
        {&win_main::act_actions_set_origin, QT_TR_NOOP("Set Origin"), nullptr, 0, "set_origin.png", checkable | tools,
         &win_main::actions_set_origin},
        {&win_main::act_actions_ruler, QT_TR_NOOP("Ruler"), nullptr, 0, "ruler.png", checkable | tools,
         &win_main::actions_ruler},
        {&win_main::act_actions_add_power, QT_TR_NOOP("Insert Power"), nullptr, 0, "power.png", checkable | tools,
         &win_main::actions_add_power},
        {&win_main::act_actions_edit_component, QT_TR_NOOP("Component Edit"), nullptr, 0, "wand.png", checkable | tools,
         &win_main::actions_edit_component},
        {&win_main::act_actions_zoom, QT_TR_NOOP("Zoom"), "Ctrl+H", 0, "magnifier.png", checkable | tools,
         &win_main::actions_zoom},
        {&win_main::act_actions_zoom_to_all, QT_TR_NOOP("Zoom to All"), nullptr, 0, "magnifier_all.png", 0,
         &win_main::actions_zoom_to_all},
        {&win_main::act_actions_wire_width, QT_TR_NOOP("Wire Width"), nullptr, 0, nullptr, 0,
         &win_main::actions_wire_width},
        {&win_main::act_actions_rotate_r, QT_TR_NOOP("Rotate Right"), "Ctrl+R", 0, "shape_rotate_clockwise.png", 0,
         &win_main::actions_rotate_r},
        {&win_main::act_actions_rotate_l, QT_TR_NOOP("Rotate Left"), "Ctrl+L", 0, "shape_rotate_anticlockwise.png", 0,
         &win_main::actions_rotate_l},
        {&win_main::act_actions_mirror_h, QT_TR_NOOP("Mirror Horizontal"), nullptr, 0, "shape_flip_horizontal.png", 0,
         &win_main::actions_mirror_h},
        {&win_main::act_actions_mirror_v, QT_TR_NOOP("Mirror Vertical"), nullptr, 0, "shape_flip_vertical.png", 0,
         &win_main::actions_mirror_v},
        {&win_main::act_output_bom, QT_TR_NOOP("Bill of Materials"), nullptr, 0, nullptr, 0, &win_main::output_bom},
        {&win_main::act_output_gerber, QT_TR_NOOP("Gerber"), nullptr, 0, nullptr, 0, &win_main::output_gerber},
        {&win_main::act_output_drill, QT_TR_NOOP("Drill"), nullptr, 0, nullptr, 0, &win_main::output_drill},
        {&win_main::act_output_board_and_drills, QT_TR_NOOP("Board and Drills"), nullptr, 0, nullptr, 0,
         &win_main::output_board_and_drills},
        {&win_main::act_tools_options, QT_TR_NOOP("Options"), nullptr, 0, "wrench.png", 0, &win_main::tools_options},
        {&win_main::act_tools_library_info, QT_TR_NOOP("Library Info"), nullptr, 0, nullptr, 0,
         &win_main::tools_library_info},
        {&win_main::act_tools_general_default_settings, QT_TR_NOOP("Default settings"), nullptr, 0, nullptr, 0,
         &win_main::tools_general_default_settings},
        {&win_main::act_tools_xml_editor, QT_TR_NOOP("XML editor"), nullptr, 0, nullptr, 0,
         &win_main::tools_xml_editor},
        {&win_main::act_tools_char_editor, QT_TR_NOOP("Char editor"), nullptr, 0, nullptr, 0,
         &win_main::tools_char_editor},
        {&win_main::act_tools_length_unit_converter, QT_TR_NOOP("Length unit converter"), nullptr, 0, nullptr, 0,
         &win_main::tools_length_unit_converter},
        {&win_main::act_help_user_manual, QT_TR_NOOP("User Manual"), "F1", 0, "manual.png", disabled,
         &win_main::help_user_manual},
        {&win_main::act_help_web, QT_TR_NOOP("Ardvin on the web"), nullptr, 0, "house.png", 0, &win_main::help_web},
        {&win_main::act_help_email, QT_TR_NOOP("E-Mail to us"), nullptr, 0, "email.png", 0, &win_main::help_email},
        {&win_main::act_help_about, QT_TR_NOOP("&About"), nullptr, 0, "information.png", 0, &win_main::help_about},
        {&win_main::act_connection_finish_here, QT_TR_NOOP("Finish here"), nullptr, 0, nullptr, 0,
         &win_main::connection_finish_here},
        {&win_main::act_connection_finish_on_via, QT_TR_NOOP("Finish on via"), nullptr, 0, nullptr, 0,
         &win_main::connection_finish_on_via},
        {&win_main::act_connection_exit, QT_TR_NOOP("Exit"), nullptr, 0, nullptr, 0, &win_main::connection_exit},
        {&win_main::act_edit_node_delete, QT_TR_NOOP("Delete Node"), nullptr, 0, nullptr, 0,
         &win_main::edit_node_delete},
        {&win_main::act_edit_node_insert, QT_TR_NOOP("Insert Node"), nullptr, 0, nullptr, 0,
         &win_main::edit_node_insert},
        {&win_main::act_edit_component_rotate_r, QT_TR_NOOP("Rotate Right"), nullptr, 0, nullptr, 0,
         &win_main::edit_component_rotate_r},
        {&win_main::act_edit_component_rotate_l, QT_TR_NOOP("Rotate Left"), nullptr, 0, nullptr, 0,
         &win_main::edit_component_rotate_l},
        {&win_main::act_edit_component_pad, QT_TR_NOOP("Properties"), nullptr, 0, nullptr, 0,
         &win_main::edit_component_pad},
        {&win_main::act_mainwindow_select_tab, nullptr, "Tab", 0, nullptr, on_window_keys,
         &win_main::mainwindow_select_tab},
        {&win_main::act_mainwindow_select_spacebar, nullptr, nullptr, Qt::Key_Space, nullptr, on_window,
         &win_main::mainwindow_select_spacebar},
        {&win_main::act_mainwindow_panUp, nullptr, nullptr, Qt::Key_Up, nullptr, on_window_keys,
         &win_main::mainwindow_panUp},
        {&win_main::act_mainwindow_panDown, nullptr, nullptr, Qt::Key_Down, nullptr, on_window_keys,
         &win_main::mainwindow_panDown},
        {&win_main::act_mainwindow_panLeft, nullptr, nullptr, Qt::Key_Left, nullptr, on_window_keys,
         &win_main::mainwindow_panLeft},
        {&win_main::act_mainwindow_panRight, nullptr, nullptr, Qt::Key_Right, nullptr, on_window_keys,
         &win_main::mainwindow_panRight},
        {&win_main::act_mainwindow_zoom_in, nullptr, nullptr, Qt::Key_PageUp, nullptr, on_window_keys,
         &win_main::mainwindow_zoom_in},
        {&win_main::act_mainwindow_zoom_out, nullptr, nullptr, Qt::Key_PageDown, nullptr, on_window_keys,
         &win_main::mainwindow_zoom_out},
    };

    // The groups have to exist before the loop, which adds actions to them as it meets the flags.
    // The window is their parent and deletes them with itself.
    tools_group = new QActionGroup(this);
    drag_mode_group = new QActionGroup(this);
    node_layer_group = new QActionGroup(this);
    for (const action_row &row : rows) {
        // The window owns the action, so it lives as long as the window, whichever menus or
        // toolbars show it or drop it.
        auto *action = new QAction(this);
        // The member is set before the action is connected, so a slot can count on its own act_
        // pointer. Two rows naming the same member would leave it on the later action, with the
        // earlier one still alive but out of reach.
        this->*row.member = action;
        // tr() looks the text up at this moment, so a translator installed afterwards does not
        // change it. Rows without text, such as the recent files and the arrow keys, keep an empty
        // one here.
        if (row.text)
            action->setText(row.flags & untranslated ? QString::fromLatin1(row.text) : tr(row.text));
        // The key text is translated before it is parsed, so a translation can move a command to
        // another key. "Ctrl+S" goes this way, while Delete, with no key text, falls to the branch
        // for a single key.
        if (row.key_text)
            action->setShortcut(QKeySequence(tr(row.key_text)));
        else if (row.key)
            action->setShortcut(QKeySequence(row.key));
        // For "disk.png" the path becomes ":/Resources/disk.png" in the program's built-in
        // resources. A wrong name raises no error; the action just shows no picture.
        if (row.icon)
            action->setIcon(QIcon(QStringLiteral(":/Resources/") + QLatin1String(row.icon)));
        // No action is checked here. The first check mark comes from code that calls setChecked(),
        // as set_drag_mode does for its pair.
        if (row.flags & checkable)
            action->setCheckable(true);
        // Insert Component is in this group too, though tool_action_of has no code that leads to
        // it.
        if (row.flags & tools)
            tools_group->addAction(action);
        if (row.flags & drag_group)
            drag_mode_group->addAction(action);
        if (row.flags & node_group)
            node_layer_group->addAction(action);
        // This is the window's own addAction, not a group's. It makes the shortcut work across the
        // window without a menu entry.
        if (row.flags & on_window)
            addAction(action);
        // Enabling the action anywhere else later would undo this, as nothing but this one call
        // enforces the flag.
        if (row.flags & disabled)
            action->setEnabled(false);
        // triggered() comes from a click, a shortcut or trigger(), but not from setChecked(). That
        // lets set_drag_mode put a check mark back without running the slot again. For a checkable
        // action the mark has already moved when the slot runs, and choosing the action already
        // checked in an exclusive group still runs it. Exit goes to close(), so the window's close
        // event can still refuse it.
        if (row.slot)
            connect(action, &QAction::triggered, this, row.slot);
        else
            connect(action, &QAction::triggered, this, &QWidget::close);
    }
    // Checking one action then clears the others of its group, and a click on the checked one
    // cannot leave the group with none.
    for (QActionGroup *group : {tools_group, drag_mode_group, node_layer_group})
        group->setExclusive(true);
}

// Returns the action that stands for a tool code, or null if the code has none, so the result must
// be tested before use. The action stays owned by the window.
QAction *win_main::tool_action_of(quint8 tool_code) const
{
    // The codes are plain numbers here, while the slots of the Actions menu pass tool_ constants
    // to set_tool. A renumbering of the tools has to be repeated in this switch by hand, since the
    // compiler would not notice a mismatch.
    switch (tool_code) {
    // Zero is a real tool, Select, and not a mark for "no tool".
    case 0:
        return act_actions_select;
    case 1:
        return act_actions_edit_node;
    case 2:
        return act_actions_zoom;
    case 3:
        return act_actions_hand;
    case 4:
        return act_actions_connection;
    case 5:
        return act_actions_polyline;
    case 6:
        return act_actions_polygon;
    case 7:
        return act_actions_circle;
    case 8:
        return act_actions_rectangle;
    case 9:
        return act_actions_text;
    case 10:
        return act_actions_pin;
    case 11:
        return act_actions_padvia;
    case 12:
        return act_actions_port;
    // The cases go from 12 to 14: code 13 has no action here and ends in the default, like any
    // code above 18.
    case 14:
        return act_actions_set_origin;
    case 15:
        return act_actions_ruler;
    case 16:
        return act_actions_add_power;
    case 17:
        return act_actions_edit_component;
    case 18:
        return act_actions_ground_plane;
    // Null rather than some fallback action, so that a caller can tell a tool without an action
    // from Select and does not move the check mark to the wrong one.
    default:
        return nullptr;
    }
}
