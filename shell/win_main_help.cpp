// The Help menu: the user manual, the web site, e-mail and the About box.

#include "shell/win_main.h"

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "shell/app_state.h"
#include "shell/win_help_about.h"

void win_main::help_user_manual() {}
void win_main::help_web() {}
void win_main::help_email() {}

void win_main::help_about()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    win_help_about about(this, Qt::SplashScreen);
    about.exec();
}
