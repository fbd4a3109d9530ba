/*
 * Reads the property fields of a drawn object or a component into a newly built result struct, one
 * overload for each, and leaves the source unchanged.
 */
#include "design/property_values.h"

#include "design/my_component.h"
#include "design/object_data.h"

object_property_values property_values_of(const object_data &object)
{
    // Fields are copied one by one, so a property added to the struct keeps its initial state
    // until it is also assigned here.
    object_property_values v;
    v.penwidth = object.penwidth;
    v.fillpolygon = object.fillpolygon;
    v.text = object.text;
    v.textposition = object.textposition;
    v.textmirror = object.textmirror;
    // The cast keeps the low eight bits: -1 would become 255.
    v.textheight = quint8(object.textheight);
    v.bold = object.bold;
    v.italic = object.italic;
    v.shape = object.shape;
    v.width = object.width;
    v.height = object.height;
    v.layer = object.layer;
    v.layerto = object.layerto;
    v.drill = object.drill;
    v.number = object.number;
    return v;
}

component_property_values property_values_of(const myComponent &component)
{
    component_property_values v;
    v.alias = component.alias;
    v.ident = component.ident;
    v.value = component.value;
    v.pinnumbervisible = component.pinnumbervisible;
    v.pinnamevisible = component.pinnamevisible;
    v.ungatedpins = component.ungatedpins;
    v.devices = component.devices;
    v.footprintlink = component.footprintlink;
    return v;
}
