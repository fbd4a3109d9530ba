/*
 * Sets up, empties and indexes the object list of one document. The layer index stores positions
 * in that list, so adding or removing an object leaves it stale until build_layer_index runs
 * again.
 */
#include "canvas/view/my_graphics_scene.h"

#include "canvas/view/current_document.h"
#include "design/records/object_data.h"

myGraphicsScene::myGraphicsScene() : QGraphicsScene(nullptr)
{
    setItemIndexMethod(QGraphicsScene::NoIndex);
    for (int i = 0; i < layer_count; ++i) {
        // With the last index below the first, a loop from first to last runs zero times for an
        // empty layer.
        layer_first[i] = -1;
        layer_last[i] = -2;
        layer_polygons[i] = 0;
    }
}

myGraphicsScene::~myGraphicsScene()
{
    clear_objects();
    // The current document must not keep a deleted scene; its view stays current.
    if (current_scene == this)
        set_current_document(current_view, nullptr);
}

void myGraphicsScene::remove_object(object_data *object)
{
    object_list.removeAll(object);
}

int myGraphicsScene::build_layer_index()
{
    for (int i = 0; i < layer_count; ++i) {
        layer_first[i] = -1;
        layer_last[i] = -2;
        layer_polygons[i] = 0;
    }
    const int count = object_list.size();
    for (int i = 0; i < count; ++i) {
        const object_data *object = object_list.at(i);
        // Pads and vias have painters of their own, so they must not widen a layer's range.
        if (object->kind == kind_pad || object->kind == kind_via)
            continue;
        const int layer = object->layer;
        if (layer >= layer_count)
            continue;
        if (layer_first[layer] < 0)
            layer_first[layer] = i;
        layer_last[layer] = i;
        layer_polygons[layer] += object->kind == kind_polygon;
    }
    // The count covers the whole list, including the objects the index skipped.
    return count;
}
