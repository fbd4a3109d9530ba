#pragma once
// The board's Clean Up command: the dispensable free tracks and vias
// (board_clean_up.h) are shown group by group, each group being the
// candidates that touch one another, and the user is asked for each group
// whether to delete it. Each deletion is one undo macro "Clean Up".

// Works on the current view, which is the board; nothing on a schematic.
void clean_up_board();
