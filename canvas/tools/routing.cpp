/*
 * Adds the segments of a wire or track being drawn and ends the route. A click or a finishing
 * command sets the press point, connection_add_segment turns the floating route_segment into a
 * document object, and a fresh segment follows unless the route ends. On a board the segment may
 * first pass a clearance check, which the user can answer by stepping back. The view owns
 * route_segment until it is pushed, and the press points, cursor state and ratsnest flags are
 * shared with the rest of the canvas.
 */
#include "canvas/tools/routing.h"

#include <cmath>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "canvas/commands/add_node.h"
#include "canvas/commands/add_object.h"
#include "canvas/commands/connection_insert_node.h"
#include "canvas/tools/snapping.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/program/working_settings.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_object_prop.h"

// Counts the violations the user has accepted. While it is not zero, realtime_check lets further
// segments through without checking them.
quint8 accepted_violations = 0;
// Links to pad nodes owned by the document, filled by collect_ratsnest_candidates and searched by
// find_nearest_ratsnest_target.
QList<node_data *> ratsnest_candidates;

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("win_main", text);
}

// Asks whether a segment with a clearance violation is kept; true for
// "Accept".
bool accept_violation(myGraphicsView *view, bool crossing)
{
    QMessageBox box(crossing ? QMessageBox::Critical : QMessageBox::Warning, QStringLiteral("Ardvin"),
                    crossing ? tr("DRC error: net crossing\nAccept (Enter) or Step Backward (Esc)")
                             : tr("DRC error: low insulation\nAccept (Enter) or Step Backward (Esc)"),
                    QMessageBox::NoButton, view->window());
    QPushButton *accept = box.addButton(tr("&Accept"), QMessageBox::AcceptRole);
    QPushButton *back = box.addButton(tr("&Step Backward."), QMessageBox::RejectRole);
    box.setDefaultButton(accept);
    box.setEscapeButton(back);
    box.exec();
    // Closing the box without a choice counts as the escape button and so as stepping back.
    return box.clickedButton() == accept;
}

// The realtime clearance check of the board segment being added; false
// when the user steps back.
bool realtime_check(myGraphicsView *view, object_data *segment)
{
    // The segment is not in the document yet, so its rectangle is set here: its ends' bounds,
    // widened by half the pen width on each side. Ends (100, 50) and (300, 50) with width 20 give
    // left 90, top 40, width 220 and height 20.
    const qint64 w = qint64(segment->penwidth);
    const qint64 x1 = std::min(segment->point1.x(), segment->point2.x());
    const qint64 x2 = std::max(segment->point1.x(), segment->point2.x());
    const qint64 y1 = std::min(segment->point1.y(), segment->point2.y());
    const qint64 y2 = std::max(segment->point1.y(), segment->point2.y());
    segment->rect = QRect(int(x1 - w / 2), int(y1 - w / 2), int(x2 - x1 + w), int(y2 - y1 + w));
    // A route from a pad without a net carries no net: its own start pad
    // is then no copper of another net.
    segment->net = view->route_net < 0 ? 0 : view->route_net;
    if (accepted_violations != 0)
        return true;
    const realtime_finding found = realtime_clearance_check(segment, low_insulation_check);
    if (found == realtime_finding::clear)
        return true;
    const bool crossing = found == realtime_finding::crossing;
    if (!accept_violation(view, crossing))
        return false;
    accepted_violations += 1;
    return true;
}

// How many list positions ahead an object is prefetched.
constexpr int junction_ahead = 32;

// Reads the object itself to find its nodes, which is why it is called at half the distance: by
// then the earlier prefetch should have brought the object in.
void ask_for_track_nodes(const object_data *o)
{
    if (o->kind != kind_wire)
        return;
    if (o->node1)
        __builtin_prefetch(o->node1);
    if (o->node2)
        __builtin_prefetch(o->node2);
}

// The position strictly between a and b on one axis.
bool strictly_between(qint32 a, qint32 v, qint32 b)
{
    // Works in both directions and leaves out the ends: 20 lies between 10 and 30 and between 30
    // and 10, but 10 does not.
    return (a < v && v < b) || (b < v && v < a);
}
}  // namespace

// The net of an owning pad or via, if positive, overrides the node's own. No net is returned as
// -1, which realtime_check turns back into 0 and which keeps collect_ratsnest_candidates from
// seeking targets.
qint32 route_start_net(const node_data *node)
{
    qint32 net = node->net;
    const object_data *copper = node->owner;
    if (copper && (copper->kind == kind_pad || copper->kind == kind_via) && copper->net > 0)
        net = copper->net;
    return net == 0 ? -1 : net;
}

// With a node at the end, identity decides and not position; only without one are the two points
// compared.
bool route_segment_is_empty()
{
    if (press_node)
        return press_node == previous_press_node;
    return press_point == previous_press_point;
}

// Splits the first wire on the active layer that passes straight through the node, and tells
// whether one was found. Only horizontal and vertical wires are considered.
bool connection_check_junction(myGraphicsView *view, node_data *node)
{
    const qint32 x = node->point.x();
    const qint32 y = node->point.y();
    const QList<object_data *> objects = view->scene->object_list;
    // A large board's objects do not fit the caches: each is asked for
    // junction_ahead positions early, and a track's nodes half as many.
    const int count = objects.size();
    for (int i = 0; i < count; ++i) {
        if (i + junction_ahead < count) {
            const object_data *ahead = objects.at(i + junction_ahead);
            __builtin_prefetch(ahead);
            // Asks for the last byte of node2 as well, since the record's fields up to there may
            // reach into a further cache line.
            __builtin_prefetch(reinterpret_cast<const char *>(&ahead->node2 + 1) - 1);
        }
        if (i + junction_ahead / 2 < count)
            ask_for_track_nodes(objects.at(i + junction_ahead / 2));
        object_data *wire = objects.at(i);
        // The segment being drawn is left out, as are wires lacking an end node, whose positions
        // are read below.
        if (wire->kind != kind_wire || wire == view->route_segment || !wire->node1 || !wire->node2)
            continue;
        if (!wire->on_layers(qint8(view->active_layer), qint8(view->active_layer)))
            continue;
        const QPoint a = wire->node1->point;
        const QPoint b = wire->node2->point;
        // A wire from (0, 50) to (100, 50) passes through (40, 50) but not through (0, 50), where
        // it merely ends.
        const bool through = (a.y() == y && b.y() == y && strictly_between(a.x(), x, b.x()))
                             || (a.x() == x && b.x() == x && strictly_between(a.y(), y, b.y()));
        if (!through)
            continue;
        // The push changes the document's objects, so the search stops here; a second wire through
        // the same point is left whole.
        view->undo_stack.push(new connection_insert_node(wire, node));
        return true;
    }
    return false;
}

// Returns true when the segment was added, and false when there is none, it has no length, or the
// user steps back. In the false cases nothing has been pushed and the view keeps its segment. With
// finishing set, ending the route is left to the caller.
bool connection_add_segment(myGraphicsView *view, bool finishing)
{
    object_data *segment = view->route_segment;
    if (!segment || route_segment_is_empty())
        return false;
    current_document_guard guard(view, view->scene);
    // The check comes before the macro and the nodes, so that stepping back has nothing to undo.
    if (!view->is_schematic) {
        segment->point1 = previous_press_point;
        segment->point2 = press_point;
        if (realtime_drc_enabled && !realtime_check(view, segment))
            return false;
    }
    updates_off_scope updates(view);
    // The macro is opened with the first segment and left open here, so later segments join the
    // same undo step.
    const bool first_segment = !view->route_macro_open;
    if (first_segment) {
        view->undo_stack.beginMacro(tool_action_text(tool_connection));
        view->route_macro_open = 1;
    }
    if (!previous_press_node) {
        auto *node = new node_data;
        node->point = previous_press_point;
        node->highlight = 1;
        previous_press_node = node;
        view->undo_stack.push(new add_node(node));
        // Only the start of the whole route can land unnoticed on an existing wire; the end of
        // each later segment is checked when its node is made.
        if (first_segment)
            connection_check_junction(view, node);
    }
    segment->node1 = previous_press_node;
    // Stays true when the click hit an existing node. A new node ends the route only if it lands
    // on a wire; in free space the route goes on.
    bool ends = true;
    if (!press_node) {
        auto *node = new node_data;
        node->point = press_point;
        node->highlight = 1;
        // The new node inherits the net of the segment's start, so the net is carried along the
        // route.
        node->net = segment->node1->net;
        press_node = node;
        view->undo_stack.push(new add_node(node));
        ends = connection_check_junction(view, node);
    }
    segment->node2 = press_node;
    // The ends are taken from the nodes, so wire and nodes meet exactly.
    segment->point1 = segment->node1->point;
    segment->point2 = segment->node2->point;
    segment->highlight = 1;
    segment->update_geometry();
    // The command takes the segment (and links it into its nodes' wire
    // lists); the view no longer owns it.
    view->route_segment = nullptr;
    view->undo_stack.push(new add_object(segment));
    if (ends && !finishing) {
        net_highlight_on = 0;
        view->deselect_all();
        view->escape();
        return true;
    }
    if (!finishing) {
        // The guide now has to start from the end just placed.
        if (!view->is_schematic && dynamic_ratsnest_on)
            find_nearest_ratsnest_target(press_node);
        // The next segment starts with no length at the click and takes over the layer and the
        // whole-number part of the width: 12.7 becomes 12.
        auto *next = new object_data(kind_wire);
        next->layer = next->layerto = view->active_layer;
        next->point1 = press_point;
        next->point2 = press_point;
        next->penwidth = std::trunc(segment->penwidth);
        view->route_segment = next;
    }
    view->deselect_all();
    return true;
}

namespace {
// Steps 1 and 2 of both finishing commands: the right-click point becomes
// the segment end; false (the route ended) when the segment has no length.
bool finish_click(myGraphicsView *view)
{
    // The cursor must be updated first, because the click is registered from the state it leaves.
    view->update_cursor_point(context_point.x(), context_point.y());
    view->register_click(context_point.x(), context_point.y());
    if (!route_segment_is_empty())
        return true;
    net_highlight_on = 0;
    dynamic_ratsnest_on = 0;
    view->escape();
    return false;
}

// Undoes the registered click after a refused segment: the press position returns to the segment's
// start, and the view still holds the segment, so drawing can go on.
void step_back()
{
    press_point = previous_press_point;
    press_node = previous_press_node;
}
}  // namespace

// Does nothing unless a route is being drawn. A click without length ends the route without a
// further segment; a refused segment leaves it running.
void connection_finish_here(myGraphicsView *view)
{
    if (!placement_pending || !view->route_segment)
        return;
    if (!finish_click(view))
        return;
    if (!connection_add_segment(view, true)) {
        step_back();
        return;
    }
    net_highlight_on = 0;
    dynamic_ratsnest_on = 0;
    view->escape();
}

void connection_finish_on_via(myGraphicsView *view)
{
    if (!placement_pending || !view->route_segment)
        return;
    if (view->is_schematic) {
        // A sheet has no vias.
        connection_finish_here(view);
        return;
    }
    if (!finish_click(view))
        return;
    // The node found at the right-click point before the segment is added.
    node_data *const end_node = cursor_node;
    const QPoint end_point = cursor_point;
    if (!connection_add_segment(view, true)) {
        step_back();
        return;
    }
    net_highlight_on = 0;
    dynamic_ratsnest_on = 0;
    {
        // The inner block ends the guard and turns updates on again before escape() runs.
        current_document_guard guard(view, view->scene);
        updates_off_scope updates(view);
        auto *via = new object_data(kind_via);
        via->number = 0;
        via->point1 = end_point;
        via->layer = pcb_via_layer_from;
        via->layerto = pcb_via_layer_to;
        via->width = via->height = pcb_via_width;
        via->drill = pcb_via_drill;
        via->shape = 0;
        // A free node at the click becomes the via's node. A node that already has an owner, such
        // as a pad, cannot take a second one, so the via gets its own node at the same point.
        if (end_node && !end_node->owner) {
            // add_object makes the via the junction's owner (and gives the
            // junction back its free state on undo).
            via->node1 = end_node;
        } else {
            auto *node = new node_data;
            node->point = end_point;
            via->node1 = node;
            // Pushed before the via that uses it, so undo removes the via first.
            view->undo_stack.push(new add_node(node));
        }
        view->undo_stack.push(new add_object(via));
        view->deselect_all();
    }
    // The route is ended only after the via is on the undo stack.
    view->escape();
}

// True means that a route was being drawn and the request was handled, even if the dialog was
// cancelled.
bool route_wire_width(myGraphicsView *view)
{
    if (view->tool != tool_connection || !placement_pending || !view->route_segment)
        return false;
    win_object_prop dialog(message_box_parent(), standard_dialog_flags(), view->route_segment);
    // The segment is looked up again because the dialog's event loop may have ended the route. No
    // undo command is needed, as the segment is not in the document yet; later segments inherit
    // the width.
    if (dialog.exec() == QDialog::Accepted && view->route_segment)
        view->route_segment->penwidth = dialog.penwidth;
    return true;
}

void collect_ratsnest_candidates(myGraphicsView *view, node_data *node)
{
    // Clearing comes before the early return, so targets of an earlier route cannot linger.
    ratsnest_candidates.clear();
    dynamic_ratsnest_on = 0;
    // Without a net there is nothing to join.
    if (!node || !node->owner || node->owner->kind != kind_pad || view->route_net <= 0)
        return;
    current_document_guard guard(view, view->scene);
    // Groups are renumbered before any is read. Pads of the same net in another group are those
    // the start pad is not yet joined to by copper.
    number_copper_groups();
    const qint32 start_group = node->owner->group;
    for (object_data *pad : qAsConst(view->scene->object_list)) {
        if (pad->kind == kind_pad && pad->node1 && pad->net == view->route_net && pad->group != start_group)
            ratsnest_candidates.append(pad->node1);
    }
    dynamic_ratsnest_on = ratsnest_candidates.isEmpty() ? 0 : 1;
}

// Compares squared distances, which order like the distances themselves: offsets (30, 40) give
// 2500 and beat (60, 0) with 3600. The first of equally near pads wins, and an empty list leaves
// ratsnest_target as it was.
void find_nearest_ratsnest_target(const node_data *node)
{
    if (!node)
        return;
    qint64 best = 9000000000000000000LL;
    for (const node_data *c : qAsConst(ratsnest_candidates)) {
        const qint64 dx = qint64(c->point.x()) - node->point.x();
        const qint64 dy = qint64(c->point.y()) - node->point.y();
        const qint64 d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            ratsnest_target = c->point;
        }
    }
}
