// The Output menu: bill of materials, Gerber, drill, board and drills.

#include "shell/win_main.h"

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "dialogs/dialog_common.h"
#include "outputs/win_bill_of_materials.h"
#include "outputs/win_drill.h"
#include "outputs/win_gerber.h"

namespace {

// Ends the operation in progress, runs the output dialog on the current
// board and gives the drawing the keyboard focus back.
template <typename Dialog, typename... Arguments>
void run_output_dialog(win_main *window, Arguments... arguments)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    view->escape();
    Dialog dialog(window, standard_dialog_flags(), arguments...);
    dialog.exec();
    if (current_view)
        current_view->setFocus();
}

}  // namespace

void win_main::output_bom()
{
    if (current_view)
        current_view->escape();
    win_bill_of_materials dialog(this, standard_dialog_flags());
    dialog.exec();
}

void win_main::output_gerber()
{
    run_output_dialog<win_gerber>(this, 0);
}

void win_main::output_drill()
{
    run_output_dialog<win_drill>(this);
}

void win_main::output_board_and_drills()
{
    run_output_dialog<win_gerber>(this, 1);
}
