/*
 * Mirrors a footprint's objects and nodes about its anchor and moves them to the opposite layers.
 * Redo first records the objects' scene places and then flips with reordering; undo flips in place
 * and puts the recorded order back.
 */
#include "canvas/commands/change_footprint_side.h"

#include <QSet>

#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_scene.h"
#include "design/records/geometry.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// The other side's layer: PasteTop and PasteBottom, SilkTop and SilkBottom,
// MaskTop and MaskBottom, CopperTop and CopperBottom swap; a layer without a
// counterpart (Board, Help) stays.
static quint8 other_side(quint8 layer)
{
    // Reflects the layer within the range: the first becomes the last, the second the second last.
    // A second call gives the layer back, which lets undo use the same flip.
    if (layer >= layer_paste_top && layer <= layer_paste_bottom)
        return quint8(layer_paste_top + layer_paste_bottom - layer);
    return layer;
}

change_footprint_side::change_footprint_side(myComponent *component_) : component(component_) {}

change_footprint_side::~change_footprint_side() = default;

void change_footprint_side::flip(bool keep_scene_order)
{
    myGraphicsScene *scene = command_scene();
    const QPoint a = component->anchorpoint;
    QSet<const node_data *> mirrored;
    for (object_data *object : qAsConst(component->objects)) {
        // The object leaves the list before its layer changes and returns afterwards, because
        // insertion goes by layer.
        if (!keep_scene_order)
            scene->remove_object(object);
        if ((object->kind == kind_pad || object->kind == kind_via)) {
            // A pad or via that spans different layers keeps its span; one on a single layer
            // changes sides.
            if (object->layer == object->layerto)
                object->layer = object->layerto = other_side(object->layer);
        } else {
            object->layer = other_side(object->layer);
            object->layerto = other_side(object->layerto);
        }
        object->mirror(a.x(), a.y(), 1);
        for (node_data *node : {object->node1, object->node2}) {
            // Objects may share a node, and mirroring it twice would put it back where it started.
            if (node && !mirrored.contains(node)) {
                mirrored.insert(node);
                node->point = mirror_point(node->point.x(), node->point.y(), a.x(), a.y(), 1);
            }
        }
        refresh_geometry(object);
        if (!keep_scene_order)
            scene->insert_object(object);
    }
    component->update_rect();
}

void change_footprint_side::undo()
{
    flip(true);
    myGraphicsScene *scene = command_scene();
    // All the footprint's objects come out before any goes back, since the recorded places refer
    // to the full list.
    take_from_list(scene->object_list, record_set(component->objects));
    put_back_into_list(scene->object_list, scene_slots);
}

void change_footprint_side::redo()
{
    // Where the objects stand now, for the undo.
    const address_set own = record_set(component->objects);
    // Redo can run again after an undo, so places from the earlier run are dropped.
    scene_slots.clear();
    const QList<object_data *> &list = command_scene()->object_list;
    for (int i = 0; i < list.size(); ++i) {
        if (own.contains(list.at(i)))
            scene_slots.append({list.at(i), i});
    }
    flip(false);
}
