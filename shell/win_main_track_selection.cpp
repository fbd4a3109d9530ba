// Select Track, Select Connected Tracks and Select Net of the main window:
// the selection grows along the tracks of its first object.

#include "shell/win_main.h"

#include "canvas/edit_commands.h"
#include "canvas/my_graphics_view.h"

void win_main::edit_select_t()
{
    if (myGraphicsView *view = shown_view())
        select_track_of_selection(view, false);
}

void win_main::edit_select_c()
{
    if (myGraphicsView *view = shown_view())
        select_track_of_selection(view, true);
}

void win_main::edit_select_n()
{
    if (myGraphicsView *view = shown_view())
        select_net_of_selection(view);
}
