/*
 * Swaps the properties of one component with the values the command keeps, so redo and undo run
 * the same exchange. Texts and visibility flags change before the geometry is refreshed, and all
 * values are in place before they go to the component's other parts.
 */
#include "canvas/commands/change_component_prop.h"

#include <QCoreApplication>
#include <utility>

#include "canvas/commands/command_support.h"
#include "canvas/edits/part_update.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_scene.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

change_component_prop::change_component_prop(myComponent *component_, const component_property_values &v)
    : component(component_), alias(v.alias), ident(v.ident), value(v.value), pinnumbervisible(v.pinnumbervisible),
      pinnamevisible(v.pinnamevisible), ungatedpins(v.ungatedpins), devices(v.devices), footprintlink(v.footprintlink)
{
    setText(QCoreApplication::translate("change_component_prop", "Change Component Properties"));
}

change_component_prop::~change_component_prop() = default;

void change_component_prop::exchange()
{
    std::swap(component->alias, alias);
    std::swap(component->value, value);
    const bool project = file_type == file_project;
    // Outside a project the ident is built from the alias just swapped in, so alias U gives U***,
    // and the alias swap has to come first. The kept ident then stays unused.
    if (project)
        std::swap(component->ident, ident);
    else
        component->ident = component->alias + QStringLiteral("***");
    std::swap(component->pinnumbervisible, pinnumbervisible);
    std::swap(component->pinnamevisible, pinnamevisible);
    if (project) {
        for (object_data *object : qAsConst(component->objects))
            refresh_geometry(object);
    } else {
        // Here the whole current scene is refreshed, not just the component's own list.
        for (object_data *object : qAsConst(command_scene()->object_list))
            refresh_geometry(object);
    }
    std::swap(component->ungatedpins, ungatedpins);
    std::swap(component->devices, devices);
    std::swap(component->footprintlink, footprintlink);
    // Placed after the last swap, since an earlier copy would hand old values to the other parts.
    if (component->partcount > 1)
        part_update_all(component);
    component->set_selected(1);
    component->update_rect();
    raise_refresh_flags(refresh_selection_rect | refresh_plane_sketch);
}

void change_component_prop::undo()
{
    exchange();
}

void change_component_prop::redo()
{
    exchange();
}
