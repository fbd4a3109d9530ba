/*
 * Selects its object and asks for the selection's nodes to be collected again, the same on undo as
 * on redo.
 */
#include "canvas/commands/select_obj.h"

#include "canvas/commands/command_support.h"
#include "design/records/object_data.h"

select_obj::select_obj(object_data *object_) : object(object_) {}

select_obj::~select_obj() = default;

void select_obj::undo()
{
    object->set_selected(1);
    raise_refresh_flags(refresh_selection_nodes);
}

void select_obj::redo()
{
    object->set_selected(1);
    raise_refresh_flags(refresh_selection_nodes);
}
