/*
 * Puts one object into the current scene on redo and takes it out on undo, keeping the links in
 * its nodes in step with the scene. While the object is out of the scene the command owns it, and
 * the destructor deletes it.
 */
#include "canvas/commands/add_object.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_scene.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

static bool owns_its_node(quint8 kind)
{
    return kind == kind_pin || kind == kind_pad || kind == kind_via || kind == kind_port || kind == kind_power;
}

add_object::add_object(object_data *object_) : object(object_)
{
    // A placing tool may already have linked a free node to the new object.
    if (owns_its_node(object->kind) && object->node1 && object->node1->owner != object)
        former_owner = object->node1->owner;
}

add_object::~add_object()
{
    if (held)
        delete object;
}

void add_object::undo()
{
    if (object->kind == kind_wire) {
        if (object->node1)
            object->node1->connected.removeAll(object);
        if (object->node2)
            object->node2->connected.removeAll(object);
    } else if (owns_its_node(object->kind) && object->node1 && object->node1->owner == object) {
        // Reached only while the object still owns the node, so an owner set by something else in
        // the meantime stays.
        object->node1->owner = former_owner;
    }
    held = scene_take(object);
    forget_object(object);
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}

void add_object::redo()
{
    if (object->kind == kind_wire) {
        for (node_data *node : {object->node1, object->node2}) {
            // A wire with both ends on one node, or one already listed by a placing tool, is
            // entered once.
            if (node && !node->connected.contains(object))
                node->connected.append(object);
        }
    } else if (owns_its_node(object->kind) && object->node1) {
        object->node1->owner = object;
    }
    object->set_selected(1);
    refresh_geometry(object);
    // The layer order decides the place, so the object need not return to the index it had before.
    command_scene()->insert_object(object);
    held = false;
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}
