/*
 * Lists the missing parts of multi-part components and starts placing one. The listing compares
 * the parts found on all sheets with each component's part count. Placing selects a component with
 * the wanted idstamp on its own sheet, copies it through the paste buffer, then turns the copy
 * into the wanted part and floats it in the target view.
 */
#include "canvas/edits/unplaced_parts.h"

#include <QCursor>
#include <QHash>
#include <QSet>
#include <QtMath>

#include "canvas/tools/paste_buffer.h"
#include "canvas/tools/snapping.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"

QList<unplaced_part> unplaced_parts()
{
    QList<const myComponent *> kept;
    QSet<qint32> seen;
    // Pairs of idstamp and part, gathered from every sheet before any part is judged missing,
    // since a part may sit on a later sheet than the component kept for it.
    QSet<QPair<qint32, qint32>> placed;
    for (const myGraphicsView *view : qAsConst(sheet_views)) {
        for (const myComponent *component : view->components) {
            placed.insert(qMakePair(component->idstamp, component->part));
            // The first component met with a nonzero partcount speaks for its idstamp; its
            // siblings add only their placed pairs.
            if (component->partcount != 0 && !seen.contains(component->idstamp)) {
                seen.insert(component->idstamp);
                kept.append(component);
            }
        }
    }
    QList<unplaced_part> result;
    for (const myComponent *component : qAsConst(kept)) {
        // A part count read from a file is not trusted to bound the loop
        // beyond the sixteen parts a symbol can have.
        const qint32 count = qMin<qint32>(component->partcount, 16);
        // With partcount 4 and parts 1 and 3 placed, this lists 2 and 4. A count of 20 is cut to
        // 16, and a negative one lists nothing.
        for (qint32 d = 1; d <= count; ++d)
            if (!placed.contains(qMakePair(component->idstamp, d)))
                result.append({component->ident, component->idstamp, d});
    }
    return result;
}

// The part number is used as given, not checked against partcount or the parts already placed, so
// the caller must pass one that is valid and free.
bool start_placing_unplaced_part(myGraphicsView *view, qint32 idstamp, qint32 part)
{
    myGraphicsView *source_view = nullptr;
    myComponent *source = nullptr;
    for (myGraphicsView *sheet : qAsConst(sheet_views)) {
        for (myComponent *component : sheet->components) {
            if (component->idstamp == idstamp) {
                source_view = sheet;
                source = component;
            }
        }
    }
    if (!view || !source)
        return false;
    placement_pending = true;
    updates_off_scope updates(view);
    view->deselect_all();
    view->mark_for_move('R');
    {
        // The copy is made on the source sheet, whose selection is left empty.
        current_document_guard guard(source_view, source_view->scene);
        // Clearing first makes the source the only thing selected, so nothing else on that sheet
        // gets into the copy.
        source_view->deselect_all();
        source->set_selected(1);
        source_view->collect_selection_nodes();
        source_view->copy_selection_to_paste_buffer();
        source_view->deselect_all();
    }
    if (paste_components.isEmpty())
        return false;
    myComponent *copy = paste_components.first();
    const QPointF scene_point = view->mapToScene(view->viewport()->mapFromGlobal(QCursor::pos()));
    // Adding 0.5 before the floor rounds to the nearest unit with halves going up: 2.5 gives 3 and
    // -2.5 gives -2.
    cursor_point = QPoint(qFloor(scene_point.x() + 0.5), qFloor(scene_point.y() + 0.5));
    const QPoint snapped = snap_to_grid(view, cursor_point.x(), cursor_point.y());
    // The copy's anchor floats on the snapped cursor.
    paste_origin = copy->anchorpoint;
    move_paste_buffer_to(snapped.x(), snapped.y(), false);
    view->placing_part = 1;
    view->placing_unplaced_part = 1;
    // The copy still carries the source's part number up to here; it is replaced before
    // switch_part_pins is called on the copy.
    copy->part = part;
    view->switch_part_pins(copy, true);
    paste_mode = 'A';
    return true;
}
