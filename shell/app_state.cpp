/*
 * Defines the shell's window pointers; the QPointer turns null when its window is destroyed.
 */
#include "shell/app_state.h"

win_main *main_window = nullptr;
QPointer<QWidget> style_window;
