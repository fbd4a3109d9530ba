#pragma once
// The program's start-up and run: version and folders, the refusal without
// the stroke-font folder, the splash, the main window and the event loop.
// Returns the process's exit code.

int app_main(int argc, char *argv[]);

// Lets a write past the file-size limit (ulimit -f) fail with "File too
// large" like any other failed write, to be reported and the old file kept,
// instead of the signal SIGXFSZ ending the program with the user's work
// unsaved. app_main calls it first.
void ignore_file_size_signal();
