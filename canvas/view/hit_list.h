#pragma once
// The hit list: the free objects and the components under the last click,
// in scene order and without duplicates, and the stepping through
// overlapping hits with Alt clicks. The select tool fills it through
// myGraphicsView::collect_hits_at.

#include <QList>

struct object_data;
class myComponent;

extern QList<object_data *> hit_objects;
extern QList<myComponent *> hit_components;
// The next entry an Alt click selects; kept for the whole run.
extern quint8 hit_cycle_index;

void clear_hit_list();
// A free track adds its chain once (highlighted); an object of a component
// adds the component once; any other free object is appended.
void add_to_hit_list(object_data *object);
// Toggles the selection of the first hit object, else of the first hit
// component; nothing when the list is empty.
void toggle_first_hit();
// Toggles the hit at hit_cycle_index and advances it.
void cycle_hit_selection();
// Entries in both lists together.
int hit_list_count();
