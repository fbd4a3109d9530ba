/*
 * Both lookups walk the scene's object list from the front without an index, so when a number
 * occurs twice the earlier object is found and the later one is never returned.
 */
#include "canvas/view/my_graphics_view.h"

#include "canvas/view/my_graphics_scene.h"
#include "design/records/object_data.h"

object_data *myGraphicsView::find_pin_by_number(qint32 n) const
{
    if (!scene)
        return nullptr;
    for (object_data *object : qAsConst(scene->object_list))
        if ((object->kind == kind_pin || object->kind == kind_partpin) && object->number == n)
            return object;
    return nullptr;
}

object_data *myGraphicsView::find_pad_by_number(qint32 n) const
{
    if (!scene)
        return nullptr;
    for (object_data *object : qAsConst(scene->object_list))
        if (object->kind == kind_pad && object->number == n)
            return object;
    return nullptr;
}
