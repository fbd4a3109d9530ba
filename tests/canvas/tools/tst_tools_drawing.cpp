// The drawing tools driven by the mouse on a shown view: which clicks make
// which objects, at which snapped and constrained points, with which
// defaults, as how many undo steps; refusals; and the start of a route.

#include <QtTest>

#include <QMessageBox>
#include <QUndoCommand>

#include "canvas/tools/edit_popup_commands.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "canvas/view/shell_hooks.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "support/test_support.h"
#include "tool_fixture.h"

namespace {

// One user action of a case, with positions in canvas units, not pixels. Only a drag reads `to`,
// and Esc reads neither point.
struct step {
    char action;  // 'c' click, 'r' right click, 'd' drag to `to`, 'e' Esc
    QPoint at;
    QPoint to = QPoint();
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// An expected object. Outlines are found by their points. For shapes points stays empty, and then
// point1 finds the object and width and height are compared.
struct made {
    quint8 kind;
    QVector<QPoint> points;  // outlines
    QPoint point1;           // shapes: the upper-left corner
    qint32 width;
    qint32 height;
    double pen;
    quint8 fill;
    quint8 layer;
};

// One row of the table: the steps are played in order, then the scene and the undo stack are
// checked. The objects may be listed in any order, but undo_texts must follow the stack from the
// oldest entry to the newest.
struct drawing_case {
    const char *name;
    bool schematic;
    quint8 tool;
    quint8 fill_default;
    QVector<step> steps;
    QVector<made> objects;
    QStringList undo_texts;
    bool refused = false;  // a "Can't finish here" box is expected
};

using pts = QVector<QPoint>;
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// The sheet snaps shapes and outlines to the artistic grid (2500), the board
// to its 50 thou grid (5000); one pixel is 250 units.
const QVector<drawing_case> &drawing_cases()
{
    // A shape counts the units at both ends, so a drag from 0 to 10000 is 10001 wide. In the
    // 45-degree rows (7500, 2500) has a ratio of 1/3, below the limit near 0.414, and falls to
    // (7500, 0). The board rectangle is dragged 20000 left and 10000 up; the larger distance sets
    // both sides, so its upper-left corner is (-10000, -10000) and its width 20001.
    static const QVector<drawing_case> cases = {
        {"polyline of three vertices, finished by a right click",
         true,
         tool_polyline,
         0,
         {{'c', {0, 0}}, {'c', {10000, 0}}, {'c', {10000, 10000}}, {'r', {20000, 20000}}},
         {{kind_polyline, pts{{0, 0}, {10000, 0}, {10000, 10000}}, {}, 0, 0, 1000, 0, layer_normal}},
         {"Insert Polyline"}},
        {"polyline vertices snap and keep to 45 degrees",
         true,
         tool_polyline,
         0,
         {{'c', {1000, -1000}}, {'c', {9900, 300}}, {'c', {19800, 9600}}, {'e', {}}},
         {{kind_polyline, pts{{0, 0}, {10000, 0}, {20000, 10000}}, {}, 0, 0, 1000, 0, layer_normal}},
         {"Insert Polyline"}},
        {"Ctrl alone frees the polyline vertex from the 45-degree rule",
         true,
         tool_polyline,
         0,
         {{'c', {0, 0}}, {'c', {7500, 2500}, {}, ctrl}, {'e', {}}},
         {{kind_polyline, pts{{0, 0}, {7500, 2500}}, {}, 0, 0, 1000, 0, layer_normal}},
         {"Insert Polyline"}},
        {"without Ctrl the same click keeps to the horizontal",
         true,
         tool_polyline,
         0,
         {{'c', {0, 0}}, {'c', {7500, 2500}}, {'e', {}}},
         {{kind_polyline, pts{{0, 0}, {7500, 0}}, {}, 0, 0, 1000, 0, layer_normal}},
         {"Insert Polyline"}},
        {"a click on the last vertex again adds no vertex",
         true,
         tool_polyline,
         0,
         {{'c', {0, 0}}, {'c', {10000, 0}}, {'c', {10000, 0}}, {'c', {10000, 10000}}, {'r', {0, 0}}},
         {{kind_polyline, pts{{0, 0}, {10000, 0}, {10000, 10000}}, {}, 0, 0, 1000, 0, layer_normal}},
         {"Insert Polyline"}},
        {"a polyline keeps its pen with the fill default on",
         true,
         tool_polyline,
         1,
         {{'c', {0, 0}}, {'c', {10000, 0}}, {'r', {0, 0}}},
         {{kind_polyline, pts{{0, 0}, {10000, 0}}, {}, 0, 0, 1000, 1, layer_normal}},
         {"Insert Polyline"}},
        {"a polyline of one vertex is dropped", true, tool_polyline, 0, {{'c', {0, 0}}, {'r', {10000, 0}}}, {}, {}},
        {"unfilled polygon",
         true,
         tool_polygon,
         0,
         {{'c', {0, 0}}, {'c', {10000, 0}}, {'c', {10000, 10000}}, {'r', {0, 0}}},
         {{kind_polygon, pts{{0, 0}, {10000, 0}, {10000, 10000}}, {}, 0, 0, 1000, 0, layer_normal}},
         {"Insert Polygon"}},
        {"filled polygon has no pen",
         true,
         tool_polygon,
         1,
         {{'c', {0, 0}}, {'c', {10000, 0}}, {'c', {10000, 10000}}, {'e', {}}},
         {{kind_polygon, pts{{0, 0}, {10000, 0}, {10000, 10000}}, {}, 0, 0, 0, 1, layer_normal}},
         {"Insert Polygon"}},
        {"a polygon of two vertices is dropped",
         true,
         tool_polygon,
         0,
         {{'c', {0, 0}}, {'c', {10000, 0}}, {'e', {}}},
         {},
         {}},
        {"board polygon on the active layer with the copper pen",
         false,
         tool_polygon,
         0,
         {{'c', {0, 0}}, {'c', {20000, 0}}, {'c', {20000, 20000}}, {'r', {0, 0}}},
         {{kind_polygon, pts{{0, 0}, {20000, 0}, {20000, 20000}}, {}, 0, 0, 1500, 0, layer_copper_top}},
         {"Insert Polygon"}},
        {"circle dragged on the grid",
         true,
         tool_circle,
         0,
         {{'d', {0, 0}, {10000, 10000}}},
         {{kind_ellipse, {}, {0, 0}, 10001, 10001, 1000, 0, layer_normal}},
         {"Insert Circle"}},
        {"a circle keeps to a square",
         true,
         tool_circle,
         0,
         {{'d', {0, 0}, {10000, 5000}}},
         {{kind_ellipse, {}, {0, 0}, 10001, 10001, 1000, 0, layer_normal}},
         {"Insert Circle"}},
        {"Ctrl alone draws an oval",
         true,
         tool_circle,
         0,
         {{'d', {0, 0}, {10000, 5000}, ctrl}},
         {{kind_ellipse, {}, {0, 0}, 10001, 5001, 1000, 0, layer_normal}},
         {"Insert Circle"}},
        {"filled rectangle has no pen",
         true,
         tool_rectangle,
         1,
         {{'d', {0, 0}, {10000, 5000}, ctrl}},
         {{kind_rectangle, {}, {0, 0}, 10001, 5001, 0, 1, layer_normal}},
         {"Insert Rectangle"}},
        {"rectangle dragged up and left on a board",
         false,
         tool_rectangle,
         0,
         {{'d', {10000, 10000}, {-10000, 0}}},
         {{kind_rectangle, {}, {-10000, -10000}, 20001, 20001, 1500, 0, layer_copper_top}},
         {"Insert Rectangle"}},
        {"two shapes in a row are two steps",
         true,
         tool_rectangle,
         0,
         {{'d', {0, 0}, {5000, 5000}}, {'d', {10000, 10000}, {20000, 20000}}},
         {{kind_rectangle, {}, {0, 0}, 5001, 5001, 1000, 0, layer_normal},
          {kind_rectangle, {}, {10000, 10000}, 10001, 10001, 1000, 0, layer_normal}},
         {"Insert Rectangle", "Insert Rectangle"}},
        {"a flat circle is refused", true, tool_circle, 0, {{'d', {0, 0}, {10000, 0}, ctrl}}, {}, {}, true},
    };
    return cases;
}

// Compares pointers, not contents, and keeps the scene's order. It can be asked again after undo
// and redo, as long as `before` was taken ahead of the first step.
QList<object_data *> new_objects(const QList<object_data *> &before, const myGraphicsScene *scene)
{
    QList<object_data *> list;
    for (object_data *object : scene->object_list) {
        if (!before.contains(object))
            list.append(object);
    }
    return list;
}

}  // namespace

// Each test builds its own tool_view, plays input on it and reads the outcome from the scene, the
// undo stack, the view or globals such as placement_pending and press_point. Requests to the
// program around the canvas go through shell_hooks, which tests replace to observe or refuse them.
class tst_tools_drawing : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        init_canvas_globals();
        install_test_font();
        // The fresh set has to come first; assigning it after line_exit would wipe that hook
        // again.
        shell_hooks = canvas_shell_hooks();
        shell_hooks.line_exit = [] { line_exit(); };
    }
    // Some tests install hooks that capture their locals by reference. Those locals are gone once
    // the test returns, and Qt Test runs this even after a failed check, so no such hook reaches
    // the next test.
    void cleanup() { shell_hooks = canvas_shell_hooks(); }

    void clicks_make_objects_data();
    void clicks_make_objects();
    void a_ground_plane_starts_with_its_defaults();
    void geometry_needs_no_repaint();
    void clicks_no_move_announced_act_where_they_are();
    void a_refused_shape_does_not_constrain_the_next_one();
    void escape_during_a_drag_draws_nothing();
    void a_schematic_wire_starts_on_the_wire_layer();
    void a_board_route_starts_on_the_net_under_it();
    void a_board_route_start_recomputes_the_nets();
    void a_refused_segment_keeps_the_last_corner();
};

// A row carries only an index into drawing_cases(), so the case struct needs no Qt meta type.
void tst_tools_drawing::clicks_make_objects_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < drawing_cases().size(); ++i)
        QTest::newRow(drawing_cases().at(i).name) << i;
}

void tst_tools_drawing::clicks_make_objects()
{
    QFETCH(int, row);
    const drawing_case &c = drawing_cases().at(row);
    sch_fill_polygon = pcb_fill_polygon = c.fill_default;
    tool_view t(c.schematic);
    t.view->set_tool(c.tool);
    // Taken before any input: whatever the scene holds later and this list does not counts as made
    // by the steps.
    const QList<object_data *> before = t.doc.scene->object_list;

    modal_answer refusal;
    if (c.refused) {
        // Has to be set up before the steps, because the modal box holds up the action that raises
        // it and nothing after the loop could answer it. If no box appears, refusal.answered stays
        // false and the check below fails.
        on_next_modal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            refusal.title = box->windowTitle();
            refusal.text = box->text();
            refusal.answered = true;
            return click_button(box, QStringLiteral("OK"));
        });
    }
    for (const step &s : c.steps) {
        switch (s.action) {
        case 'c':
            t.click(s.at, s.modifiers);
            break;
        case 'r':
            t.click(s.at, s.modifiers, Qt::RightButton);
            break;
        case 'd':
            t.drag(s.at, s.to, s.modifiers);
            break;
        case 'e':
            t.view->escape();
            break;
        }
    }
    if (c.refused) {
        QVERIFY(refusal.answered);
        QCOMPARE(refusal.title, QStringLiteral("Error"));
        QCOMPARE(refusal.text, QStringLiteral("Can't finish here"));
    }
    // Whether a right click, Esc, a release or a refusal ended the case, no placement may be left
    // open.
    QVERIFY(!placement_pending);

    const QList<object_data *> objects = new_objects(before, t.doc.scene);
    QCOMPARE(objects.size(), c.objects.size());
    for (const made &m : c.objects) {
        // Matches by kind and position instead of index, so the order in the scene does not
        // matter. In the row with two rectangles point1 tells them apart.
        auto it = std::find_if(objects.begin(), objects.end(), [&](const object_data *o) {
            return o->kind == m.kind
                   && (o->kind == kind_polyline || o->kind == kind_polygon ? o->points == m.points
                                                                           : o->point1 == m.point1);
        });
        if (it == objects.end()) {
            for (const object_data *o : objects)
                qDebug() << o->kind << o->points << o->point1;
        }
        QVERIFY2(it != objects.end(), "object not made where expected");
        const object_data *o = *it;
        QCOMPARE(o->points, m.points);
        if (m.points.isEmpty()) {
            QCOMPARE(o->width, m.width);
            QCOMPARE(o->height, m.height);
        }
        QCOMPARE(o->penwidth, m.pen);
        QCOMPARE(o->fillpolygon, m.fill);
        QCOMPARE(o->layer, m.layer);
        QCOMPARE(o->layerto, m.layer);
        QVERIFY(o->rect.width() > 0);  // its geometry is computed
    }

    // Each object is one step of its own, which undo and redo take back and forth.
    QUndoStack &stack = t.view->undo_stack;
    // A case that makes nothing lists no texts, so it must leave no undo step either.
    QCOMPARE(stack.count(), c.undo_texts.size());
    for (int i = 0; i < stack.count(); ++i) {
        QCOMPARE(stack.text(i), c.undo_texts.at(i));
        // An entry is a parent command with one child, so a second change hidden under the same
        // step would fail here.
        QCOMPARE(stack.command(i)->childCount(), 1);
    }
    while (stack.canUndo())
        stack.undo();
    // Compares pointers, so undo has to bring back exactly the list from before the first step.
    QCOMPARE(t.doc.scene->object_list, before);
    while (stack.canRedo())
        stack.redo();
    QCOMPARE(new_objects(before, t.doc.scene).size(), c.objects.size());
}

// Three left clicks set the vertices and the right click ends the outline. The values the mouse
// does not give have to come from the defaults.
void tst_tools_drawing::a_ground_plane_starts_with_its_defaults()
{
    tool_view t(false);
    t.view->set_tool(tool_ground_plane);
    t.click({0, 0});
    t.click({20000, 0});
    t.click({20000, 20000});
    t.click({0, 0}, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(t.doc.scene->object_list.size(), 1);
    const object_data *plane = t.doc.scene->object_list.first();
    QCOMPARE(plane->kind, quint8(kind_groundplane));
    QCOMPARE(plane->points, (pts{{0, 0}, {20000, 0}, {20000, 20000}}));
    QCOMPARE(plane->text, QStringLiteral("GND"));
    // Not the extent of the outline, which is 20000 wide: for a plane this field holds a value of
    // its own.
    QCOMPARE(plane->width, 2500);
    QCOMPARE(plane->penwidth, 1000.0);
    QCOMPARE(plane->shape, quint8(plane_full));
    QCOMPARE(plane->layer, quint8(layer_copper_top));
    QCOMPARE(t.view->undo_stack.text(0), QStringLiteral("Insert Polygon"));
}

void tst_tools_drawing::geometry_needs_no_repaint()
{
    // The vertices and corners come from the mouse, not from a paint of the
    // preview: a view whose updates stay off draws the same objects.
    tool_view t(true);
    t.view->setUpdatesEnabled(false);
    t.view->set_tool(tool_polyline);
    t.click({0, 0});
    t.move({5000, 0});
    t.click({10000, 0});
    t.click({10000, 10000});
    // While drawing, the last point is a preview that follows the cursor, so the corner just
    // clicked appears twice. Esc finishes the polyline and drops the extra point, leaving three.
    QCOMPARE(t.view->drawing_polyline->points, (pts{{0, 0}, {10000, 0}, {10000, 10000}, {10000, 10000}}));
    t.view->escape();
    QCOMPARE(t.doc.scene->object_list.first()->points, (pts{{0, 0}, {10000, 0}, {10000, 10000}}));

    t.view->set_tool(tool_rectangle);
    t.drag({20000, 0}, {30000, 10000});
    // The scene now holds the polyline and the rectangle, and this accepts them in either order.
    const object_data *shape = t.doc.scene->object_list.first()->kind == kind_rectangle
                                   ? t.doc.scene->object_list.first()
                                   : t.doc.scene->object_list.last();
    QCOMPARE(shape->point1, QPoint(20000, 0));
    QCOMPARE(shape->width, 10001);
    QCOMPARE(shape->height, 10001);
}

void tst_tools_drawing::clicks_no_move_announced_act_where_they_are()
{
    // A tap or a pen gives a press and a release without a move first.
    tool_view t(true);
    t.view->set_tool(tool_polyline);
    t.click({0, 0});
    // QTest::mouseClick goes straight to the viewport. A later click takes the cursor point, so
    // the press itself has to bring that up to date; a stale one would repeat (0, 0) and add no
    // vertex.
    QTest::mouseClick(t.port(), Qt::LeftButton, Qt::NoModifier, t.pixel({10000, 0}));
    QTest::mouseClick(t.port(), Qt::LeftButton, Qt::NoModifier, t.pixel({10000, 10000}));
    t.view->escape();
    QCOMPARE(t.doc.scene->object_list.size(), 1);
    QCOMPARE(t.doc.scene->object_list.first()->points, (pts{{0, 0}, {10000, 0}, {10000, 10000}}));

    t.view->set_tool(tool_rectangle);
    QTest::mousePress(t.port(), Qt::LeftButton, Qt::NoModifier, t.pixel({20000, 0}));
    // The release is 10000 away from the press with no move between, so the far corner has to come
    // from the release. The width of 10001 below shows that it does.
    QTest::mouseRelease(t.port(), Qt::LeftButton, Qt::NoModifier, t.pixel({30000, 10000}));
    QCOMPARE(t.doc.scene->object_list.size(), 2);
    const object_data *shape = t.doc.scene->object_list.last();
    QCOMPARE(shape->kind, quint8(kind_rectangle));
    QCOMPARE(shape->point1, QPoint(20000, 0));
    QCOMPARE(shape->width, 10001);
}

void tst_tools_drawing::a_refused_shape_does_not_constrain_the_next_one()
{
    tool_view t(true);
    t.view->set_tool(tool_circle);
    // Answers the box that the refused drag raises; left open, the modal box would hold up the
    // test.
    on_next_modal([](QWidget *modal) { return click_button(modal, QStringLiteral("OK")); });
    // Ctrl frees the drag from the square rule, which is what makes a height of zero possible.
    // Without it the circle would get 10000 on both sides.
    t.drag({0, 0}, {10000, 0}, ctrl);
    QVERIFY(t.doc.scene->object_list.isEmpty());
    QCOMPARE(t.view->drawing_shape, static_cast<object_data *>(nullptr));
    // The next shape starts from its own snapped click, not from a corner
    // constrained to the refused shape.
    t.drag({20000, 7500}, {30000, 17500});
    QCOMPARE(t.doc.scene->object_list.size(), 1);
    QCOMPARE(t.doc.scene->object_list.first()->point1, QPoint(20000, 7500));
    QCOMPARE(t.doc.scene->object_list.first()->width, 10001);
}

void tst_tools_drawing::escape_during_a_drag_draws_nothing()
{
    tool_view t(true);
    t.view->set_tool(tool_rectangle);
    t.press({0, 0});
    // The left button is passed as held, so the view sees a drag and not a hover.
    t.move_pixel(t.pixel({10000, 10000}), Qt::NoModifier, Qt::LeftButton);
    t.view->escape();
    // The button is still down when Esc is handled, so a release follows. It must neither finish
    // the dropped shape nor start another.
    t.release({10000, 10000});
    QVERIFY(t.doc.scene->object_list.isEmpty());
    QCOMPARE(t.view->undo_stack.count(), 0);
    QCOMPARE(t.view->drawing_shape, static_cast<object_data *>(nullptr));
}

void tst_tools_drawing::a_schematic_wire_starts_on_the_wire_layer()
{
    tool_view t(true);
    int route_menus = 0;
    // A failing QCOMPARE in here leaves only the lambda. The failure is recorded, but the test
    // function goes on.
    shell_hooks.popup_menu = [&](canvas_menu menu, const QPoint &) {
        QCOMPARE(menu, canvas_menu::route);
        ++route_menus;
    };
    t.view->set_tool(tool_connection);
    t.click({10000, 0}, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(route_menus, 0);  // no route runs yet
    // 11000 and 1200 are 1.1 and 0.12 steps of 10000, so the route starts at (10000, 0).
    t.click({10000 + 1000, 1200});
    QVERIFY(placement_pending);
    QCOMPARE(t.view->active_layer, quint8(layer_wire));
    QCOMPARE(bend_direction, '?');
    object_data *segment = t.view->route_segment;
    QVERIFY(segment);
    QCOMPARE(segment->kind, quint8(kind_wire));
    QCOMPARE(segment->point1, QPoint(10000, 0));
    QCOMPARE(segment->penwidth, double(sch_pen_width_wire));
    QCOMPARE(segment->layer, quint8(layer_wire));
    // Straight below the start, so the corner is the cursor position itself and the preview
    // segment ends there.
    t.move({10000, 30000});
    QCOMPARE(t.view->tool_preview_on, quint8(1));
    QCOMPARE(segment->point2, QPoint(10000, 30000));
    // The same button opened nothing before the route began. Now it opens the route menu and
    // leaves the segment uncommitted.
    t.click({0, 0}, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(route_menus, 1);
    QVERIFY(t.doc.scene->object_list.isEmpty());  // nothing is committed by the first click
}

// Three starts on one board tell the net values apart: the track's own net, -1 for a pad without a
// net, and 0 for empty board.
void tst_tools_drawing::a_board_route_starts_on_the_net_under_it()
{
    tool_view t(false);
    node_data *a = t.doc.add_node(-20000, 0);
    node_data *b = t.doc.add_node(20000, 0);
    object_data *track = t.doc.add_wire(a, b, 1500, layer_copper_top);
    track->net = 3;
    track->update_geometry();
    node_data *pad_node = t.doc.add_node(0, 20000);
    object_data *pad = t.doc.add_pad(pad_node, 5511, 5511, 3149, layer_copper_top, layer_copper_bottom);
    pad->update_geometry();
    // Starts as a menu other than the expected one, so the check fails if no menu opens.
    canvas_menu shown = canvas_menu::edit_board;
    shell_hooks.popup_menu = [&](canvas_menu menu, const QPoint &) { shown = menu; };

    t.view->set_tool(tool_connection);
    // The track's ends are 20000 away on both sides, far beyond half its pen, 750, so the net has
    // to come from the track and not from a node.
    t.click({0, 0});  // on the track of net 3, no node there
    QCOMPARE(t.view->route_net, 3);
    QVERIFY(net_highlight_on);
    QCOMPARE(track->highlight, quint8(1));
    t.click({0, 0}, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(shown, canvas_menu::track);
    t.view->escape();

    // From a pad without a net: net -1, and no other copper lights up.
    t.view->set_tool(tool_select);
    t.view->set_tool(tool_connection);
    t.click({0, 20000});
    QCOMPARE(press_node, pad_node);
    QCOMPARE(t.view->route_net, -1);
    // The track was lit by the first route, so this also shows that the old highlight is gone.
    QCOMPARE(track->highlight, quint8(0));
    QCOMPARE(pad->highlight, quint8(0));
    t.view->escape();

    // Empty board: net 0, nothing highlighted.
    t.view->set_tool(tool_select);
    t.view->set_tool(tool_connection);
    t.click({0, -30000});
    QCOMPARE(t.view->route_net, 0);
    QCOMPARE(track->highlight, quint8(0));
    t.view->escape();
}

// The first click recomputes the board's nets: a via joined by a track to a
// pad of net 6 starts a route of net 6 though its node was never marked.
void tst_tools_drawing::a_board_route_start_recomputes_the_nets()
{
    tool_view t(false);
    // Set for this test and cleared at its end, because t is local and the global would outlive
    // it.
    board_view = t.view;
    myComponent part;
    // The pad is the only object given a net, 6. The number has to travel from its node along the
    // track to the via.
    object_data *pad = t.linked_pad(part, 0, 0, 6);
    node_data *via_node = t.doc.add_node(40000, 0);
    object_data *via =
        t.doc.add_pad(via_node, 3000, 3000, 1500, layer_copper_top, layer_copper_bottom, pad_round, kind_via);
    object_data *track = t.doc.add_wire(pad->node1, via_node, 1000, layer_copper_top);
    for (object_data *o : {pad, via, track})
        o->update_geometry();
    // Fixes the state before the click. Were the node already on net 6, the test would pass
    // without any recomputing.
    QCOMPARE(via_node->net, 0);
    t.view->set_tool(tool_connection);
    t.click({40000, 0});
    QCOMPARE(press_node, via_node);
    QCOMPARE(t.view->route_net, 6);
    QCOMPARE(track->net, 6);
    t.view->escape();
    board_view = nullptr;
}

// The hook stands in for the code that commits a segment. The press points move before it is
// asked, and press_point moves back when it refuses.
void tst_tools_drawing::a_refused_segment_keeps_the_last_corner()
{
    tool_view t(true);
    int asked = 0;
    QPoint segment_from, segment_to;
    shell_hooks.connection_add_segment = [&] {
        ++asked;
        // Copied while the hook runs: after a refusal press_point is back at (0, 0), and the
        // offered end could no longer be read.
        segment_from = previous_press_point;
        segment_to = press_point;
        return false;
    };
    t.view->set_tool(tool_connection);
    t.click({0, 0});
    // The first click only starts the route, so after this second one the hook has been asked
    // once.
    t.click({0, 20000});
    QCOMPARE(asked, 1);
    QCOMPARE(segment_from, QPoint(0, 0));
    QCOMPARE(segment_to, QPoint(0, 20000));
    QCOMPARE(press_point, QPoint(0, 0));
    QVERIFY(placement_pending);
    // Accepted: the route goes on from the new corner.
    shell_hooks.connection_add_segment = [] { return true; };
    // The same click as the refused one with only the hook's answer changed, so the refusal must
    // have left nothing behind that blocks a retry.
    t.click({0, 20000});
    QCOMPARE(press_point, QPoint(0, 20000));
    t.view->escape();
}

// The test class is declared in this .cpp file, so the code moc makes for it has to be included
// here, after the class.
QTEST_MAIN(tst_tools_drawing)
#include "tst_tools_drawing.moc"
