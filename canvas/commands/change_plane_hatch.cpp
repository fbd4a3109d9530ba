/*
 * Swaps one plane's hatch lines, and the view's sketch flag, with the kept ones.
 */
#include "canvas/commands/change_plane_hatch.h"

#include <utility>

#include "canvas/commands/command_support.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/object_data.h"

change_plane_hatch::change_plane_hatch(object_data *plane_, const QVector<QPoint> &lines_)
    : plane(plane_), lines(lines_)
{
}

change_plane_hatch::~change_plane_hatch() = default;

void change_plane_hatch::exchange()
{
    plane->lines.swap(lines);
    // With two such commands and the flag at 1, the first keeps 1 and the second 0; undone in
    // reverse order, the first puts the 1 back.
    if (myGraphicsView *view = command_view())
        std::swap(view->ground_plane_sketch, sketch);
}

void change_plane_hatch::undo()
{
    exchange();
}

void change_plane_hatch::redo()
{
    exchange();
}
