// The New commands: an untitled project, schematic symbol or PCB footprint
// made from the general default settings.

#include "shell/win_main.h"

#include <QAction>
#include <QTabWidget>

#include "canvas/current_document.h"
#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"
#include "design/design_state.h"
#include "design/object_data.h"
#include "design/ratsnest.h"
#include "design/settings_table.h"
#include "design/working_settings.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_part_select.h"
#include "shell/app_state.h"
#include "shell/documents.h"

namespace {

// A text of the new part's drawing, every field but these zero or empty.
void add_part_text(quint8 kind, quint8 layer, const QPoint &position)
{
    if (!current_scene)
        return;
    auto *text = new object_data(kind);
    text->layer = layer;
    text->layerto = layer;
    text->point1 = position;
    text->textheight = 8;
    text->bold = 0;
    text->italic = 0;
    text->textposition = pos_right;
    text->update_geometry();
    current_scene->insert_object(text);
}

void use_general_default_settings()
{
    read_general_default_settings();
    apply_settings();
}

}  // namespace

void win_main::set_file_title()
{
    setWindowTitle(current_file_name + QStringLiteral("[*] - Ardvin"));
}

void win_main::start_untitled_file(const QString &name)
{
    current_file_name = name;
    current_file_path.clear();
    untitled = true;
    act_file_save->setEnabled(false);
    set_file_title();
}

void win_main::file_new_prj()
{
    if (!maybe_save())
        return;
    close_all_documents();
    start_untitled_file(tr("New Project") + QStringLiteral(".tvn"));
    change_file_type(file_project);
    add_document(document_sheet, default_document_name(document_sheet));
    use_general_default_settings();
    add_document(document_board, default_document_name(document_board));
    use_general_default_settings();
    add_document(document_info, default_document_name(document_info));
    change_document(0);
    ratsnest_lines.clear();
    if (tab_widget)
        tab_widget->setUpdatesEnabled(true);
    idstamp_counter = 0;
}

void win_main::file_new_ssf()
{
    if (!maybe_save())
        return;
    close_all_documents();
    {
        win_part_select chooser(this, standard_dialog_flags(), 0);
        chooser.exec();
    }
    // A symbol has at least one part, also when the chooser was closed
    // without a choice.
    if (part_selection_result < 1)
        part_selection_result = 1;
    start_untitled_file(tr("New SCH Symbol") + QStringLiteral(".ssf"));
    change_file_type(file_symbol);
    add_document(document_sheet, tr("Schematic Symbol"));
    menu_part_update();
    use_general_default_settings();
    change_document(0);
    add_part_text(kind_ident, layer_normal, QPoint(0, 0));
    add_part_text(kind_value, layer_normal, QPoint(0, 10000));
    if (current_view)
        current_view->setUpdatesEnabled(true);
}

void win_main::file_new_pff()
{
    if (!maybe_save())
        return;
    close_all_documents();
    start_untitled_file(tr("New PCB Footprint") + QStringLiteral(".pff"));
    change_file_type(file_footprint);
    add_document(document_board, tr("PCB Footprint"));
    use_general_default_settings();
    change_document(0);
    add_part_text(kind_ident, layer_silk_top, QPoint(0, 0));
    if (current_view)
        current_view->setUpdatesEnabled(true);
}
