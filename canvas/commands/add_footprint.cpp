/*
 * Moves a footprint from a preview document into the current one, as a command that can be undone.
 * The constructor empties the preview and takes over all its records; redo hands the footprint,
 * its objects and its nodes to the document, and undo takes them back. The held flag marks which
 * side owns them, so that the destructor frees them only when no document has them.
 */
#include "canvas/commands/add_footprint.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

add_footprint::add_footprint(myComponent *schematic_component)
    : add_footprint(schematic_component, library_preview_view, library_preview_scene)
{
}

add_footprint::add_footprint(myComponent *schematic_component, myGraphicsView *preview_view,
                             myGraphicsScene *preview_scene)
    : schematic(schematic_component)
{
    // The footprint then stays null, and undo and redo return at once.
    if (!preview_view || preview_view->components.isEmpty())
        return;  // the preview holds no footprint: the command does nothing
    footprint = preview_view->components.first();
    footprint->ident = schematic->ident;
    footprint->value = schematic->value;
    footprint->footprintlink = schematic->footprintlink;
    footprint->idstamp = schematic->idstamp;
    footprint->counterpart = schematic;
    schematic->counterpart = footprint;
    nodes = preview_view->nodes;
    other_components = preview_view->components.mid(1);
    if (preview_scene) {
        // Objects outside the footprint's own list are set apart, to be freed with the command.
        const address_set own = record_set(footprint->objects);
        for (object_data *object : qAsConst(preview_scene->object_list)) {
            if (!own.contains(object))
                other_objects.append(object);
        }
        preview_scene->object_list.clear();
    }
    // The preview must keep no selection, hover or list entry that points to records the command
    // now owns.
    preview_view->selected_objects.clear();
    preview_view->selected_components.clear();
    preview_view->selection_nodes.clear();
    preview_view->clear_hover();
    preview_view->components.clear();
    preview_view->nodes.clear();
}

add_footprint::~add_footprint()
{
    // Freed whatever held says, because redo never puts these into a document.
    qDeleteAll(other_objects);
    qDeleteAll(other_components);
    if (held && footprint) {
        qDeleteAll(footprint->objects);
        delete footprint;
        qDeleteAll(nodes);
    }
}

void add_footprint::undo()
{
    if (!footprint)
        return;
    myGraphicsView *view = command_view();
    view->components.removeAll(footprint);
    take_from_list(command_scene()->object_list, record_set(footprint->objects));
    take_from_list(view->nodes, record_set(nodes));
    forget_records({}, nodes, {footprint});
    held = true;
}

void add_footprint::redo()
{
    if (!footprint)
        return;
    command_view()->components.append(footprint);
    scene_insert_all(footprint->objects);
    for (node_data *node : qAsConst(nodes))
        put_node(node);
    held = false;
}
