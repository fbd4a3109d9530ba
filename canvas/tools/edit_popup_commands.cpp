/*
 * Runs the edit menus' commands on the current view and ends a drawn outline. Each command takes
 * the view's hover links, checks that they still belong to the current document, and pushes undo
 * commands inside one macro while view updates are off. Inserting a node also writes the shared
 * press_point and press_node. Checks come before the macro is opened, so a command with nothing to
 * do leaves no empty entry on the undo stack.
 */
#include "canvas/tools/edit_popup_commands.h"

#include <QCoreApplication>
#include <cmath>

#include "canvas/commands/add_node.h"
#include "canvas/commands/add_object.h"
#include "canvas/commands/change_obj_prop.h"
#include "canvas/commands/connection_insert_node.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/commands/pol_del_node.h"
#include "canvas/commands/pol_insert_node.h"
#include "canvas/commands/rotate_obj.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/program/working_settings.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_object_prop.h"

namespace {
// View updates off for a scope.
class updates_off {
public:
    explicit updates_off(myGraphicsView *view_) : view(view_) { view->setUpdatesEnabled(false); }
    ~updates_off() { view->setUpdatesEnabled(true); }
    updates_off(const updates_off &) = delete;
    updates_off &operator=(const updates_off &) = delete;

private:
    myGraphicsView *view;
};

// One undo macro for a scope.
class macro_scope {
public:
    macro_scope(myGraphicsView *view_, const QString &text) : view(view_) { view->undo_stack.beginMacro(text); }
    ~macro_scope() { view->undo_stack.endMacro(); }
    macro_scope(const macro_scope &) = delete;
    macro_scope &operator=(const macro_scope &) = delete;

private:
    myGraphicsView *view;
};
}  // namespace

// Compares only the pointer value with the document's list and never reads the object, so a link
// left over from a removed object can be tested. Null, or no current document, gives false.
static bool in_scene(const object_data *object)
{
    return object && current_scene && current_scene->object_list.contains(const_cast<object_data *>(object));
}

// Tells whether an outline can lose one point: a polyline must keep 2, so it needs 3 now; other
// outlines must keep 3, so they need 4.
static bool keeps_enough_points(const object_data *shape)
{
    return shape->points.size() >= (shape->kind == kind_polyline ? 3 : 4);
}

// Snaps a scene point with grid snapping only (no node catching).
static void snap_on_grid(myGraphicsView *view, const QPoint &p, QPoint &point, node_data *&node)
{
    // The snapping mode is a program-wide setting, so it is changed for this one call and put back
    // at once.
    const qint8 saved = pcb_grid_snap;
    pcb_grid_snap = 'G';
    view->snap_point(p.x(), p.y(), point, node);
    pcb_grid_snap = saved;
}

// The scene point under the place where the menu was opened, rounded
// (halves toward positive infinity).
static QPoint menu_scene_point(myGraphicsView *view)
{
    const QPoint widget = view->mapFromGlobal(view->menu_screen_pos);
    const QPointF scene = view->mapToScene(widget);
    // Adding a half and taking the floor treats both signs alike: 2.5 becomes 3 and -2.5 becomes
    // -2.
    return QPoint(qint32(std::floor(scene.x() + 0.5)), qint32(std::floor(scene.y() + 0.5)));
}

// The free grid point nearest to p: the snapped point itself when no node
// sits there, else the nearest point of the surrounding grid rings that
// holds none (ties go to the upper, then the left one). Deterministic; a
// ring beyond the number of nodes always holds a free point.
static void nearest_free_grid_point(myGraphicsView *view, const QPoint &p, QPoint &point, node_data *&node)
{
    snap_on_grid(view, p, point, node);
    if (!node)
        return;
    const QPoint centre = point;
    const double step = snap_step(view);
    bool found = false;
    qint64 best_d2 = 0;
    QPoint best;
    const int last_ring = view->nodes.size() + 1;
    for (int ring = 1; ring <= last_ring; ++ring) {
        // p lies within half a diagonal step of the centre, so every point
        // of this ring is at least (ring - 0.75) steps away from it.
        const double reach = (ring - 0.75) * step;
        // Stops once no point of this ring can beat the best one. With a step of 100 and a best
        // distance of 100, ring 2 reaches at least 125, and 15625 > 10000 ends the search.
        if (found && reach * reach > double(best_d2))
            break;
        for (int j = -ring; j <= ring; ++j) {
            for (int i = -ring; i <= ring; ++i) {
                // Skips the inside of the square, which earlier rings have covered: ring 2 visits
                // 16 of its 25 positions.
                if (std::abs(i) != ring && std::abs(j) != ring)
                    continue;
                // Each offset is computed from the centre and rounded once, so a fractional step
                // adds no growing error: with a step of 12.7, i = 3 gives 38.
                const QPoint raw(centre.x() + qint32(std::llround(i * step)),
                                 centre.y() + qint32(std::llround(j * step)));
                QPoint candidate;
                node_data *there = nullptr;
                // Snapping again puts the rounded position back on the grid and reports a node
                // already sitting there.
                snap_on_grid(view, raw, candidate, there);
                if (there)
                    continue;
                // Distances are measured from the asked point p, not from the ring's centre, and
                // in 64 bits because the squares outgrow 32.
                const qint64 ddx = qint64(candidate.x()) - p.x();
                const qint64 ddy = qint64(candidate.y()) - p.y();
                const qint64 d2 = ddx * ddx + ddy * ddy;
                // The strict comparison keeps the first of equally near points; the upper-left
                // order of ties rests on it and on the direction of both loops.
                if (!found || d2 < best_d2) {
                    found = true;
                    best_d2 = d2;
                    best = candidate;
                }
            }
        }
    }
    if (found) {
        point = best;
        node = nullptr;
    }
}

// A hovered wire takes precedence over a hovered outline. Without either in the current document
// nothing happens.
void edit_node_insert(const QString &macro_text)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    object_data *wire = in_scene(view->hover_wire) ? view->hover_wire : nullptr;
    object_data *shape = in_scene(view->hover_shape) ? view->hover_shape : nullptr;
    if (!wire && !shape)
        return;
    // Declared before the macro and so destroyed after it: the macro is closed before the view may
    // repaint.
    updates_off off(view);
    macro_scope macro(view, macro_text);
    const QPoint at = menu_scene_point(view);
    if (wire) {
        nearest_free_grid_point(view, at, press_point, press_node);
        auto *node = new node_data;
        node->point = press_point;
        // The node goes on the stack before the split that uses it, so undo, running backwards,
        // takes back the split first.
        view->undo_stack.push(new add_node(node));
        view->undo_stack.push(new connection_insert_node(wire, node));
    } else {
        snap_on_grid(view, at, press_point, press_node);
        view->undo_stack.push(new pol_insert_node(shape, view->hover_index, press_point.x(), press_point.y()));
    }
}

// Deletes the hovered wire node if there is one, else the hovered vertex. A vertex goes only if
// the outline keeps enough points without it.
void edit_node_delete(const QString &macro_text)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    object_data *wire = in_scene(view->hover_wire) ? view->hover_wire : nullptr;
    node_data *n = wire ? view->hover_node : nullptr;
    if (n && !view->nodes.contains(n))
        n = nullptr;
    object_data *shape = in_scene(view->hover_shape) ? view->hover_shape : nullptr;
    // The hover index alone is not enough, as it can also stand for a segment (see
    // edit_node_insert).
    if (shape && (!view->hover_on_vertex || !keeps_enough_points(shape)))
        shape = nullptr;
    if (!n && !shape)
        return;
    updates_off off(view);
    // The node branch below deletes by selection, so whatever the user had selected must be out of
    // it first.
    view->deselect_all();
    macro_scope macro(view, macro_text);
    if (n) {
        // Only a free node with exactly two wires is a plain corner. A node with an owner, or with
        // another number of wires, loses its wires without a replacement.
        if (n->connected.size() == 2 && !n->owner) {
            const object_data *w1 = n->connected.first();
            const object_data *w2 = n->connected.last();
            // Finds the far end of each wire, whichever way round it was drawn: wires A-N and N-B
            // give A and B, and the merged wire runs A-B.
            node_data *a = w1->node1 != n ? w1->node1 : w1->node2;
            node_data *b = w2->node1 != n ? w2->node1 : w2->node2;
            // Two wires that leave the corner toward the same node would
            // merge into a wire of no length: they just go.
            if (a && b && a != b && a != n && b != n) {
                auto *merged = new object_data(kind_wire);
                // The merged wire takes its layers and width from the first wire, even where the
                // second one differs.
                merged->layer = w1->layer;
                merged->layerto = w1->layerto;
                merged->penwidth = w1->penwidth;
                merged->node1 = a;
                merged->node2 = b;
                refresh_geometry(merged);
                view->undo_stack.push(new add_object(merged));
                view->deselect_all();
            }
        }
        // The merged wire is not in this list, because its ends are the two far nodes, so only the
        // old wires are selected for deletion.
        const QList<object_data *> wires = n->connected;
        for (object_data *w : wires)
            w->set_selected(1);
        view->collect_selection_nodes();
        view->undo_stack.push(new delete_selection);
        // The hover links are dropped because their records have just left the document.
        view->hover_wire = nullptr;
        view->hover_node = nullptr;
    } else {
        view->undo_stack.push(new pol_del_node(shape, view->hover_index));
        view->hover_shape = nullptr;
    }
}

void edit_component_rotate(quint8 direction, const QString &macro_text)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    // The ident text wins over the value text. Turning about the text's own point1 leaves its
    // anchor in place.
    object_data *target = view->hover_ident ? view->hover_ident : view->hover_value;
    if (!in_scene(target))
        return;
    updates_off off(view);
    macro_scope macro(view, macro_text);
    view->undo_stack.push(new rotate_obj(target->point1.x(), target->point1.y(), target, direction));
}

void edit_component_rotate_r(const QString &macro_text)
{
    edit_component_rotate(1, macro_text);
}

void edit_component_rotate_l(const QString &macro_text)
{
    edit_component_rotate(0, macro_text);
}

// Applies given values without a dialog; the overload below asks the user first.
void edit_component_pad(const object_property_values &values)
{
    myGraphicsView *view = current_view;
    if (!view || !in_scene(view->hover_pad))
        return;
    updates_off off(view);
    macro_scope macro(view, QCoreApplication::translate("win_main", "Change Pad Properties"));
    view->undo_stack.push(new change_obj_prop(view->hover_pad, values));
}

void edit_component_pad()
{
    myGraphicsView *view = current_view;
    if (!view || !in_scene(view->hover_pad))
        return;
    object_data *pad = view->hover_pad;
    win_object_prop dialog(message_box_parent(), standard_dialog_flags(), pad);
    if (dialog.exec() != QDialog::Accepted || !dialog.is_changed())
        return;
    // The dialog runs its own event loop, in which the document can change, so view and pad are
    // checked again before the pad is used.
    if (current_view != view || !in_scene(pad))
        return;
    updates_off off(view);
    macro_scope macro(view, QCoreApplication::translate("win_main", "Change Pad Properties"));
    view->undo_stack.push(new change_obj_prop(pad, dialog));
}

void line_exit(const QString &polyline_text, const QString &polygon_text)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    view->escape();
    object_data **drawing = nullptr;
    int needed = 0;
    const QString *text = nullptr;
    switch (view->tool) {
    case tool_polyline:
        drawing = &view->drawing_polyline;
        // Counts the last point too, which is removed before the commit: a polyline with 3 points
        // is kept with 2 vertices, a polygon with 4 is kept with 3.
        needed = 3;
        text = &polyline_text;
        break;
    case tool_polygon:
    case tool_ground_plane:
        drawing = &view->drawing_polygon;
        needed = 4;
        text = &polygon_text;
        break;
    default:
        return;
    }
    // The view's link is cleared before the outline is either deleted or handed to the undo
    // command, so the view never keeps a second link to it.
    object_data *outline = *drawing;
    if (!outline)
        return;
    *drawing = nullptr;
    if (outline->points.size() < needed) {
        delete outline;  // never part of the document
        return;
    }
    // The geometry is refreshed after the last point goes, so that it matches the points that are
    // committed.
    outline->points.removeLast();
    refresh_geometry(outline);
    macro_scope macro(view, *text);
    view->undo_stack.push(new add_object(outline));
}
