// The commands that move, turn and mirror: exact round trips, the
// identities of repeated turns and mirrors, the footprint side change and
// the vertex commands, and the refresh flags.

#include <QtTest>
#include <functional>

#include "canvas/commands/change_footprint_side.h"
#include "canvas/commands/connection_move_node.h"
#include "canvas/commands/mirror_comp.h"
#include "canvas/commands/mirror_node.h"
#include "canvas/commands/mirror_obj.h"
#include "canvas/commands/move_comp.h"
#include "canvas/commands/move_obj.h"
#include "canvas/commands/pol_del_node.h"
#include "canvas/commands/pol_insert_node.h"
#include "canvas/commands/pol_move_node.h"
#include "canvas/commands/rotate_comp.h"
#include "canvas/commands/rotate_node.h"
#include "canvas/commands/rotate_obj.h"
#include "canvas/commands/select_obj.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "undo_harness.h"

namespace {
// Texts in all four positions, a pin, port and power symbol in each, every
// shape kind: the objects a turn or mirror treats differently.
QList<object_data *> add_every_orientation(test_document &doc)
{
    QList<object_data *> added;
    // One text and three connectors are built for each position, 16 objects in all. A turn that
    // sends a single position to the wrong neighbour therefore still changes the snapshot, even
    // when the other three positions come out right.
    const quint8 positions[] = {pos_left, pos_top, pos_right, pos_bottom};
    qint32 x = 0;
    for (quint8 p : positions) {
        object_data *t = new_object(kind_text, doc.view->is_schematic ? layer_normal : layer_silk_top);
        t->point1 = QPoint(x, 7000);
        t->text = QStringLiteral("T");
        t->textheight = 9;
        t->textposition = p;
        added << doc.add(t);
        for (quint8 kind : {quint8(kind_pin), quint8(kind_port), quint8(kind_power)}) {
            node_data *n = doc.add_node(x + 1000 * kind, -3000);
            object_data *c = add_connector(doc, nullptr, kind, n, layer_wire);
            c->textposition = p;
            added << c;
        }
        x += 50000;
    }
    object_data *e = new_object(kind_ellipse, layer_normal);
    e->point1 = QPoint(-3000, 4000);
    // Width and height differ here and in the rectangle below. The snapshot records both as w= and
    // h=, so a quarter turn applied four times cannot hide an exchange of the two that was done an
    // odd number of times.
    e->width = 7000;
    e->height = 3000;
    added << doc.add(e);
    object_data *r = new_object(kind_rectangle, layer_normal);
    r->point1 = QPoint(11000, -13000);
    r->width = 5000;
    r->height = 9000;
    added << doc.add(r);
    object_data *g = new_object(kind_groundplane, layer_copper_top);
    // All six coordinates differ and several are off any round grid, so swapped axes, a lost sign
    // or rounding to thousands would show up as a changed point.
    g->points = {QPoint(1, 2), QPoint(30001, 5), QPoint(20000, 40003)};
    added << doc.add(g);
    refresh_all(doc);
    return added;
}
}  // namespace

// Qt Test runs the private slots as tests, except that init() runs before each of them and a slot
// ending in _data only supplies rows. Most tests hand undo_round_trip a callback that pushes, one
// that checks the changed state and sometimes a third that checks the state after undo. The
// harness leaves the command applied when it returns, which is why several tests call undo()
// themselves before they go on.
class tst_undo_geometry : public QObject {
    Q_OBJECT

private slots:
    // Runs again for each data row as well as for each test, so it comes before the fixture is
    // built every time. Fixtures are locals of the tests for the same reason: nothing is carried
    // from one row to the next.
    void init()
    {
        init_canvas_globals();
        reset_record_names();
    }

    void moves_round_trip();
    void move_by_zero_still_selects();
    void dragged_ident_keeps_its_component_selected();
    void turns_and_mirrors_round_trip_data();
    void turns_and_mirrors_round_trip();
    void repeated_turns_and_mirrors_give_back_every_coordinate_data();
    void repeated_turns_and_mirrors_give_back_every_coordinate();
    void vertex_commands();
    void footprint_side_layers_and_places();
    void footprint_side_mirrors_a_shared_node_once();
    void refresh_flags();
};

// Each expected value is the fixture's place plus (3000, -2000): the text starts at (100000,
// 100000) and ends at (103000, 98000). The wires are not moved by commands of their own; their
// ends follow the nodes p1 and junction.
void tst_undo_geometry::moves_round_trip()
{
    sheet_fixture f;
    QUndoStack &stack = f.doc.view->undo_stack;
    undo_round_trip(
        f.doc.view, f.doc.scene,
        [&] {
            // The macro turns five commands into one undo step, and Qt undoes its children last to
            // first. A command that recorded its old state after an earlier one ran is therefore
            // undone before that earlier one.
            stack.beginMacro(QStringLiteral("Move"));
            stack.push(new move_obj(3000, -2000, f.text));
            stack.push(new move_obj(3000, -2000, f.polyline));
            stack.push(new move_comp(3000, -2000, f.symbol));
            stack.push(new connection_move_node(3000, -2000, f.p1));
            stack.push(new connection_move_node(3000, -2000, f.junction));
            stack.endMacro();
        },
        [&] {
            // A failing QCOMPARE or QVERIFY returns from the lambda only. The test is marked as
            // failed, but the round trip around it carries on.
            QCOMPARE(f.text->point1, QPoint(103000, 98000));
            QCOMPARE(f.polyline->points.at(2), QPoint(23000, 118000));
            QCOMPARE(f.symbol->anchorpoint, QPoint(-17000, 8000));
            QCOMPARE(f.body->point1, QPoint(-37000, -7000));
            // This end started at (0, 0). Were its node shifted by both the component's move and
            // the node's own command, it would stand at (6000, -4000).
            QCOMPARE(f.w_p1_j->point1, QPoint(3000, -2000));
            QCOMPARE(f.w_j_a->point1, QPoint(33000, -2000));
            QVERIFY(f.text->selected && f.symbol->selected && f.pin1->selected);
        });
}

void tst_undo_geometry::move_by_zero_still_selects()
{
    sheet_fixture f;
    // A width and height of -1 make the rectangle empty. push() calls redo() at once, so a
    // rectangle that is no longer empty afterwards was worked out by the command, although the
    // distance is zero.
    f.text->rect = QRect(0, 0, -1, -1);
    f.doc.view->undo_stack.push(new move_obj(0, 0, f.text));
    QVERIFY(f.text->selected);
    QVERIFY(f.doc.view->selected_objects.contains(f.text));
    QVERIFY(!f.text->rect.isEmpty());  // its geometry was refreshed
}

// Moving an ident marks the component that owns it, and marks it once: the list must hold exactly
// fp1, without duplicates.
void tst_undo_geometry::dragged_ident_keeps_its_component_selected()
{
    board_fixture f;
    QUndoStack &stack = f.doc.view->undo_stack;
    stack.push(new move_obj(0, 5000, f.ident1));
    QVERIFY(f.fp1->selected);
    QCOMPARE(f.doc.view->selected_components, QList<myComponent *>{f.fp1});
    QVERIFY(!f.pad_top1->selected);  // its other objects are left as they are
    // Clearing the selection first makes the checks below speak for undo alone; otherwise fp1
    // would still be selected from the push.
    f.doc.view->deselect_all();
    stack.undo();
    QCOMPARE(f.ident1->point1, QPoint(-10000, -10000));
    QVERIFY(f.fp1->selected);
    QCOMPARE(f.doc.view->selected_components, QList<myComponent *>{f.fp1});
}

// Two kinds of document times four transforms give eight rows. The number in the column "which" is
// decoded by transform_all, so both places must change together.
void tst_undo_geometry::turns_and_mirrors_round_trip_data()
{
    QTest::addColumn<bool>("board");
    QTest::addColumn<int>("which");  // 0 rotate 1, 1 rotate 0, 2 mirror 1, 3 mirror 0
    for (bool board : {false, true}) {
        const char *kind = board ? "board" : "sheet";
        QTest::addRow("%s rotate right", kind) << board << 0;
        QTest::addRow("%s rotate left", kind) << board << 1;
        QTest::addRow("%s mirror horizontal", kind) << board << 2;
        QTest::addRow("%s mirror vertical", kind) << board << 3;
    }
}

// Pushes one transform of everything in the document about (cx, cy).
static void transform_all(test_document &doc, int which, qint32 cx, qint32 cy)
{
    QUndoStack &stack = doc.view->undo_stack;
    const bool rotate = which < 2;
    // Even numbers give byte 1 and odd ones 0. So 0 is rotate with 1 (right), 1 rotate with 0
    // (left), 2 mirror with 1 (horizontal) and 3 mirror with 0 (vertical).
    const quint8 byte = (which % 2 == 0) ? 1 : 0;
    stack.beginMacro(QStringLiteral("Transform"));
    // Nodes go first, then free objects, then components; undoing the macro runs through them in
    // the opposite order.
    for (node_data *n : doc.view->nodes) {
        if (rotate)
            stack.push(new rotate_node(cx, cy, n, byte));
        else
            stack.push(new mirror_node(cx, cy, n, byte));
    }
    for (object_data *o : doc.scene->object_list) {
        // Objects of a component are left to the component's own command in the last loop. With a
        // command here as well they would be transformed twice, and two mirrors would put them
        // back where they began.
        if (o->owner)
            continue;
        if (rotate)
            stack.push(new rotate_obj(cx, cy, o, byte));
        else
            stack.push(new mirror_obj(cx, cy, o, byte));
    }
    for (myComponent *c : doc.view->components) {
        if (rotate)
            stack.push(new rotate_comp(cx, cy, c, byte));
        else
            stack.push(new mirror_comp(cx, cy, c, byte));
    }
    stack.endMacro();
}

void tst_undo_geometry::turns_and_mirrors_round_trip()
{
    QFETCH(bool, board);
    QFETCH(int, which);
    // The pointers are declared outside the branches so that the one fixture that gets built
    // outlives them; doc points into it and is used until the end.
    std::unique_ptr<sheet_fixture> sheet;
    std::unique_ptr<board_fixture> pcb;
    test_document *doc;
    if (board) {
        pcb.reset(new board_fixture);
        doc = &pcb->doc;
    } else {
        sheet.reset(new sheet_fixture);
        doc = &sheet->doc;
    }
    add_every_orientation(*doc);
    // The centre lies off the origin and has two different coordinates, so a forgotten offset or
    // an exchange of cx and cy does not cancel out. Mirrored about 12345, a coordinate of 0 goes
    // to 24690.
    undo_round_trip(doc->view, doc->scene, [&] { transform_all(*doc, which, 12345, -6789); });
}

// Every list of steps adds up to no change: four quarter turns one way, a turn and its opposite,
// or the same mirror twice. The numbers are those transform_all takes.
void tst_undo_geometry::repeated_turns_and_mirrors_give_back_every_coordinate_data()
{
    QTest::addColumn<bool>("board");
    QTest::addColumn<QList<int>>("steps");
    for (bool board : {false, true}) {
        const char *kind = board ? "board" : "sheet";
        QTest::addRow("%s four right turns", kind) << board << QList<int>{0, 0, 0, 0};
        QTest::addRow("%s four left turns", kind) << board << QList<int>{1, 1, 1, 1};
        QTest::addRow("%s right then left", kind) << board << QList<int>{0, 1};
        QTest::addRow("%s mirror twice", kind) << board << QList<int>{2, 2};
        QTest::addRow("%s mirror vertically twice", kind) << board << QList<int>{3, 3};
    }
}

void tst_undo_geometry::repeated_turns_and_mirrors_give_back_every_coordinate()
{
    QFETCH(bool, board);
    QFETCH(QList<int>, steps);
    std::unique_ptr<sheet_fixture> sheet;
    std::unique_ptr<board_fixture> pcb;
    test_document *doc;
    if (board) {
        pcb.reset(new board_fixture);
        doc = &pcb->doc;
    } else {
        sheet.reset(new sheet_fixture);
        doc = &sheet->doc;
    }
    add_every_orientation(*doc);
    const QString before = document_snapshot(doc->view, doc->scene);
    // Nothing is undone here, so the result depends on the transforms' own arithmetic and not on
    // stored old values. Mirrored about -777, a coordinate of 0 goes to -1554 and then back to 0;
    // a rounding error in any step would remain in the final snapshot.
    for (int which : steps)
        transform_all(*doc, which, -777, 31415);
    CHECK_SNAPSHOT(before, document_snapshot(doc->view, doc->scene));
}

void tst_undo_geometry::vertex_commands()
{
    sheet_fixture f;
    QUndoStack &stack = f.doc.view->undo_stack;
    // A copy of the outline, unaffected by the edits below, against which each stage is compared.
    const QVector<QPoint> original = f.polygon->points;
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { stack.push(new pol_insert_node(f.polygon, 0, -1, -2)); },
        [&] { QCOMPARE(f.polygon->points.first(), QPoint(-1, -2)); }, [&] { QCOMPARE(f.polygon->points, original); });
    // The round trip left the insertion applied. Taking it back restores the original indices for
    // the next case, and the next push drops the undone command from the stack.
    stack.undo();
    // An index equal to the number of points is still valid and appends; only beyond it does an
    // index fall outside the outline.
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { stack.push(new pol_insert_node(f.polygon, original.size(), 9, 9)); },
        [&] { QCOMPARE(f.polygon->points.last(), QPoint(9, 9)); });
    stack.undo();
    // The argument order differs between the commands: pol_move_node takes the distance before the
    // polygon and index, pol_insert_node takes polygon and index before the point.
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { stack.push(new pol_move_node(5, -5, f.polygon, 2)); },
        [&] { QCOMPARE(f.polygon->points.at(2), original.at(2) + QPoint(5, -5)); });
    stack.undo();
    // A removed vertex comes back at its index with its coordinates, also
    // after its neighbours moved in between.
    stack.push(new pol_del_node(f.polygon, 1));
    QCOMPARE(f.polygon->points.size(), original.size() - 1);
    stack.push(new pol_move_node(100, 100, f.polygon, 0));
    // With vertex 1 gone, index 1 means the former vertex 2. The three undos therefore move that
    // one back, then vertex 0, and only then put the removed vertex between them.
    stack.push(new pol_move_node(100, 100, f.polygon, 1));
    stack.undo();
    stack.undo();
    stack.undo();
    QCOMPARE(f.polygon->points, original);
    // An index outside the outline changes nothing either way.
    stack.push(new pol_del_node(f.polygon, 99));
    stack.push(new pol_insert_node(f.polygon, -1, 0, 0));
    QCOMPARE(f.polygon->points, original);
    stack.undo();
    stack.undo();
    QCOMPARE(f.polygon->points, original);
}

// The footprint is mirrored left to right about x = 0, where its anchor lies: x changes sign, y
// stays. Layers change to their counterparts, 7 to 8 for copper and 5 to 10 for silk, while the
// through pad still spans 7 to 8.
void tst_undo_geometry::footprint_side_layers_and_places()
{
    board_fixture f;
    QUndoStack &stack = f.doc.view->undo_stack;
    const QPoint thru = f.n_thru1->point;
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { stack.push(new change_footprint_side(f.fp1)); },
        [&] {
            QCOMPARE(int(f.pad_thru1->layer), 7);
            QCOMPARE(int(f.pad_thru1->layerto), 8);
            QCOMPARE(f.n_thru1->point, QPoint(-thru.x(), thru.y()));
            QCOMPARE(int(f.pad_top1->layer), 8);
            QCOMPARE(int(f.pad_top1->layerto), 8);
            QCOMPARE(int(f.silk1->layer), 10);
            QCOMPARE(int(f.ident1->layer), 10);
            QCOMPARE(f.ident1->textmirror, quint8(1));
            QCOMPARE(f.fp1->anchorpoint, QPoint(0, 0));
            // each object in its new layer's run of the scene
            const QList<object_data *> &list = f.doc.scene->object_list;
            // The scene list runs from the highest layer number to the lowest, with equal layers
            // side by side. An object whose layer changes must also move in the list, or this
            // order breaks.
            for (int i = 1; i < list.size(); ++i)
                QVERIFY(list.at(i - 1)->layer >= list.at(i)->layer);
            QVERIFY(!f.fp1->selected);
        });
    // Twice is the footprint as it was, its places in the scene included.
    stack.undo();
    stack.push(new change_footprint_side(f.fp1));
    stack.push(new change_footprint_side(f.fp1));
    QCOMPARE(int(f.silk1->layer), 5);
    QCOMPARE(f.ident1->textmirror, quint8(0));
    QCOMPARE(f.n_thru1->point, thru);
    stack.undo();
    stack.undo();
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
}

void tst_undo_geometry::footprint_side_mirrors_a_shared_node_once()
{
    // A copper line of the footprint itself ends on a pad's node: the node
    // goes to the mirrored place once, not there and back.
    board_fixture f;
    node_data *end = f.doc.add_node(5000, 20000);
    object_data *line = new_object(kind_wire, layer_copper_top);
    // The line and the pad now both lead to n_top1, and the node's own list names the line too;
    // links are needed in both directions for the line to count as attached.
    line->node1 = f.n_top1;
    line->node2 = end;
    line->penwidth = 1000;
    f.n_top1->connected << line;
    end->connected << line;
    add_owned(f.doc, f.fp1, line);
    refresh_all(f.doc);
    f.doc.view->undo_stack.push(new change_footprint_side(f.fp1));
    // The node starts at (-10000, 0). One mirror gives 10000; a second, reached through the line
    // after the pad, would give -10000 again.
    QCOMPARE(f.n_top1->point, QPoint(10000, 0));
    QCOMPARE(end->point, QPoint(-5000, 20000));
    QCOMPARE(int(line->layer), 8);
    // The line's stored end has to follow its node, not just the node itself.
    QCOMPARE(line->point1, QPoint(10000, 0));
}

void tst_undo_geometry::refresh_flags()
{
    // Each flag is its own bit, so one comparison covers all four: R | S | G is 7, and a flag
    // raised needlessly fails the row just as a missing one does.
    constexpr int R = 1, S = 2, G = 4, N = 8;
    sheet_fixture f;
    struct row {
        const char *name;
        QUndoCommand *command;
        int flags;
    };
    // All commands are constructed before the first is pushed, and the stack owns each one from
    // its push onwards.
    const QList<row> rows = {
        {"move_obj", new move_obj(1, 1, f.text), R | S | G},
        {"move_comp", new move_comp(1, 1, f.symbol), R | S | G},
        {"connection_move_node", new connection_move_node(1, 1, f.junction), R | S | G},
        {"pol_move_node", new pol_move_node(1, 1, f.polyline, 0), G},
        {"pol_insert_node", new pol_insert_node(f.polyline, 0, 1, 1), G},
        {"pol_del_node", new pol_del_node(f.polyline, 0), G},
        {"rotate_node", new rotate_node(0, 0, f.junction, 1), 0},
        {"rotate_obj", new rotate_obj(0, 0, f.text, 1), R | S | G},
        {"rotate_comp", new rotate_comp(0, 0, f.symbol, 0), R | S | G},
        {"mirror_node", new mirror_node(0, 0, f.junction, 1), 0},
        {"mirror_obj", new mirror_obj(0, 0, f.text, 0), R | S | G},
        {"mirror_comp", new mirror_comp(0, 0, f.symbol, 1), R | S | G},
        {"change_footprint_side", new change_footprint_side(f.symbol), 0},
        {"select_obj", new select_obj(f.text), N},
    };
    for (const row &r : rows) {
        clear_refresh_flags(f.doc.view);
        f.doc.view->undo_stack.push(r.command);
        QVERIFY2(refresh_flag_bits(f.doc.view) == r.flags, r.name);
        // Cleared again so that undo has to raise the flags itself; bits left by the push would
        // hide an undo that raises none.
        clear_refresh_flags(f.doc.view);
        f.doc.view->undo_stack.undo();
        QVERIFY2(refresh_flag_bits(f.doc.view) == r.flags, r.name);
        // Applied again, so the next row runs on a document that carries all the earlier changes.
        // The deletion of vertex 0, for example, meets the vertex inserted by the row before it.
        f.doc.view->undo_stack.redo();
    }
}

// Supplies main(). Because the Q_OBJECT class is defined in a .cpp file, the moc output has to be
// included here, after the class.
QTEST_MAIN(tst_undo_geometry)
#include "tst_undo_geometry.moc"
