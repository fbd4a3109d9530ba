#pragma once
// The icons and pictures compiled into ardvin_canvas (":/Resources/<name>.png"
// and ":/Ardvin.ico"). ardvin_canvas is a static library, so its resources are
// registered only when this is called: the program calls it first thing in
// main(), tests before they build a dialog or a window. Calling it again does
// nothing.
void init_resources();
