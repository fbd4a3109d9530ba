/*
 * Detaches the selection from what stays behind, by pin on a schematic and by track run on a
 * board. Both routines work on the current view, not on one passed in, and collect the selection
 * nodes again at the end because the commands they push alter the connections.
 */
#include "canvas/edits/removal_preparation.h"

#include "canvas/commands/delete_clean_up.h"
#include "canvas/commands/disconnect_pin.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/selection_topology.h"
#include "design/program/program_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// Reads selection_nodes as it stands, so the caller must have collected it for the present
// selection.
void disconnect_moved_pins()
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    const QList<node_data *> nodes = view->selection_nodes;
    for (node_data *node : nodes) {
        object_data *owner = node->owner;
        if (!owner || !owner->node1 || node->connected.isEmpty())
            continue;
        bool differs = false;
        // One differing wire is enough: an unselected pin with two wires, one of them selected, is
        // disconnected, while a selected pin with only selected wires stays joined.
        for (const object_data *wire : qAsConst(owner->node1->connected))
            differs = differs || wire->selected != owner->selected;
        // The push runs the command at once, so a pin goes once.
        if (differs)
            view->undo_stack.push(new disconnect_pin(owner));
    }
    view->collect_selection_nodes();
    move_prepared = 1;
}

void prepare_board_delete()
{
    myGraphicsView *view = current_view;
    myGraphicsScene *scene = current_scene;
    if (!view || !scene)
        return;
    clear_highlight();
    for (object_data *object : qAsConst(scene->object_list)) {
        if (object->kind != kind_pad || !object->selected || !object->node1)
            continue;
        const QList<object_data *> tracks = object->node1->connected;
        for (object_data *track : tracks) {
            // Only unselected tracks start a run; a selected one is left to the command that
            // handles the selection.
            if (track->selected)
                continue;
            QRect run;
            mark_track_chain(track, run);
        }
    }
    move_prepared = 1;
    // Pushed once after all pads are walked, even if no track was marked.
    view->undo_stack.push(new delete_clean_up);
    view->collect_selection_nodes();
}
