/*
 * Gives every wire of the open sheets the current schematic pen width and recomputes its geometry,
 * with each sheet made current in turn. Sheets without a scene are skipped.
 */
#include "shell/wire_pen_width.h"

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/working_settings.h"
#include "design/records/object_data.h"
#include "shell/app_state.h"

void apply_wire_pen_width()
{
    const double width = sch_pen_width_wire;
    const QList<myGraphicsView *> sheets = sheet_views;
    for (myGraphicsView *sheet : sheets) {
        if (!sheet->scene)
            continue;
        // Geometry is computed for the document it belongs to.
        current_document_guard guard(sheet, sheet->scene);
        bool changed = false;
        for (object_data *object : qAsConst(sheet->scene->object_list)) {
            if (object->kind != kind_wire)
                continue;
            // The old width is compared before it is overwritten. One differing wire is enough to
            // mark the sheet modified, while geometry is recomputed for all its wires.
            changed = changed || object->penwidth != width;
            object->penwidth = width;
            object->update_geometry();
        }
        if (changed) {
            document_changed_outside_undo(sheet);
            sheet->viewport()->update();
        }
    }
}
