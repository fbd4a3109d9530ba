// The Documents menu: layers, grids, style, colours, workspace, page,
// the clearance checks, Clean Up, the netlist, the component properties
// and the report.

#include "shell/win_main.h"

#include "canvas/clean_up_board.h"
#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"

void win_main::documents_layers() {}
void win_main::documents_artistic_grid() {}
void win_main::documents_grid() {}
void win_main::documents_style() {}
void win_main::documents_colours() {}
void win_main::documents_workspace() {}
void win_main::documents_page() {}
void win_main::documents_realtime_drc() {}
void win_main::documents_insulation_check() {}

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

void win_main::documents_update_netlist() {}
void win_main::documents_component_properties() {}
void win_main::documents_report() {}
