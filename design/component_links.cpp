/*
 * Pairs the board's components with those of the sheets by equal idstamp, each pointing at the
 * other through counterpart. The sheets' old links are cleared first, so none stay there when no
 * board exists.
 */
#include "design/component_links.h"

#include "design/my_component.h"
#include "design/view_data.h"
#include "design/window_hooks.h"

void link_components_to_footprints()
{
    const QList<view_data *> sheets = sheet_records();
    for (view_data *sheet : sheets) {
        for (myComponent *c : qAsConst(sheet->components))
            c->counterpart = nullptr;
    }
    view_data *board = board_record();
    if (!board)
        return;
    for (myComponent *f : qAsConst(board->components)) {
        f->counterpart = nullptr;
        for (view_data *sheet : sheets) {
            for (myComponent *c : qAsConst(sheet->components)) {
                if (c->idstamp == f->idstamp) {
                    // The search goes on after a match, so f keeps the last one found.
                    f->counterpart = c;
                    c->counterpart = f;
                }
            }
        }
    }
}
