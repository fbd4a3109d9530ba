// The enabling of the edit actions from the selection of the drawing shown
// and from what the clipboard holds.

#include "shell/win_main.h"

#include <QAction>
#include <QMenu>

#include "canvas/edits/clipboard_commands.h"
#include "canvas/edits/clipboard_lists.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/object_data.h"
#include "shell/app_state.h"

// Sets which edit actions can be used from the items selected in the shown view, from whether that
// view is a schematic or a board, and from the clipboard. Each action is worked out afresh on
// every call, so nothing carries over from the selection before. With no view shown it returns
// early and the actions keep their state.
void win_main::change_selection()
{
    const myGraphicsView *view = shown_view();
    if (!view)
        return;
    const int n_o = view->selected_objects.size();
    const int n_c = view->selected_components.size();
    const int n = n_o + n_c;
    const bool board = !view->is_schematic;
    const bool one_wire = n_o == 1 && n_c == 0 && view->selected_objects.first()->kind == kind_wire;
    // Stays true for an empty selection, so on a board the wire width action is enabled with
    // nothing selected. A component or an object of another kind makes it false.
    bool only_wires = n_c == 0;
    for (const object_data *object : view->selected_objects)
        only_wires = only_wires && object->kind == kind_wire;
    const bool part_file = file_type == file_symbol || file_type == file_footprint;

    act_edit_select_all->setEnabled(view->scene && !view->scene->object_list.isEmpty());
    // Needs exactly one item: one object and one component give n = 2 and disable it. A lone wire
    // on a schematic is refused as well.
    act_edit_properties->setEnabled(n == 1 && (!part_file || selection_without_ident_value())
                                    && !(view->is_schematic && one_wire));
    for (QAction *action : {act_edit_delete, act_edit_duplicate, act_edit_copy, act_edit_cut})
        action->setEnabled(n >= 1);
    act_edit_paste->setEnabled(clipboard_fits(current_document_kind()));
    act_edit_change_side->setEnabled(board && n_o == 0 && n_c >= 1);
    act_edit_ground_planes_sketch_mode_on->setEnabled(board && !view->ground_plane_sketch);
    act_edit_select_t->setEnabled(one_wire);
    act_edit_select_c->setEnabled(one_wire && board);
    act_edit_select_n->setEnabled(one_wire && board);
    act_actions_wire_width->setEnabled(board && only_wires);
    act_actions_mirror_h->setEnabled(n >= 1 && view->is_schematic);
    act_actions_mirror_v->setEnabled(n >= 1 && view->is_schematic);
    act_actions_rotate_r->setEnabled(n >= 1);
    act_actions_rotate_l->setEnabled(n >= 1);
    transform_menu->setEnabled(n >= 1);
    act_edit_position->setEnabled(n >= 1 && board);
}
