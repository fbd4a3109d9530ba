/*
 * Nested deferrals share the window's counter, and only its return to zero runs the noted switch;
 * a null window makes both ends do nothing.
 */
#include "shell/document_switch_deferral.h"

#include "shell/win_main.h"

document_switch_deferral::document_switch_deferral(win_main *window) : window(window)
{
    if (window)
        ++window->switch_deferrals;
}

document_switch_deferral::~document_switch_deferral()
{
    if (window && --window->switch_deferrals == 0)
        window->run_deferred_switch();
}
