/*
 * Keeps the hits as two lists that act as one sequence, free objects first and components behind
 * them. Touched objects arrive one by one through add_to_hit_list, which folds an object into its
 * component or its track chain; the toggling functions then pick an entry by its place in the
 * combined sequence.
 */
#include "canvas/view/hit_list.h"

#include "canvas/view/selection_topology.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

QList<object_data *> hit_objects;
QList<myComponent *> hit_components;
quint8 hit_cycle_index = 0;

void clear_hit_list()
{
    hit_objects.clear();
    hit_components.clear();
}

void add_to_hit_list(object_data *object)
{
    if (myComponent *component = object->owner) {
        if (!hit_components.contains(component))
            hit_components.append(component);
        return;
    }
    // The highlight flag doubles as the mark that a wire's chain is listed, so highlights left
    // from earlier must be cleared before a new list is filled.
    if (object->kind == kind_wire) {
        if (object->highlight)
            return;  // its chain is in the list already
        QRect run;
        mark_track_chain(object, run);
    }
    hit_objects.append(object);
}

static void toggle(object_data *object)
{
    object->set_selected(object->selected ? 0 : 1);
}

static void toggle(myComponent *component)
{
    component->set_selected(component->selected ? 0 : 1);
}

void toggle_first_hit()
{
    if (!hit_objects.isEmpty())
        toggle(hit_objects.first());
    else if (!hit_components.isEmpty())
        toggle(hit_components.first());
}

void cycle_hit_selection()
{
    const int n = hit_list_count();
    if (n == 0)
        return;
    // A single hit is toggled without moving the index.
    if (n == 1) {
        toggle_first_hit();
        return;
    }
    // The index outlives the list it was made for. With two objects and one component, index 2
    // picks the first component and becomes 3, which wraps to 0 on the next call.
    if (hit_cycle_index >= n)
        hit_cycle_index = 0;
    if (hit_cycle_index < hit_objects.size())
        toggle(hit_objects.at(hit_cycle_index));
    else
        toggle(hit_components.at(hit_cycle_index - hit_objects.size()));
    hit_cycle_index += 1;
}

int hit_list_count()
{
    return hit_objects.size() + hit_components.size();
}
