/*
 * Copies the editable values out of a record, so that they can be changed or exchanged apart from
 * it; the object version leaves the field list to the shared template object_values_from.
 */
#include "design/records/property_values.h"

#include "design/records/my_component.h"
#include "design/records/object_data.h"

object_property_values property_values_of(const object_data &object)
{
    return object_values_from(object);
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
