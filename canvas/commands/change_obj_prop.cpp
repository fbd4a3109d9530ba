#include "canvas/commands/change_obj_prop.h"

#include <utility>

#include "canvas/geometry_bridge.h"
#include "canvas/my_graphics_scene.h"
#include "design/object_data.h"
#include "dialogs/win_object_prop.h"

change_obj_prop::change_obj_prop(object_data *object_, const object_property_values &v)
    : object(object_), penwidth(v.penwidth), fillpolygon(v.fillpolygon), text(v.text), textheight(v.textheight),
      bold(v.bold), italic(v.italic), textposition(v.textposition), shape(v.shape), width(v.width), height(v.height),
      drill(v.drill), layer(v.layer), layerto(v.layerto), number(v.number), textmirror(v.textmirror)
{
}

change_obj_prop::change_obj_prop(object_data *object_, const win_object_prop &dialog)
    : change_obj_prop(object_, object_values_from(dialog))
{
}

change_obj_prop::~change_obj_prop() = default;

void change_obj_prop::exchange()
{
    myGraphicsScene *scene = command_scene();
    const bool relayer = layer != object->layer;
    const bool forward = !applied;
    applied = !applied;
    if (relayer) {
        if (forward)
            scene_slot = take_from_list(scene->object_list, record_set(QList<object_data *>{object}));
        else
            scene->remove_object(object);
    }
    std::swap(object->penwidth, penwidth);
    std::swap(object->fillpolygon, fillpolygon);
    std::swap(object->text, text);
    std::swap(object->textposition, textposition);
    quint8 h = quint8(object->textheight);
    std::swap(h, textheight);
    object->textheight = qint8(h);
    std::swap(object->bold, bold);
    std::swap(object->italic, italic);
    std::swap(object->number, number);
    std::swap(object->shape, shape);
    std::swap(object->width, width);
    std::swap(object->height, height);
    std::swap(object->drill, drill);
    std::swap(object->layer, layer);
    std::swap(object->layerto, layerto);
    std::swap(object->textmirror, textmirror);
    if (relayer) {
        if (forward) {
            if (!scene_slot.isEmpty())
                scene->insert_object(object);
        } else {
            put_back_into_list(scene->object_list, scene_slot);
        }
    }
    object->set_selected(1);
    refresh_geometry(object);
    raise_refresh_flags(refresh_ratsnest | refresh_selection_rect | refresh_plane_sketch);
}

void change_obj_prop::undo()
{
    exchange();
}

void change_obj_prop::redo()
{
    exchange();
}
