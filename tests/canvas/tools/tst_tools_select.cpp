// The tools that select, edit and inspect, driven by the mouse on a shown
// view: select (modifiers, hits, moves and drags, the rubber band), edit
// node and edit component with their undo steps and menus, zoom, the
// middle-button pan, the ruler and the origin.

#include <QtTest>

#include <QLabel>
#include <QScrollBar>
#include <QUndoCommand>

#include "canvas/commands/add_object.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/shell_hooks.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/units.h"
#include "edit_fixture.h"
#include "tool_fixture.h"

namespace {

// Builds a rectangle from its top left corner and adds it to the document, under the given
// component or on its own when the owner is null. The geometry is updated last, once position,
// size, pen and fill are set, because hit tests and hit_point work on what that call derives from
// them. The fill matters to the tests below: a filled box is hit at its middle, an open one just
// on its outline. The layer is the sheet's normal one, so a test on a board has to change it
// afterwards.
object_data *add_box(test_document &doc, QPoint at, qint32 w, qint32 h, bool filled, myComponent *owner = nullptr)
{
    object_data *box = new_object(kind_rectangle, layer_normal);
    box->point1 = at;
    box->width = w;
    box->height = h;
    box->penwidth = 1000;
    box->fillpolygon = filled ? 1 : 0;
    add_owned(doc, owner, box);
    box->update_geometry();
    return box;
}

// Compares as a set, so a test states which objects are selected and leaves their order in the
// view's list open.
QSet<object_data *> selection_of(const myGraphicsView *view)
{
    return QSet<object_data *>(view->selected_objects.begin(), view->selected_objects.end());
}

// A point of the object that the hit test finds, near its middle.
QPoint hit_point(object_data *object)
{
    // Scans the bounding rectangle in steps of 250 and keeps the hit with the smallest squared
    // distance to the centre. An equal distance keeps the earlier hit, the one higher up or
    // further left. If nothing is hit the null point (0, 0) comes back, so the caller has to check
    // isNull() and keep its objects clear of the origin.
    const QRect r = object->rect;
    QPoint best;
    qint64 best_distance = -1;
    for (qint32 y = r.top(); y <= r.bottom(); y += 250) {
        for (qint32 x = r.left(); x <= r.right(); x += 250) {
            if (!object->hit_test(x, y))
                continue;
            // The first factor of each product is widened before multiplying: an offset of 50000
            // squared is 2500000000, more than 32 bits with a sign can hold.
            const qint64 d =
                qint64(x - r.center().x()) * (x - r.center().x()) + qint64(y - r.center().y()) * (y - r.center().y());
            // A negative best distance means that no hit has been found yet, so the first one is
            // taken whatever its distance.
            if (best_distance < 0 || d < best_distance) {
                best_distance = d;
                best = QPoint(x, y);
            }
        }
    }
    return best;
}

}  // namespace

// Each test builds its own tool_view, with true for a sheet and false for a board, fills its
// document and drives the mouse in scene coordinates, which the fixture turns into pixels. Tool
// state such as placement_pending, drag_mode, drag_delta and press_point lives in globals outside
// the view. The tests therefore check that a finished gesture leaves none of it behind, as the
// next gesture would start from it.
class tst_tools_select : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test and every data row. The globals outlive a single view,
    // so the position in a stack of hits, the direction of the y axis and the menu hook have to
    // start from known values here.
    void init()
    {
        init_canvas_globals();
        install_test_font();
        clear_hit_list();
        hit_cycle_index = 0;
        y_axis_is_up = false;
        shell_hooks = canvas_shell_hooks();
    }
    // Runs after a failed check too, which a reset at the end of a test would not. Several tests
    // put a lambda into shell_hooks that refers to their local variables. Those are gone by now,
    // so the hook must be dropped before anything can call it.
    void cleanup()
    {
        clear_hit_list();
        y_axis_is_up = false;
        shell_hooks = canvas_shell_hooks();
    }

    // Qt Test pairs a slot with its rows by name: the one ending in _data runs first and fills the
    // table for the slot without that ending. Both have to be renamed together.
    void select_clicks_data();
    void select_clicks();
    void alt_clicks_step_through_a_stack();
    void drag_and_move_data();
    void drag_and_move();
    void a_move_back_to_its_start();
    void a_moved_symbol_leaves_its_wires_behind();
    void rubber_band_selects_what_lies_inside();
    void a_click_on_empty_space_is_no_rubber_band();
    void the_selection_menu_opens_over_items();
    void edit_node_drags_wire_ends_data();
    void edit_node_drags_wire_ends();
    void edit_node_drags_a_vertex();
    void edit_node_menu_data();
    void edit_node_menu();
    void an_undone_hover_is_not_dragged();
    void edit_component_drags_ident_and_value();
    void zoom_clicks_and_rectangles();
    void middle_button_pans();
    void ruler_measures();
    void origin_goes_to_the_snapped_click();
};

void tst_tools_select::select_clicks_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("selected");  // "A", "B", "AB" or ""

    // A (selected at the start) is an open rectangle around (-20000, 0),
    // B a filled one around (20000, 0); (0, 30000) is empty.
    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    // A spans x from -30000 to -10000 and y from -5000 to 5000, so a_edge lies on its right side
    // and inside_a at its centre. As A is not filled, a click at the centre hits no object
    // although it falls inside the box of the selection. The last two rows depend on that
    // difference.
    const QPoint b(20000, 0), empty(0, 30000), a_edge(-10000, 0), inside_a(-20000, 0);
    QTest::newRow("click on B") << none << b << "B";
    QTest::newRow("Shift adds B") << shift << b << "AB";
    QTest::newRow("Ctrl is no modifier here") << ctrl << b << "B";
    QTest::newRow("Shift and Ctrl together act as none") << int(shift | ctrl) << b << "B";
    QTest::newRow("Alt on B") << alt << b << "B";
    QTest::newRow("empty space clears") << none << empty << "";
    QTest::newRow("Shift on empty space keeps") << shift << empty << "A";
    QTest::newRow("Alt on empty space clears") << alt << empty << "";
    QTest::newRow("press on A starts a move") << none << a_edge << "A";
    QTest::newRow("Shift on A takes it off") << shift << a_edge << "";
    QTest::newRow("inside A's box, on nothing, moves") << none << inside_a << "A";
    QTest::newRow("Shift inside A's box, on nothing") << shift << inside_a << "A";
}

void tst_tools_select::select_clicks()
{
    QFETCH(int, modifiers);
    QFETCH(QPoint, at);
    QFETCH(QString, selected);
    tool_view t(true);
    object_data *a = add_box(t.doc, {-30000, -5000}, 20000, 10000, false);
    object_data *b = add_box(t.doc, {10000, -5000}, 20000, 10000, true);
    a->set_selected(1);
    t.view->selection_rect(true);
    t.view->set_tool(tool_select);

    // Press and release come at the same point. On A, or inside its box, the press begins a move
    // of the selection which the release has to end without a shift.
    t.click(at, Qt::KeyboardModifiers(modifiers));
    QSet<object_data *> expected;
    if (selected.contains('A'))
        expected.insert(a);
    if (selected.contains('B'))
        expected.insert(b);
    QCOMPARE(selection_of(t.view), expected);
    // These hold for all the rows: selecting is no undo step, and a move that went nowhere leaves
    // neither a pending operation nor a displaced A.
    QVERIFY(!placement_pending);
    QCOMPARE(t.view->undo_stack.count(), 0);
    QCOMPARE(a->point1, QPoint(-30000, -5000));
}

void tst_tools_select::alt_clicks_step_through_a_stack()
{
    tool_view t(true);
    QList<object_data *> stack;
    // Three boxes of the same size at the same place, so a click in the middle hits all of them
    // and just the stepping decides which one is taken.
    for (int i = 0; i < 3; ++i)
        stack << add_box(t.doc, {-5000, -5000}, 10000, 10000, true);
    t.view->set_tool(tool_select);
    QList<object_data *> picked;
    for (int i = 0; i < 4; ++i) {
        t.click({0, 0}, Qt::AltModifier);
        QCOMPARE(t.view->selected_objects.size(), 1);
        picked << t.view->selected_objects.first();
    }
    // The first three picks must be three different boxes, and the fourth wraps round to the
    // first. Which box comes first is left open.
    QCOMPARE(QSet<object_data *>(picked.begin(), picked.begin() + 3).size(), 3);
    QCOMPARE(picked.at(3), picked.at(0));
}

void tst_tools_select::drag_and_move_data()
{
    QTest::addColumn<bool>("drag");
    QTest::addColumn<QString>("step");
    QTest::newRow("drag mode") << true << "Drag";
    QTest::newRow("move mode") << false << "Move";
}

void tst_tools_select::drag_and_move()
{
    QFETCH(bool, drag);
    QFETCH(QString, step);
    // The mode is a global that decides how the select tool carries out the gesture and what it
    // calls the undo step, so it is set before the mouse is used.
    drag_mode = drag;
    tool_view t(true);
    object_data *b = add_box(t.doc, {10000, -5000}, 20000, 10000, true);
    t.view->set_tool(tool_select);
    // The delta follows the grid (10000 on a sheet), whatever the cursor does.
    t.drag({20000, 0}, {38000, 1500});
    QVERIFY(!placement_pending);
    // The mouse travels (18000, 1500), which rounds on the grid of 10000 to (20000, 0). The corner
    // thus goes from x = 10000 to 30000 and y does not change.
    QCOMPARE(b->point1, QPoint(30000, -5000));
    // The delta and the moving flag belong to the preview during the gesture. If they outlived the
    // release, the object would be drawn shifted a second time from its new place.
    QCOMPARE(drag_delta, QPoint(0, 0));
    QCOMPARE(b->moving, quint8(0));
    QCOMPARE(t.view->undo_stack.count(), 1);
    QCOMPARE(t.view->undo_stack.text(0), step);
    t.view->undo_stack.undo();
    QCOMPARE(b->point1, QPoint(10000, -5000));
    t.view->undo_stack.redo();
    QCOMPARE(b->point1, QPoint(30000, -5000));
}

void tst_tools_select::a_move_back_to_its_start()
{
    for (bool drag : {true, false}) {
        drag_mode = drag;
        tool_view t(true);
        object_data *b = add_box(t.doc, {10000, -5000}, 20000, 10000, true);
        t.view->set_tool(tool_select);
        // The gesture is given step by step because the way matters: the cursor goes two grid
        // steps to the right, which really shifts the box, and returns before the button is let
        // go. A plain click would not get that far.
        t.press({20000, 0});
        t.move_pixel(t.pixel({40000, 0}), Qt::NoModifier, Qt::LeftButton);
        t.move_pixel(t.pixel({20000, 0}), Qt::NoModifier, Qt::LeftButton);
        t.release({20000, 0});
        QCOMPARE(b->point1, QPoint(10000, -5000));
        QVERIFY(!placement_pending);
        // Zero means that the move has closed its macro. Left open, it would swallow the commands
        // that follow.
        QCOMPARE(move_prepared, quint8(0));
        // A drag that came back pushes nothing; a move had opened its macro
        // at the first step and closes it as one step.
        QCOMPARE(t.view->undo_stack.count(), drag ? 0 : 1);
        if (!drag) {
            QCOMPARE(t.view->undo_stack.text(0), QStringLiteral("Move"));
            // The net shift of this step is zero, so undoing it must leave the box where it is.
            t.view->undo_stack.undo();
            QCOMPARE(b->point1, QPoint(10000, -5000));
        }
    }
}

void tst_tools_select::a_moved_symbol_leaves_its_wires_behind()
{
    for (bool drag : {true, false}) {
        drag_mode = drag;
        tool_view t(true);
        // The symbol has its body around (-20000, 0) and a pin at (-10000, 0), the node p, where a
        // wire to (20000, 0) begins. The wire does not belong to the symbol, so the two modes can
        // treat it differently.
        myComponent *symbol = new_component(t.doc, QStringLiteral("U"), QStringLiteral("U1"), QPoint(-20000, 0));
        add_box(t.doc, {-30000, -10000}, 20000, 20000, true, symbol);
        node_data *p = t.doc.add_node(-10000, 0);
        add_connector(t.doc, symbol, kind_pin, p, layer_wire);
        node_data *end = t.doc.add_node(20000, 0);
        object_data *wire = t.doc.add_wire(p, end, 1000, layer_wire);
        refresh_all(t.doc);
        t.view->set_tool(tool_select);
        // The press lands on the body, which belongs to the symbol, so the whole symbol is
        // selected and goes down by 20000 together with its pin.
        t.drag({-20000, 0}, {-20000, 20000});
        QCOMPARE(symbol->selected, quint8(1));
        QCOMPARE(p->point, QPoint(-10000, 20000));
        QCOMPARE(t.view->undo_stack.count(), 1);
        if (drag) {
            // The wire stretches with the pin.
            QCOMPARE(wire->node1, p);
        } else {
            // The wire stays where it was, on a node of its own.
            QVERIFY(wire->node1 != p);
            QCOMPARE(wire->node1->point, QPoint(-10000, 0));
            // The pin itself is not counted in the node's list of connections, so with the wire
            // gone the list is empty.
            QVERIFY(p->connected.isEmpty());
        }
        // Undo has to join the wire to the pin's node again. The comparison with a list of exactly
        // one wire also catches an entry that is missing or added twice.
        t.view->undo_stack.undo();
        QCOMPARE(p->point, QPoint(-10000, 0));
        QCOMPARE(wire->node1, p);
        QCOMPARE(p->connected, QList<object_data *>{wire});
    }
}

void tst_tools_select::rubber_band_selects_what_lies_inside()
{
    tool_view t(true);
    object_data *a = add_box(t.doc, {-30000, -5000}, 20000, 10000, true);
    object_data *b = add_box(t.doc, {10000, -5000}, 20000, 10000, true);
    object_data *far = add_box(t.doc, {-10000, 30000}, 20000, 10000, true);
    t.view->set_tool(tool_select);
    t.drag({-40000, -20000}, {40000, 20000});
    // The third box starts at y = 30000, below the band's lower edge at 20000, and stays out.
    QCOMPARE(selection_of(t.view), (QSet<object_data *>{a, b}));
    QCOMPARE(t.view->dragMode(), QGraphicsView::NoDrag);
    // Shift keeps the selection and toggles what the next band holds.
    t.drag({-40000, -20000}, {15000, 45000}, Qt::ShiftModifier);
    // The second band reaches to x = 15000 and y = 45000. It holds A, which is toggled off, and
    // the lower box, which is toggled on. B runs from 10000 to 30000 and sticks out of the band,
    // so it keeps its selection.
    QCOMPARE(selection_of(t.view), (QSet<object_data *>{b, far}));
    QCOMPARE(t.view->undo_stack.count(), 0);
}

void tst_tools_select::a_click_on_empty_space_is_no_rubber_band()
{
    // The first click of a tool goes to the grid (0, 0); the click itself is
    // at (4000, 4000). A small item between the two stays unselected.
    tool_view t(true);
    object_data *small = add_box(t.doc, {1000, 1000}, 1000, 1000, true);
    t.view->set_tool(tool_select);
    t.click({4000, 4000});
    // This secures the setup. The item spans 1000 to 2000, between the snapped press point and the
    // real click, so a band stretched between those two would catch it. Without that gap the
    // checks below would prove nothing.
    QCOMPARE(press_point, QPoint(0, 0));
    QVERIFY(!small->selected);
    QVERIFY(t.view->selected_objects.isEmpty());
}

void tst_tools_select::the_selection_menu_opens_over_items()
{
    for (bool schematic : {true, false}) {
        tool_view t(schematic);
        object_data *a = add_box(t.doc, {-30000, -5000}, 20000, 10000, true);
        // The helper puts the box on a sheet layer. For the board it goes to the top silk, and the
        // geometry is worked out again after the change.
        a->layer = a->layerto = schematic ? layer_normal : layer_silk_top;
        a->update_geometry();
        QList<canvas_menu> shown;
        // Takes the place of the real menu and records which one was asked for. The list lives for
        // one pass of the loop, and the next pass sets a new hook before it clicks.
        shell_hooks.popup_menu = [&](canvas_menu menu, const QPoint &) { shown << menu; };
        t.view->set_tool(tool_select);
        t.click({30000, 30000}, Qt::NoModifier, Qt::RightButton);
        QVERIFY(shown.isEmpty());
        t.click({-20000, 0}, Qt::NoModifier, Qt::RightButton);
        QCOMPARE(shown, QList<canvas_menu>{schematic ? canvas_menu::edit_schematic : canvas_menu::edit_board});
        QVERIFY(!a->selected);  // the right button does not select
    }
}

void tst_tools_select::edit_node_drags_wire_ends_data()
{
    QTest::addColumn<int>("wires");  // at the dragged node
    QTest::newRow("a plain corner moves as a whole") << 2;
    QTest::newRow("a junction of three splits") << 3;
}

void tst_tools_select::edit_node_drags_wire_ends()
{
    QFETCH(int, wires);
    tool_view t(true);
    node_data *node = t.doc.add_node(0, 0);
    QList<object_data *> list;
    const QPoint ends[] = {{-20000, 0}, {0, 20000}, {20000, 0}};
    // All the wires end at the shared node with their node2, so the checks below can look at the
    // same end of each.
    for (int i = 0; i < wires; ++i)
        list << t.doc.add_wire(t.doc.add_node(ends[i].x(), ends[i].y()), node, 1000, layer_wire);
    refresh_all(t.doc);
    const int node_count = t.view->nodes.size();
    t.view->set_tool(tool_edit_node);
    t.move({0, 0});
    // All the wires meet under the cursor, and the first one added is expected to be the hovered
    // one. The drag that follows acts on this wire and this node, so both are checked before the
    // press.
    QCOMPARE(t.view->hover_wire, list.first());
    QCOMPARE(t.view->hover_node, node);
    t.press({0, 0});
    t.move_pixel(t.pixel({0, -9000}), Qt::NoModifier, Qt::LeftButton);
    // While dragging, what follows is drawn shifted: the hovered wire, and
    // at a plain corner the other one too.
    QVERIFY(placement_pending);
    // The cursor is at y = -9000, which the grid of 10000 turns into -10000.
    QCOMPARE(drag_delta, QPoint(0, -10000));
    QCOMPARE(node->moving, quint8(1));
    for (int i = 0; i < wires; ++i)
        QCOMPARE(list.at(i)->moving, quint8(i == 0 || wires == 2 ? 1 : 0));
    t.release({0, -9000});
    QVERIFY(!placement_pending);
    QCOMPARE(list.first()->moving, quint8(0));
    QCOMPARE(t.view->undo_stack.count(), 1);
    QCOMPARE(t.view->undo_stack.text(0), QStringLiteral("Drag Node"));
    QCOMPARE(node->point, QPoint(0, -10000));
    // The old node goes along with the dragged wire. At a junction it is the wires left behind
    // that get a new node at (0, 0), which is why the node count grows by one there and stays the
    // same at a plain corner.
    QCOMPARE(list.first()->node2, node);
    for (int i = 1; i < wires; ++i) {
        // Two wires go together; at a junction only the hovered one does.
        QCOMPARE(list.at(i)->node2->point, wires == 2 ? QPoint(0, -10000) : QPoint(0, 0));
    }
    QCOMPARE(t.view->nodes.size(), node_count + (wires == 2 ? 0 : 1));
    // Undo must take the extra node away again and bring all the wires back to the old one, not
    // just to a node at the same place.
    t.view->undo_stack.undo();
    QCOMPARE(node->point, QPoint(0, 0));
    QCOMPARE(t.view->nodes.size(), node_count);
    for (object_data *wire : list)
        QCOMPARE(wire->node2, node);
    QCOMPARE(node->connected.size(), wires);
}

void tst_tools_select::edit_node_drags_a_vertex()
{
    tool_view t(true);
    object_data *line = new_object(kind_polyline, layer_normal);
    line->points = {{-20000, 10000}, {0, 10000}, {20000, 10000}};
    line->penwidth = 1000;
    t.doc.add(line);
    line->update_geometry();
    t.view->set_tool(tool_edit_node);
    t.move({0, 10000});
    QCOMPARE(t.view->hover_shape, line);
    QCOMPARE(t.view->hover_on_vertex, quint8(1));
    QCOMPARE(t.view->hover_index, 1);
    // Vertices follow the artistic grid (2500).
    t.drag({0, 10000}, {1000, 17600});
    // The target (1000, 17600) rounds to (0, 17500) in steps of 2500. The grid of 10000 used for
    // whole objects would have given 20000. The two neighbours must not move.
    QCOMPARE(line->points, (QVector<QPoint>{{-20000, 10000}, {0, 17500}, {20000, 10000}}));
    QCOMPARE(t.view->undo_stack.count(), 1);
    QCOMPARE(t.view->undo_stack.text(0), QStringLiteral("Drag Node"));
    t.view->undo_stack.undo();
    QCOMPARE(line->points.at(1), QPoint(0, 10000));
    // A press on nothing does nothing.
    t.drag({0, -30000}, {10000, -30000});
    QCOMPARE(t.view->undo_stack.count(), 1);
}

void tst_tools_select::edit_node_menu_data()
{
    QTest::addColumn<quint8>("kind");
    QTest::addColumn<int>("points");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("menu");
    // The rows follow one rule: on a vertex the menu opens if the shape has more points than its
    // least number, two for a polyline and three for a polygon. On a segment that limit does not
    // count. The casts keep the type of the value equal to that of the column, which Qt Test
    // insists on.
    QTest::newRow("vertex of a two-point polyline") << quint8(kind_polyline) << 2 << QPoint(0, 0) << false;
    QTest::newRow("segment of a two-point polyline") << quint8(kind_polyline) << 2 << QPoint(-10000, 0) << true;
    QTest::newRow("vertex of a three-point polyline") << quint8(kind_polyline) << 3 << QPoint(0, 0) << true;
    QTest::newRow("vertex of a triangle") << quint8(kind_polygon) << 3 << QPoint(0, 0) << false;
    QTest::newRow("vertex of a square") << quint8(kind_polygon) << 4 << QPoint(0, 0) << true;
    QTest::newRow("nothing under the cursor") << quint8(kind_polyline) << 3 << QPoint(0, 40000) << false;
}

void tst_tools_select::edit_node_menu()
{
    QFETCH(quint8, kind);
    QFETCH(int, points);
    QFETCH(QPoint, at);
    QFETCH(bool, menu);
    tool_view t(true);
    object_data *shape = new_object(kind, layer_normal);
    const QVector<QPoint> corners = {{-20000, 0}, {0, 0}, {0, 20000}, {-20000, 20000}};
    // Taking the first two, three or four corners keeps (0, 0) as the second point of every shape
    // and (-10000, 0) as the middle of its first segment, so the rows can share their click
    // points.
    shape->points = corners.mid(0, points);
    shape->penwidth = 1000;
    t.doc.add(shape);
    shape->update_geometry();
    int shown = 0;
    QPoint where;
    shell_hooks.popup_menu = [&](canvas_menu which, const QPoint &pos) {
        if (which == canvas_menu::node)
            ++shown;
        where = pos;
    };
    t.view->set_tool(tool_edit_node);
    t.click(at, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(shown, menu ? 1 : 0);
    if (menu) {
        // The view keeps the position for the menu's commands, and it must be the one handed to
        // the hook: the click's pixel in the viewport, mapped to the screen.
        QCOMPARE(t.view->menu_screen_pos, where);
        QCOMPARE(where, t.port()->mapToGlobal(t.pixel(at)));
    }
}

void tst_tools_select::an_undone_hover_is_not_dragged()
{
    // A wire made by an undo step is hovered at its end, then undone while
    // the cursor stays: the press that follows must not drag the wire.
    tool_view t(true);
    node_data *a = t.doc.add_node(-20000, 0);
    node_data *b = t.doc.add_node(0, 0);
    // The nodes go straight into the document and the wire alone goes through the undo stack. Undo
    // therefore removes the wire and leaves both nodes, so b is still there to be checked for a
    // wrong drag.
    auto *wire = new object_data(kind_wire);
    wire->node1 = a;
    wire->node2 = b;
    wire->penwidth = 1000;
    wire->layer = wire->layerto = layer_wire;
    t.view->undo_stack.beginMacro(QStringLiteral("Insert Wire"));
    t.view->undo_stack.push(new add_object(wire));
    t.view->undo_stack.endMacro();
    t.view->set_tool(tool_edit_node);
    t.move({0, 0});
    QCOMPARE(t.view->hover_wire, wire);
    QCOMPARE(t.view->hover_node, b);
    // The mouse stays still, so no move event renews the hover. The undo itself has to clear both
    // pointers, or they would go on naming a wire that is no longer in the document.
    t.view->undo_stack.undo();
    QVERIFY(!t.view->hover_wire);
    QVERIFY(!t.view->hover_node);
    // No move in between: the press acts on what the view holds.
    QTest::mousePress(t.port(), Qt::LeftButton, Qt::NoModifier, t.pixel({0, 0}));
    QVERIFY(!placement_pending);
    t.move_pixel(t.pixel({0, -20000}), Qt::NoModifier, Qt::LeftButton);
    t.release({0, -20000});
    QCOMPARE(t.view->undo_stack.count(), 1);
    // A new command on the stack would discard the undone step, so a step that can still be redone
    // shows that the drag has pushed nothing.
    QVERIFY(t.view->undo_stack.canRedo());
    QCOMPARE(b->point, QPoint(0, 0));
    QVERIFY(b->connected.isEmpty());
}

void tst_tools_select::edit_component_drags_ident_and_value()
{
    tool_view t(false);
    myComponent *fp = new_component(t.doc, QStringLiteral("R"), QStringLiteral("R1"), QPoint(0, 0));
    object_data *ident = new_object(kind_ident, layer_silk_top);
    ident->point1 = QPoint(-10000, -20000);
    ident->textheight = 20;
    ident->textposition = pos_right;
    add_owned(t.doc, fp, ident);
    object_data *value = new_object(kind_value, layer_silk_top);
    value->point1 = QPoint(-10000, 20000);
    value->textheight = 20;
    value->textposition = pos_right;
    add_owned(t.doc, fp, value);
    // The pad lies at x = 30000, to the right of both texts, so that hovering one of them does not
    // find the pad.
    node_data *n = t.doc.add_node(30000, 0);
    object_data *pad = add_connector(t.doc, fp, kind_pad, n, layer_copper_top, layer_copper_bottom);
    refresh_all(t.doc);
    QList<canvas_menu> menus;
    shell_hooks.popup_menu = [&](canvas_menu menu, const QPoint &) { menus << menu; };
    t.view->set_tool(tool_edit_component);

    for (object_data *text : {ident, value}) {
        const QPoint at = hit_point(text);
        // The texts are anchored at y = -20000 and 20000, away from the origin, so a null point
        // here means that the scan has found no hit.
        QVERIFY(!at.isNull());
        t.move(at);
        QCOMPARE(text == ident ? t.view->hover_ident : t.view->hover_value, text);
        const QPoint before = text->point1;
        // The press takes the unsnapped point, the cursor the grid (5000).
        const QPoint raw_press = t.scene_at(t.pixel(at));
        // A scene point is rounded to a whole pixel on its way to the mouse event. Press and
        // release are mapped back from their pixels, so the expected delta starts from what the
        // view really receives.
        const QPoint raw_release = t.scene_at(t.pixel(at + QPoint(10000, 0)));
        const QPoint cursor = snap_to_nearest_grid_line(t.view, raw_release.x(), raw_release.y());
        const QPoint delta = snap_to_grid(t.view, cursor.x() - raw_press.x(), cursor.y() - raw_press.y());
        // Makes sure that the expected delta is a real step to the right. With a delta of zero the
        // comparison below would also pass for a text that did not move.
        QVERIFY(delta.x() >= 5000 && delta.y() == 0);
        t.drag(at, at + QPoint(10000, 0));
        QVERIFY(!placement_pending);
        QCOMPARE(text->point1, before + delta);
        // The undo at the end of the first pass leaves its step on the stack, and the drag of the
        // second pass replaces it. The newest step is read from the end of the stack for that
        // reason.
        QCOMPARE(t.view->undo_stack.text(t.view->undo_stack.count() - 1),
                 text == ident ? QStringLiteral("Drag Ident") : QStringLiteral("Drag Value"));
        // The right click goes to where the text is now, before the undo takes it back. It gives
        // one menu for each text, two after the loop.
        t.click(at + delta, Qt::NoModifier, Qt::RightButton);
        t.view->undo_stack.undo();
        QCOMPARE(text->point1, before);
    }
    QCOMPARE(menus.size(), 2);
    // Over the pad: its menu, no drag step.
    t.move({30000, 0});
    QCOMPARE(t.view->hover_pad, pad);
    t.click({30000, 0}, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(menus.size(), 3);
    const int steps = t.view->undo_stack.count();
    t.drag({30000, 0}, {40000, 0});
    QCOMPARE(t.view->undo_stack.count(), steps);
    QCOMPARE(n->point, QPoint(30000, 0));
    // Empty board: no menu.
    t.move({0, 45000});
    t.click({0, 45000}, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(menus.size(), 3);
}

void tst_tools_select::zoom_clicks_and_rectangles()
{
    tool_view t(true);
    t.view->set_tool(tool_zoom);
    // The first click is off the grid (its press point goes to (0, 0)) and
    // still zooms in by a step.
    t.click({4000, 4000});
    // The scale starts at 0.004 and a step is a factor of 1.25, which gives 0.005. The right
    // button takes the same step back. QCOMPARE allows for rounding when it compares doubles, so
    // the way there and back counts as equal.
    QCOMPARE(t.view->transform().m11(), 0.004 * 1.25);
    t.click({0, 0}, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(t.view->transform().m11(), 0.004);
    t.click({0, 0});
    QCOMPARE(t.view->transform().m11(), 0.005);
    // Scale and centre are set afresh, so the result of the rectangle does not depend on the
    // clicks before it.
    t.view->setTransform(QTransform::fromScale(0.004, 0.004));
    t.view->centerOn(0, 0);
    t.drag({-20000, -20000}, {20000, 20000});
    const double m11 = t.view->transform().m11();
    // At these limits the rectangle, 40000 wide, takes between 360 and 404 pixels. The exact scale
    // is left open, and the next check asks that the whole rectangle can be seen.
    QVERIFY2(m11 > 0.009 && m11 < 0.0101, qPrintable(QString::number(m11)));
    const QRectF shown = t.view->mapToScene(t.port()->rect()).boundingRect();
    QVERIFY(shown.contains(QRectF(-20000, -20000, 40000, 40000)));
    QCOMPARE(t.view->dragMode(), QGraphicsView::NoDrag);
}

void tst_tools_select::middle_button_pans()
{
    tool_view t(true);
    // A drawing tool is chosen on purpose: a click that got through to it would count and begin a
    // polyline, which the checks after the release would notice.
    t.view->set_tool(tool_polyline);
    QScrollBar *h = t.view->horizontalScrollBar();
    QScrollBar *v = t.view->verticalScrollBar();
    const int h0 = h->value();
    const int v0 = v->value();
    QTest::mousePress(t.port(), Qt::MiddleButton, Qt::NoModifier, QPoint(200, 200));
    t.move_pixel(QPoint(230, 240), Qt::NoModifier, Qt::MiddleButton);
    // The sheet follows the hand, so the scroll bars run against the cursor: 30 pixels to the
    // right and 40 down lower the values by 30 and 40. The second move ends 10 left of and 50
    // above the press, and its values are again counted from the press.
    QCOMPARE(h->value(), h0 - 30);
    QCOMPARE(v->value(), v0 - 40);
    t.move_pixel(QPoint(190, 150), Qt::NoModifier, Qt::MiddleButton);
    QCOMPARE(h->value(), h0 + 10);
    QCOMPARE(v->value(), v0 + 50);
    QTest::mouseRelease(t.port(), Qt::MiddleButton, Qt::NoModifier, QPoint(190, 150));
    QCOMPARE(t.view->panning, quint8(0));
    QVERIFY(!placement_pending);
    QCOMPARE(click_count, 0);
    QVERIFY(!t.view->drawing_polyline);
    // With no button held the same motion must not scroll any more.
    t.move_pixel(QPoint(100, 100));
    QCOMPARE(h->value(), h0 + 10);
}

void tst_tools_select::ruler_measures()
{
    tool_view t(false);
    t.view->set_tool(tool_ruler);
    t.click({0, 0});
    QVERIFY(placement_pending);
    QCOMPARE(ruler_start, QPoint(0, 0));
    // Builds the expected label with the formatting function and unit of the program, so the test
    // fixes the numbers and the layout but not the unit.
    auto text = [](qint32 length, qint32 dx, qint32 dy) {
        return QStringLiteral("Length = %1\n\nX = %2 \nY = %3")
            .arg(length_to_text(length, current_unit), length_to_text(dx, current_unit),
                 length_to_text(dy, current_unit));
    };
    QLabel *label = t.view->ruler_label;
    t.move({-30000, -30000});
    // The diagonal of 30000 by 30000 is 42426.4, shown as 42426. X and Y keep their signs, the
    // length has none.
    QCOMPARE(label->text(), text(42426, -30000, -30000));
    QVERIFY(label->isVisible());
    const QPoint at = t.pixel({-30000, -30000});
    QCOMPARE(label->pos(), at + QPoint(10, 10));
    // Near the lower right corner it goes to the other side of the cursor.
    t.move({30000, 40000});
    QCOMPARE(label->text(), text(50000, 30000, 40000));
    const QPoint far = t.pixel({30000, 40000});
    // On this side the label's own size is subtracted as well, so its lower right corner is 10
    // pixels away from the cursor. The size is read after the move, because it may depend on the
    // text.
    QCOMPARE(label->pos(), far - QPoint(label->width() + 10, label->height() + 10));
    // The flag alone does not rewrite the label, so the cursor is moved to the same point again. Y
    // changes its sign, X and the length stay.
    y_axis_is_up = true;
    t.move({30000, 40000});
    QCOMPARE(label->text(), text(50000, 30000, -40000));
    t.click({0, 0}, Qt::NoModifier, Qt::RightButton);
    QVERIFY(!placement_pending);
    QVERIFY(!label->isVisible());
}

void tst_tools_select::origin_goes_to_the_snapped_click()
{
    tool_view t(false);
    node_data *n = t.doc.add_node(30000, 20000);
    t.doc.add_pad(n, 5511, 5511, 3149, layer_copper_top, layer_copper_bottom)->update_geometry();
    t.view->set_tool(tool_set_origin);
    t.click({12000, 8000});
    // Both coordinates round to the nearest grid line: 12000 down to 10000 and 8000 up to 10000.
    QCOMPARE(t.view->origin, QPoint(10000, 10000));
    // In node snapping a pad within reach gives its centre.
    t.click({31000, 21500});
    QCOMPARE(t.view->origin, QPoint(30000, 20000));
    QCOMPARE(t.view->undo_stack.count(), 0);
}

// The class is declared in a source file and not in a header, so the output of moc is included at
// the end, where the class is already known.
QTEST_MAIN(tst_tools_select)
#include "tst_tools_select.moc"
