/*
 * Reads the plane sketch flag once, at construction, and writes it back on undo; without a current
 * view it keeps 1 and undo does nothing.
 */
#include "canvas/commands/keep_plane_sketch.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/my_graphics_view.h"

keep_plane_sketch::keep_plane_sketch()
{
    if (const myGraphicsView *view = command_view())
        sketch = view->ground_plane_sketch;
}

keep_plane_sketch::~keep_plane_sketch() = default;

void keep_plane_sketch::undo()
{
    if (myGraphicsView *view = command_view())
        view->ground_plane_sketch = sketch;
}

void keep_plane_sketch::redo() {}
