// The Documents menu: layers, grids, style, colours, workspace, page,
// the clearance checks, Clean Up, the netlist, the component properties
// and the report.

#include "shell/win_main.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

#include "canvas/commands/change_component_prop.h"
#include "canvas/edits/clean_up_board.h"
#include "canvas/edits/update_netlist.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/netlist.h"
#include "design/program/program_state.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_drc.h"
#include "dialogs/win_edit_layers.h"
#include "dialogs/win_page.h"
#include "dialogs/win_report.h"
#include "dialogs/win_settings.h"
#include "shell/app_state.h"
#include "shell/settings_launch.h"

void win_main::documents_layers()
{
    if (!current_view)
        return;
    current_view->escape();
    win_edit_layers dialog(this, standard_dialog_flags());
    dialog.exec();
}

void win_main::documents_artistic_grid()
{
    run_settings_dialog(this, win_settings::artistic_grid);
}

void win_main::documents_grid()
{
    run_settings_dialog(this, win_settings::board_grid);
}

void win_main::documents_style()
{
    run_settings_dialog(this, settings_mode_for_view(win_settings::schematic_style, win_settings::board_style));
}

void win_main::documents_colours()
{
    run_settings_dialog(this, settings_mode_for_view(win_settings::schematic_colours, win_settings::board_colours));
}

void win_main::documents_workspace()
{
    run_settings_dialog(this, settings_mode_for_view(win_settings::schematic_workspace, win_settings::board_workspace));
}

void win_main::documents_page()
{
    // A project's sheet alone has a page and a title block.
    myGraphicsView *view = shown_view();
    if (!view || file_type != file_project || !view->is_schematic)
        return;
    view->escape();
    win_page dialog(this, standard_dialog_flags());
    dialog.exec();
}

void win_main::documents_realtime_drc()
{
    myGraphicsView *view = shown_view();
    if (!view || file_type != file_project || view->is_schematic)
        return;
    win_drc dialog(this, standard_dialog_flags(), 0);
    dialog.exec();
}

void win_main::documents_insulation_check()
{
    myGraphicsView *view = shown_view();
    if (!view || file_type != file_project || view->is_schematic)
        return;
    // The check deselects everything: a move or route in progress ends first.
    view->escape();
    win_drc dialog(this, standard_dialog_flags(), 1);
    dialog.exec();
}

void win_main::documents_clean_up()
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    view->escape();
    view->setUpdatesEnabled(false);
    clean_up_board();
    view->setUpdatesEnabled(true);
}

void win_main::documents_update_netlist()
{
    if (file_type != file_project || !current_view || current_view != board_view)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    win_report report(this, standard_dialog_flags());
    update_netlist(report, act_documents_update_netlist->text());
    report.show_summary();  // also ends the wait cursor
    report.exec();
}

void win_main::documents_component_properties()
{
    // The part of the symbol or footprint file, in library mode.
    myGraphicsView *view = shown_view();
    if (!view || !view->own_component)
        return;
    myComponent *component = view->own_component;
    win_component_prop dialog(this, standard_dialog_flags(), component, 1);
    if (dialog.exec() != QDialog::Accepted || !dialog.is_changed())
        return;
    // The dialog ran modal: the document may have gone under it.
    if (shown_view() != view || view->own_component != component)
        return;
    updates_off_scope updates(view);
    view->undo_stack.push(new change_component_prop(component, dialog.result));
}

void win_main::documents_report()
{
    myGraphicsView *view = current_view;
    if (file_type != file_project || !view || !view->is_schematic)
        return;
    build_netlist();
    // The document name and the idents come from the file: plain text.
    QMessageBox box(QMessageBox::Warning, tr("Report NC"),
                    view->name + QStringLiteral("\n\n") + not_connected_report(view, netlist_entries), QMessageBox::Ok,
                    this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
