/*
 * Swaps an object's property values with the kept ones, and moves the object within the scene's
 * list when its layer differs. The applied flag tells redo from undo, which treat the list
 * differently.
 */
#include "canvas/commands/change_obj_prop.h"

#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_scene.h"
#include "design/records/object_data.h"
#include "dialogs/win_object_prop.h"

change_obj_prop::change_obj_prop(object_data *object_, const object_property_values &v) : object(object_), values(v) {}

change_obj_prop::change_obj_prop(object_data *object_, const win_object_prop &dialog)
    : change_obj_prop(object_, object_values_from(dialog))
{
}

change_obj_prop::~change_obj_prop() = default;

void change_obj_prop::exchange()
{
    myGraphicsScene *scene = command_scene();
    // Compared before the values are swapped; afterwards the difference would show the other way
    // round, but the object has to leave the list under its old layer.
    const bool relayer = values.layer != object->layer;
    const bool forward = !applied;
    applied = !applied;
    if (relayer) {
        if (forward)
            scene_slot = take_from_list(scene->object_list, record_set(QList<object_data *>{object}));
        else
            scene->remove_object(object);
    }
    const object_property_values kept = object_values_from(*object);
    assign_object_values(*object, values);
    values = kept;
    if (relayer) {
        if (forward) {
            // An empty slot list means the object was not in the scene's list, so it is not added
            // to it.
            if (!scene_slot.isEmpty())
                scene->insert_object(object);
        } else {
            put_back_into_list(scene->object_list, scene_slot);
        }
    }
    object->set_selected(1);
    refresh_geometry(object);
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}

void change_obj_prop::undo()
{
    exchange();
}

void change_obj_prop::redo()
{
    exchange();
}
