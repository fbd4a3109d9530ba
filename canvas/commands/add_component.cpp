/*
 * Puts a component with its objects into the current document and takes them out again on undo.
 * The held flag says who owns them: the command before the first redo and after an undo, the
 * document in between. The destructor frees them only while they are held.
 */
#include "canvas/commands/add_component.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

add_component::add_component(myComponent *component_) : component(component_) {}

add_component::~add_component()
{
    if (held) {
        // The objects go first, as their list is part of the component.
        qDeleteAll(component->objects);
        delete component;
    }
}

void add_component::undo()
{
    command_view()->components.removeAll(component);
    take_from_list(command_scene()->object_list, record_set(component->objects));
    forget_records({}, {}, {component});
    held = true;
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}

void add_component::redo()
{
    command_view()->components.append(component);
    scene_insert_all(component->objects);
    held = false;
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
