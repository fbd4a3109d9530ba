/*
 * Turns the part pins of a multi-part component into live pins. switch_part_pins picks the part
 * pins whose drill equals the component's current part, and pin_from_part_pin copies each into a
 * new pin tied to a fresh node. The pin is then listed in both the component and the current
 * scene, and its node in the current view, so both current pointers must be set beforehand.
 */
#include "design/records/part_pins.h"

#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

object_data *pin_from_part_pin(myComponent *c, const object_data *part_pin, node_data *node)
{
    auto *pin = new object_data(kind_pin);
    pin->owner = c;
    pin->layer = part_pin->layer;
    pin->layerto = part_pin->layerto;
    pin->point1 = part_pin->point1;
    pin->point2 = part_pin->point2;
    pin->penwidth = part_pin->penwidth;
    pin->number = part_pin->number;
    pin->points = part_pin->points;
    pin->fillpolygon = part_pin->fillpolygon;
    pin->textposition = part_pin->textposition;
    pin->text = part_pin->text;
    pin->textheight = part_pin->textheight;
    pin->bold = part_pin->bold;
    pin->italic = part_pin->italic;
    pin->textmirror = part_pin->textmirror;
    pin->shape = part_pin->shape;
    pin->width = part_pin->width;
    pin->height = part_pin->height;
    pin->drill = part_pin->drill;
    pin->node2 = part_pin->node2;
    node->point = part_pin->point1;
    node->owner = pin;
    pin->node1 = node;
    c->objects.append(pin);
    pin->update_geometry();
    return pin;
}

void switch_part_pins(myComponent *c)
{
    if (c->partcount <= 1)
        return;
    // The loop walks a copy, because pin_from_part_pin appends to c->objects and would otherwise
    // disturb the iteration.
    const QList<object_data *> objects = c->objects;
    for (const object_data *part_pin : objects) {
        if (part_pin->kind != kind_partpin || part_pin->drill != c->part)
            continue;
        auto *node = new node_data;
        object_data *pin = pin_from_part_pin(c, part_pin, node);
        current_view_data->nodes.append(node);
        current_scene_data->insert_object(pin);
    }
}
