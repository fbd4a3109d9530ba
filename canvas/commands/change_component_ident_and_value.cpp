/*
 * Swaps a component's ident and value with the pair the command keeps. After a run the members
 * hold what the component had before, so the same exchange serves redo and undo.
 */
#include "canvas/commands/change_component_ident_and_value.h"

#include <utility>

#include "canvas/view/geometry_bridge.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

change_component_ident_and_value::change_component_ident_and_value(myComponent *component_, const QString &ident_,
                                                                   const QString &value_)
    : component(component_), ident(ident_), value(value_)
{
}

change_component_ident_and_value::~change_component_ident_and_value() = default;

void change_component_ident_and_value::exchange()
{
    std::swap(component->ident, ident);
    std::swap(component->value, value);
    // The texts are refreshed after both swaps, so that their geometry is worked out from the new
    // strings.
    for (object_data *object : qAsConst(component->objects)) {
        if (object->kind == kind_ident || object->kind == kind_value)
            refresh_geometry(object);
    }
}

void change_component_ident_and_value::undo()
{
    exchange();
}

void change_component_ident_and_value::redo()
{
    exchange();
}
