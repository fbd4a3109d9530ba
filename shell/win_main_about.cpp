// The Help menu's About box.

#include "shell/win_main.h"

#include "shell/win_help_about.h"

void win_main::help_about()
{
    win_help_about about(this, Qt::SplashScreen);
    about.exec();
}
