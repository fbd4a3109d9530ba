#pragma once
// The main window's side of the design records' calls: creating and closing
// the documents the reader builds, the end of a read, the part menu, the
// parent of message boxes and the documents the writer stores.

class win_main;

// Fills window_hooks (design/program/window_hooks.h).
void install_design_hooks(win_main *window);
