#pragma once
// The pins of a multi-part component's current part, made from its part
// pins (kind_partpin records whose drill names the part).

class myComponent;
struct node_data;
struct object_data;

// A pin copied from a part pin, appended to the component's objects and
// owning node, which moves to the pin's point.
object_data *pin_from_part_pin(myComponent *component, const object_data *part_pin, node_data *node);

// Gives a multi-part component of the current document the pins of its
// current part: the new nodes join current_view_data, the pins
// current_scene_data.
void switch_part_pins(myComponent *component);
