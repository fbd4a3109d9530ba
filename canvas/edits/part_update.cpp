/*
 * Spreads one part's shared data by walking the sheets, matching on idstamp and writing the fields
 * straight into each sibling, with no undo command of its own.
 */
#include "canvas/edits/part_update.h"

#include "canvas/view/current_document.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"

void part_update_all(myComponent *p)
{
    if (!p || p->idstamp == 0)
        return;
    const QList<myGraphicsView *> sheets = sheet_views;
    for (myGraphicsView *sheet : sheets) {
        current_document_guard guard(sheet, sheet->scene);
        for (myComponent *q : qAsConst(sheet->components)) {
            if (q == p || q->idstamp != p->idstamp)
                continue;
            // part and partcount are left out on purpose of the sharing: with parts 1 and 2 on the
            // sheets, a change to part 1 leaves the sibling as part 2.
            q->counterpart = p->counterpart;
            q->alias = p->alias;
            q->ident = p->ident;
            q->value = p->value;
            q->pinnumbervisible = p->pinnumbervisible;
            q->pinnamevisible = p->pinnamevisible;
            q->ungatedpins = p->ungatedpins;
            q->devices = p->devices;
            q->footprintlink = p->footprintlink;
            for (object_data *object : qAsConst(q->objects))
                refresh_geometry(object);
            q->update_rect();
        }
    }
}
