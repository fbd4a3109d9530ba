// The main window's edit commands on small documents: Delete with the track
// runs and pin connections it takes along, the transforms about the
// selection's centre, Change Footprint Side, Wire Width and the growing of
// the selection along tracks and nets; each as an exact undo round trip.

#include <QRandomGenerator>
#include <QtTest>

#include "canvas/edits/edit_commands.h"
#include "canvas/view/current_document.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "undo_harness.h"

namespace {

void select_only(test_document &doc, const QList<object_data *> &objects, const QList<myComponent *> &parts = {})
{
    set_current_document(doc.view, doc.scene);
    doc.view->deselect_all();
    for (object_data *o : objects)
        o->set_selected(1);
    for (myComponent *c : parts)
        c->set_selected(1);
}

bool in_scene(const test_document &doc, const object_data *o)
{
    return doc.scene->object_list.contains(const_cast<object_data *>(o));
}

// The walk of Select Track written as the recursion it is: the object, then
// through node1 and then node2 (when the walk may pass there) every wire of
// the node's list not reached yet, each with its own walk before the next.
void reference_chain(object_data *o, bool connected, QList<object_data *> &order)
{
    order << o;
    for (const node_data *n : {o->node1, o->node2}) {
        if (!n)
            continue;
        const bool free_or_via = !n->owner || n->owner->kind == kind_via;
        if (!free_or_via || (!connected && n->connected.size() >= 3))
            continue;
        for (object_data *wire : QList<object_data *>(n->connected)) {
            if (!order.contains(wire))
                reference_chain(wire, connected, order);
        }
    }
}

QList<object_data *> reference_chain(object_data *o, bool connected)
{
    QList<object_data *> order;
    reference_chain(o, connected, order);
    return order;
}

}  // namespace

class tst_edit_commands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void board_delete_takes_the_track_runs();
    void sheet_delete_leaves_wires_on_free_nodes();
    void deleting_one_wire_keeps_the_other_on_the_pin();
    void delete_without_selection_does_nothing();
    void transforms_turn_about_the_centre_data();
    void transforms_turn_about_the_centre();
    void rotating_a_footprint_tears_off_its_runs();
    void change_side_flips_and_tears_off();
    void wire_width_reaches_every_selected_track();
    void track_chains_data();
    void track_chains();
    void track_chains_keep_the_depth_first_order_data();
    void track_chains_keep_the_depth_first_order();
    void a_long_chain_is_walked_without_recursion();
    void select_net_follows_the_end_net();
};

void tst_edit_commands::init()
{
    init_canvas_globals();
    reset_record_names();
}

void tst_edit_commands::board_delete_takes_the_track_runs()
{
    board_fixture f;
    select_only(f.doc, {}, {f.fp1});
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { delete_selection_of(f.doc.view, QStringLiteral("Delete")); },
        [&] {
            QVERIFY(!f.doc.view->components.contains(f.fp1));
            // The run through the plain corner ends at the via; the straight
            // track to the other footprint goes too.
            QVERIFY(!in_scene(f.doc, f.t1));
            QVERIFY(!in_scene(f.doc, f.t2));
            QVERIFY(!in_scene(f.doc, f.t4));
            QVERIFY(in_scene(f.doc, f.t3));
            QVERIFY(in_scene(f.doc, f.via));
            QVERIFY(in_scene(f.doc, f.pad_thru2));
        },
        [&] {
            QVERIFY(in_scene(f.doc, f.t1));
            QVERIFY(in_scene(f.doc, f.t4));
        });
    QCOMPARE(f.doc.view->undo_stack.command(f.doc.view->undo_stack.count() - 1)->text(), QStringLiteral("Delete"));
    QCOMPARE(int(move_prepared), 0);
}

void tst_edit_commands::sheet_delete_leaves_wires_on_free_nodes()
{
    sheet_fixture f;
    select_only(f.doc, {}, {f.symbol});
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { delete_selection_of(f.doc.view, QStringLiteral("Delete")); },
        [&] {
            QVERIFY(!f.doc.view->components.contains(f.symbol));
            for (object_data *w : {f.w_p1_j, f.w_p2_k}) {
                QVERIFY(in_scene(f.doc, w));
                QVERIFY(f.doc.view->nodes.contains(w->node1));
                QVERIFY(!w->node1->owner);
                QVERIFY(w->node1->connected.contains(w));
            }
            QCOMPARE(f.w_p1_j->node1->point, QPoint(0, 0));
            QCOMPARE(f.w_p2_k->node1->point, QPoint(0, 20000));
        });
}

void tst_edit_commands::deleting_one_wire_keeps_the_other_on_the_pin()
{
    sheet_fixture f;
    // A second wire from pin 1.
    node_data *far = f.doc.add_node(0, -20000);
    object_data *other = f.doc.add_wire(f.p1, far, 1000, layer_wire);
    refresh_all(f.doc);
    select_only(f.doc, {f.w_p1_j});
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { delete_selection_of(f.doc.view, QStringLiteral("Delete")); },
        [&] {
            QVERIFY(!in_scene(f.doc, f.w_p1_j));
            QCOMPARE(other->node1, f.p1);
            QVERIFY(f.p1->connected.contains(other));
            QCOMPARE(f.p1->owner, f.pin1);
        });
}

void tst_edit_commands::delete_without_selection_does_nothing()
{
    board_fixture f;
    select_only(f.doc, {});
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    delete_selection_of(f.doc.view, QStringLiteral("Delete"));
    QCOMPARE(f.doc.view->undo_stack.count(), 0);
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
}

// The expected image of a point under a transform about c: right turns are
// clockwise on the screen (y grows downwards).
static QPoint transformed(transform_kind kind, QPoint c, QPoint p)
{
    const int dx = p.x() - c.x(), dy = p.y() - c.y();
    switch (kind) {
    case transform_kind::rotate_right:
        return QPoint(c.x() - dy, c.y() + dx);
    case transform_kind::rotate_left:
        return QPoint(c.x() + dy, c.y() - dx);
    case transform_kind::mirror_horizontal:
        return QPoint(c.x() - dx, p.y());
    case transform_kind::mirror_vertical:
        return QPoint(p.x(), c.y() - dy);
    }
    return p;
}

Q_DECLARE_METATYPE(transform_kind)

void tst_edit_commands::transforms_turn_about_the_centre_data()
{
    QTest::addColumn<transform_kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("rotate right") << transform_kind::rotate_right << QStringLiteral("Rotate Right");
    QTest::newRow("rotate left") << transform_kind::rotate_left << QStringLiteral("Rotate Left");
    QTest::newRow("mirror horizontal") << transform_kind::mirror_horizontal << QStringLiteral("Mirror Horizontal");
    QTest::newRow("mirror vertical") << transform_kind::mirror_vertical << QStringLiteral("Mirror Vertical");
}

void tst_edit_commands::transforms_turn_about_the_centre()
{
    QFETCH(transform_kind, kind);
    QFETCH(QString, text);
    sheet_fixture f;
    // The symbol with the wires on its pins, the L through the corner, a
    // text and a port: the T's junction is dragged along, its other wires
    // stay behind. (A text's anchor follows its own rules.)
    select_only(f.doc, {f.w_p1_j, f.w_p2_k, f.w_k_c, f.text, f.port}, {f.symbol});
    const QPoint c = f.doc.view->transform_centre();
    struct expected_point {
        const QPoint *actual;
        QPoint expected;
    };
    const QList<expected_point> points = {
        {&f.p1->point, transformed(kind, c, f.p1->point)},
        {&f.p2->point, transformed(kind, c, f.p2->point)},
        {&f.corner->point, transformed(kind, c, f.corner->point)},
        {&f.end_c->point, transformed(kind, c, f.end_c->point)},
        {&f.junction->point, transformed(kind, c, f.junction->point)},
        {&f.port_node->point, transformed(kind, c, f.port_node->point)},
        {&f.symbol->anchorpoint, transformed(kind, c, f.symbol->anchorpoint)},
        {&f.end_a->point, f.end_a->point},
        {&f.end_b->point, f.end_b->point},
    };
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { transform_selection(f.doc.view, kind, text); },
        [&] {
            for (const expected_point &p : points)
                QCOMPARE(*p.actual, p.expected);
            // The pins keep their wires.
            QCOMPARE(f.w_p1_j->node1, f.p1);
            QCOMPARE(f.p1->owner, f.pin1);
            QCOMPARE(f.w_j_a->node1, f.junction);
        });
    QCOMPARE(f.doc.view->undo_stack.command(0)->text(), text);
    QCOMPARE(int(move_prepared), 0);
}

void tst_edit_commands::rotating_a_footprint_tears_off_its_runs()
{
    board_fixture f;
    select_only(f.doc, {}, {f.fp1});
    const QPoint anchor = f.fp1->anchorpoint;
    const QPoint pad = f.n_thru1->point;
    undo_round_trip(
        f.doc.view, f.doc.scene,
        [&] { transform_selection(f.doc.view, transform_kind::rotate_right, QStringLiteral("Rotate Right")); },
        [&] {
            QCOMPARE(f.fp1->anchorpoint, anchor);
            QCOMPARE(f.n_thru1->point, transformed(transform_kind::rotate_right, anchor, pad));
            QVERIFY(!in_scene(f.doc, f.t1));
            QVERIFY(!in_scene(f.doc, f.t2));
            QVERIFY(!in_scene(f.doc, f.t4));
            QVERIFY(in_scene(f.doc, f.t3));
            QCOMPARE(f.n_corner->point, QPoint(100000, 50000));
        });
}

void tst_edit_commands::change_side_flips_and_tears_off()
{
    board_fixture f;
    select_only(f.doc, {}, {f.fp1});
    const quint8 silk_layer = f.silk1->layer;
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { change_selection_side(f.doc.view, QStringLiteral("Change Footprint Side")); },
        [&] {
            QVERIFY(f.silk1->layer != silk_layer);
            QCOMPARE(int(f.pad_top1->layer), int(layer_copper_bottom));
            QVERIFY(!in_scene(f.doc, f.t1));
            QVERIFY(!in_scene(f.doc, f.t4));
            QVERIFY(in_scene(f.doc, f.t3));
        });
    // Free objects in the selection: the command is not for them.
    select_only(f.doc, {f.t3});
    const int steps = f.doc.view->undo_stack.count();
    change_selection_side(f.doc.view, QStringLiteral("Change Footprint Side"));
    QCOMPARE(f.doc.view->undo_stack.count(), steps);
}

void tst_edit_commands::wire_width_reaches_every_selected_track()
{
    board_fixture f;
    select_only(f.doc, {f.t1, f.t2, f.t4});
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { change_selection_wire_width(f.doc.view, 2500, QStringLiteral("Wire Width")); },
        [&] {
            for (object_data *t : {f.t1, f.t2, f.t4})
                QCOMPARE(t->penwidth, 2500.0);
            QCOMPARE(f.t3->penwidth, 1500.0);
        },
        [&] {
            for (object_data *t : {f.t1, f.t2, f.t3, f.t4})
                QCOMPARE(t->penwidth, 1500.0);
        });
}

void tst_edit_commands::track_chains_data()
{
    QTest::addColumn<bool>("branch");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("expected");
    // t1 - corner - t2 - via - t3 between the two through pads; a branch
    // makes the corner a junction.
    QTest::newRow("through corner and via") << false << false << QStringList{"t1", "t2", "t3"};
    QTest::newRow("connected, no junction") << false << true << QStringList{"t1", "t2", "t3"};
    QTest::newRow("stops at the junction") << true << false << QStringList{"t1"};
    QTest::newRow("connected through the junction") << true << true << QStringList{"branch", "t1", "t2", "t3"};
}

void tst_edit_commands::track_chains()
{
    QFETCH(bool, branch);
    QFETCH(bool, connected);
    QFETCH(QStringList, expected);
    board_fixture f;
    QMap<object_data *, QString> names{{f.t1, "t1"}, {f.t2, "t2"}, {f.t3, "t3"}, {f.t4, "t4"}};
    if (branch) {
        node_data *end = f.doc.add_node(100000, 90000);
        names.insert(f.doc.add_wire(f.n_corner, end, 1500, layer_copper_top), "branch");
        refresh_all(f.doc);
    }
    select_only(f.doc, {f.t1});
    select_track_of_selection(f.doc.view, connected);
    QStringList selected;
    for (object_data *o : qAsConst(f.doc.view->selected_objects))
        selected << names.value(o, QStringLiteral("other"));
    // The order of the walk, which copies and files keep.
    QCOMPARE(f.doc.view->selected_objects, reference_chain(f.t1, connected));
    selected.sort();
    QCOMPARE(selected, expected);
    QCOMPARE(int(f.doc.view->selection_rect_stale), 1);
    for (object_data *pad : {f.pad_thru1, f.pad_thru2})
        QVERIFY(!pad->selected);
}

void tst_edit_commands::track_chains_keep_the_depth_first_order_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void tst_edit_commands::track_chains_keep_the_depth_first_order()
{
    // A star first: three arms of two tracks from one junction, where a walk
    // that takes every arm before going down one gives another order.
    {
        board_fixture f;
        node_data *hub = f.doc.add_node(0, 200000);
        object_data *stem = f.doc.add_wire(f.n_thru1, hub, 1000, layer_copper_top);
        for (int arm = 0; arm < 3; ++arm) {
            node_data *bend = f.doc.add_node(arm * 20000, 220000);
            node_data *end = f.doc.add_node(arm * 20000, 240000);
            f.doc.add_wire(hub, bend, 1000, layer_copper_top);
            f.doc.add_wire(bend, end, 1000, layer_copper_top);
        }
        refresh_all(f.doc);
        select_only(f.doc, {stem});
        select_track_of_selection(f.doc.view, true);
        const QList<object_data *> order = reference_chain(stem, true);
        QCOMPARE(order.size(), 7);
        QCOMPARE(f.doc.view->selected_objects, order);
    }

    // Then random boards of free corners, junctions, vias and pads, from
    // every track, both walks.
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    board_fixture f;
    QList<node_data *> ends = {f.n_thru1, f.n_thru2, f.n_top1, f.n_via};
    for (int i = 0; i < 30; ++i) {
        node_data *n = f.doc.add_node(int(rng.bounded(40)) * 5000, 300000 + int(rng.bounded(40)) * 5000);
        if (rng.bounded(6) == 0)
            f.doc.add_pad(n, 5511, 5511, 3149, layer_copper_top, layer_copper_bottom, 0, kind_via);
        ends << n;
    }
    QList<object_data *> tracks;
    for (int i = 0; i < 45; ++i) {
        node_data *a = ends.at(int(rng.bounded(quint32(ends.size()))));
        node_data *b = ends.at(int(rng.bounded(quint32(ends.size()))));
        if (a != b)
            tracks << f.doc.add_wire(a, b, 1000, layer_copper_top);
    }
    refresh_all(f.doc);
    for (object_data *start : qAsConst(tracks)) {
        for (bool connected : {false, true}) {
            select_only(f.doc, {start});
            select_track_of_selection(f.doc.view, connected);
            QCOMPARE(f.doc.view->selected_objects, reference_chain(start, connected));
        }
    }
}

void tst_edit_commands::a_long_chain_is_walked_without_recursion()
{
    board_fixture f;
    // A run of ten thousand tracks through plain corners.
    node_data *previous = f.n_corner;
    object_data *last = nullptr;
    for (int i = 1; i <= 10000; ++i) {
        node_data *next = f.doc.add_node(100000 + i * 100, 50000);
        last = f.doc.add_wire(previous, next, 1000, layer_copper_top);
        previous = next;
    }
    select_only(f.doc, {last});
    select_track_of_selection(f.doc.view, true);
    QCOMPARE(f.doc.view->selected_objects.size(), 10000 + 3);
}

void tst_edit_commands::select_net_follows_the_end_net()
{
    board_fixture f;
    // The pads' nets as the netlist gives them (only linked footprints keep
    // them).
    myComponent counterpart;
    f.fp1->counterpart = &counterpart;
    f.fp2->counterpart = &counterpart;
    f.n_thru1->net = 5;
    f.n_thru2->net = 5;
    f.n_top1->net = 8;
    f.n_top2->net = 9;  // t4 joins two nets: a conflict
    select_only(f.doc, {f.t1});
    select_net_of_selection(f.doc.view);
    QCOMPARE(f.t2->net, 5);
    QVERIFY(f.t1->selected && f.t2->selected && f.t3->selected);
    QVERIFY(!f.t4->selected);

    // From the conflict track: its first end carries net 8, which no other
    // track has. The run between the through pads is made a conflict too;
    // the command must not gather every conflict of the board.
    f.n_thru2->net = 6;
    select_only(f.doc, {f.t4});
    select_net_of_selection(f.doc.view);
    QCOMPARE(f.t4->net, -1);
    QCOMPARE(f.t1->net, -1);
    QVERIFY(!f.t1->selected && !f.t2->selected && !f.t3->selected);
    QVERIFY(f.t4->selected);
    f.fp1->counterpart = nullptr;
    f.fp2->counterpart = nullptr;
}

QTEST_MAIN(tst_edit_commands)
#include "tst_edit_commands.moc"
