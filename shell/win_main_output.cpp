// The Output menu: bill of materials, Gerber, drill, board and drills.

#include "shell/win_main.h"

void win_main::output_bom() {}
void win_main::output_gerber() {}
void win_main::output_drill() {}
void win_main::output_board_and_drills() {}
