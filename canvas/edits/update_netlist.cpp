#include "canvas/edits/update_netlist.h"

#include <QCoreApplication>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <limits>

#include "canvas/commands/add_footprint.h"
#include "canvas/commands/change_component_ident_and_value.h"
#include "canvas/commands/change_pad_net_id.h"
#include "canvas/commands/change_plane_hatch.h"
#include "canvas/commands/command_support.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/commands/keep_plane_sketch.h"
#include "canvas/edits/part_update.h"
#include "canvas/edits/removal_preparation.h"
#include "canvas/tools/snapping.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/geometry_bridge.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/component_links.h"
#include "design/board/ground_plane_fill.h"
#include "design/board/netlist.h"
#include "design/board/ratsnest.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/library_paths.h"
#include "design/stored/stored_limits.h"

namespace {

QString update_text(const char *source)
{
    return QCoreApplication::translate("update_netlist", source);
}

QList<view_data *> sheet_records_of_views()
{
    QList<view_data *> sheets;
    for (myGraphicsView *sheet : qAsConst(sheet_views))
        sheets.append(sheet);
    return sheets;
}

// Footprints of components that are gone or name another footprint file
// leave the board, with the track runs on their pads.
void remove_stale_footprints(myGraphicsView *view, netlist_report_sink &report)
{
    QList<myComponent *> stale;
    QSet<const myComponent *> let_go;
    for (myComponent *footprint : qAsConst(view->components)) {
        if (footprint->idstamp <= 0)
            continue;
        myComponent *component = footprint->counterpart;
        if (component && component->footprintlink == footprint->footprintlink)
            continue;
        stale.append(footprint);
        if (component)
            let_go.insert(footprint);
    }
    select_components(stale, 1);
    // Every part of a component lets go of its footprint that leaves, so
    // that none of them keeps a link to it.
    if (!let_go.isEmpty()) {
        for (myGraphicsView *sheet : qAsConst(sheet_views)) {
            for (myComponent *part : qAsConst(sheet->components)) {
                if (let_go.contains(part->counterpart) && part->idstamp == part->counterpart->idstamp)
                    part->counterpart = nullptr;
            }
        }
    }
    if (view->selected_components.isEmpty())
        return;
    for (const myComponent *footprint : qAsConst(view->selected_components))
        report.add_message(update_text("Removed %1.").arg(footprint->ident), 'W');
    view->collect_selection_nodes();
    prepare_board_delete();
    view->undo_stack.push(new delete_selection);
}

void update_idents_and_values(myGraphicsView *view)
{
    const QList<myComponent *> footprints = view->components;
    for (myComponent *footprint : footprints) {
        const myComponent *component = footprint->counterpart;
        if (footprint->idstamp <= 0 || !component)
            continue;
        if (footprint->ident != component->ident || footprint->value != component->value)
            view->undo_stack.push(new change_component_ident_and_value(footprint, component->ident, component->value));
    }
}

// Loads and adds the footprint of every component without one; answers the
// footprints added, in order.
QList<myComponent *> add_missing_footprints(myGraphicsView *view, netlist_report_sink &report)
{
    QList<myComponent *> added;
    const QList<myGraphicsView *> sheets = sheet_views;
    for (myGraphicsView *sheet : sheets) {
        const QList<myComponent *> components = sheet->components;
        for (myComponent *c : components) {
            if (c->counterpart)
                continue;
            if (c->footprintlink.isEmpty()) {
                report.add_message(update_text("Component %1 has no footprint.").arg(c->ident), 'W');
                continue;
            }
            const QString path = footprint_file_path(c->footprintlink);
            if (path.isEmpty()) {
                report.add_message(update_text("Footprint of component %1 not found.").arg(c->ident), 'E');
                continue;
            }
            if (!load_library_file(path, file_type, 0) || library_preview_view->components.isEmpty())
                continue;  // the reader has said why
            if (!c->pins_match_pads(library_preview_view->components.first())) {
                report.add_message(
                    update_text("Component %1 has a wrong footprint: pad numbers incompatible.").arg(c->ident), 'E');
                continue;
            }
            auto *command = new add_footprint(c);
            myComponent *footprint = command->footprint_added();
            view->undo_stack.push(command);
            if (!footprint)
                continue;
            for (object_data *object : qAsConst(footprint->objects))
                refresh_geometry(object);
            footprint->update_rect();
            added.append(footprint);
            report.add_message(update_text("Added %1.").arg(c->ident), 'W');
            if (c->partcount > 1)
                part_update_all(c);
        }
    }
    return added;
}

// Moves a footprint by (dx, dy): its anchor, its objects' points, and each
// node of its objects once, however many objects share it.
void move_footprint(myComponent *footprint, qint32 dx, qint32 dy)
{
    footprint->move_by(dx, dy);
    QSet<node_data *> moved;
    for (object_data *object : qAsConst(footprint->objects)) {
        for (node_data *node : {object->node1, object->node2}) {
            if (node && !moved.contains(node)) {
                moved.insert(node);
                node->point += QPoint(dx, dy);
            }
        }
    }
    for (object_data *object : qAsConst(footprint->objects))
        refresh_geometry(object);
    footprint->update_rect();
}

// How far a footprint may move with every coordinate it stores (its anchor,
// its objects' points and their nodes) within the range a file holds.
struct move_bounds {
    qint64 low_x, high_x, low_y, high_y;
};

move_bounds stored_move_bounds(const myComponent *footprint)
{
    qint64 min_x = footprint->anchorpoint.x();
    qint64 max_x = min_x;
    qint64 min_y = footprint->anchorpoint.y();
    qint64 max_y = min_y;
    const auto take = [&](const QPoint &p) {
        min_x = std::min<qint64>(min_x, p.x());
        max_x = std::max<qint64>(max_x, p.x());
        min_y = std::min<qint64>(min_y, p.y());
        max_y = std::max<qint64>(max_y, p.y());
    };
    for (const object_data *object : qAsConst(footprint->objects)) {
        take(object->point1);
        take(object->point2);
        for (const QPoint &p : object->points)
            take(p);
        for (const node_data *node : {object->node1, object->node2}) {
            if (node)
                take(node->point);
        }
    }
    return {-stored_coordinate_limit - min_x, stored_coordinate_limit - max_x, -stored_coordinate_limit - min_y,
            stored_coordinate_limit - max_y};
}

qint32 within(qint64 v, qint64 low, qint64 high)
{
    // A footprint read from a file lies within the range: it may stay.
    if (low > high)
        return 0;
    return qint32(std::clamp(v, low, high));
}

qint32 to_int(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// The new footprints, tallest first, in rows of about 4 inches from the
// start point upward, each row 5000 above the tallest footprint below. A
// footprint that would stand where a file cannot hold its coordinates is
// moved only as far as they stay within the range, and named.
void place_footprints(myGraphicsView *view, QList<myComponent *> footprints, QPoint start, netlist_report_sink &report)
{
    std::stable_sort(footprints.begin(), footprints.end(), [](const myComponent *a, const myComponent *b) {
        return qint64(a->rect.bottom()) - a->rect.top() > qint64(b->rect.bottom()) - b->rect.top();
    });
    qint64 x = 0;
    qint64 y = 0;
    qint64 row_height = 0;
    for (myComponent *footprint : qAsConst(footprints)) {
        const QRect r = footprint->rect;
        if (x > 400000) {
            x = 0;
            y -= row_height + 5000;
            row_height = 0;
        }
        const QPoint cursor = snap_to_nearest_grid_line(view, to_int(x - r.left()), to_int(y - r.bottom()));
        const QPoint offset =
            snap_to_grid(view, to_int(qint64(cursor.x()) + start.x()), to_int(qint64(cursor.y()) + start.y()));
        const move_bounds bounds = stored_move_bounds(footprint);
        const qint32 dx = within(offset.x(), bounds.low_x, bounds.high_x);
        const qint32 dy = within(offset.y(), bounds.low_y, bounds.high_y);
        if (dx != offset.x() || dy != offset.y())
            report.add_message(
                update_text("Footprint %1 placed where its coordinates stay within the range a file holds.")
                    .arg(footprint->ident),
                'W');
        move_footprint(footprint, dx, dy);
        x += qint64(r.right()) - r.left() + 5001;
        row_height = std::max(row_height, qint64(r.bottom()) - r.top() + 1);
    }
}

QPoint placement_start(myGraphicsView *view)
{
    QRect content;
    for (const object_data *object : qAsConst(view->scene->object_list))
        content = content.united(object->rect);
    return snap_to_nearest_grid_line(view, content.left(), content.top());
}

// Free copper in conflict leaves; footprints in conflict are reported.
void remove_conflicts(myGraphicsView *view, netlist_report_sink &report)
{
    QList<myComponent *> footprints;
    QList<object_data *> objects;
    for (object_data *object : qAsConst(view->scene->object_list)) {
        if (object->net >= 0)
            continue;
        if (object->owner)
            footprints.append(object->owner);
        else
            objects.append(object);
    }
    select_components(footprints, 1);
    select_objects(objects, 1);
    if (!view->selected_objects.isEmpty())
        report.add_message(update_text("DRC error. Removed %1 object(s).").arg(view->selected_objects.size()), 'W');
    if (!view->selected_components.isEmpty()) {
        for (const myComponent *footprint : qAsConst(view->selected_components))
            report.add_message(update_text("DRC error. %1 collision.").arg(footprint->ident), 'W');
        select_components(view->components, 0);
    }
    view->collect_selection_nodes();
    prepare_board_delete();
    view->undo_stack.push(new delete_selection);
}

// Fills every plane; answers each plane with the hatch it had before. A
// plane the fill gives up on is named: it is left without copper.
QVector<QPair<object_data *, QVector<QPoint>>> fill_ground_planes(myGraphicsView *view, netlist_report_sink &report)
{
    QVector<QPair<object_data *, QVector<QPoint>>> former;
    for (object_data *object : qAsConst(view->scene->object_list)) {
        if (object->kind != kind_groundplane)
            continue;
        former.append({object, object->lines});
        const plane_fill_result result = ground_plane_fill(object, ground_plane_net(object->text, netlist_entries));
        // A plane the fill gives up on is a fault of the fill; one left
        // without copper by the board is the user's to mend.
        if (result != plane_fill_result::copper)
            report.add_message(
                ground_plane_no_copper_text(object, result, ground_plane_net_found(object->text, netlist_entries)),
                result == plane_fill_result::too_large ? 'E' : 'W');
    }
    return former;
}

// The new hatches become commands, after every other change of the update,
// so that undo gives the former hatch back and redo leaves the hatches
// current.
void push_new_hatches(myGraphicsView *view, const QVector<QPair<object_data *, QVector<QPoint>>> &former)
{
    for (const auto &plane : former) {
        const QVector<QPoint> hatch = plane.first->lines;
        plane.first->lines = plane.second;
        view->undo_stack.push(new change_plane_hatch(plane.first, hatch));
    }
}

}  // namespace

void assign_pad_net_ids()
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    const QList<node_data *> nodes = view->nodes;
    for (node_data *node : nodes) {
        // Connectivity gives the other nodes their marks directly after
        // this: a command for each, though its mark is 0 now, takes the
        // mark back on undo and gives it again on redo.
        const bool pad = node->owner && node->owner->kind == kind_pad;
        if (node->net != 0 || !pad)
            view->undo_stack.push(new change_pad_net_id(0, node));
    }
    for (const netlist_entry &entry : qAsConst(netlist_entries)) {
        if (entry.pad && entry.pad->node1)
            view->undo_stack.push(new change_pad_net_id(entry.net, entry.pad->node1));
    }
}

void update_netlist(netlist_report_sink &report, const QString &macro_text)
{
    myGraphicsView *view = current_view;
    if (!view || view != board_view || !current_scene)
        return;
    if (placement_pending)
        view->escape();
    {
        undo_macro_scope macro(view, macro_text);
        view->undo_stack.push(new keep_plane_sketch);
        updates_off_scope updates(view);
        view->deselect_all();
        view->mark_for_move('R');
        link_components_to_footprints(sheet_records_of_views(), view);

        remove_stale_footprints(view, report);
        update_idents_and_values(view);
        const QPoint start = placement_start(view);
        const QList<myComponent *> added = add_missing_footprints(view, report);
        if (!added.isEmpty())
            place_footprints(view, added, start, report);

        netlist_entries = build_netlist(sheet_records_of_views(), view);
        assign_pad_net_ids();
        update_board_connectivity();
        const auto former_hatches = fill_ground_planes(view, report);
        remove_conflicts(view, report);
        push_new_hatches(view, former_hatches);

        rebuild_ratsnest();
        view->ground_plane_sketch = 0;
        view->zoom_to_all();
    }
    // The preparations were for these removals, not for a move to come.
    move_prepared = 0;
}
