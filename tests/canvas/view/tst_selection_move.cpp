// What the user picks and how a picked set moves: the hit list, stepping
// through overlapping hits, the rubber band, selecting and deselecting
// everything, the move marks and the commands of a finished move or drag,
// the splitting and joining of dragged nodes, relinking and the net under a
// point.

#include <QtTest>

#include "canvas/commands/command_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/selection_topology.h"
#include "design/records/design_state.h"
#include "design/records/geometry.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "undo_harness.h"

namespace {
// The caller gives the corner and size without the pen; the 1000 wide pen adds 500 on each side of
// the rectangle. With no owner the box is a loose object. The geometry is brought up to date here
// only for the box itself, so a caller that passes an owner has to call update_rect() on the
// component afterwards.
object_data *add_box(test_document &doc, QPoint at, qint32 w, qint32 h, quint8 layer = layer_normal,
                     myComponent *owner = nullptr)
{
    object_data *box = new_object(kind_rectangle, layer);
    box->point1 = at;
    box->width = w;
    box->height = h;
    box->penwidth = 1000;
    box->fillpolygon = 1;
    add_owned(doc, owner, box);
    box->update_geometry();
    return box;
}

// Pairs nodes and old places by index, so both lists must come from the same node list in the same
// order, and before needs an entry for every node. The result keeps that order, which lets callers
// compare it with an exact list.
QList<node_data *> moved_nodes(const QList<node_data *> &nodes, const QList<QPoint> &before)
{
    QList<node_data *> moved;
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i)->point != before.at(i))
            moved << nodes.at(i);
    }
    return moved;
}

// Copies the points by value, so the list still holds the old places after the nodes have moved.
QList<QPoint> positions(const QList<node_data *> &nodes)
{
    QList<QPoint> list;
    for (const node_data *n : nodes)
        list << n->point;
    return list;
}
}  // namespace

// Each test builds its own fixture, but the hit lists, hit_cycle_index, drag_delta and
// move_prepared are globals shared by all of them. A test that relies on one of these must set it
// itself or find it reset in init().
class tst_selection_move : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The step through overlapping hits starts at whatever hit_cycle_index holds, so it goes
        // back to 0 here; otherwise the order expected by the Alt click test would depend on the
        // tests run before it.
        init_canvas_globals();
        install_test_font();
        reset_record_names();
        clear_hit_list();
        hit_cycle_index = 0;
    }
    // The fixture of the finished test has gone out of scope by now, so its objects must not stay
    // listed in the global hit lists.
    void cleanup() { clear_hit_list(); }

    void a_track_chain_is_one_hit();
    void a_component_is_hit_once();
    void only_the_current_part_pins_count();
    void hidden_layers_are_not_hit();
    void alt_clicks_step_through_overlapping_hits();
    void toggling_with_no_hits_does_nothing();
    void toggle_hit_selection_toggles_every_hit();
    void rubber_band_data();
    void rubber_band();
    void select_and_deselect_all_at_scale();
    void selection_rect_and_nodes();
    void move_and_drag_data();
    void move_and_drag();
    void dragging_a_via_moves_its_node();
    void a_prepared_move_is_closed_once();
    void node_drag_splits_only_what_must_stay();
    void joining_after_a_drag();
    void relink_takes_the_scene();
    void net_under_a_point();
    void track_runs_stop_at_junctions_and_close_on_themselves();
};

void tst_selection_move::a_track_chain_is_one_hit()
{
    board_fixture f;
    f.doc.view->layer_flags[layer_copper_bottom].visible = 0;  // leave the plane out
    f.doc.view->collect_hits_at(55000, 25000);                 // the middle of t1
    // The whole run is highlighted, yet the list holds just the track under the point. Listing t2
    // as well would make one click count as two hits.
    QCOMPARE(hit_objects, QList<object_data *>{f.t1});
    QVERIFY(f.t1->highlight && f.t2->highlight);  // the run through the plain corner
    QVERIFY(!f.t3->highlight);                    // the via ends it
    // There is no clear_hit_list() before this second collection, so it also shows that the entry
    // for t1 does not stay beside the new one.
    f.doc.view->collect_hits_at(125000, 50000);   // on t2: one entry again, the run marked anew
    QCOMPARE(hit_objects, QList<object_data *>{f.t2});
    QVERIFY(f.t1->highlight && f.t2->highlight);
}

void tst_selection_move::a_component_is_hit_once()
{
    sheet_fixture f;
    myComponent *part = new_component(f.doc, QStringLiteral("X"), QStringLiteral("X1"), QPoint(200000, 0));
    // The boxes start at x 200000, 201000 and 202000 and are 5000 wide, so the point (203000,
    // 2000) lies in all three. Three owned hits must still give one component entry and no object
    // entry.
    for (int i = 0; i < 3; ++i)
        add_box(f.doc, QPoint(200000 + 1000 * i, 0), 5000, 5000, layer_normal, part);
    // The boxes joined the component after it was created, so its rectangle has to be worked out
    // again before it can be hit.
    part->update_rect();
    f.doc.view->collect_hits_at(203000, 2000);
    QCOMPARE(hit_components, QList<myComponent *>{part});
    QVERIFY(hit_objects.isEmpty());
    QCOMPARE(hit_list_count(), 1);
}

void tst_selection_move::only_the_current_part_pins_count()
{
    test_document doc(true, file_symbol);
    // The symbol has two parts and part 1 is the current one. The two pins below share place,
    // shape and layer and differ only in drill, which is compared with the current part: 1 is
    // taken, 2 is passed over.
    doc.view->own_component->partcount = 2;
    doc.view->own_component->part = 1;
    object_data *mine = new_object(kind_partpin, layer_wire);
    mine->drill = 1;
    mine->shape = pin_line;
    mine->textposition = pos_right;
    object_data *other = new_object(kind_partpin, layer_wire);
    other->drill = 2;
    other->shape = pin_line;
    other->textposition = pos_right;
    doc.add(mine);
    doc.add(other);
    refresh_all(doc);
    doc.view->collect_hits_at(5000, 0);
    QCOMPARE(hit_objects, QList<object_data *>{mine});
    // The rubber band has its own way of finding objects, so the part rule is checked there too.
    // This rectangle is far larger than either pin, so position cannot be what keeps the other pin
    // out.
    doc.view->toggle_selection_in_rect(QRect(-50000, -50000, 100000, 100000));
    QVERIFY(mine->selected);
    QVERIFY(!other->selected);
}

void tst_selection_move::hidden_layers_are_not_hit()
{
    board_fixture f;
    object_data *box = add_box(f.doc, QPoint(-100000, -100000), 5000, 5000, layer_silk_bottom);
    // The first collection proves that the point hits the box while its layer is visible. Without
    // it, the empty list further down could just as well come from a wrong coordinate.
    f.doc.view->collect_hits_at(-98000, -98000);
    QCOMPARE(hit_objects, QList<object_data *>{box});
    f.doc.view->layer_flags[layer_silk_bottom].visible = 0;
    // Empties the list so that the box found above cannot be mistaken for a result of the second
    // collection.
    clear_hit_list();
    f.doc.view->collect_hits_at(-98000, -98000);
    QVERIFY(hit_objects.isEmpty());
}

void tst_selection_move::alt_clicks_step_through_overlapping_hits()
{
    // Boxes a, b and the component's box start at 300000, 301000 and 302000 and are 9000 wide, so
    // all three cover (305000, 5000). The expected order is loose objects first, then components,
    // and the fourth step wraps round to a.
    sheet_fixture f;
    object_data *a = add_box(f.doc, QPoint(300000, 0), 9000, 9000);
    object_data *b = add_box(f.doc, QPoint(301000, 1000), 9000, 9000);
    myComponent *part = new_component(f.doc, QStringLiteral("X"), QStringLiteral("X1"), QPoint(300000, 0));
    add_box(f.doc, QPoint(302000, 2000), 9000, 9000, layer_normal, part);
    part->update_rect();
    const QList<QPair<object_data *, myComponent *>> expected = {
        {a, nullptr}, {b, nullptr}, {nullptr, part}, {a, nullptr}};
    for (const auto &step : expected) {
        // every Alt click starts from an empty selection
        f.doc.view->deselect_all();
        // Only the lists are emptied, and hit_cycle_index is left alone. The step must survive
        // clearing and collecting again, or each round would pick a.
        clear_hit_list();
        f.doc.view->collect_hits_at(305000, 5000);
        QCOMPARE(hit_list_count(), 3);
        cycle_hit_selection();
        if (step.first) {
            QCOMPARE(f.doc.view->selected_objects, QList<object_data *>{step.first});
            QVERIFY(f.doc.view->selected_components.isEmpty());
        } else {
            QVERIFY(f.doc.view->selected_objects.isEmpty());
            QCOMPARE(f.doc.view->selected_components, QList<myComponent *>{step.second});
        }
    }
    // A single hit toggles like the first hit does.
    clear_hit_list();
    // The cycle index is whatever the loop above left behind. With a single entry it must not
    // matter: the first call selects a and the second deselects it again.
    f.doc.view->deselect_all();
    hit_objects << a;
    cycle_hit_selection();
    QVERIFY(a->selected);
    cycle_hit_selection();
    QVERIFY(!a->selected);
}

void tst_selection_move::toggling_with_no_hits_does_nothing()
{
    sheet_fixture f;
    // Something is selected beforehand, so the test notices a toggle that clears the selection as
    // well as one that reads from an empty hit list.
    f.text->set_selected(1);
    toggle_first_hit();
    cycle_hit_selection();
    QCOMPARE(f.doc.view->selected_objects, QList<object_data *>{f.text});
}

void tst_selection_move::toggle_hit_selection_toggles_every_hit()
{
    sheet_fixture f;
    f.text->set_selected(1);
    // The lists are filled by hand, which keeps hit testing out of this test. The text starts
    // selected and the other two do not, so one call has to switch in both directions.
    hit_objects << f.text << f.polyline;
    hit_components << f.symbol;
    f.doc.view->toggle_hit_selection();
    QVERIFY(!f.text->selected);
    QVERIFY(f.polyline->selected);
    // Selecting a component reaches the objects it owns, so its pin is selected although it was
    // never in the hit list.
    QVERIFY(f.symbol->selected && f.pin1->selected);
    // The toggle leaves the selection rectangle and the node list up to date. The node p1 gets in
    // through the pin of the selected symbol.
    QVERIFY(!f.doc.view->selection_rect_stale);
    QVERIFY(f.doc.view->selection_nodes.contains(f.p1));
}

void tst_selection_move::rubber_band_data()
{
    // QRect built from two points includes both corners. From -500 to 10499 is 11000 units, which
    // is the box's 10000 plus half of the 1000 pen on either side.
    QTest::addColumn<QRect>("band");
    QTest::addColumn<bool>("box_toggled");
    QTest::addColumn<bool>("symbol_toggled");
    // The box spans (-500, -500) to (10499, 10499) with its pen.
    QTest::newRow("wholly inside") << QRect(QPoint(-1000, -1000), QPoint(11000, 11000)) << true << false;
    // A band that coincides with the outline still counts as enclosing it, so the containment test
    // includes its edges.
    QTest::newRow("edges on the band") << QRect(QPoint(-500, -500), QPoint(10499, 10499)) << true << false;
    // This band starts at (0, 0) and cuts through the pen of the box, which reaches out to -500.
    // Partial overlap is not enough to be picked.
    QTest::newRow("crossing the band") << QRect(QPoint(0, 0), QPoint(20000, 20000)) << false << false;
    QTest::newRow("with the symbol") << QRect(QPoint(-60000, -60000), QPoint(20000, 60000)) << true << true;
}

void tst_selection_move::rubber_band()
{
    QFETCH(QRect, band);
    QFETCH(bool, box_toggled);
    QFETCH(bool, symbol_toggled);
    test_document doc(true);
    object_data *box = add_box(doc, QPoint(0, 0), 10000, 10000);
    // add_box() worked out the geometry with the fill on, so it is updated again after the fill is
    // switched off.
    box->fillpolygon = 0;
    box->update_geometry();
    myComponent *symbol = new_component(doc, QStringLiteral("U"), QStringLiteral("U1"), QPoint(-30000, 0));
    add_box(doc, QPoint(-50000, -50000), 20000, 20000, layer_normal, symbol);
    symbol->update_rect();
    // This box spans 500 to 2499 in both directions and so lies wholly inside every band of the
    // table. Only the hidden layer keeps it unselected.
    object_data *hidden = add_box(doc, QPoint(1000, 1000), 1000, 1000, layer_frame);
    doc.view->layer_flags[layer_frame].visible = 0;
    doc.view->toggle_selection_in_rect(band);
    QCOMPARE(bool(box->selected), box_toggled);
    QCOMPARE(bool(symbol->selected), symbol_toggled);
    QVERIFY(!hidden->selected);
    // toggling again gives the old selection back
    doc.view->toggle_selection_in_rect(band);
    QVERIFY(!box->selected && !symbol->selected);
    QVERIFY(doc.view->selected_objects.isEmpty() && doc.view->selected_components.isEmpty());
}

void tst_selection_move::select_and_deselect_all_at_scale()
{
    test_document doc(false);
    QList<object_data *> boxes;
    for (int i = 0; i < 1000; ++i)
        boxes << add_box(doc, QPoint(i * 100, 0), 50, 50, layer_silk_top);
    myComponent *part = new_component(doc, QStringLiteral("R"), QStringLiteral("R1"), QPoint());
    object_data *owned = add_box(doc, QPoint(0, 500), 50, 50, layer_silk_top, part);
    // A node without wires is reached by no selected object, so select_all() has to take the nodes
    // from the view itself.
    node_data *n = doc.add_node(1, 1);
    doc.view->select_all();
    // The owned box makes 1001 objects in all, but it is counted through its component and must
    // not appear in selected_objects.
    QCOMPARE(doc.view->selected_objects.size(), 1000);
    QCOMPARE(doc.view->selected_components, QList<myComponent *>{part});
    QVERIFY(owned->selected);
    QCOMPARE(doc.view->selection_nodes, QList<node_data *>{n});
    doc.view->select_all();  // nothing twice
    QCOMPARE(doc.view->selected_objects.size(), 1000);
    doc.view->deselect_all();
    for (const object_data *b : boxes)
        QVERIFY(!b->selected);
    QVERIFY(!owned->selected && !part->selected);
    QVERIFY(doc.view->selected_objects.isEmpty() && doc.view->selected_components.isEmpty());
    QVERIFY(doc.view->selection_nodes.isEmpty());
}

void tst_selection_move::selection_rect_and_nodes()
{
    sheet_fixture f;
    // Only the selection flags are set here. The call to selection_rect(true) has to bring the
    // node list up to date as well as return the rectangle.
    f.w_j_a->set_selected(1);
    f.symbol->set_selected(1);
    const QRect r = f.doc.view->selection_rect(true);
    QVERIFY(r.contains(f.w_j_a->rect));
    QVERIFY(r.contains(f.symbol->rect));
    // The list is compared in order: first the two ends of the wire, then the nodes of the
    // symbol's pins, with none of them twice.
    QCOMPARE(f.doc.view->selection_nodes, (QList<node_data *>{f.junction, f.end_a, f.p1, f.p2}));
}

void tst_selection_move::move_and_drag_data()
{
    QTest::addColumn<char>("mode");
    QTest::addColumn<bool>("drag_symbol");
    // Exactly one of the two flags is set in each row. The test relies on this when it tells the
    // cases apart by drag_symbol and mode alone.
    QTest::addColumn<bool>("drag_one_wire");
    QTest::newRow("drag of the symbol") << 'D' << true << false;
    QTest::newRow("move of the symbol") << 'M' << true << false;
    QTest::newRow("drag of a wire at the junction") << 'D' << false << true;
    QTest::newRow("move of a wire at the junction") << 'M' << false << true;
}

void tst_selection_move::move_and_drag()
{
    QFETCH(char, mode);
    QFETCH(bool, drag_symbol);
    QFETCH(bool, drag_one_wire);
    sheet_fixture f;
    myGraphicsView *view = f.doc.view;
    node_data *loose = f.doc.add_node(70000, 70000);  // a node without wires in the selection
    if (drag_symbol)
        f.symbol->set_selected(1);
    if (drag_one_wire)
        f.w_j_a->set_selected(1);
    view->collect_selection_nodes();
    // Appended after the collection because no selected object leads to this node. It has to move
    // in both modes, although there is no wire to carry it.
    view->selection_nodes << loose;
    // Taken before anything is marked, so the comparison after the undo also covers changes that
    // the marking might make to the document.
    const QString before = document_snapshot(view, f.doc.scene);
    const QList<QPoint> places = positions(view->nodes);
    view->mark_for_move(mode);
    // finish_move() takes the offset from this global. The symbol's anchor ends at (-10000,
    // -10000), so it started at (-20000, 10000).
    drag_delta = QPoint(10000, -20000);
    // What the move shows moving.
    QList<node_data *> shown;
    // The marks have to be read before the release. Both this loop and moved_nodes() walk
    // view->nodes in order, which is why the two lists can be compared directly.
    for (node_data *n : view->nodes) {
        if (n->moving)
            shown << n;
    }
    view->finish_move(mode);
    // This second marking comes after the release and must leave the undo stack alone, as the
    // count of 1 below shows.
    view->mark_for_move('R');
    QCOMPARE(view->undo_stack.count(), 1);
    QCOMPARE(view->undo_stack.text(0), QString(mode == 'D' ? "Drag" : "Move"));
    const QList<node_data *> moved = moved_nodes(view->nodes, places);
    // What stays at the release is what the move showed staying.
    QCOMPARE(moved, shown);
    if (drag_symbol) {
        QVERIFY(moved.contains(f.p1) && moved.contains(f.p2));
        QVERIFY(!moved.contains(f.junction));
        QCOMPARE(f.symbol->anchorpoint, QPoint(-10000, -10000));
        QCOMPARE(f.w_p1_j->point1, f.p1->point);  // the wire stretched to follow
    } else if (mode == 'D') {
        // the junction keeps its other wires: only the far end moves
        QCOMPARE(moved, (QList<node_data *>{f.end_a, loose}));
    } else {
        QCOMPARE(moved, (QList<node_data *>{f.junction, f.end_a, loose}));
    }
    // The moved wire stays selected, and a wire that merely stretched does not become selected.
    QCOMPARE(bool(f.w_j_a->selected), drag_one_wire);
    // One undo has to take back everything the release did, moved objects and rearranged nodes
    // alike, because it all belongs to one step.
    view->undo_stack.undo();
    CHECK_SNAPSHOT(before, document_snapshot(view, f.doc.scene));
}

void tst_selection_move::dragging_a_via_moves_its_node()
{
    board_fixture f;
    myGraphicsView *view = f.doc.view;
    // The via is selected together with t2 and t3, the tracks that end on it, so neither of these
    // has to stay behind at the via's node.
    for (object_data *o : {f.via, f.t2, f.t3})
        o->set_selected(1);
    view->collect_selection_nodes();
    const QPoint via_at = f.via->point1;
    view->mark_for_move('D');
    drag_delta = QPoint(5000, 5000);
    view->finish_move('D');
    QCOMPARE(f.n_via->point, QPoint(155000, 55000));
    QCOMPARE(f.via->point1, via_at);  // no move_obj for the via: it lives in its node
    // The track keeps its own copy of its end point, which must follow the node: (150000, 50000)
    // plus (5000, 5000).
    QCOMPARE(f.t2->point2, QPoint(155000, 55000));
    QVERIFY(f.t2->selected && f.t3->selected);
    // the ends on the unselected pads stay
    QCOMPARE(f.n_thru2->point, QPoint(210000, 0));
    view->undo_stack.undo();
    QCOMPARE(f.n_via->point, QPoint(150000, 50000));
}

void tst_selection_move::a_prepared_move_is_closed_once()
{
    sheet_fixture f;
    myGraphicsView *view = f.doc.view;
    f.text->set_selected(1);
    view->collect_selection_nodes();
    // The move handler opened "Move" at the first non-zero offset.
    view->undo_stack.beginMacro(QStringLiteral("Move"));
    // Tells finish_move() that a macro is already open. It must then close that one instead of
    // opening a second, which would nest inside it.
    move_prepared = 1;
    view->mark_for_move('M');
    drag_delta = QPoint(2500, 0);
    view->finish_move('M');
    QCOMPARE(move_prepared, quint8(0));
    // The count alone does not prove that the macro was closed. QUndoStack reports canUndo() as
    // false while a macro is being composed, so the next check settles it.
    QCOMPARE(view->undo_stack.count(), 1);
    QVERIFY(view->undo_stack.canUndo());  // the macro is closed
    // the next move opens its own
    drag_delta = QPoint(0, 2500);
    // mark_for_move() is not called again, so this move works with the marks of the first one.
    // Both offsets add up: the text goes from (100000, 100000) by 2500 to the right and 2500 down.
    view->finish_move('M');
    QCOMPARE(view->undo_stack.count(), 2);
    QCOMPARE(f.text->point1, QPoint(102500, 102500));
}

void tst_selection_move::node_drag_splits_only_what_must_stay()
{
    sheet_fixture f;
    myGraphicsView *view = f.doc.view;
    view->split_node_for_drag(f.corner);  // a plain corner is dragged whole
    QCOMPARE(view->undo_stack.count(), 0);
    // The moving flag on the wires decides who keeps the node. The marked wire stays on the
    // junction and the other two are taken off it, so the node goes with what is dragged.
    f.w_j_a->moving = 1;
    view->split_node_for_drag(f.junction);  // three wires
    QCOMPARE(view->undo_stack.count(), 1);
    QCOMPARE(f.junction->connected, QList<object_data *>{f.w_j_a});
    // The same rule holds at a pin: p1 goes with the moving wire, and the pin that owned it is
    // given a different node. A single wire is enough for a split here because the owner counts as
    // something that stays.
    f.w_p1_j->moving = 1;
    view->split_node_for_drag(f.p1);  // an owned node: the pin stays behind
    QCOMPARE(view->undo_stack.count(), 2);
    QVERIFY(f.pin1->node1 != f.p1);
    QCOMPARE(f.p1->connected, QList<object_data *>{f.w_p1_j});
}

void tst_selection_move::joining_after_a_drag()
{
    sheet_fixture f;
    myGraphicsView *view = f.doc.view;
    // Two owned nodes at one point stay apart.
    node_data *q = f.doc.add_node(0, 0);
    add_connector(f.doc, nullptr, kind_port, q, layer_wire);
    QCOMPARE(view->join_coincident_nodes(f.p1), static_cast<node_data *>(nullptr));
    QCOMPARE(view->undo_stack.count(), 0);
    // With two free nodes on the corner, one join per call.
    node_data *m1 = f.doc.add_node(30000, 20000);
    node_data *m2 = f.doc.add_node(30000, 20000);
    f.doc.add_wire(m1, f.doc.add_node(90000, 90000), 1000, layer_wire);
    f.doc.add_wire(m2, f.doc.add_node(-90000, 90000), 1000, layer_wire);
    refresh_all(f.doc);
    // The return value is the node that was given up, not the one that took over its wires.
    QCOMPARE(view->join_coincident_nodes(f.corner), f.corner);  // corner is free: it goes into m1
    QCOMPARE(view->undo_stack.count(), 1);
    QVERIFY(view->nodes.contains(m1) && view->nodes.contains(m2));
    // The wire that ended on the corner now names m1, so its connection survives the join.
    QCOMPARE(f.w_p2_k->node2, m1);
    CHECK_DOCUMENT(view, f.doc.scene);

    // On a board, a node on the other copper side is not joined.
    board_fixture b;
    node_data *bottom_end = b.doc.add_node(100000, 50000);  // on n_corner (top copper)
    node_data *far = b.doc.add_node(0, 90000);
    object_data *bottom = b.doc.add_wire(bottom_end, far, 1000, layer_copper_bottom);
    for (object_data *o : b.doc.scene->object_list)
        o->update_geometry();
    // Equal coordinates are not enough on a board. The only wire of bottom_end is on the bottom
    // copper and the corner's tracks are on the top, so joining them would connect the two sides
    // without a via.
    QCOMPARE(b.doc.view->join_coincident_nodes(bottom_end), static_cast<node_data *>(nullptr));
    QVERIFY(bottom->node1 == bottom_end);
}

void tst_selection_move::relink_takes_the_scene()
{
    sheet_fixture f;
    // A second power symbol names the same node: the last one found owns it.
    object_data *second = new_object(kind_power, layer_wire);
    second->node1 = f.power_node;
    f.doc.add(second);
    // The records are made wrong on purpose: two wires are missing and the owner is an object that
    // does not name the node. The right result can then come only from searching the scene, not
    // from patching what the node holds.
    f.junction->connected = {f.w_j_b};
    f.junction->owner = f.text;
    f.doc.view->relink_nodes({f.junction, f.power_node});
    QCOMPARE(f.junction->owner, static_cast<object_data *>(nullptr));
    // The wires come back in the order in which the scene lists them, whatever order the node had
    // before.
    QCOMPARE(f.junction->connected, (QList<object_data *>{f.w_p1_j, f.w_j_a, f.w_j_b}));
    QCOMPARE(f.power_node->owner, second);
    // The form for a single node must give the same kind of result as the one for a list: the pin
    // as owner and its wire as connected.
    f.doc.view->relink_node(f.p1);
    QCOMPARE(f.p1->owner, f.pin1);
    QCOMPARE(f.p1->connected, QList<object_data *>{f.w_p1_j});
}

void tst_selection_move::net_under_a_point()
{
    board_fixture f;
    // The two tracks get different nets, neither of them 0, so the result shows which track was
    // found, and 0 remains for no hit.
    f.t4->net = 3;
    f.t3->net = 5;
    myGraphicsView *view = f.doc.view;
    view->active_layer = layer_copper_top;
    QCOMPARE(view->net_at_point(90000, 0), 3);       // on t4, top copper
    QCOMPARE(view->net_at_point(90000, -30000), 0);  // empty space
    QCOMPARE(view->net_at_point(180000, 25000), 0);  // t3 is on the bottom side
    // The point stays the same and only the active layer changes, so it is the layer that decides
    // whether t3 is found.
    view->active_layer = layer_copper_bottom;
    QCOMPARE(view->net_at_point(180000, 25000), 5);
}

void tst_selection_move::track_runs_stop_at_junctions_and_close_on_themselves()
{
    test_document doc(false);
    // A ring of three tracks through plain corners, and a spur at a junction.
    node_data *a = doc.add_node(0, 0), *b = doc.add_node(10000, 0), *c = doc.add_node(0, 10000);
    object_data *ab = doc.add_wire(a, b, 1000, layer_copper_top);
    object_data *bc = doc.add_wire(b, c, 1000, layer_copper_top);
    object_data *ca = doc.add_wire(c, a, 1000, layer_copper_top);
    QRect run;
    // The walk returns to its starting track, so it has to notice the closed ring or it would
    // never end. The rectangle covers the node positions without the pen width, hence exactly 0 to
    // 10000.
    mark_track_chain(ab, run);
    QVERIFY(ab->highlight && bc->highlight && ca->highlight);
    QCOMPARE(run, rect_from_corners(0, 0, 10000, 10000));
    // Highlights stay set until somebody clears them. Left on, they would let the second check
    // pass without the walk reaching anything.
    for (object_data *o : {ab, bc, ca})
        o->highlight = 0;
    node_data *d = doc.add_node(20000, 0);
    // A third wire turns b from a plain corner into a junction. The walk from ab now stops at b on
    // one side and has to reach bc the long way round.
    object_data *bd = doc.add_wire(b, d, 1000, layer_copper_top);
    mark_track_chain(ab, run);
    QVERIFY(ab->highlight && ca->highlight && bc->highlight);  // round through a and c to b's junction
    QVERIFY(!bd->highlight);
}

// The test class is declared in a .cpp file, so the output of moc has to be included below;
// without it the meta-object of the class would be undefined at link time.
QTEST_MAIN(tst_selection_move)
#include "tst_selection_move.moc"
