// The undo history as a whole: from a project of one sheet and one board,
// a seeded walk of a few hundred random edits (with undos, redos and new
// edits over undone ones along the way), then everything undone gives back
// the starting project and everything redone the final one, byte for byte
// in the written file and record for record in memory. Every step keeps
// the documents' invariants. Some steps give a command in the middle of a
// mouse move or drag and then go on with it, as a user pressing a key while
// dragging does: the history must stay whole through them too. Set
// ARDVIN_LONG_RUN=1 for many more walks.

#include <algorithm>

#include <QLocale>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QtTest>

#include "canvas/commands/add_component.h"
#include "canvas/commands/add_footprint.h"
#include "canvas/commands/add_node.h"
#include "canvas/commands/add_object.h"
#include "canvas/commands/change_component_ident_and_value.h"
#include "canvas/commands/change_component_prop.h"
#include "canvas/commands/change_footprint_side.h"
#include "canvas/commands/change_obj_prop.h"
#include "canvas/commands/change_pad_net_id.h"
#include "canvas/commands/change_page_and_labelling.h"
#include "canvas/commands/change_wire_width.h"
#include "canvas/commands/command_support.h"
#include "canvas/commands/connection_insert_node.h"
#include "canvas/commands/connection_move_node.h"
#include "canvas/commands/delete_clean_up.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/commands/disconnect_pin.h"
#include "canvas/commands/mirror_comp.h"
#include "canvas/commands/mirror_node.h"
#include "canvas/commands/mirror_obj.h"
#include "canvas/commands/pol_del_node.h"
#include "canvas/commands/pol_insert_node.h"
#include "canvas/commands/pol_move_node.h"
#include "canvas/commands/rotate_comp.h"
#include "canvas/commands/rotate_node.h"
#include "canvas/commands/rotate_obj.h"
#include "canvas/commands/select_obj.h"
#include "canvas/edits/clipboard_commands.h"
#include "canvas/edits/edit_commands.h"
#include "canvas/edits/record_copies.h"
#include "canvas/edits/update_netlist.h"
#include "canvas/edits/win_move_to.h"
#include "canvas/tools/edit_popup_commands.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/selection_topology.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/xml_writer.h"
#include "dialogs/layout_length.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "shell/app_state.h"
#include "shell/documents.h"

namespace {

// A sheet fixture and a board fixture held together as one project, entered in the global view
// lists for as long as the object lives. The walk edits both, and file() and snapshot() take both
// into account, so a change that leaks from one document into the other shows up.
struct walk_project {
    walk_project()
    {
        // A sheet with an edit on its stack gets today's date when written:
        // it carries it from the start, so that writing changes nothing.
        sheet.doc.view->title_date->text =
            QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
        // These globals hold plain pointers into the two fixtures, so the destructor has to empty
        // them again.
        sheet_views = {sheet.doc.view};
        board_view = board.doc.view;
        document_views = {sheet.doc.view, board.doc.view};
        // The mouse steps need views that map scene points to pixels, so both are shown without
        // appearing on the screen. At a scale of 0.005, 400 pixels span 80000 scene units around
        // the origin; a grid step is 50 pixels on the sheet (10000 units) and 25 on the board
        // (5000).
        for (test_document *doc : {&sheet.doc, &board.doc}) {
            doc->view->setAttribute(Qt::WA_DontShowOnScreen);
            doc->view->resize(400, 400);
            doc->view->show();
            doc->view->setTransform(QTransform::fromScale(0.005, 0.005));
            doc->view->centerOn(0, 0);
        }
    }
    // The body of the destructor runs before the members are destroyed, so the globals let go of
    // the views while the fixtures are still alive.
    ~walk_project()
    {
        sheet_views.clear();
        document_views.clear();
        board_view = nullptr;
    }
    sheet_fixture sheet;
    board_fixture board;

    // Writes both documents as one project and returns the bytes. When the writer reports an
    // invalid detail, the result is a text starting with "refused: " instead, which the test looks
    // for before it compares files.
    QByteArray file()
    {
        xml_writer writer;
        writer.version = QStringLiteral("1.4.5");
        writer.write_header(file_project);
        writer.write_project({graphic_document_record(sheet.doc.view), graphic_document_record(board.doc.view)});
        if (!writer.invalid_detail.isEmpty())
            return "refused: " + writer.invalid_detail.toUtf8();
        return writer.text;
    }
    // The state of both documents in memory, the sheet first. The two parts stay in this order, so
    // snapshots can be compared as plain strings.
    QString snapshot()
    {
        return document_snapshot(sheet.doc.view, sheet.doc.scene) + QStringLiteral("\n=====\n")
               + document_snapshot(board.doc.view, board.doc.scene);
    }
};

// Makes the random edits. step() chooses a document and then an undo, a redo or an edit; edit()
// chooses one of 24 kinds of edit and draws its details from the helpers. All choices come from
// the one generator, so a seed names a walk. An added or removed draw shifts the choices after it
// and so changes the walk for a given seed.
class walker {
public:
    walker(quint32 seed, walk_project &project_) : rng(seed), project(project_) {}

    QRandomGenerator rng;
    walk_project &project;
    // The document being edited, null until the first step() chooses one. The helpers below that
    // use it must not be called before that.
    test_document *doc = nullptr;
    // Edits that took effect, without undos, redos and attempts with nothing to act on. The test
    // requires a minimum at the end.
    int edits = 0;

    // A number from 0 to n - 1. For n of 0 or less it is 0 and nothing is drawn, so callers that
    // index a list with it must rule out the empty list themselves.
    int pick(int n) { return n > 0 ? int(rng.bounded(quint32(n))) : 0; }
    // pick(100) gives 0 to 99, so chance(30) holds for 30 of the 100 values, chance(0) for none
    // and chance(100) for all.
    bool chance(int percent) { return pick(100) < percent; }
    template <class T>
    T *any(const QList<T *> &list)
    {
        // Null for an empty list, which the callers take as nothing to act on.
        return list.isEmpty() ? nullptr : list.at(pick(list.size()));
    }
    myGraphicsView *view() { return doc->view; }
    QUndoStack &stack() { return doc->view->undo_stack; }
    bool board() const { return !doc->view->is_schematic; }
    qint32 grid() const { return doc->view->is_schematic ? 10000 : 5000; }
    // A point up to five grid steps from the given one in x and in y, as pick(11) - 5 runs from -5
    // to 5. It does not snap: the result lies on the grid if the given point does. Such coarse
    // steps make nodes meet often, the given point itself included.
    QPoint grid_point(QPoint near)
    {
        return QPoint(near.x() + (pick(11) - 5) * grid(), near.y() + (pick(11) - 5) * grid());
    }
    // Ten steps at most from the origin and then five more from grid_point(), so a coordinate
    // stays within 15 steps: 150000 units on the sheet, 75000 on the board.
    QPoint random_point() { return grid_point(QPoint((pick(21) - 10) * grid(), (pick(21) - 10) * grid())); }

    // The objects without an owner; those of a component are left out. 255 as the kind lets all
    // kinds through.
    QList<object_data *> free_objects(quint8 kind = 255)
    {
        QList<object_data *> list;
        for (object_data *o : doc->scene->object_list) {
            if (!o->owner && (kind == 255 || o->kind == kind))
                list << o;
        }
        return list;
    }
    // The objects whose points the vertex commands edit. Owners are not looked at, so the outlines
    // inside components are included.
    QList<object_data *> outlines()
    {
        QList<object_data *> list;
        for (object_data *o : doc->scene->object_list) {
            if (o->kind == kind_polyline || o->kind == kind_polygon || o->kind == kind_groundplane)
                list << o;
        }
        return list;
    }
    // Pins, ports, power symbols, pads and vias that have a node. The test for node1 here lets the
    // callers use pin->node1 without one of their own.
    QList<object_data *> connectors()
    {
        QList<object_data *> list;
        for (object_data *o : doc->scene->object_list) {
            if ((o->kind == kind_pin || o->kind == kind_port || o->kind == kind_power || o->kind == kind_pad
                 || o->kind == kind_via)
                && o->node1)
                list << o;
        }
        return list;
    }

    // Replaces the selection with one to three draws from the free objects and, in 40 of 100
    // cases, a component. The same object can be drawn twice, and without free objects the
    // selection can stay empty, so callers that need one must check.
    void select_some()
    {
        view()->deselect_all();
        const QList<object_data *> objects = free_objects();
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i) {
            if (object_data *o = any(objects))
                o->set_selected(1);
        }
        if (chance(40)) {
            if (myComponent *c = any(view()->components))
                c->set_selected(1);
        }
        // The selection was changed record by record, so the view's list of its nodes is gathered
        // anew; the turn and mirror edit loops over that list.
        view()->collect_selection_nodes();
    }

    // Makes a wire between the nodes without adding it to the document; the caller does that by
    // pushing an add_object. On a board the wire lies on one of two layers and is 1000, 1500, 2000
    // or 2500 wide.
    object_data *wire_between(node_data *a, node_data *b)
    {
        object_data *w = new_object(kind_wire, board() ? quint8(layer_copper_top + pick(2)) : quint8(layer_wire));
        w->node1 = a;
        w->node2 = b;
        w->penwidth = board() ? 1000 + 500 * pick(4) : 1000;
        return w;
    }

    // A mouse event on the view's viewport, at the pixel of a scene point.
    void mouse(QEvent::Type type, QPoint scene, Qt::MouseButtons held)
    {
        // The pixel is a whole number, so at the view's scale of 0.005 a scene point is rounded to
        // steps of 200 units. Points outside the viewport work too, as the event is sent straight
        // to the widget.
        const QPointF pixel(view()->mapFromScene(scene));
        // In Qt a move event names no button as its cause; the buttons that are down during it are
        // passed in held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pixel, button, held, Qt::NoModifier);
        // sendEvent() returns after the handler has run, so the event can live on the stack and
        // the next line already sees its effect.
        QCoreApplication::sendEvent(view()->viewport(), &event);
    }

    // One of the commands the window or a pop-up menu can give while the
    // select tool moves or drags the selection; its name for the failure
    // text.
    QString command_during_drag()
    {
        // all_of() is true for an empty list, so an empty selection counts as wires too.
        const bool wires_only = view()->selected_components.isEmpty()
                                && std::all_of(view()->selected_objects.cbegin(), view()->selected_objects.cend(),
                                               [](const object_data *o) { return o->kind == kind_wire; });
        // Some commands suit one kind of document or selection. Where the one drawn does not fit,
        // "nothing" is returned and the drag goes on undisturbed.
        switch (pick(11)) {
        case 0:
            transform_selection(view(), pick(2) ? transform_kind::rotate_right : transform_kind::rotate_left,
                                QStringLiteral("Rotate Right"));
            return QStringLiteral("rotate");
        case 1:
            if (!board()) {
                transform_selection(view(),
                                    pick(2) ? transform_kind::mirror_horizontal : transform_kind::mirror_vertical,
                                    QStringLiteral("Mirror Horizontal"));
                return QStringLiteral("mirror");
            }
            // The side is changed for a selection of footprints alone; one free object in it rules
            // the command out.
            if (!view()->selected_components.isEmpty() && view()->selected_objects.isEmpty()) {
                change_selection_side(view(), QStringLiteral("Change Footprint Side"));
                return QStringLiteral("change side");
            }
            return QStringLiteral("nothing");
        case 2:
            delete_selection_of(view(), QStringLiteral("Delete"));
            return QStringLiteral("delete");
        case 3:
            if (board() && wires_only) {
                change_selection_wire_width(view(), 500 * (1 + pick(6)), QStringLiteral("Wire Width"));
                return QStringLiteral("wire width");
            }
            return QStringLiteral("nothing");
        case 4:
            select_track_of_selection(view(), board() && chance(50));
            return QStringLiteral("select track");
        case 5:
            copy_selection_to_clipboard(view(), board() ? document_board : document_sheet);
            return QStringLiteral("copy");
        case 6:
            cut_selection_to_clipboard(view(), board() ? document_board : document_sheet, QStringLiteral("Cut"));
            return QStringLiteral("cut");
        case 7:
            // Away from the select tool and back, so that the move and release that follow still
            // reach the select tool.
            view()->set_tool(chance(50) ? tool_zoom : tool_edit_node);
            view()->set_tool(tool_select);
            return QStringLiteral("tool change");
        // The dialog is not shown: its fields are filled in and drag_move() is called directly.
        // The x value is -2 to 2 grid steps, the y value one step.
        case 8: {
            win_move_to dialog(nullptr, Qt::Dialog);
            dialog.x_field->set_value(grid() * (pick(5) - 2));
            dialog.y_field->set_value(grid());
            dialog.drag_move();
            return QStringLiteral("edit position");
        }
        case 9:
            view()->select_all();
            return QStringLiteral("select all");
        default:
            view()->escape();
            return QStringLiteral("escape");
        }
    }

    // One random edit of the current document; false when the one chosen
    // had nothing to act on.
    int last_kind = -1;
    // The command given in the middle of a drag, for the failure text; empty for the other kinds
    // of edit.
    QString last_command;
    bool edit()
    {
        // Kinds 0 to 22 have a case of their own and 23 falls to the default. The number goes into
        // the failure text, so inserting a case renames those after it and changes the walk of a
        // seed.
        last_kind = pick(24);
        last_command.clear();
        switch (last_kind) {
        case 0: {  // a wire from a node to a new node
            node_data *a = any(view()->nodes);
            if (!a)
                return false;
            auto *b = new node_data;
            b->point = grid_point(a->point);
            // The macro makes one undo step out of the commands pushed up to endMacro().
            stack().beginMacro(QStringLiteral("Insert Wire"));
            // push() runs the command at once, so the node is in the document before the wire that
            // ends at it. Undo goes the other way round, the wire first.
            stack().push(new add_node(b));
            stack().push(new add_object(wire_between(a, b)));
            stack().endMacro();
            return true;
        }
        case 1: {  // a wire between two nodes
            node_data *a = any(view()->nodes);
            node_data *b = any(view()->nodes);
            // With no nodes both are null. When a is set, b is too, so this also rules out a wire
            // from a node to itself.
            if (!a || a == b)
                return false;
            stack().beginMacro(QStringLiteral("Insert Wire"));
            stack().push(new add_object(wire_between(a, b)));
            stack().endMacro();
            return true;
        }
        case 2: {  // a shape or text
            static const quint8 kinds[] = {kind_text, kind_polyline, kind_polygon, kind_rectangle, kind_ellipse};
            const quint8 kind = kinds[pick(5)];
            const quint8 layer = board() ? quint8(QList<int>{3, 5, 10, 12}.at(pick(4))) : quint8(pick(2));
            object_data *o = new_object(kind, layer);
            // The fields below are filled whatever the kind is, so a rectangle also carries text
            // and points, which the file and the snapshots must then bring back unchanged if they
            // hold them.
            o->point1 = random_point();
            o->width = grid() * (1 + pick(3));
            o->height = grid() * (1 + pick(3));
            o->penwidth = 500 * (1 + pick(3));
            o->text = QStringLiteral("T%1").arg(pick(100));
            o->textheight = 8;
            o->textposition = QList<int>{pos_left, pos_top, pos_right, pos_bottom}.at(pick(4));
            // The bound is drawn again at each check: three points are certain, and a fourth and
            // fifth may follow, so there are three to five.
            for (int i = 0; i < 3 + pick(3); ++i)
                o->points << random_point();
            stack().beginMacro(QStringLiteral("Insert"));
            stack().push(new add_object(o));
            stack().endMacro();
            return true;
        }
        case 3: {  // a port, power symbol or via on a free node, or on a new one
            node_data *n = nullptr;
            // Half the time a node without an owner is looked for, each being taken with a chance
            // of 30 in 100. The search can pass over them all, and then a new node is made below
            // as in the other half.
            if (chance(50)) {
                for (node_data *candidate : view()->nodes) {
                    if (!candidate->owner && chance(30)) {
                        n = candidate;
                        break;
                    }
                }
            }
            const quint8 kind = board() ? quint8(kind_via) : quint8(chance(50) ? kind_port : kind_power);
            object_data *o = new_object(kind, board() ? quint8(layer_copper_top) : quint8(layer_wire));
            if (kind == kind_via) {
                o->layerto = layer_copper_bottom;
                o->width = o->height = 5511;
                o->drill = 3149;
            }
            o->text = QStringLiteral("N%1").arg(pick(10));
            o->textposition = pos_right;
            stack().beginMacro(QStringLiteral("Insert Power"));
            // A new node has to be in the document before the object that sits on it, so it is
            // pushed first within the same macro.
            if (!n) {
                n = new node_data;
                n->point = random_point();
                stack().push(new add_node(n));
            }
            o->node1 = n;
            n->owner = o;  // as the placing tool links it
            stack().push(new add_object(o));
            stack().endMacro();
            return true;
        }
        case 4: {  // a component with a pin or pad on a new node
            auto *c = new myComponent;
            c->alias = QStringLiteral("X");
            c->ident = QStringLiteral("X%1").arg(pick(50));
            // Negative stamps on the board and positive ones on the sheet, 100 to 199 in size.
            // Both the stamps and the idents can repeat within a document.
            c->idstamp = board() ? -(100 + pick(100)) : 100 + pick(100);
            c->partcount = c->part = 1;
            c->anchorpoint = random_point();
            object_data *box = new_object(kind_rectangle, board() ? quint8(layer_silk_top) : quint8(layer_normal));
            box->point1 = c->anchorpoint;
            box->width = box->height = grid();
            c->add_object(box);
            object_data *label = new_object(kind_ident, box->layer);
            label->point1 = c->anchorpoint + QPoint(0, -grid());
            label->textheight = 8;
            label->textposition = pos_right;
            c->add_object(label);
            // The pin or pad needs a node, one grid step to the right of the anchor. The two are
            // linked both ways, by node1 and owner, before the commands are pushed.
            auto *n = new node_data;
            n->point = c->anchorpoint + QPoint(grid(), 0);
            object_data *pin =
                new_object(board() ? kind_pad : kind_pin, board() ? quint8(layer_copper_top) : quint8(layer_wire));
            pin->node1 = n;
            pin->number = 1;
            pin->width = pin->height = 4000;
            pin->textposition = pos_right;
            n->owner = pin;
            c->add_object(pin);
            for (object_data *o : c->objects)
                o->update_geometry();  // as a pasted copy comes
            stack().beginMacro(QStringLiteral("Paste"));
            // The node goes in before the component whose pin uses it.
            stack().push(new add_node(n));
            stack().push(new add_component(c));
            stack().endMacro();
            return true;
        }
        case 5: {  // delete
            select_some();
            // select_some() can come back with nothing, and then there is nothing to delete.
            if (view()->selected_objects.isEmpty() && view()->selected_components.isEmpty())
                return false;
            stack().beginMacro(QStringLiteral("Delete"));
            stack().push(new delete_selection);
            stack().endMacro();
            return true;
        }
        case 6: {  // a finished move or drag
            select_some();
            const char mode = chance(50) ? 'D' : 'M';
            // The order counts: the selection is marked for the move, then the distance is set,
            // then finish_move() uses both. The mode has to be the same in both calls.
            view()->mark_for_move(mode);
            // Zero to two steps sideways and from one up to three down. If both come out as zero,
            // one step to the right replaces it, so the move has a distance.
            drag_delta = QPoint((pick(5) - 2) * grid(), (pick(5) - 1) * grid());
            if (drag_delta == QPoint(0, 0))
                drag_delta = QPoint(grid(), 0);
            view()->finish_move(mode);
            view()->mark_for_move('R');
            // Reported as an edit whatever was selected. step() counts the undo steps that came of
            // it, so a move that left none on the stack is simply undone by none.
            return true;
        }
        case 7: {  // turn or mirror the selection
            select_some();
            const QPoint centre = random_point();
            const bool mirror = !board() && chance(50);
            const quint8 byte = quint8(pick(2));
            // In Qt a macro without commands still counts as one undo step, so an empty selection
            // does no harm to the count.
            stack().beginMacro(QStringLiteral("Transform"));
            // These three loops run over copies of the lists. push() carries out the command
            // straight away, and a change it made to the view's own list would otherwise upset the
            // loop.
            for (node_data *n : QList<node_data *>(view()->selection_nodes)) {
                if (mirror)
                    stack().push(new mirror_node(centre.x(), centre.y(), n, byte));
                else
                    stack().push(new rotate_node(centre.x(), centre.y(), n, byte));
            }
            for (object_data *o : QList<object_data *>(view()->selected_objects)) {
                if (mirror)
                    stack().push(new mirror_obj(centre.x(), centre.y(), o, byte));
                else
                    stack().push(new rotate_obj(centre.x(), centre.y(), o, byte));
            }
            for (myComponent *c : QList<myComponent *>(view()->selected_components)) {
                if (mirror)
                    stack().push(new mirror_comp(centre.x(), centre.y(), c, byte));
                else
                    stack().push(new rotate_comp(centre.x(), centre.y(), c, byte));
            }
            // On the sheet the nodes that have come to lie on one another are joined, inside the
            // macro, so that one undo takes back both the turn and the join.
            if (!board())
                join_selected_nodes();
            stack().endMacro();
            return true;
        }
        case 8: {  // Insert Node in a wire, through the menu command
            object_data *w = any(free_objects(kind_wire));
            if (!w)
                return false;
            // The menu commands take no arguments but work on the view's state, so the tool, the
            // wire under the pointer and the menu's place are set as the pointer would have left
            // them.
            view()->tool = tool_edit_node;
            view()->hover_wire = w;
            // The menu position is in screen coordinates: scene to view, then view to screen.
            view()->menu_screen_pos = view()->mapToGlobal(view()->mapFromScene(random_point()));
            // The menu command may decline. Whether the stack's index has gone up tells if there
            // was an edit.
            const int before = stack().index();
            edit_node_insert();
            view()->tool = tool_select;
            return stack().index() > before;
        }
        case 9: {  // Delete Node at a wire end, through the menu command
            object_data *w = any(free_objects(kind_wire));
            if (!w)
                return false;
            view()->hover_wire = w;
            // Either end of the wire, as though the pointer were over it.
            view()->hover_node = chance(50) ? w->node1 : w->node2;
            const int before = stack().index();
            edit_node_delete();
            return stack().index() > before;
        }
        case 10: {  // a vertex command
            object_data *o = any(outlines());
            if (!o || o->points.isEmpty())
                return false;
            const int i = pick(o->points.size());
            stack().beginMacro(QStringLiteral("Drag Node"));
            switch (pick(3)) {
            case 0:
                // The index for an insertion runs from 0 to the number of points, one more than
                // for the other two commands, so a vertex can also go in at the end. The x and y
                // come from two separate random points.
                stack().push(
                    new pol_insert_node(o, pick(o->points.size() + 1), random_point().x(), random_point().y()));
                break;
            case 1:
                stack().push(new pol_move_node(grid(), -grid(), o, i));
                break;
            default:
                // A vertex is deleted when there are more than four, so at least four remain; a
                // shorter outline has a vertex moved instead.
                if (o->points.size() > 4)
                    stack().push(new pol_del_node(o, i));
                else
                    stack().push(new pol_move_node(-grid(), 0, o, i));
                break;
            }
            stack().endMacro();
            return true;
        }
        case 11: {  // a node drag with the split and join around it
            node_data *n = any(view()->nodes);
            if (!n || n->connected.isEmpty())
                return false;
            // The marks of an earlier move are reset before the node and its wires are marked by
            // hand, and reset again after the macro.
            view()->mark_for_move('R');
            object_data *w = any(n->connected);
            w->moving = 1;
            n->moving = 1;
            // A free node with exactly two wires has both of them marked; otherwise the one wire
            // drawn above moves with the node.
            if (!n->owner && n->connected.size() == 2) {
                for (object_data *both : n->connected)
                    both->moving = 1;
            }
            // Split, move and join share one macro and keep this order, so one undo gives back the
            // node as it was before the drag. The move is one step in y and -1 to 1 in x, so its
            // distance is not zero.
            stack().beginMacro(QStringLiteral("Drag Node"));
            view()->split_node_for_drag(n);
            stack().push(new connection_move_node(grid() * (pick(3) - 1), grid(), n));
            view()->join_coincident_nodes(n);
            stack().endMacro();
            view()->mark_for_move('R');
            return true;
        }
        case 12: {  // object properties
            object_data *o = any(doc->scene->object_list);
            if (!o)
                return false;
            // Starts from the object's present values, so the properties not set below keep
            // theirs.
            object_property_values v = property_values_of(*o);
            v.penwidth = 250 * (1 + pick(8));
            v.text = QStringLiteral("P%1").arg(pick(100));
            v.textheight = quint8(6 + pick(10));
            v.bold = quint8(pick(2));
            v.textmirror = quint8(pick(2));
            v.number = pick(20);
            if (o->kind == kind_pad || o->kind == kind_via) {
                // A pad or via gets a span of layers: 0 gives top to top, 1 bottom to bottom and 2
                // top to bottom. The span thus does not run from bottom to top.
                const int range = pick(3);
                v.layer = range == 1 ? layer_copper_bottom : layer_copper_top;
                v.layerto = range == 0 ? layer_copper_top : layer_copper_bottom;
                v.width = 3000 + 1000 * pick(4);
            } else if (o->kind != kind_wire && o->kind != kind_pin && o->kind != kind_port && o->kind != kind_power
                       && o->kind != kind_partpin) {
                // Objects on a single layer have both layer fields set alike. The kinds excluded
                // above keep the layers they have.
                v.layer = v.layerto = board() ? quint8(QList<int>{3, 5, 10, 12}.at(pick(4))) : quint8(pick(2));
            }
            stack().beginMacro(QStringLiteral("Change Object Properties"));
            stack().push(new change_obj_prop(o, v));
            stack().endMacro();
            return true;
        }
        case 13: {
            object_data *w = any(free_objects(kind_wire));
            if (!w)
                return false;
            stack().beginMacro(QStringLiteral("Wire Width"));
            stack().push(new change_wire_width(w, 500 * (1 + pick(6))));
            stack().endMacro();
            return true;
        }
        case 14: {  // component properties
            myComponent *c = any(view()->components);
            if (!c)
                return false;
            component_property_values v = property_values_of(*c);
            v.alias = QStringLiteral("A%1").arg(pick(5));
            v.ident = v.alias + QString::number(pick(30));
            v.value = QStringLiteral("%1k").arg(pick(100));
            v.pinnumbervisible = quint8(pick(2));
            v.footprintlink = QStringLiteral("f%1.pff").arg(pick(5));
            // A command pushed outside a macro is an undo step by itself.
            stack().push(new change_component_prop(c, v));
            return true;
        }
        case 15: {  // a pin leaves the wires that do not go with it
            if (board())
                return false;
            object_data *pin = any(connectors());
            if (!pin || pin->node1->connected.isEmpty())
                return false;
            view()->deselect_all();
            for (object_data *w : pin->node1->connected) {
                if (chance(50))
                    w->set_selected(1);
            }
            // A wire goes with the pin when its selection flag equals the pin's. If no flag
            // differs, no wire would be left behind and the edit is given up before anything is
            // pushed.
            bool differs = false;
            for (object_data *w : pin->node1->connected)
                differs = differs || w->selected != pin->selected;
            if (!differs)
                return false;
            stack().beginMacro(QStringLiteral("Move"));
            stack().push(new disconnect_pin(pin));
            stack().endMacro();
            return true;
        }
        case 16: {
            if (board())
                return false;
            stack().push(new change_page_and_labelling(
                view(), 1000000 + 10000 * pick(50), 700000 + 10000 * pick(30), QStringLiteral("O%1").arg(pick(9)),
                QStringLiteral("T%1").arg(pick(9)), QStringLiteral("D"), QStringLiteral("R%1").arg(pick(9))));
            return true;
        }
        case 17: {  // the footprint side, footprint texts and pad nets
            if (!board())
                return false;
            myComponent *c = any(view()->components);
            if (!c)
                return false;
            stack().beginMacro(QStringLiteral("Update Netlist"));
            if (chance(50)) {
                // The tracks on the footprint's pads go first, as Change
                // Footprint Side removes them.
                clear_highlight();
                for (object_data *pad : c->objects) {
                    if (pad->kind != kind_pad || !pad->node1)
                        continue;
                    // A copy again, so that the loop does not depend on the node's own list. The
                    // extent returned in run is not needed here, just the highlight that
                    // delete_clean_up then works from.
                    for (object_data *track : QList<object_data *>(pad->node1->connected)) {
                        QRect run;
                        mark_track_chain(track, run);
                    }
                }
                // The tracks must be gone before the side changes. The highlight is cleared before
                // marking, so that older marks do not take other tracks along, and once more after
                // the removal.
                stack().push(new delete_clean_up);
                clear_highlight();
                stack().push(new change_footprint_side(c));
            }
            // Pushed whether or not the side was changed, so the macro holds at least one command.
            stack().push(new change_component_ident_and_value(c, QStringLiteral("R%1").arg(pick(40)),
                                                              QStringLiteral("%1R").arg(pick(40))));
            // A connector from the whole board, not just from the footprint above. Its node gets a
            // net from 0 to 5.
            if (object_data *pad = any(connectors()))
                stack().push(new change_pad_net_id(pick(6), pad->node1));
            stack().endMacro();
            return true;
        }
        case 18: {  // a footprint from a preview document
            if (!board())
                return false;
            // A small document of its own, as a preview holds it: one footprint with two pads
            // 10000 units apart, the first on the top layer and the second from top to bottom.
            // Nodes and pads are entered in its lists by hand.
            auto *preview_scene = new myGraphicsScene;
            auto *preview = new myGraphicsView(preview_scene, nullptr, 0, QStringLiteral("preview"));
            auto *fp = new myComponent;
            fp->anchorpoint = random_point();
            for (int i = 0; i < 2; ++i) {
                auto *n = new node_data;
                n->point = fp->anchorpoint + QPoint(i * 10000, 0);
                object_data *pad = new_object(kind_pad, layer_copper_top);
                pad->layerto = i ? layer_copper_bottom : layer_copper_top;
                pad->width = pad->height = 4000;
                pad->node1 = n;
                n->owner = pad;
                fp->add_object(pad);
                preview->nodes << n;
                preview_scene->object_list << pad;
            }
            preview->components << fp;
            // The schematic part is a local variable, gone at the end of this case; what the
            // footprint keeps of it has to be cut off before then.
            myComponent schematic;
            schematic.ident = QStringLiteral("R%1").arg(pick(9));
            schematic.idstamp = 300 + pick(9);
            // A second view has just been made, so the walk's document is made current again
            // before the command runs; the same is done once the preview is deleted.
            set_current_document(doc->view, doc->scene);
            stack().beginMacro(QStringLiteral("Update Netlist"));
            stack().push(new add_footprint(&schematic, preview, preview_scene));
            stack().endMacro();
            fp->counterpart = nullptr;  // the schematic part was only for the walk
            // The footprint is still used after the push, but the preview document is not. The
            // view goes before the scene it shows.
            delete preview;
            delete preview_scene;
            set_current_document(doc->view, doc->scene);
            return true;
        }
        case 19: {  // marked tracks removed
            QList<object_data *> wires = free_objects(kind_wire);
            if (wires.isEmpty())
                return false;
            // One to three marks, the bound being drawn again at each check. A wire drawn twice is
            // marked once.
            for (int i = 0; i < 1 + pick(3); ++i)
                any(wires)->highlight = 1;
            stack().beginMacro(QStringLiteral("Delete"));
            stack().push(new delete_clean_up);
            stack().endMacro();
            // The list was made before the removal, so this also reaches the wires now held by the
            // undo stack, and they come back unmarked when undone.
            for (object_data *w : wires)
                w->highlight = 0;
            return true;
        }
        case 20: {  // a component's text turned, or a moved object reselected
            QList<object_data *> texts;
            for (object_data *o : doc->scene->object_list) {
                if (o->kind == kind_ident || o->kind == kind_value)
                    texts << o;
            }
            const int before = stack().index();
            object_data *t = any(texts);
            // With a text to turn, 70 of 100 draws turn it. The rest, and documents without such a
            // text, select a free object again.
            if (t && chance(70)) {
                // One of the two is set and the other is null, so the command cannot act on a text
                // left from an earlier step.
                view()->hover_ident = t->kind == kind_ident ? t : nullptr;
                view()->hover_value = t->kind == kind_value ? t : nullptr;
                edit_component_rotate(quint8(pick(2)), QStringLiteral("Rotate Right"));
                view()->clear_hover();
            } else if (object_data *o = any(free_objects())) {
                stack().beginMacro(QStringLiteral("Drag"));
                stack().push(new select_obj(o));
                stack().endMacro();
            }
            return stack().index() > before;
        }
        case 21: {  // a command in the middle of a move or drag, which then goes on
            select_some();
            // A selection without an extent gives the mouse nothing to take hold of, so the step
            // is given up.
            const QRect box = view()->selection_rect(true);
            if (box.isNull())
                return false;
            drag_mode = chance(50);
            view()->tool = tool_select;
            const int before = stack().index();
            const QPoint from = box.center();
            // The y part is one grid step, so the mouse does move even when the x part is zero.
            const QPoint step(grid() * (pick(3) - 1), grid());
            // Press at the centre of the selection, move one step, give the command, move on to
            // two steps and release. On the board with a step of (5000, 5000) the pointer ends
            // 10000 units from the press in x and in y.
            mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
            mouse(QEvent::MouseMove, from + step, Qt::LeftButton);
            last_command = command_during_drag();
            mouse(QEvent::MouseMove, from + 2 * step, Qt::LeftButton);
            // The left button is the cause of a release and no longer among the buttons held.
            mouse(QEvent::MouseButtonRelease, from + 2 * step, Qt::NoButton);
            // The command may have changed the tool or left hits behind, and drag_mode is a
            // global: all three are put back so that the next step starts clear of this one.
            view()->set_tool(tool_select);
            drag_mode = false;
            clear_hit_list();
            return stack().index() > before;
        }
        case 22: {  // Update Netlist, with no footprint to be found in the library
            if (!board())
                return false;
            // The numbers the netlist gives the sheet's nodes are recomputed
            // whenever needed and lie outside the board's history.
            QVector<qint32> sheet_nets;
            // The numbers are kept by position in the list, so putting them back relies on the
            // update leaving the order and number of the sheet's nodes alone.
            for (const node_data *n : project.sheet.doc.view->nodes)
                sheet_nets << n->net;
            // Takes the messages of the update and drops them.
            struct : netlist_report_sink {
                void add_message(const QString &, char) override {}
            } report;
            update_netlist(report, QStringLiteral("Update Netlist"));
            for (int i = 0; i < sheet_nets.size(); ++i)
                project.sheet.doc.view->nodes.at(i)->net = sheet_nets.at(i);
            return true;
        }
        default: {  // a click: the hit list under a point
            // A click makes no undo step, hence the false. The hit list and press_node are left
            // set on purpose for the steps that follow, which may delete the records they point
            // to.
            clear_hit_list();
            const QPoint p = random_point();
            view()->collect_hits_at(p.x(), p.y());
            press_node = any(view()->nodes);
            return false;
        }
        }
    }

    // The undo steps the last edit made (a command given during a move
    // makes the move's step and its own).
    int edit_steps = 0;

    // True when an edit was made; the step's snapshots before and after.
    bool step(QString *before = nullptr, QString *after = nullptr)
    {
        edit_steps = 0;
        // The sheet or the board, half and half. The two have separate undo stacks, so their edits
        // are interleaved in time but not in history.
        test_document *next = chance(50) ? &project.sheet.doc : &project.board.doc;
        if (doc && next != doc)
            forget_document_links(doc->view);  // as the switch of documents does
        doc = next;
        set_current_document(doc->view, doc->scene);
        // About one step in eight undoes and a few of the rest redo, if the stack allows it. The
        // next edit after an undo drops the undone steps above it, as QUndoStack does on a push.
        if (chance(12) && stack().canUndo()) {
            view()->deselect_all();
            stack().undo();
        } else if (chance(6) && stack().canRedo()) {
            view()->deselect_all();
            stack().redo();
        } else {
            if (before)
                *before = project.snapshot();
            // The index is used rather than the count: after an undo, an edit can drop more steps
            // than it adds and the count shrinks, while the index still goes up by the steps made.
            const int start = stack().index();
            const bool edited = edit();
            edit_steps = stack().index() - start;
            if (edited) {
                ++edits;
                // The selection is cleared before the second snapshot is taken, just as the other
                // way out of step() clears it.
                view()->deselect_all();
                if (after)
                    *after = project.snapshot();
                return true;
            }
        }
        view()->deselect_all();
        return false;
    }
};

// An open macro hides the whole stack: nothing can be undone or redone
// although it holds commands.
bool macro_open(const QUndoStack &stack)
{
    // Without an open macro, a stack that holds commands has a step below its index or above it,
    // so at least one of the two would be possible.
    return stack.count() > 0 && !stack.canUndo() && !stack.canRedo();
}

void undo_everything(test_document &doc)
{
    // Some commands, such as delete_selection, are given no document, so the one whose stack is
    // run is made current first.
    set_current_document(doc.view, doc.scene);
    while (doc.view->undo_stack.canUndo()) {
        // The selection is cleared before each undo, as step() does it; redo_everything() does the
        // same.
        doc.view->deselect_all();
        doc.view->undo_stack.undo();
    }
}

// Redoes up to the index (everything when it is -1).
void redo_everything(test_document &doc, int index = -1)
{
    set_current_document(doc.view, doc.scene);
    // With an index of 5, a stack at 0 is redone five times and the steps above stay undone; a
    // negative index goes on to the top.
    while (doc.view->undo_stack.canRedo() && (index < 0 || doc.view->undo_stack.index() < index)) {
        doc.view->deselect_all();
        doc.view->undo_stack.redo();
    }
}

}  // namespace

class tst_random_walk : public QObject {
    Q_OBJECT

private slots:
    // Runs before each seed, so that globals, record names and the hit list left by one walk do
    // not reach the next.
    void init()
    {
        init_canvas_globals();
        install_test_font();
        reset_record_names();
        clear_hit_list();
    }
    // Runs after the test function has returned, also when it failed, so the project is already
    // gone when the copies are released.
    void cleanup()
    {
        clear_hit_list();
        release_all_copies();
    }

    void undo_all_and_redo_all_data();
    void undo_all_and_redo_all();
};

void tst_random_walk::undo_all_and_redo_all_data()
{
    QTest::addColumn<quint32>("seed");
    const bool long_run = qEnvironmentVariableIntValue("ARDVIN_LONG_RUN") != 0;
    // Six walks as a rule, 200 in the long run.
    const int walks = long_run ? 200 : 6;
    for (int i = 0; i < walks; ++i) {
        // The seeds are fixed, so a failure can be repeated. The row is named by its seed in
        // decimal, the first being "seed 1592590336", and can be run alone by that name.
        const quint32 seed = 0x5eed0000u + quint32(i) * 7919u;
        QTest::addRow("seed %u", seed) << seed;
    }
}

// Takes the project's file and snapshot, lets the walker run while checking the documents after
// each step, then undoes and redoes both stacks and compares with the start and the end. The file
// shows what would be saved and the snapshot also what is in memory.
void tst_random_walk::undo_all_and_redo_all()
{
    QFETCH(quint32, seed);
    const bool long_run = qEnvironmentVariableIntValue("ARDVIN_LONG_RUN") != 0;
    walk_project project;
    // Taken before the first edit; undoing everything has to lead back to exactly this.
    const QByteArray start_file = project.file();
    const QString start = project.snapshot();
    QVERIFY2(!start_file.startsWith("refused"), start_file.constData());

    walker walk(seed, project);
    const int steps = long_run ? 600 : 300;
    for (int i = 0; i < steps; ++i) {
        // Each edit is checked on its own too; the long run checks every
        // fourth, to stay quick with large documents under the sanitizer.
        const bool check_step = !long_run || i % 4 == 0;
        QString before, after;
        const bool edited = check_step ? walk.step(&before, &after) : walk.step();
        // Names the step, the kind of edit and the command given in a drag, if there was one.
        // After an undo or redo the kind is still that of the last edit tried.
        const QString context =
            QStringLiteral("step %1, edit %2 %3: ").arg(i).arg(walk.last_kind).arg(walk.last_command);
        // Both documents are checked though one was edited, as an edit may reach into the other.
        for (test_document *doc : {&project.sheet.doc, &project.board.doc}) {
            const QString faults = document_faults(doc->view, doc->scene);
            QVERIFY2(faults.isEmpty(), qPrintable(context + faults));
            // No step leaves a macro open: the next edit would vanish in it.
            QVERIFY2(!macro_open(doc->view->undo_stack), qPrintable(context + QStringLiteral("a macro is open")));
        }
        // A step must not leave a move half prepared, the drags with a command in the middle
        // included.
        QCOMPARE(int(move_prepared), 0);
        // Undos, redos and empty attempts have no pair of snapshots to compare with.
        if (!edited || !check_step)
            continue;
        // A command given in a drag can make two undo steps, so as many are undone as the edit
        // made. The redos below bring the stack back to the same index, and the walk goes on from
        // there.
        for (int k = 0; k < walk.edit_steps; ++k)
            walk.view()->undo_stack.undo();
        QString difference = snapshot_difference(before, project.snapshot());
        QVERIFY2(difference.isEmpty(), qPrintable(context + difference));
        for (int k = 0; k < walk.edit_steps; ++k)
            walk.view()->undo_stack.redo();
        difference = snapshot_difference(after, project.snapshot());
        QVERIFY2(difference.isEmpty(), qPrintable(context + difference));
    }
    // With 300 steps more than 150 edits must have taken effect; otherwise the comparisons would
    // prove little.
    QVERIFY(walk.edits > steps / 2);

    // The walk may end with undone steps on the stacks: the end state is
    // the one at the stacks' index, the steps above it stay redoable.
    const int sheet_index = project.sheet.doc.view->undo_stack.index();
    const int board_index = project.board.doc.view->undo_stack.index();
    const QByteArray end_file = project.file();
    const QString end = project.snapshot();
    QVERIFY2(!end_file.startsWith("refused"), end_file.constData());

    // The sheet is undone completely before the board, although their edits were interleaved. This
    // holds the commands of one document to not depending on the state of the other.
    undo_everything(project.sheet.doc);
    undo_everything(project.board.doc);
    CHECK_SNAPSHOT(start, project.snapshot());
    QVERIFY(project.file() == start_file);

    // Up to the saved index, since the end state was taken there and not at the top of the stack.
    redo_everything(project.sheet.doc, sheet_index);
    redo_everything(project.board.doc, board_index);
    CHECK_SNAPSHOT(end, project.snapshot());
    QVERIFY(project.file() == end_file);
    // Steps above the index have no saved state to match, so the redone documents are checked
    // against the invariants alone.
    redo_everything(project.sheet.doc);
    redo_everything(project.board.doc);
    CHECK_DOCUMENT(project.sheet.doc.view, project.sheet.doc.scene);
    CHECK_DOCUMENT(project.board.doc.view, project.board.doc.scene);

    // Half way back and forth once more, then the documents go with their
    // stacks in that state.
    set_current_document(project.board.doc.view, project.board.doc.scene);
    // With 7 steps, 3 stay done and 4 undone. The board is then destroyed while its stack holds
    // both kinds, so records kept by done removals and by undone insertions have to be released
    // once each.
    const int half = project.board.doc.view->undo_stack.count() / 2;
    project.board.doc.view->undo_stack.setIndex(half);
    CHECK_DOCUMENT(project.board.doc.view, project.board.doc.scene);
}

// The views and their mouse events need a full application object, which this macro sets up.
QTEST_MAIN(tst_random_walk)
#include "tst_random_walk.moc"
