// The Actions menu and the drawing toolbar: the canvas tools, drag and move
// mode, the node-edit layers, Esc, Zoom to All, the transforms (Rotate Right
// and Left, Mirror Horizontal and Vertical) and Wire Width. Each acts on the
// graphic document shown and does nothing without one.

#include "shell/win_main.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QRadioButton>

#include "canvas/edits/edit_commands.h"
#include "canvas/edits/unplaced_parts.h"
#include "canvas/tools/routing.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_add_component.h"
#include "dialogs/win_object_prop.h"
#include "dialogs/win_part_select.h"
#include "shell/app_state.h"

void win_main::set_tool(quint8 tool_code)
{
    if (myGraphicsView *view = shown_view())
        view->set_tool(tool_code);
}

void win_main::actions_select()
{
    set_tool(tool_select);
}
void win_main::actions_edit_node()
{
    set_tool(tool_edit_node);
}
void win_main::actions_zoom()
{
    set_tool(tool_zoom);
}
void win_main::actions_hand()
{
    set_tool(tool_hand);
}
void win_main::actions_connection()
{
    set_tool(tool_connection);
}
void win_main::actions_polyline()
{
    set_tool(tool_polyline);
}
void win_main::actions_polygon()
{
    set_tool(tool_polygon);
}
void win_main::actions_circle()
{
    set_tool(tool_circle);
}
void win_main::actions_rectangle()
{
    set_tool(tool_rectangle);
}
void win_main::actions_text()
{
    set_tool(tool_text);
}
void win_main::actions_pin()
{
    set_tool(tool_pin);
}
void win_main::actions_padvia()
{
    set_tool(tool_padvia);
}
void win_main::actions_port()
{
    set_tool(tool_port);
}
void win_main::actions_set_origin()
{
    set_tool(tool_set_origin);
}
void win_main::actions_ruler()
{
    set_tool(tool_ruler);
}
void win_main::actions_add_power()
{
    set_tool(tool_add_power);
}
void win_main::actions_edit_component()
{
    set_tool(tool_edit_component);
}
void win_main::actions_ground_plane()
{
    set_tool(tool_ground_plane);
}

void win_main::part_available()
{
    available_part_idents.clear();
    available_part_idstamps.clear();
    available_part_numbers.clear();
    const QList<unplaced_part> parts = unplaced_parts();
    for (const unplaced_part &part : parts) {
        available_part_idents.append(part.ident);
        available_part_idstamps.append(part.idstamp);
        available_part_numbers.append(part.part);
    }
}

void win_main::actions_add()
{
    // The add tool takes the clicks from here on; it is never remembered as
    // the last tool.
    myGraphicsView *view = shown_view();
    if (!view)
        return;
    const quint8 schematic_tool = last_tool_schematic;
    const quint8 board_tool = last_tool_board;
    view->set_tool(tool_add);
    last_tool_schematic = schematic_tool;
    last_tool_board = board_tool;

    // On a sheet, a part a multi-part component still owes is offered
    // first; the chooser cancelled, or a new component chosen, leads to the
    // library. A board takes footprints only, so nothing is owed there.
    if (view->is_schematic) {
        part_available();
    } else {
        available_part_idents.clear();
        available_part_idstamps.clear();
        available_part_numbers.clear();
    }
    if (!available_part_idents.isEmpty()) {
        win_part_select chooser(this, standard_dialog_flags(), 1);
        const bool accepted = chooser.exec() == QDialog::Accepted;
        const int row = chooser.combo->currentIndex();
        if (current_view != view)
            return;
        if (accepted && chooser.available_part_button->isChecked() && row >= 0
            && row < available_part_idstamps.size()) {
            if (!start_placing_unplaced_part(view, available_part_idstamps.at(row), available_part_numbers.at(row)))
                view->restore_tool();
            return;
        }
    }
    // While the browser runs, a multi-part symbol is read with the pins of
    // its part, so that its preview shows them.
    library_browser_open_scope browser_open;
    win_add_component browser(this, standard_dialog_flags(), 0);
    browser.exec();
}

bool win_main::mode_change_refused() const
{
    const myGraphicsView *view = shown_view();
    return !view || (view->tool == tool_select && placement_pending);
}

void win_main::set_drag_mode(bool drag)
{
    // The exclusive group has moved the check mark already: a refused
    // change puts it back on the mode in use.
    if (!mode_change_refused())
        drag_mode = drag;
    (drag_mode ? act_actions_mode_drag : act_actions_mode_move)->setChecked(true);
    act_actions_select->setIcon(QIcon(drag_mode ? QStringLiteral(":/Resources/cursor_blue.png")
                                                : QStringLiteral(":/Resources/cursor_red.png")));
}

void win_main::set_node_edit_all_layers(bool all_layers)
{
    if (!mode_change_refused())
        node_edit_all_layers = all_layers;
    (node_edit_all_layers ? act_actions_edit_node_all_layers : act_actions_edit_node_active_layer)->setChecked(true);
    act_actions_edit_node->setIcon(QIcon(node_edit_all_layers ? QStringLiteral(":/Resources/chart_line.png")
                                                              : QStringLiteral(":/Resources/chart_line2.png")));
}

void win_main::actions_mode_drag()
{
    set_drag_mode(true);
}
void win_main::actions_mode_move()
{
    set_drag_mode(false);
}
void win_main::actions_edit_node_all_layers()
{
    set_node_edit_all_layers(true);
}
void win_main::actions_edit_node_active_layer()
{
    set_node_edit_all_layers(false);
}

void win_main::actions_escape()
{
    if (myGraphicsView *view = shown_view())
        view->escape();
}

void win_main::actions_zoom_to_all()
{
    if (myGraphicsView *view = shown_view())
        view->zoom_to_all();
}

void win_main::actions_rotate_r()
{
    if (myGraphicsView *view = shown_view())
        transform_selection(view, transform_kind::rotate_right, act_actions_rotate_r->text());
}

void win_main::actions_rotate_l()
{
    if (myGraphicsView *view = shown_view())
        transform_selection(view, transform_kind::rotate_left, act_actions_rotate_l->text());
}

void win_main::actions_mirror_h()
{
    if (myGraphicsView *view = shown_view())
        transform_selection(view, transform_kind::mirror_horizontal, act_actions_mirror_h->text());
}

void win_main::actions_mirror_v()
{
    if (myGraphicsView *view = shown_view())
        transform_selection(view, transform_kind::mirror_vertical, act_actions_mirror_v->text());
}

void win_main::actions_wire_width()
{
    myGraphicsView *view = shown_view();
    if (!view || route_wire_width(view) || view->selected_objects.isEmpty())
        return;
    object_data *first = view->selected_objects.first();
    // The dialog shows the first selected object; its width goes to all.
    win_object_prop dialog(this, standard_dialog_flags(), first);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran modal: the document may have changed under it.
    if (current_view != view || !view->selected_objects.contains(first))
        return;
    if (dialog.is_changed() || view->selected_objects.size() > 1)
        change_selection_wire_width(view, dialog.penwidth, act_actions_wire_width->text());
}
