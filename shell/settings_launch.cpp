/*
 * Runs the settings and options dialogs and carries accepted document settings into what is open.
 * run_settings_dialog notes the current view before its dialog and goes on afterwards only if that
 * view is still the current one. It then applies the change that belongs to the mode, refreshes
 * two status bar tooltips and repaints every view in document_views.
 */
#include "shell/settings_launch.h"

#include <QApplication>
#include <QCursor>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_options.h"
#include "dialogs/win_settings.h"
#include "shell/app_state.h"
#include "shell/win_main.h"
#include "shell/wire_pen_width.h"

namespace {

// Every ident of the board's footprints takes the ident height now set.
void relayout_idents(myGraphicsView *board)
{
    for (myComponent *component : qAsConst(board->components)) {
        for (object_data *object : qAsConst(component->objects))
            if (object->kind == kind_ident)
                object->update_geometry();
        // Comes after the loop, so that the component's rectangle is updated once its idents have
        // their new geometry.
        component->update_rect();
    }
}

}  // namespace

quint8 settings_mode_for_view(quint8 schematic_mode, quint8 board_mode)
{
    return current_view && !current_view->is_schematic ? board_mode : schematic_mode;
}

bool run_settings_dialog(win_main *window, quint8 mode)
{
    myGraphicsView *view = current_view;
    if (mode != win_settings::general_defaults && !view)
        return false;
    if (view)
        view->escape();
    win_settings dialog(window, standard_dialog_flags(), mode);
    // The general defaults end here, accepted or not, and are the one mode that may run without a
    // view. Past this line view was not null when the dialog opened, which the comparison below
    // relies on.
    if (dialog.exec() != QDialog::Accepted || mode == win_settings::general_defaults)
        return dialog.result() == QDialog::Accepted;

    // The dialog ran its own loop: the document may have gone meanwhile.
    if (view != current_view)
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (mode == win_settings::schematic_workspace)
        apply_wire_pen_width();
    if (mode == win_settings::board_workspace && !view->is_schematic)
        relayout_idents(view);
    QApplication::restoreOverrideCursor();
    window->sb_grid_tooltip();
    window->sb_style_tooltip();
    for (myGraphicsView *document : qAsConst(document_views))
        document->viewport()->update();
    return true;
}

void run_options_dialog(win_main *window)
{
    win_options dialog(window, standard_dialog_flags());
    dialog.exec();
}
