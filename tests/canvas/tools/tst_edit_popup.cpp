// The commands of the edit tools' pop-up menus and the end of a drawn
// outline, on a view shown off screen so that the menu's screen position
// maps back to the scene as it does for the user.

#include <QtTest>

#include "canvas/commands/add_node.h"
#include "canvas/commands/add_object.h"
#include "canvas/tools/edit_popup_commands.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/shell_hooks.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "support/test_support.h"
#include "undo_harness.h"

namespace {
// Shows the view off screen at a hundredth of the scale, centred on the
// origin.
void show_view(test_document &doc)
{
    doc.view->setAttribute(Qt::WA_DontShowOnScreen);
    doc.view->resize(600, 600);
    doc.view->show();
    // One pixel is 100 units here, so the 600 pixels span 60000 units. Points outside that span
    // can still be used, because mapping to the screen and back is arithmetic and needs no visible
    // pixel.
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    doc.view->centerOn(0, 0);
}

// Where the right click at a scene point opened the menu, on the screen.
void open_menu_at(test_document &doc, QPoint scene_point)
{
    // The position is rounded to a whole pixel. The scene points used in these tests are multiples
    // of 100, one pixel each, so the rounding does not shift them.
    doc.view->menu_screen_pos = doc.view->mapToGlobal(doc.view->mapFromScene(scene_point));
}

// Matches the exact position only and returns null when no node is there, so callers check the
// result before using it.
node_data *node_at_point(test_document &doc, QPoint p)
{
    for (node_data *n : doc.view->nodes) {
        if (n->point == p)
            return n;
    }
    return nullptr;
}
}  // namespace

// The tests set the view's hover or drawing fields directly instead of moving a mouse, then call
// the command as the menu would. Those that go through undo_round_trip pass the command first, the
// checks on its result second and, where needed, the checks on the undone state third.
class tst_edit_popup : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every data row, not once per test, so a row does not inherit record
    // names or globals from the one before.
    void init()
    {
        init_canvas_globals();
        install_test_font();
        reset_record_names();
    }
    void cleanup()
    {
        // The hooks are global. Resetting them here also covers a row whose failed check returned
        // early from the test body.
        shell_hooks = canvas_shell_hooks();
        clear_hit_list();
    }

    void insert_node_in_a_wire_data();
    void insert_node_in_a_wire();
    void insert_node_in_an_outline();
    void delete_node_data();
    void delete_node();
    void delete_node_keeps_short_outlines();
    void stale_hover_links_change_nothing();
    void finishing_outlines_data();
    void finishing_outlines();
    void rotate_a_component_text();
    void pad_properties();
};

void tst_edit_popup::insert_node_in_a_wire_data()
{
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<QPoint>("corner");
    // The expected corners follow a grid of 10000: 45300 rounds up to 50000 and 3000 down to 0. In
    // the next row 41000 goes to 40000 and 8300 to 10000, which lies off the wire.
    QTest::newRow("nearest grid point on the line") << QPoint(45300, 3000) << QPoint(50000, 0);
    QTest::newRow("nearest grid point off the line") << QPoint(41000, 8300) << QPoint(40000, 10000);
    // On a node the corner goes to the nearest free grid point around the
    // click, never onto a node.
    QTest::newRow("on the wire's end node") << QPoint(60000, 300) << QPoint(60000, 10000);
    // The nearest grid point, (30000, 0), is taken by the junction. (20000, 0) and (30000, 10000)
    // are then equally far, each 9700 along one axis and 300 along the other, so this row also
    // fixes which of them wins.
    QTest::newRow("on the junction, nearer the left") << QPoint(29700, 300) << QPoint(20000, 0);
}

void tst_edit_popup::insert_node_in_a_wire()
{
    QFETCH(QPoint, click);
    QFETCH(QPoint, corner);
    sheet_fixture f;
    show_view(f.doc);
    f.doc.view->tool = tool_edit_node;
    f.doc.view->hover_wire = f.w_j_b;
    open_menu_at(f.doc, click);
    // The last lambda looks for the same wire pointer, so undo has to bring back the original
    // record and not an equal copy.
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { edit_node_insert(); },
        [&] {
            node_data *middle = node_at_point(f.doc, corner);
            QVERIFY(middle);
            // The wire is split in two at the new node: both halves end there, and the original
            // leaves the scene.
            QCOMPARE(middle->connected.size(), 2);
            // press_point must hold the snapped corner, not the raw click.
            QCOMPARE(press_point, corner);
            QVERIFY(!f.doc.scene->object_list.contains(f.w_j_b));
            // The hovered wire is no longer in the scene, so a link left behind would point at a
            // removed record.
            QCOMPARE(f.doc.view->hover_wire, static_cast<object_data *>(nullptr));
        },
        [&] { QVERIFY(f.doc.scene->object_list.contains(f.w_j_b)); });
    QCOMPARE(f.doc.view->undo_stack.text(0), QStringLiteral("Insert Node"));
}

void tst_edit_popup::insert_node_in_an_outline()
{
    sheet_fixture f;
    show_view(f.doc);
    f.doc.view->tool = tool_edit_node;
    f.doc.view->hover_shape = f.polygon;
    // Zero means the hover is on a segment and not on a vertex; hover_index then names the vertex
    // that ends the segment.
    f.doc.view->hover_on_vertex = 0;
    f.doc.view->hover_index = 2;  // the segment from vertex 1 to vertex 2
    open_menu_at(f.doc, QPoint(70300, 110300));
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { edit_node_insert(); },
        [&] {
            // The outline starts with four points. The new one takes index 2, between vertex 1 and
            // the old vertex 2, and the click is pulled 300 units on each axis.
            QCOMPARE(f.polygon->points.size(), 5);
            QCOMPARE(f.polygon->points.at(2), QPoint(70000, 110000));  // on the artistic grid
        });
}

void tst_edit_popup::delete_node_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("plain corner") << "corner";
    QTest::newRow("junction of three wires") << "junction";
    QTest::newRow("pin node") << "pin";
    QTest::newRow("outline vertex") << "vertex";
    QTest::newRow("corner of a loop") << "loop";
}

void tst_edit_popup::delete_node()
{
    QFETCH(QString, where);
    sheet_fixture f;
    myGraphicsView *view = f.doc.view;
    node_data *loop_corner = nullptr;
    object_data *loop_a = nullptr, *loop_b = nullptr;
    if (where == "corner") {
        view->hover_wire = f.w_k_c;
        view->hover_node = f.corner;
    } else if (where == "junction") {
        view->hover_wire = f.w_j_a;
        view->hover_node = f.junction;
    } else if (where == "pin") {
        view->hover_wire = f.w_p1_j;
        view->hover_node = f.p1;
    } else if (where == "vertex") {
        view->hover_shape = f.polygon;
        // With the vertex flag set, hover_index names the vertex itself, here the one that must be
        // gone afterwards.
        view->hover_on_vertex = 1;
        view->hover_index = 1;
    } else {
        // two wires from end_b to a corner and back
        loop_corner = f.doc.add_node(60000, 40000);
        loop_a = f.doc.add_wire(f.end_b, loop_corner, 1000, layer_wire);
        loop_b = f.doc.add_wire(loop_corner, f.end_b, 1000, layer_wire);
        refresh_all(f.doc);
        view->hover_wire = loop_a;
        view->hover_node = loop_corner;
    }
    // A copy from before the command, since the vertex checks need the old size and the old
    // position of vertex 1.
    const QVector<QPoint> outline = f.polygon->points;
    undo_round_trip(
        view, f.doc.scene, [&] { edit_node_delete(); },
        [&] {
            const QList<object_data *> &scene = f.doc.scene->object_list;
            if (where == "corner") {
                // Two wires meet at a plain corner, so deleting it replaces both with one wire
                // between their far ends.
                QVERIFY(!scene.contains(f.w_k_c) && !scene.contains(f.w_p2_k));
                QVERIFY(!view->nodes.contains(f.corner));
                QCOMPARE(f.p2->connected.size(), 1);
                object_data *merged = f.p2->connected.first();
                QCOMPARE(merged->node1, f.p2);  // from the first wire's far end
                QCOMPARE(merged->node2, f.end_c);
                // Reads the removed wire, so its record has to stay alive while the command can
                // still be undone.
                QCOMPARE(merged->penwidth, f.w_p2_k->penwidth);
                QCOMPARE(merged->layer, f.w_p2_k->layer);
                QCOMPARE(f.end_c->connected, QList<object_data *>{merged});
            } else if (where == "junction") {
                // Three wires leave no single pair to join, so all of them go with the node.
                QVERIFY(!scene.contains(f.w_j_a) && !scene.contains(f.w_j_b) && !scene.contains(f.w_p1_j));
                QVERIFY(!view->nodes.contains(f.junction));
            } else if (where == "pin") {
                QVERIFY(!scene.contains(f.w_p1_j));
                // The node belongs to the pin, so only the wire is removed; the node keeps its
                // owner and is left without connections.
                QVERIFY(scene.contains(f.pin1));
                QCOMPARE(f.p1->owner, f.pin1);
                QVERIFY(f.p1->connected.isEmpty());
            } else if (where == "vertex") {
                QCOMPARE(f.polygon->points.size(), outline.size() - 1);
                QVERIFY(!f.polygon->points.contains(outline.at(1)));
            } else {
                // Both wires run between end_b and the deleted corner, so merging them would join
                // end_b to itself. They go without a replacement, and only the wire from the
                // junction remains.
                QVERIFY(!scene.contains(loop_a) && !scene.contains(loop_b));
                QCOMPARE(f.end_b->connected, QList<object_data *>{f.w_j_b});  // no wire of no length
            }
            QCOMPARE(view->hover_wire, static_cast<object_data *>(nullptr));
            QCOMPARE(view->hover_shape, static_cast<object_data *>(nullptr));
        });
    QCOMPARE(view->undo_stack.text(0), QStringLiteral("Delete Node"));
}

void tst_edit_popup::delete_node_keeps_short_outlines()
{
    sheet_fixture f;
    // Deleting a vertex now would leave two points, too few for a polygon. The point is removed
    // directly and not by a command, so the undo stack stays empty and its count shows whether the
    // delete was refused.
    f.polygon->points.removeLast();  // three points: a triangle
    f.doc.view->hover_shape = f.polygon;
    f.doc.view->hover_on_vertex = 1;
    f.doc.view->hover_index = 0;
    edit_node_delete();
    QCOMPARE(f.doc.view->undo_stack.count(), 0);
    // One more deletion would leave a single point. The vertex flag and index set for the polygon
    // still apply.
    f.polyline->points.removeLast();  // two points
    f.doc.view->hover_shape = f.polyline;
    edit_node_delete();
    QCOMPARE(f.doc.view->undo_stack.count(), 0);
}

void tst_edit_popup::stale_hover_links_change_nothing()
{
    // The hovered wire's creation is undone while the hover shows it.
    sheet_fixture f;
    show_view(f.doc);
    QUndoStack &stack = f.doc.view->undo_stack;
    node_data *n = new node_data;
    n->point = QPoint(90000, 90000);
    object_data *w = new_object(kind_wire, layer_wire);
    w->node1 = f.end_a;
    w->node2 = n;
    w->penwidth = 1000;
    // The macro makes node and wire a single undo step, so the one undo() below takes both out.
    // The node goes in first because the wire refers to it.
    stack.beginMacro(QStringLiteral("Insert Wire"));
    stack.push(new add_node(n));
    stack.push(new add_object(w));
    stack.endMacro();
    f.doc.view->tool = tool_edit_node;
    f.doc.view->hover_wire = w;
    f.doc.view->hover_node = n;
    stack.undo();
    // Taken after the undo, so the baseline is the document without the wire and its node.
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    open_menu_at(f.doc, QPoint(60000, 60000));
    // Even a hover link that outlived its record in another way is refused.
    f.doc.view->hover_wire = w;
    f.doc.view->hover_node = n;
    edit_node_insert();
    edit_node_delete();
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
    // The undone macro is still on the stack, so its count would not be zero. Index 0 together
    // with canRedo() shows that nothing was pushed, because a push discards the commands that
    // could be redone.
    QCOMPARE(stack.index(), 0);
    QVERIFY(stack.canRedo());  // the undone wire can still come back
    // The links set by hand still point at records outside the document, so they are dropped
    // before the fixture goes away.
    f.doc.view->clear_hover();
}

void tst_edit_popup::finishing_outlines_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("points");  // placed vertices plus the one at the cursor
    QTest::addColumn<bool>("added");
    // The point at the cursor does not count: a polyline needs two placed vertices, a polygon or
    // ground plane three. A polygon with 4 points therefore has 3 placed and is kept, while one
    // with 3 has 2 and is dropped.
    QTest::newRow("polyline of one vertex") << int(tool_polyline) << 2 << false;
    QTest::newRow("polyline of two vertices") << int(tool_polyline) << 3 << true;
    QTest::newRow("polygon of two vertices") << int(tool_polygon) << 3 << false;
    QTest::newRow("polygon of three vertices") << int(tool_polygon) << 4 << true;
    QTest::newRow("ground plane of two vertices") << int(tool_ground_plane) << 3 << false;
    QTest::newRow("ground plane of three vertices") << int(tool_ground_plane) << 4 << true;
}

void tst_edit_popup::finishing_outlines()
{
    QFETCH(int, tool);
    QFETCH(int, points);
    QFETCH(bool, added);
    board_fixture f;
    myGraphicsView *view = f.doc.view;
    // Connects the hook to the real line_exit for this row; cleanup() resets it.
    shell_hooks.line_exit = [] { line_exit(); };
    const quint8 kind = tool == tool_polyline ? kind_polyline : tool == tool_polygon ? kind_polygon : kind_groundplane;
    object_data *outline = new_object(kind, layer_silk_top);
    // Builds a zigzag, (0, 0), (10000, 10000), (20000, 0), (30000, 10000), so that no points
    // coincide and no three in a row lie on one line.
    for (int i = 0; i < points; ++i)
        outline->points << QPoint(i * 10000, (i % 2) * 10000);
    if (tool == tool_polyline)
        view->drawing_polyline = outline;
    else
        view->drawing_polygon = outline;
    view->tool = quint8(tool);
    // Both flags are set as in the middle of a drawing, so the checks after escape() show that
    // they are really reset.
    placement_pending = true;
    view->placing_part = 1;
    view->escape();  // Esc or a right click ends the drawing
    QVERIFY(!placement_pending);
    QCOMPARE(view->placing_part, quint8(0));
    QCOMPARE(view->drawing_polyline, static_cast<object_data *>(nullptr));
    QCOMPARE(view->drawing_polygon, static_cast<object_data *>(nullptr));
    // The early return keeps the checks below from reading outline, which no longer exists in the
    // dropped case.
    if (!added) {
        QCOMPARE(view->undo_stack.count(), 0);  // dropped (and freed)
        return;
    }
    QCOMPARE(view->undo_stack.count(), 1);
    // Ground planes are drawn through drawing_polygon too and share the polygon's undo text.
    QCOMPARE(view->undo_stack.text(0), QString(tool == tool_polyline ? "Insert Polyline" : "Insert Polygon"));
    QVERIFY(f.doc.scene->object_list.contains(outline));
    QCOMPARE(outline->points.size(), points - 1);  // without the point at the cursor
    CHECK_DOCUMENT(view, f.doc.scene);
}

void tst_edit_popup::rotate_a_component_text()
{
    board_fixture f;
    f.doc.view->hover_ident = f.ident1;
    const QPoint anchor = f.ident1->point1;
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    edit_component_rotate_r();
    QCOMPARE(f.ident1->point1, anchor);
    QCOMPARE(f.ident1->textposition, quint8(pos_bottom));
    QCOMPARE(f.doc.view->undo_stack.text(0), QStringLiteral("Rotate Right"));
    // nothing but the ident's line changed
    const QStringList a = before.split('\n'), b = document_snapshot(f.doc.view, f.doc.scene).split('\n');
    // Equal line counts must be established first, as the loop indexes both lists by the size of
    // a.
    QCOMPARE(a.size(), b.size());
    int changed = 0;
    for (int i = 0; i < a.size(); ++i)
        changed += a.at(i) != b.at(i);
    QCOMPARE(changed, 1);
    // The ident link is cleared so that the value is the only text hovered for the next rotation.
    f.doc.view->hover_ident = nullptr;
    f.doc.view->hover_value = f.value1;
    edit_component_rotate_l();
    QCOMPARE(f.value1->textposition, quint8(pos_left));
    // One undo for each rotation, the value's first and then the ident's, leads back to the first
    // snapshot.
    f.doc.view->undo_stack.undo();
    f.doc.view->undo_stack.undo();
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
}

void tst_edit_popup::pad_properties()
{
    board_fixture f;
    f.doc.view->hover_pad = f.pad_top1;
    // Starting from the pad's own values makes the width the only difference. Passing the values
    // in applies them without the dialog, which the call without arguments further down opens.
    object_property_values v = property_values_of(*f.pad_top1);
    v.width = 8000;
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { edit_component_pad(v); }, [&] { QCOMPARE(f.pad_top1->width, 8000); });
    QCOMPARE(f.doc.view->undo_stack.text(0), QStringLiteral("Change Pad Properties"));
    // The dialog left with Cancel, or accepted unchanged, pushes nothing.
    f.doc.view->undo_stack.undo();
    modal_answer answer;
    // Armed before the command, because edit_component_pad() does not return until its dialog is
    // closed.
    answer_next_modal(&answer, QStringLiteral("Cancel"));
    edit_component_pad();
    // Without this check the test would also pass if no dialog had opened, since nothing would be
    // pushed then either.
    QVERIFY(answer.answered);
    modal_answer ok;
    answer_next_modal(&ok, QStringLiteral("Ok"));
    edit_component_pad();
    QVERIFY(ok.answered);
    // The index is compared and not the count, because the undone width change can still be on the
    // stack for redo. A push by either dialog would have moved the index to 1.
    QCOMPARE(f.doc.view->undo_stack.index(), 0);
}

// Creates the QApplication that the views and dialogs need before it runs the tests. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_edit_popup)
#include "tst_edit_popup.moc"
