// The Tools menu: options, library info, default settings and the
// auxiliary editors.

#include "shell/win_main.h"

#include <QGraphicsView>

#include "dialogs/dialog_common.h"
#include "dialogs/win_library_info.h"
#include "dialogs/win_settings.h"
#include "editors/win_char_editor.h"
#include "editors/win_converter.h"
#include "editors/win_xml_editor.h"
#include "shell/settings_launch.h"

void win_main::tools_options()
{
    run_options_dialog(this);
}

void win_main::tools_library_info()
{
    win_library_info dialog(this, standard_dialog_flags());
    dialog.exec();
}

void win_main::tools_general_default_settings()
{
    run_settings_dialog(this, win_settings::general_defaults);
}

void win_main::tools_xml_editor()
{
    win_xml_editor editor(this, standard_dialog_flags());
    editor.exec();
}

void win_main::tools_char_editor()
{
    win_char_editor editor(this, standard_dialog_flags());
    // A saved glyph is drawn at once in the documents behind the editor.
    connect(&editor, &win_char_editor::glyph_saved, this, [this] {
        for (QGraphicsView *view : findChildren<QGraphicsView *>())
            view->viewport()->update();
    });
    editor.exec();
}

void win_main::tools_length_unit_converter()
{
    win_converter converter(this, standard_dialog_flags());
    converter.exec();
}
