/*
 * Keeps a component's objects, cached rectangle, visibility and selection together; rect is a
 * union of the objects' own cached rectangles, so those must be current before either rectangle
 * method runs.
 */
#include "design/records/my_component.h"

#include "design/records/object_data.h"
#include "design/records/view_data.h"

void myComponent::update_rect()
{
    rect = QRect();
    for (const object_data *object : objects)
        rect = rect.united(object->rect);
}

void myComponent::unite_last_object_rect()
{
    if (objects.isEmpty())
        return;
    // A lone object starts from an empty rectangle, so that nothing left in rect from earlier
    // objects survives.
    rect = (objects.size() == 1 ? QRect() : rect).united(objects.last()->rect);
}

void myComponent::move_by(qint32 dx, qint32 dy)
{
    anchorpoint += QPoint(dx, dy);
    for (object_data *object : objects)
        object->move_by(dx, dy);
}

quint8 myComponent::is_visible() const
{
    for (const object_data *object : objects) {
        if (const quint8 v = object->is_visible())
            return v;
    }
    return 0;
}

void myComponent::add_object(object_data *object)
{
    objects.append(object);
    object->owner = this;
}

void myComponent::set_selected(quint8 flag)
{
    if (selected == flag)
        return;
    selected = flag;
    if (view_data *view = current_view_data) {
        if (flag) {
            if (!view->selected_components.contains(this))
                view->selected_components.append(this);
        } else {
            view->selected_components.removeAll(this);
        }
    }
    // The objects have this component as owner, so their set_selected changes the flag without
    // listing them in selected_objects.
    for (object_data *object : objects)
        object->set_selected(flag);
}
