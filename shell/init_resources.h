#pragma once
// The icons and pictures compiled into ardvin_core (":/Resources/<name>.png"
// and ":/Ardvin.ico"). ardvin_core is a static library, so its resources are
// registered only when this is called: the program calls it first thing in
// main(), tests before they build a window. Calling it again does nothing.
void init_resources();
