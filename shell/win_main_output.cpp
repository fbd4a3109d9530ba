// The Output menu: bill of materials, Gerber, drill, board and drills.

#include "shell/win_main.h"

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "dialogs/dialog_common.h"
#include "outputs/win_bill_of_materials.h"

void win_main::output_bom()
{
    if (current_view)
        current_view->escape();
    win_bill_of_materials dialog(this, standard_dialog_flags());
    dialog.exec();
}
void win_main::output_gerber() {}
void win_main::output_drill() {}
void win_main::output_board_and_drills() {}
