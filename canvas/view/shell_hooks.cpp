/*
 * Defines the one shared hook table; test a member before calling it.
 */
#include "canvas/view/shell_hooks.h"

canvas_shell_hooks shell_hooks;
