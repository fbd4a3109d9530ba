// The view's side of the clipboard and the paste buffer: the deep copy of
// the selection, the commit of the buffer with its idstamps, the part by
// part placing of multi-part symbols, the add tool that floats and drops
// the buffer, and the centre of the transforms.

#include <QHash>

#include "canvas/commands/add_component.h"
#include "canvas/commands/add_node.h"
#include "canvas/commands/add_object.h"
#include "canvas/edits/clipboard_lists.h"
#include "canvas/edits/record_copies.h"
#include "canvas/tools/numbering.h"
#include "canvas/tools/paste_buffer.h"
#include "canvas/tools/snapping.h"
#include "canvas/tools/tool_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/selection_topology.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/part_pins.h"

void myGraphicsView::copy_selection_to_paste_buffer()
{
    // The copies' geometry is laid out as this document draws them.
    current_document_guard guard(this, scene);
    // The node list is brought up to date first, because the copies of the nodes are made from it.
    collect_selection_nodes();
    paste_objects.clear();
    paste_components.clear();
    paste_nodes.clear();
    for (node_data *node : qAsConst(selection_nodes)) {
        node_data *copy = new_pooled_node();
        copy->point = node->point;
        // The original points to its copy while the objects and components are cloned, so the
        // nodes have to be copied before them.
        node->copy = copy;
        paste_nodes.append(copy);
    }
    for (const object_data *object : qAsConst(selected_objects))
        paste_objects.append(clone_object(object, nullptr));
    for (const myComponent *component : qAsConst(selected_components))
        paste_components.append(clone_component(component));
    // The links are only meaningful during the copy; none may outlive the
    // copies they name.
    for (node_data *node : qAsConst(selection_nodes))
        node->copy = nullptr;
    // This waits until the three lists name the new copies.
    release_unnamed_copies();
}

void myGraphicsView::commit_paste()
{
    // The commands and the selection act on the current document.
    current_document_guard guard(this, scene);
    // Nodes go in before the objects and components that use them; undo runs the other way round
    // and takes them out last.
    for (node_data *node : qAsConst(paste_nodes)) {
        hand_over(node);
        undo_stack.push(new add_node(node));
    }
    const bool library_file = file_type == file_symbol || file_type == file_footprint;
    for (object_data *object : qAsConst(paste_objects)) {
        // In a library file the text of a pin or pad is rebuilt from its number, so 7 becomes "7".
        // The geometry is updated after that, with the new text in place.
        if (library_file && (object->kind == kind_pin || object->kind == kind_pad))
            object->text = QString::number(object->number);
        object->update_geometry();
        hand_over(object);
        undo_stack.push(new add_object(object));
    }
    // The parts of one multi-part component pasted together (one ident, one
    // old idstamp) stay one component: they share the new idstamp.
    QHash<QPair<qint32, QString>, qint32> shared_idstamps;
    for (myComponent *component : qAsConst(paste_components)) {
        if (!is_schematic) {
            component->idstamp = -next_free_idstamp();
        } else if (!placing_part) {
            // The key needs the old idstamp, so it is built before the new one is written. Two
            // parts of U1 with old idstamp 40 work out like this: the first gets, say, 90 and
            // stores it, and the second finds 90 under the same key.
            const QPair<qint32, QString> key(component->idstamp, component->ident);
            if (component->partcount > 1 && shared_idstamps.contains(key)) {
                component->idstamp = shared_idstamps.value(key);
            } else {
                component->idstamp = next_free_idstamp();
                if (component->partcount > 1)
                    shared_idstamps.insert(key, component->idstamp);
            }
        } else if (!placing_unplaced_part) {
            // While parts are placed one after another, the idstamp comes from next_part_or_ident,
            // so they share it until the ident changes. An unplaced part keeps the idstamp it came
            // with.
            component->idstamp = placing_idstamp;
        }
        hand_over(component);
        undo_stack.push(new add_component(component));
    }
    // The pasted records become the whole selection, which add_tool_press relies on when it copies
    // the selection back into the buffer and joins its nodes.
    current_view->deselect_all();
    for (object_data *object : qAsConst(paste_objects))
        object->set_selected(1);
    for (myComponent *component : qAsConst(paste_components))
        component->set_selected(1);
    collect_selection_nodes();
}

void myGraphicsView::next_part_or_ident()
{
    if (paste_components.isEmpty())
        return;
    myComponent *p = paste_components.first();
    // Part 1 of 4 becomes part 2 under the same ident and idstamp. After part 4 the count returns
    // to 1, and a new ident and idstamp begin a new component.
    if (p->part < p->partcount) {
        p->part += 1;
        // A part number that has just gone from 0 to 1 also starts a component, so it goes on to
        // the new ident below.
        if (p->part != 1) {
            switch_part_pins(p, true);
            return;
        }
    } else {
        p->part = 1;
    }
    p->ident = next_free_ident(p->alias, true);
    placing_idstamp = next_free_idstamp();
    switch_part_pins(p, true);
}

void myGraphicsView::switch_part_pins(myComponent *c, bool in_buffer)
{
    if (in_buffer) {
        const bool owned_copies = is_pooled(c);
        // Going backwards keeps removeAt from shifting entries that are still to be visited.
        for (int i = c->objects.size() - 1; i >= 0; --i) {
            object_data *pin = c->objects.at(i);
            if (pin->kind != kind_pin)
                continue;
            c->objects.removeAt(i);
            if (node_data *node = pin->node1) {
                // A node that wires of the buffer still end on stays, free.
                if (node->connected.isEmpty())
                    paste_nodes.removeAll(node);
                else if (node->owner == pin)
                    node->owner = nullptr;
            }
            // The pin is deleted only when the component is a pooled copy; otherwise it is merely
            // taken off the list.
            if (owned_copies)
                delete pin;
        }
    }
    if (!in_buffer) {
        ::switch_part_pins(c);
        return;
    }
    if (c->partcount > 1) {
        // The loop reads a copy of the list, since building pins may add to the component's own.
        const QList<object_data *> objects = c->objects;
        for (const object_data *part_pin : objects) {
            // For a part pin, drill holds the number of the part it belongs to; pins of the other
            // parts are passed over.
            if (part_pin->kind != kind_partpin || part_pin->drill != c->part)
                continue;
            node_data *node = new_pooled_node();
            pin_from_part_pin(c, part_pin, node);
            paste_nodes.append(node);
        }
    }
    if (in_buffer)
        release_unnamed_copies();
}

QPoint myGraphicsView::transform_centre()
{
    // A single component turns about its anchor point, not about the middle of its box.
    if (selected_objects.isEmpty() && selected_components.size() == 1)
        return selected_components.first()->anchorpoint;
    const QRect r = selection_rect(true);
    // The sums are made in 64 bits, because two large coordinates such as 2000000000 and
    // 2100000000 would overflow 32 bits.
    const QPoint c(int((qint64(r.left()) + r.right()) / 2), int((qint64(r.top()) + r.bottom()) / 2));
    // A board with snap mode 'N' keeps the exact centre; in the other cases it is moved to the
    // grid.
    if (is_schematic || snap_mode(this) != 'N')
        return snap_to_nearest_grid_line(this, c.x(), c.y());
    return c;
}

void myGraphicsView::add_tool_move()
{
    if (!placement_pending)
        return;
    // Updates are off while the buffer moves, so intermediate positions are not painted.
    setUpdatesEnabled(false);
    const QPoint p = snap_to_grid(this, cursor_point.x(), cursor_point.y());
    move_paste_buffer_to(p.x(), p.y(), false);
    setUpdatesEnabled(true);
    viewport()->setCursor(Qt::SizeAllCursor);
}

void myGraphicsView::add_tool_press()
{
    if (!placement_pending)
        return;
    const bool clipboard_copy = paste_mode == 'D' || paste_mode == 'P';
    // A duplicate, a paste or an unplaced part is dropped once. Otherwise the tool goes on with a
    // fresh buffer.
    const bool ends = clipboard_copy || (placing_part && placing_unplaced_part);
    {
        // The macro is declared after the updates scope and so closes before it, and both are
        // finished before escape runs below.
        updates_off_scope updates(this);
        QString text;
        if (paste_mode == 'D')
            text = tr("Duplicate");
        else if (paste_mode == 'P')
            text = tr("Paste");
        else
            text = tool_action_text(tool_add);
        undo_macro_scope macro(this, text);
        commit_paste();
        if (ends) {
            // The placing ends: the buffer must not go on naming records
            // that are the document's now.
            paste_objects.clear();
            paste_components.clear();
            paste_nodes.clear();
        } else {
            // The committed records now belong to the document, so the buffer is refilled with
            // copies of the selection that commit_paste left. This must happen before
            // deselect_all.
            copy_selection_to_paste_buffer();
            if (!placing_part)
                renumber_paste_buffer();
            else if (!placing_unplaced_part)
                next_part_or_ident();
        }
        // Joining works on the selected nodes, so it also has to precede the deselection; inside
        // the macro it is undone together with the paste.
        if (is_schematic)
            join_selected_nodes();
        deselect_all();
    }
    if (ends) {
        setUpdatesEnabled(false);
        if (clipboard_copy)
            empty_clipboard();
        escape();
        setUpdatesEnabled(true);
    }
}
