// The main window's menus and toolbars, and the menus that fill themselves
// when they are about to show.

#include "shell/win_main.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "shell/app_state.h"

// Builds the menus from actions that must exist already, and must run before create_toolbars,
// which hangs two of these menus on its buttons. One action sits in several menus, so enabling it
// or changing its text once shows in all of them. The Project, Document, node and component menus
// stay empty here and are filled by their aboutToShow slots from the state at that moment; the
// Part menu is filled by menu_part_update. Slots of the filled menus find the chosen entry through
// sender() and read its number from the entry's data.
void win_main::create_menus()
{
    drag_mode_menu = new QMenu;
    drag_mode_menu->addAction(act_actions_mode_drag);
    drag_mode_menu->addAction(act_actions_mode_move);

    node_layer_menu = new QMenu;
    node_layer_menu->addAction(act_actions_edit_node_all_layers);
    node_layer_menu->addAction(act_actions_edit_node_active_layer);

    file_menu = new QMenu(tr("&File"));
    QMenu *new_menu = file_menu->addMenu(tr("New"));
    new_menu->addAction(act_file_new_prj);
    new_menu->addAction(act_file_new_ssf);
    new_menu->addAction(act_file_new_pff);
    QMenu *open_menu = file_menu->addMenu(tr("Open"));
    open_menu->addAction(act_file_open_prj);
    open_menu->addAction(act_file_open_ssf);
    open_menu->addAction(act_file_open_pff);
    open_menu->addSeparator();
    open_menu->addAction(act_file_open_examples);
    file_menu->addSeparator();
    file_menu->addAction(act_file_close);
    file_menu->addSeparator();
    file_menu->addAction(act_file_save);
    file_menu->addAction(act_file_save_as);
    file_menu->addSeparator();
    file_menu->addAction(act_file_print);
    file_menu->addAction(act_file_print_to_pdf);
    recent_files_separator = file_menu->addSeparator();
    // All four entries are put in for good; menu_file_open hides the ones that have no file.
    file_menu->addAction(act_file_recent_1);
    file_menu->addAction(act_file_recent_2);
    file_menu->addAction(act_file_recent_3);
    file_menu->addAction(act_file_recent_4);
    file_menu->addSeparator();
    file_menu->addAction(act_exit);

    // Made before the Edit menu and the selection pop-ups, because they all insert this same
    // submenu.
    transform_menu = new QMenu(tr("Transform"));
    transform_menu->addAction(act_actions_rotate_r);
    transform_menu->addAction(act_actions_rotate_l);
    transform_menu->addSeparator();
    transform_menu->addAction(act_actions_mirror_h);
    transform_menu->addAction(act_actions_mirror_v);

    edit_menu = new QMenu(tr("&Edit"));
    edit_menu->addAction(act_edit_undo);
    edit_menu->addAction(act_edit_redo);
    edit_menu->addAction(act_edit_undo_redo_history);
    edit_menu->addSeparator();
    edit_menu->addAction(act_edit_cut);
    edit_menu->addAction(act_edit_copy);
    edit_menu->addAction(act_edit_paste);
    edit_menu->addSeparator();
    edit_menu->addAction(act_actions_mode_drag);
    edit_menu->addAction(act_actions_mode_move);
    edit_menu->addSeparator();
    edit_menu->addAction(act_edit_select_t);
    edit_menu->addAction(act_edit_select_c);
    edit_menu->addAction(act_edit_select_n);
    edit_menu->addAction(act_edit_select_all);
    edit_menu->addSeparator();
    edit_menu->addAction(act_edit_delete);
    edit_menu->addAction(act_edit_duplicate);
    edit_menu->addAction(act_edit_position);
    edit_menu->addSeparator();
    edit_menu->addAction(act_edit_find);
    edit_menu->addSeparator();
    edit_menu->addMenu(transform_menu);
    edit_menu->addSeparator();
    edit_menu->addAction(act_edit_change_side);
    edit_menu->addSeparator();
    edit_menu->addAction(act_edit_ground_planes_sketch_mode_on);
    edit_menu->addSeparator();
    edit_menu->addAction(act_edit_properties);

    project_menu = new QMenu(tr("&Project"));
    document_menu = new QMenu;
    part_menu = new QMenu(tr("Part"));

    output_menu = new QMenu(tr("&Output"));
    output_menu->addSeparator();
    output_menu->addAction(act_output_bom);
    output_menu->addSeparator();
    output_menu->addAction(act_output_gerber);
    output_menu->addAction(act_output_drill);
    output_menu->addAction(act_output_board_and_drills);

    tools_menu = new QMenu(tr("&Tools"));
    tools_menu->addAction(act_tools_options);
    tools_menu->addAction(act_tools_general_default_settings);
    tools_menu->addSeparator();
    tools_menu->addAction(act_tools_xml_editor);
    tools_menu->addAction(act_tools_char_editor);
    tools_menu->addAction(act_tools_library_info);
    tools_menu->addSeparator();
    tools_menu->addAction(act_tools_length_unit_converter);

    help_menu = new QMenu(tr("&Help"));
    help_menu->addAction(act_help_user_manual);
    help_menu->addSeparator();
    help_menu->addAction(act_help_web);
    help_menu->addAction(act_help_email);
    help_menu->addSeparator();
    help_menu->addAction(act_help_about);

    // The part that both selection pop-ups share. It ends with a separator, so a caller can go
    // straight on with its own entries.
    auto add_selection_entries = [this](QMenu *menu) {
        menu->addAction(act_edit_select_t);
        menu->addAction(act_edit_select_c);
        menu->addAction(act_edit_select_n);
        menu->addAction(act_edit_select_all);
        menu->addSeparator();
        menu->addAction(act_edit_delete);
        menu->addAction(act_edit_duplicate);
        menu->addAction(act_edit_position);
        menu->addSeparator();
        menu->addMenu(transform_menu);
        menu->addSeparator();
    };
    selection_popup_menu = new QMenu(tr("&Edit"));
    add_selection_entries(selection_popup_menu);
    selection_popup_menu->addAction(act_edit_properties);

    board_selection_popup_menu = new QMenu(tr("&Edit"));
    add_selection_entries(board_selection_popup_menu);
    board_selection_popup_menu->addAction(act_actions_wire_width);
    board_selection_popup_menu->addSeparator();
    board_selection_popup_menu->addAction(act_edit_change_side);
    board_selection_popup_menu->addSeparator();
    board_selection_popup_menu->addAction(act_edit_ground_planes_sketch_mode_on);
    board_selection_popup_menu->addSeparator();
    board_selection_popup_menu->addAction(act_edit_properties);

    text_edit_menu = new QMenu(tr("&Edit"));
    text_edit_menu->addAction(act_edit_undo);
    text_edit_menu->addAction(act_edit_redo);
    text_edit_menu->addSeparator();
    text_edit_menu->addAction(act_edit_cut);
    text_edit_menu->addAction(act_edit_copy);
    text_edit_menu->addAction(act_edit_paste);
    text_edit_menu->addSeparator();
    text_edit_menu->addAction(act_editor_find);
    text_edit_menu->addSeparator();
    text_edit_menu->addAction(act_editor_style);

    connection_popup_menu = new QMenu;
    connection_popup_menu->addAction(act_connection_finish_here);
    connection_popup_menu->addSeparator();
    connection_popup_menu->addAction(act_connection_exit);

    via_connection_popup_menu = new QMenu;
    via_connection_popup_menu->addAction(act_connection_finish_here);
    via_connection_popup_menu->addAction(act_connection_finish_on_via);
    via_connection_popup_menu->addSeparator();
    via_connection_popup_menu->addAction(act_actions_wire_width);
    via_connection_popup_menu->addSeparator();
    via_connection_popup_menu->addAction(act_connection_exit);

    edit_node_popup_menu = new QMenu;
    edit_component_popup_menu = new QMenu;

    // aboutToShow comes before the menu appears, so entries added or hidden by the slot already
    // count in the menu that opens.
    connect(file_menu, &QMenu::aboutToShow, this, &win_main::menu_file_open);
    connect(project_menu, &QMenu::aboutToShow, this, &win_main::menu_project_open);
    connect(document_menu, &QMenu::aboutToShow, this, &win_main::menu_document_open);
    connect(edit_node_popup_menu, &QMenu::aboutToShow, this, &win_main::menu_edit_node_open);
    connect(edit_component_popup_menu, &QMenu::aboutToShow, this, &win_main::menu_edit_component_open);

    // Keys that work whenever the window has focus.
    for (QAction *action :
         {act_mainwindow_select_tab, act_mainwindow_panUp, act_mainwindow_panDown, act_mainwindow_panLeft,
          act_mainwindow_panRight, act_mainwindow_zoom_in, act_mainwindow_zoom_out})
        addAction(action);
}

void win_main::create_toolbars()
{
    standard_toolbar = new QToolBar(tr("Standard"), this);
    // The object names are the keys under which saveState() stores each toolbar's place. They must
    // stay unique and unchanged, or a stored layout no longer finds its toolbar; the translated
    // titles could not serve for this.
    standard_toolbar->setObjectName(QStringLiteral("S"));
    standard_toolbar->addAction(act_file_new_prj_toolbar);
    standard_toolbar->addAction(act_file_open_prj_toolbar);
    standard_toolbar->addAction(act_file_save);
    standard_toolbar->addAction(act_file_print);
    addToolBar(Qt::TopToolBarArea, standard_toolbar);

    zoom_toolbar = new QToolBar(tr("Zoom"), this);
    zoom_toolbar->setObjectName(QStringLiteral("Z"));
    zoom_toolbar->addAction(act_actions_zoom);
    zoom_toolbar->addAction(act_actions_zoom_to_all);
    zoom_toolbar->addAction(act_actions_hand);
    zoom_toolbar->addAction(act_actions_set_origin);
    zoom_toolbar->addAction(act_actions_ruler);
    addToolBar(Qt::TopToolBarArea, zoom_toolbar);

    drawing_toolbar = new QToolBar(tr("Drawing"), this);
    drawing_toolbar->setObjectName(QStringLiteral("D"));
    // The order of this list is the order of the buttons.
    for (QAction *action :
         {act_actions_select, act_actions_edit_node, act_actions_connection, act_actions_text, act_actions_polyline,
          act_actions_circle, act_actions_rectangle, act_actions_polygon, act_actions_ground_plane, act_actions_pin,
          act_actions_padvia, act_actions_add, act_actions_port, act_actions_add_power, act_actions_edit_component,
          act_documents_update_netlist})
        drawing_toolbar->addAction(action);
    addToolBar(Qt::TopToolBarArea, drawing_toolbar);

    // Press and hold Select or Node Edit for their modes.
    if (QToolButton *button = select_button()) {
        button->setMenu(drag_mode_menu);
        // With DelayedPopup a plain click still starts the tool, and only holding the button down
        // opens the menu.
        button->setPopupMode(QToolButton::DelayedPopup);
    }
    if (QToolButton *button = node_edit_button()) {
        button->setMenu(node_layer_menu);
        button->setPopupMode(QToolButton::DelayedPopup);
    }
}

// The toolbar makes a button for each plain action added to it, and widgetForAction() finds that
// button. The result is null if the action is not on the toolbar; drawing_toolbar itself must
// exist.
QToolButton *win_main::select_button() const
{
    return qobject_cast<QToolButton *>(drawing_toolbar->widgetForAction(act_actions_select));
}

QToolButton *win_main::node_edit_button() const
{
    return qobject_cast<QToolButton *>(drawing_toolbar->widgetForAction(act_actions_edit_node));
}

void win_main::menu_file_open()
{
    // Each action keeps its own place in the list, so an empty entry leaves a gap rather than
    // moving the rest up: with a path, an empty string and a path, the first and third actions
    // show, and the third still opens index 2.
    const QList<QAction *> recent = {act_file_recent_1, act_file_recent_2, act_file_recent_3, act_file_recent_4};
    for (int i = 0; i < recent.size(); ++i)
        recent[i]->setVisible(i < recent_files.size() && !recent_files[i].isEmpty());
}

// Rebuilds the menu only when project_menu_dirty is set. The entries hold tab indexes, so the flag
// has to be set when tabs come, go or move, or when another one is shown; otherwise an entry would
// lead to the wrong page.
void win_main::menu_project_open()
{
    if (!project_menu_dirty)
        return;
    // Cleared before the test for a project, so without one the menu is emptied once and then left
    // so until the flag is set again.
    project_menu_dirty = false;
    // clear() deletes the entries this menu made for itself, but only takes out actions that
    // belong elsewhere, such as the documents manager's.
    project_menu->clear();
    if (file_type != file_project || !tab_widget)
        return;
    for (int i = 0; i < tab_widget->count(); ++i) {
        QAction *entry = project_menu->addAction(tab_widget->tabText(i));
        // The tab's index, read back by menu_project_esegui_voce when the entry is chosen.
        entry->setData(i);
        if (i == tab_widget->currentIndex()) {
            // Chosen again, the shown document stays shown and checked.
            entry->setCheckable(true);
            entry->setChecked(true);
            // A click unchecks the entry, and the slot checks it again. That emits toggled once
            // more, but setChecked() on a checked entry does nothing, so it ends there. Connected
            // after the first setChecked(), and gone with the entry, which is its context.
            connect(entry, &QAction::toggled, entry, [entry] { entry->setChecked(true); });
        } else {
            connect(entry, &QAction::triggered, this, &win_main::menu_project_esegui_voce);
        }
    }
    project_menu->addSeparator();
    project_menu->addAction(act_project_documents_manager);
}

void win_main::menu_project_esegui_voce()
{
    // Ends the operation in progress while its view is still the current one, before the tab
    // changes.
    if (current_view)
        current_view->escape();
    // sender() is set only when a signal makes the call; called directly, this slot switches
    // nothing.
    auto *entry = qobject_cast<QAction *>(sender());
    if (entry && tab_widget)
        tab_widget->setCurrentIndex(entry->data().toInt());
    // The check mark now belongs to another entry. The menu is rebuilt when it next opens and not
    // here, because clear() would delete the entry whose signal is still being handled.
    project_menu_dirty = true;
}

void win_main::menu_part_update()
{
    // A symbol has 1 to 16 parts, "A" to "P".
    const int parts = qBound(1, int(part_selection_result), 16);
    // The component goes back to part 1, in step with the first entry being the checked one below.
    if (current_view && current_view->own_component) {
        current_view->own_component->partcount = parts;
        current_view->own_component->part = 1;
    }
    part_menu->clear();
    // The entries are children of the group, so clear() has only taken them out of the menu;
    // deleting the group deletes them. The pointer must be null or a live group here.
    delete part_group;
    part_group = new QActionGroup(this);
    part_group->setExclusive(true);
    if (file_type == file_symbol) {
        for (int i = 1; i <= parts; ++i) {
            // 64 + 1 is 65, the code of "A", and 64 + 16 is 80, "P". An action made with a group
            // as its parent joins that group, which keeps one entry checked at a time.
            auto *entry = new QAction(QString(QChar(64 + i)), part_group);
            entry->setData(i);
            entry->setCheckable(true);
            entry->setChecked(i == 1);
            connect(entry, &QAction::triggered, this, &win_main::menu_part_esegui_voce);
            part_menu->addAction(entry);
        }
    }
    // A single part leaves nothing to choose, and a file other than a symbol has no entries at
    // all; the menu is disabled in both cases.
    part_menu->setEnabled(part_menu->actions().size() > 1);
}

void win_main::menu_part_esegui_voce()
{
    if (!current_view)
        return;
    // The operation in progress ends before the part changes, so it finishes on the part it was
    // started on.
    current_view->escape();
    auto *entry = qobject_cast<QAction *>(sender());
    if (!entry)
        return;
    // The data holds the part's number from 1, as set in menu_part_update, not an index from 0.
    if (current_view->own_component)
        current_view->own_component->part = entry->data().toInt();
    entry->setChecked(true);
    // With updates off, deselecting does not paint in between; turning them on again asks for a
    // repaint, by which time the new part is set.
    current_view->setUpdatesEnabled(false);
    current_view->deselect_all();
    current_view->setUpdatesEnabled(true);
}

// Filled anew at each opening, since the entries depend on both the file type and the view. The
// first block goes by is_schematic alone; the last depends on the file type too, so a schematic in
// a project gets page and report, while a project's other views get the checks, clean up and
// netlist entries.
void win_main::menu_document_open()
{
    document_menu->clear();
    if (!current_view)
        return;
    if (current_view->is_schematic) {
        document_menu->addAction(act_documents_artistic_grid);
    } else {
        document_menu->addAction(act_documents_layers);
        document_menu->addSeparator();
        document_menu->addAction(act_documents_grid);
    }
    document_menu->addAction(act_documents_style);
    document_menu->addSeparator();
    document_menu->addAction(act_documents_colours);
    document_menu->addAction(act_documents_workspace);
    if (file_type == file_project && current_view->is_schematic) {
        document_menu->addAction(act_documents_page);
        document_menu->addSeparator();
        document_menu->addAction(act_documents_report);
    } else if (file_type == file_project) {
        document_menu->addSeparator();
        document_menu->addAction(act_documents_realtime_drc);
        document_menu->addAction(act_documents_insulation_check);
        document_menu->addSeparator();
        document_menu->addAction(act_documents_clean_up);
        document_menu->addAction(act_documents_update_netlist);
    } else if (file_type == file_symbol || file_type == file_footprint) {
        document_menu->addSeparator();
        document_menu->addAction(act_documents_component_properties);
    }
}

// Offers what fits the spot under the pointer, taken from the hover fields of the shown view. The
// menu stays empty when no view is shown or none of the cases below applies.
void win_main::menu_edit_node_open()
{
    edit_node_popup_menu->clear();
    const myGraphicsView *view = shown_view();
    if (!view)
        return;
    // On a node of the wire the entry is delete; elsewhere along the wire it is insert.
    if (view->hover_wire)
        edit_node_popup_menu->addAction(view->hover_node ? act_edit_node_delete : act_edit_node_insert);
    // Tested apart from the wire, so both can add entries. An action added twice only moves to the
    // end of the menu and still shows once.
    if (const object_data *shape = view->hover_shape) {
        // Only shapes made of a list of points qualify; the other kinds add nothing.
        const bool outline =
            shape->kind == kind_polyline || shape->kind == kind_polygon || shape->kind == kind_groundplane;
        if (outline && !view->hover_on_vertex) {
            edit_node_popup_menu->addAction(act_edit_node_insert);
        } else if (outline) {
            // A vertex goes only when the shape keeps enough of them.
            const int needed = shape->kind == kind_polyline ? 2 : 3;
            // A polyline with 2 points or a polygon with 3 offers no delete; with 3 and 4 points
            // they do. The comparison is strict because the deletion takes one point away.
            if (shape->points.size() > needed)
                edit_node_popup_menu->addAction(act_edit_node_delete);
        }
    }
}

void win_main::menu_edit_component_open()
{
    edit_component_popup_menu->clear();
    const myGraphicsView *view = shown_view();
    if (!view)
        return;
    // The rotate entries appear over a component's ident or value, and the pad entry is tested on
    // its own, so all three can appear together.
    if (view->hover_ident || view->hover_value) {
        edit_component_popup_menu->addAction(act_edit_component_rotate_r);
        edit_component_popup_menu->addAction(act_edit_component_rotate_l);
    }
    if (view->hover_pad)
        edit_component_popup_menu->addAction(act_edit_component_pad);
}
