// The Tools menu: options, library info, default settings and the
// auxiliary editors.

#include "shell/win_main.h"

#include "dialogs/dialog_common.h"
#include "dialogs/win_settings.h"
#include "editors/win_converter.h"
#include "editors/win_xml_editor.h"
#include "shell/settings_launch.h"

void win_main::tools_options()
{
    run_options_dialog(this);
}

void win_main::tools_library_info() {}

void win_main::tools_general_default_settings()
{
    run_settings_dialog(this, win_settings::general_defaults);
}

void win_main::tools_xml_editor()
{
    win_xml_editor editor(this, standard_dialog_flags());
    editor.exec();
}
void win_main::tools_char_editor() {}

void win_main::tools_length_unit_converter()
{
    win_converter converter(this, standard_dialog_flags());
    converter.exec();
}
