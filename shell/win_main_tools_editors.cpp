// The Tools menu's auxiliary editors.

#include "shell/win_main.h"

#include "dialogs/dialog_common.h"
#include "editors/win_converter.h"

void win_main::tools_length_unit_converter()
{
    win_converter converter(this, standard_dialog_flags());
    converter.exec();
}
