/*
 * Leads the user through the board's clean-up candidates, one touching group at a time. The
 * candidates are computed once; each round then selects a group, shows it and asks about it. That
 * selection is the link between the steps: drop_selected takes the selected candidates off the
 * list, and the delete command removes what is selected. Delete and Skip both shorten the list, so
 * the loop ends when it is empty or the user leaves.
 */
#include "canvas/edits/clean_up_board.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "canvas/commands/delete_selection.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/board/board_clean_up.h"
#include "design/board/board_connectivity.h"
#include "design/records/object_data.h"

namespace {
QString clean_up_text(const char *source)
{
    return QCoreApplication::translate("clean_up_board", source);
}

// Selects the first candidate and every candidate that touches it, directly
// or through others, and brings them into view.
void show_next_group(myGraphicsView *view, const QList<object_data *> &candidates)
{
    updates_off_scope updates(view);
    // The list must not be empty. The group field serves as scratch space: all candidates get -1,
    // the first gets 10, and the flood spreads 10 to those it reaches. If A touches B but C stands
    // apart, a start at A selects A and B and leaves C for a later round.
    object_data *first = candidates.first();
    for (object_data *o : candidates)
        o->group = -1;
    first->group = 10;
    flood_group_in_list(candidates, first);
    for (object_data *o : candidates) {
        if (o->group == 10)
            o->set_selected(1);
    }
    view->collect_selection_nodes();
    view->zoom_to_selection();
    scale_view(view, 0.1);
    update_zoom_text(zoom_box);
}

// Where the question opens the first time: in a corner of the view, away
// from the candidates shown in its middle, so that they stay visible.
void place_away_from_selection(QMessageBox &box, myGraphicsView *view)
{
    // The corners below are worked out from the box's size, so it has to be laid out first.
    box.adjustSize();
    const QRect shown = view->viewport()->rect();
    // The selection is mapped to viewport coordinates, the ones the corners use, so that the
    // rectangles can be compared.
    const QRect selection = view->mapFromScene(QRectF(view->selection_rect(view->selection_rect_stale))).boundingRect();
    const QSize size = box.size();
    const int margin = 10;
    const QList<QPoint> corners = {
        shown.topLeft() + QPoint(margin, margin),
        QPoint(shown.right() - size.width() - margin, shown.top() + margin),
        QPoint(shown.left() + margin, shown.bottom() - size.height() - margin),
        QPoint(shown.right() - size.width() - margin, shown.bottom() - size.height() - margin),
    };
    // The top left corner remains the choice when every corner overlaps the selection. In a
    // viewport of 800 by 600 at the origin, a box of 200 by 100 would go to (10, 10) first, then
    // to (589, 10).
    QPoint chosen = corners.first();
    for (const QPoint &corner : corners) {
        if (!QRect(corner, size).intersects(selection)) {
            chosen = corner;
            break;
        }
    }
    box.move(view->viewport()->mapToGlobal(chosen));
}

void drop_selected(QList<object_data *> &candidates)
{
    // Backwards, so that a removal does not shift the indexes still to be visited.
    for (int i = candidates.size() - 1; i >= 0; --i) {
        if (candidates.at(i)->selected)
            candidates.removeAt(i);
    }
}
}  // namespace

void clean_up_board()
{
    myGraphicsView *view = current_view;
    if (!view || view->is_schematic)
        return;
    view->deselect_all();
    QList<object_data *> candidates = clean_up_candidates();
    // Nothing else may be selected when the first group is shown, because the delete command works
    // on the whole selection.
    view->deselect_all();
    QRect last_geometry;
    while (!candidates.isEmpty()) {
        show_next_group(view, candidates);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"), clean_up_text("Clean Up?"));
        QPushButton *remove = box.addButton(clean_up_text("&Delete"), QMessageBox::YesRole);
        QPushButton *skip = box.addButton(clean_up_text("&Skip"), QMessageBox::NoRole);
        QPushButton *leave = box.addButton(clean_up_text("&Exit"), QMessageBox::RejectRole);
        // The Escape key and closing the box count as Exit.
        box.setEscapeButton(leave);
        // From the second group on, the box reopens where the user left it.
        if (last_geometry.isValid())
            box.setGeometry(last_geometry);
        else
            place_away_from_selection(box, view);
        box.exec();
        last_geometry = box.geometry();
        const QAbstractButton *answer = box.clickedButton();
        if (answer == remove) {
            // The candidates are dropped while their selected flags still mark the group, and
            // before the deletion, so that the list keeps no links to objects that have left the
            // board. Skip needs the same order before its deselect_all.
            drop_selected(candidates);
            updates_off_scope updates(view);
            undo_macro_scope macro(view, clean_up_text("Clean Up"));
            view->undo_stack.push(new delete_selection);
        } else if (answer == skip) {
            drop_selected(candidates);
            view->deselect_all();
        } else {
            // Exit leaves the group shown last selected and keeps the deletions already made.
            break;
        }
    }
    updates_off_scope repaint(view);
}
