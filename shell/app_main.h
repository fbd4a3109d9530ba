#pragma once
// The program's start-up and run: version and folders, the refusal without
// the stroke-font folder, the splash, the main window and the event loop.
// Returns the process's exit code.

int app_main(int argc, char *argv[]);
