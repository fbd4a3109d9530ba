#include "design/component_links.h"

#include "canvas/my_graphics_view.h"
#include "design/my_component.h"
#include "shell/current_document.h"

void link_components_to_footprints()
{
    for (myGraphicsView *sheet : qAsConst(sheet_views)) {
        for (myComponent *c : qAsConst(sheet->components))
            c->counterpart = nullptr;
    }
    if (!board_view)
        return;
    for (myComponent *f : qAsConst(board_view->components)) {
        f->counterpart = nullptr;
        for (myGraphicsView *sheet : qAsConst(sheet_views)) {
            for (myComponent *c : qAsConst(sheet->components)) {
                if (c->idstamp == f->idstamp) {
                    f->counterpart = c;
                    c->counterpart = f;
                }
            }
        }
    }
}
