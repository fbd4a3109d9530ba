// The Edit menu of an Info document: Find and Style.

#include "shell/win_main.h"

void win_main::editor_find() {}
void win_main::editor_style() {}
