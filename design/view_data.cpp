/*
 * Keeps the one current view and scene, readable elsewhere only through constant references, and
 * frees what each record owns when it is cleared or destroyed.
 */
#include "design/view_data.h"

#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"

static view_data *the_current_view_data = nullptr;
static scene_data *the_current_scene_data = nullptr;
view_data *const &current_view_data = the_current_view_data;
scene_data *const &current_scene_data = the_current_scene_data;

void set_current_data(view_data *view, scene_data *scene)
{
    the_current_view_data = view;
    the_current_scene_data = scene;
}

view_data::~view_data()
{
    clear_components_and_nodes();
    // Destroying the current view unsets it, so current_view_data reads null instead of pointing
    // at freed memory; destroying another view leaves it alone.
    if (the_current_view_data == this)
        the_current_view_data = nullptr;
}

void view_data::clear_components_and_nodes()
{
    selected_objects.clear();
    selected_components.clear();
    qDeleteAll(components);
    components.clear();
    qDeleteAll(nodes);
    nodes.clear();
}

scene_data::~scene_data()
{
    delete_objects();
    if (the_current_scene_data == this)
        the_current_scene_data = nullptr;
}

void scene_data::delete_objects()
{
    qDeleteAll(objects);
    objects.clear();
}
