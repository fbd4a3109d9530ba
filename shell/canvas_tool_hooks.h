#pragma once
// The main window's side of the canvas tools' calls: the cursor read-outs
// of the status bar, the canvas menus and the end of a drawn outline.

class win_main;

// Fills the tools' members of shell_hooks (canvas/view/shell_hooks.h).
void install_canvas_tool_hooks(win_main *window);
