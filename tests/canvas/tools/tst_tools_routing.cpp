// Routing with the connection tool, driven by the mouse on a shown view:
// the wires and nodes a route leaves, its one undo step, the ends of a route
// (an existing node, a wire it splits, "Finish here", "Finish on via",
// Exit), the clearance questions of a board route and the dynamic ratsnest.

#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>

#include "canvas/tools/routing.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/shell_hooks.h"
#include "design/board/clearance_state.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "dialogs/layout_length.h"
#include "dialogs/win_object_prop.h"
#include "document_snapshot.h"
#include "shell/win_main.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "tool_fixture.h"

namespace {

int count_kind(const myGraphicsScene *scene, quint8 kind)
{
    int n = 0;
    for (const object_data *o : scene->object_list)
        n += o->kind == kind ? 1 : 0;
    return n;
}

// The last object of the kind in the scene, none when there is none.
object_data *last_of_kind(const myGraphicsScene *scene, quint8 kind)
{
    object_data *found = nullptr;
    for (object_data *o : scene->object_list)
        if (o->kind == kind)
            found = o;
    return found;
}

// The wire of the scene from a to b (either way round), or none.
object_data *wire_between(const myGraphicsScene *scene, QPoint a, QPoint b)
{
    for (object_data *o : scene->object_list) {
        if (o->kind != kind_wire || !o->node1 || !o->node2)
            continue;
        if ((o->node1->point == a && o->node2->point == b) || (o->node1->point == b && o->node2->point == a))
            return o;
    }
    return nullptr;
}

// Every wire's end nodes are in the document and name the wire.
bool wires_linked(const myGraphicsView *view, const myGraphicsScene *scene)
{
    for (const object_data *o : scene->object_list) {
        if (o->kind != kind_wire)
            continue;
        for (const node_data *n : {o->node1, o->node2}) {
            if (!n || !view->nodes.contains(const_cast<node_data *>(n))
                || !n->connected.contains(const_cast<object_data *>(o)))
                return false;
        }
    }
    return true;
}

// Answers the next clearance question with a button while the view lives;
// counts the questions.
void answer_drc(const QString &button, int &asked, QString &text, QObject *view)
{
    on_next_modal(
        [&asked, &text, button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            ++asked;
            text = box->text();
            return click_button(box, button);
        },
        view);
}

using pts = QVector<QPoint>;

}  // namespace

class tst_tools_routing : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        init_canvas_globals();
        install_test_font();
        shell_hooks = canvas_shell_hooks();
        shell_hooks.connection_add_segment = [] { return current_view && connection_add_segment(current_view); };
        realtime_drc_enabled = true;
        low_insulation_check = true;
    }
    void cleanup() { shell_hooks = canvas_shell_hooks(); }

    void schematic_routes_data();
    void schematic_routes();
    void finish_here_ends_the_route();
    void a_board_track_and_finish_on_via();
    void finish_on_via_takes_a_free_junction();
    void a_route_from_a_via_or_pad_takes_its_copper_net();
    void clearance_questions();
    void dynamic_ratsnest_points_at_the_nearest_unjoined_pad();
    void a_route_keeps_the_truncated_pen_width();
    void wire_width_while_routing();
    void a_track_ending_on_a_diagonal_track_goes_on();
    void the_main_window_routes_and_finishes();
};

// A horizontal wire from (-20000, 0) to (20000, 0) lies on the sheet before
// the route when `with_wire` is set.
void tst_tools_routing::schematic_routes_data()
{
    QTest::addColumn<bool>("with_wire");
    QTest::addColumn<pts>("clicks");
    QTest::addColumn<int>("wires");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<pts>("segments");  // pairs of ends that must be wires

    QTest::newRow("two segments") << false << pts{{0, 0}, {20000, 0}, {20000, 20000}} << 2 << 3 << false
                                  << pts{{0, 0}, {20000, 0}, {20000, 0}, {20000, 20000}};
    QTest::newRow("three segments") << false << pts{{0, 0}, {20000, 0}, {20000, 20000}, {40000, 20000}} << 3 << 4
                                    << false << pts{{0, 0},         {20000, 0},     {20000, 0},
                                                    {20000, 20000}, {20000, 20000}, {40000, 20000}};
    QTest::newRow("the same point twice adds nothing") << false << pts{{0, 0}, {0, 0}} << 0 << 0 << false << pts{};
    QTest::newRow("ends on an existing wire end")
        << true << pts{{20000, 20000}, {20000, 0}} << 2 << 3 << true << pts{{20000, 20000}, {20000, 0}};
    QTest::newRow("ends on a wire, which is split") << true << pts{{0, 20000}, {0, 0}} << 3 << 4 << true
                                                    << pts{{-20000, 0}, {0, 0}, {0, 0}, {20000, 0}, {0, 20000}, {0, 0}};
    QTest::newRow("starts on a wire, splits it and goes on")
        << true << pts{{0, 0}, {0, 20000}} << 3 << 4 << false
        << pts{{-20000, 0}, {0, 0}, {0, 0}, {20000, 0}, {0, 0}, {0, 20000}};
}

void tst_tools_routing::schematic_routes()
{
    QFETCH(bool, with_wire);
    QFETCH(pts, clicks);
    QFETCH(int, wires);
    QFETCH(int, nodes);
    QFETCH(bool, ended);
    QFETCH(pts, segments);

    tool_view t(true);
    if (with_wire) {
        object_data *w = t.doc.add_wire(t.doc.add_node(-20000, 0), t.doc.add_node(20000, 0), 0, layer_wire);
        w->update_geometry();
    }
    const QString before = document_snapshot(t.view, t.doc.scene);
    t.view->set_tool(tool_connection);
    for (const QPoint &p : clicks)
        t.click(p);
    QCOMPARE(placement_pending, !ended);
    if (ended) {
        QCOMPARE(t.view->route_segment, static_cast<object_data *>(nullptr));
    } else {
        t.view->escape();  // Exit
        QVERIFY(!placement_pending);
    }
    QCOMPARE(count_kind(t.doc.scene, kind_wire), wires);
    QCOMPARE(t.view->nodes.size(), nodes);
    QVERIFY(wires_linked(t.view, t.doc.scene));
    for (int i = 0; i + 1 < segments.size(); i += 2)
        QVERIFY2(wire_between(t.doc.scene, segments[i], segments[i + 1]),
                 qPrintable(QStringLiteral("no wire %1,%2 - %3,%4")
                                .arg(segments[i].x())
                                .arg(segments[i].y())
                                .arg(segments[i + 1].x())
                                .arg(segments[i + 1].y())));
    if (segments.isEmpty()) {
        QCOMPARE(t.view->undo_stack.count(), 0);
        return;
    }
    QCOMPARE(t.view->undo_stack.count(), 1);
    QCOMPARE(t.view->undo_stack.undoText(), QStringLiteral("Insert Wire"));
    const QString after = document_snapshot(t.view, t.doc.scene);
    t.view->undo_stack.undo();
    QCOMPARE(snapshot_difference(before, document_snapshot(t.view, t.doc.scene)), QString());
    t.view->undo_stack.redo();
    QCOMPARE(snapshot_difference(after, document_snapshot(t.view, t.doc.scene)), QString());
    QCOMPARE(document_faults(t.view, t.doc.scene), QString());
}

void tst_tools_routing::finish_here_ends_the_route()
{
    // At a new point: the segment to the right-click point is added.
    {
        tool_view t(true);
        t.view->set_tool(tool_connection);
        t.click({0, 0});
        t.click({20000, 0});
        t.click({20000, 20000}, Qt::NoModifier, Qt::RightButton);
        connection_finish_here(t.view);
        QVERIFY(!placement_pending);
        QCOMPARE(count_kind(t.doc.scene, kind_wire), 2);
        QVERIFY(wire_between(t.doc.scene, {20000, 0}, {20000, 20000}));
        QCOMPARE(t.view->undo_stack.count(), 1);
        QCOMPARE(t.view->undo_stack.undoText(), QStringLiteral("Insert Wire"));
        t.view->undo_stack.undo();
        QVERIFY(t.doc.scene->object_list.isEmpty());
        QVERIFY(t.view->nodes.isEmpty());
    }
    // On the last corner: no new segment, the route still ends.
    {
        tool_view t(true);
        t.view->set_tool(tool_connection);
        t.click({0, 0});
        t.click({20000, 0});
        t.click({20000, 0}, Qt::NoModifier, Qt::RightButton);
        connection_finish_here(t.view);
        QVERIFY(!placement_pending);
        QCOMPARE(count_kind(t.doc.scene, kind_wire), 1);
        QCOMPARE(t.view->undo_stack.count(), 1);
        // A new route after it starts a new undo step.
        t.click({0, 20000});
        t.click({20000, 20000});
        t.view->escape();
        QCOMPARE(t.view->undo_stack.count(), 2);
        QCOMPARE(count_kind(t.doc.scene, kind_wire), 2);
    }
    // Finish here before any segment: nothing at all.
    {
        tool_view t(true);
        t.view->set_tool(tool_connection);
        t.click({0, 0});
        t.click({0, 0}, Qt::NoModifier, Qt::RightButton);
        connection_finish_here(t.view);
        QVERIFY(!placement_pending);
        QCOMPARE(t.view->undo_stack.count(), 0);
        QVERIFY(t.doc.scene->object_list.isEmpty());
    }
}

void tst_tools_routing::a_board_track_and_finish_on_via()
{
    tool_view t(false);
    pcb_via_width = 6000;
    pcb_via_drill = 3000;
    pcb_via_layer_from = layer_copper_top;
    pcb_via_layer_to = layer_copper_bottom;
    const QString before = document_snapshot(t.view, t.doc.scene);
    t.view->set_tool(tool_connection);
    const quint8 layer = t.view->active_layer;
    t.click({0, 0});
    t.click({20000, 0});
    QVERIFY(placement_pending);
    QVERIFY(net_highlight_on);
    object_data *track = wire_between(t.doc.scene, {0, 0}, {20000, 0});
    QVERIFY(track);
    QCOMPARE(track->layer, layer);
    t.click({20000, 20000}, Qt::NoModifier, Qt::RightButton);
    connection_finish_on_via(t.view);
    QVERIFY(!placement_pending);
    QVERIFY(!net_highlight_on);
    QCOMPARE(count_kind(t.doc.scene, kind_wire), 2);
    QCOMPARE(count_kind(t.doc.scene, kind_via), 1);
    object_data *via = last_of_kind(t.doc.scene, kind_via);
    QCOMPARE(via->point1, QPoint(20000, 20000));
    QCOMPARE(via->width, 6000);
    QCOMPARE(via->height, 6000);
    QCOMPARE(via->drill, 3000);
    QCOMPARE(via->layer, quint8(layer_copper_top));
    QCOMPARE(via->layerto, quint8(layer_copper_bottom));
    QVERIFY(via->node1);
    QCOMPARE(via->node1->owner, via);
    QCOMPARE(via->node1->point, QPoint(20000, 20000));
    // In free space the via has a node of its own beside the track's end.
    object_data *last = wire_between(t.doc.scene, {20000, 0}, {20000, 20000});
    QVERIFY(last);
    QVERIFY(last->node2 != via->node1 && last->node1 != via->node1);
    QCOMPARE(t.view->undo_stack.count(), 1);
    QCOMPARE(t.view->undo_stack.undoText(), QStringLiteral("Insert Wire"));
    t.view->undo_stack.undo();
    QCOMPARE(snapshot_difference(before, document_snapshot(t.view, t.doc.scene)), QString());
}

void tst_tools_routing::finish_on_via_takes_a_free_junction()
{
    tool_view t(false);
    t.view->set_tool(tool_connection);
    const quint8 layer = t.view->active_layer;
    node_data *a = t.doc.add_node(20000, -20000);
    node_data *junction = t.doc.add_node(20000, 0);
    t.doc.add_wire(a, junction, 1500, layer)->update_geometry();
    const QString before = document_snapshot(t.view, t.doc.scene);
    t.click({0, 0});
    t.click({20000, 0}, Qt::NoModifier, Qt::RightButton);
    // The segment ends the route by itself on the junction; the via still
    // belongs to the same undo step.
    connection_finish_on_via(t.view);
    QVERIFY(!placement_pending);
    object_data *via = last_of_kind(t.doc.scene, kind_via);
    QVERIFY(via);
    QCOMPARE(via->node1, junction);
    QCOMPARE(junction->owner, via);
    QCOMPARE(count_kind(t.doc.scene, kind_wire), 2);
    QCOMPARE(t.view->undo_stack.count(), 1);
    t.view->undo_stack.undo();
    QCOMPARE(junction->owner, static_cast<object_data *>(nullptr));
    QCOMPARE(snapshot_difference(before, document_snapshot(t.view, t.doc.scene)), QString());
}

// A through pad of net 3 at (0, 0) on a footprint of a component. A track
// from it ends with "Finish on via" in free space, where the via gets a node
// of its own that no track marks: a route started on the via on the other
// layer still takes net 3, and the realtime check finds no net crossing
// with the via itself. A pad whose node has no net but whose copper a
// track of net 4 touches starts a route of net 4 likewise.
void tst_tools_routing::a_route_from_a_via_or_pad_takes_its_copper_net()
{
    tool_view t(false);
    board_view = t.view;
    const auto no_board = qScopeGuard([] { board_view = nullptr; });
    myComponent part;
    object_data *pad = t.linked_pad(part, 0, 0, 3);
    myComponent *footprint = pad->owner;
    pad->update_geometry();
    pcb_via_width = 6000;
    pcb_via_drill = 3000;
    pcb_via_layer_from = layer_copper_top;
    pcb_via_layer_to = layer_copper_bottom;

    t.view->active_layer = layer_copper_top;
    t.view->set_tool(tool_connection);
    t.click({0, 0});
    QCOMPARE(t.view->route_net, 3);
    t.click({20000, 0}, Qt::NoModifier, Qt::RightButton);
    connection_finish_on_via(t.view);
    QVERIFY(!placement_pending);
    object_data *via = last_of_kind(t.doc.scene, kind_via);
    QVERIFY(via && via->node1);
    QVERIFY(via->node1->connected.isEmpty());

    t.view->active_layer = layer_copper_bottom;
    modal_answer question;
    answer_next_modal(&question, QStringLiteral("Step Backward."));
    t.click({20000, 0});
    QCOMPARE(press_node, via->node1);
    QCOMPARE(t.view->route_net, 3);
    t.click({20000, 20000});
    QVERIFY2(!question.answered, qPrintable(question.text));
    object_data *down = wire_between(t.doc.scene, {20000, 0}, {20000, 20000});
    QVERIFY(down);
    QCOMPARE(down->layer, quint8(layer_copper_bottom));
    t.view->escape();

    // A pad without a net under a free track of net 4, which starts at
    // another pad of net 4.
    node_data *from = t.doc.add_node(-40000, 40000);
    from->net = 4;
    object_data *from_pad = t.doc.add_pad(from, 5000, 5000, 2000, layer_copper_top, layer_copper_bottom);
    footprint->add_object(from_pad);
    from_pad->update_geometry();
    node_data *bare_node = t.doc.add_node(0, 40000);
    object_data *bare = t.doc.add_pad(bare_node, 5000, 5000, 2000, layer_copper_top, layer_copper_bottom);
    footprint->add_object(bare);
    bare->update_geometry();
    t.doc.add_wire(from, t.doc.add_node(0, 41000), 1500, layer_copper_top)->update_geometry();
    t.view->active_layer = layer_copper_bottom;
    t.click({0, 40000});
    QCOMPARE(press_node, bare_node);
    QCOMPARE(t.view->route_net, 4);
    t.view->escape();
}

void tst_tools_routing::clearance_questions()
{
    // A pad of net 3 at (0, 0); a track of net 5 across x = 10000 and a pad
    // of net 5 just beside the line y = 20000 (closer than the clearance,
    // not touching).
    auto board = [](tool_view &t) {
        const quint8 layer = t.view->active_layer;
        node_data *pad_node = t.doc.add_node(0, 0);
        pad_node->net = 3;
        object_data *pad = t.doc.add_pad(pad_node, 5000, 5000, 2500, layer_copper_top, layer_copper_bottom);
        pad->net = 3;
        pad->update_geometry();
        object_data *track = t.doc.add_wire(t.doc.add_node(10000, -20000), t.doc.add_node(10000, 10000), 1500, layer);
        track->net = 5;
        track->update_geometry();
    };
    // Step Backward: nothing is added, the route stays at its corner.
    {
        tool_view t(false);
        board(t);
        t.view->set_tool(tool_connection);
        int asked = 0;
        QString text;
        t.click({0, 0});
        answer_drc(QStringLiteral("Step Backward."), asked, text, t.view);
        t.click({20000, 0});
        QCOMPARE(asked, 1);
        QCOMPARE(text, QStringLiteral("DRC error: net crossing\nAccept (Enter) or Step Backward (Esc)"));
        QCOMPARE(count_kind(t.doc.scene, kind_wire), 1);
        QCOMPARE(t.view->undo_stack.count(), 0);
        QVERIFY(placement_pending);
        QCOMPARE(press_point, QPoint(0, 0));
        // Accept: added, and no further question in this route.
        answer_drc(QStringLiteral("Accept"), asked, text, t.view);
        t.click({20000, 0});
        QCOMPARE(asked, 2);
        QCOMPARE(count_kind(t.doc.scene, kind_wire), 2);
        t.click({20000, 20000});
        t.click({0, 20000});  // back across the track: no question
        QCOMPARE(asked, 2);
        QCOMPARE(count_kind(t.doc.scene, kind_wire), 4);
        t.view->escape();
        QCOMPARE(t.view->undo_stack.count(), 1);
    }
    // Finish here refused by the question: the route goes on at its corner.
    {
        tool_view t(false);
        board(t);
        t.view->set_tool(tool_connection);
        int asked = 0;
        QString text;
        t.click({0, 0});
        answer_drc(QStringLiteral("Step Backward."), asked, text, t.view);
        t.click({20000, 0}, Qt::NoModifier, Qt::RightButton);
        connection_finish_here(t.view);
        QCOMPARE(asked, 1);
        QVERIFY(placement_pending);
        QCOMPARE(press_point, QPoint(0, 0));
        QCOMPARE(t.view->undo_stack.count(), 0);
        answer_drc(QStringLiteral("Step Backward."), asked, text, t.view);
        connection_finish_on_via(t.view);
        QCOMPARE(asked, 2);
        QVERIFY(placement_pending);
        QCOMPARE(count_kind(t.doc.scene, kind_via), 0);
        t.view->escape();
        QCOMPARE(t.view->undo_stack.count(), 0);
    }
    // Without the realtime check nothing is asked.
    {
        tool_view t(false);
        board(t);
        realtime_drc_enabled = false;
        t.view->set_tool(tool_connection);
        t.click({0, 0});
        t.click({20000, 0});
        QCOMPARE(count_kind(t.doc.scene, kind_wire), 2);
        t.view->escape();
        realtime_drc_enabled = true;
    }
    // Too close to a track of another net without touching it: the warning,
    // unless the low-insulation check is off.
    for (const bool check : {true, false}) {
        tool_view t(false);
        node_data *pad_node = t.doc.add_node(0, 0);
        pad_node->net = 3;
        object_data *pad = t.doc.add_pad(pad_node, 5000, 5000, 2500, layer_copper_top, layer_copper_bottom);
        pad->net = 3;
        pad->update_geometry();
        object_data *near =
            t.doc.add_wire(t.doc.add_node(5000, 4000), t.doc.add_node(15000, 4000), 1500, t.view->active_layer);
        near->net = 5;
        near->update_geometry();
        low_insulation_check = check;
        t.view->set_tool(tool_connection);
        int asked = 0;
        QString text;
        if (check)
            answer_drc(QStringLiteral("Step Backward."), asked, text, t.view);
        t.click({0, 0});
        t.click({20000, 0});
        QCOMPARE(asked, check ? 1 : 0);
        QCOMPARE(count_kind(t.doc.scene, kind_wire), check ? 1 : 2);
        if (check)
            QCOMPARE(text, QStringLiteral("DRC error: low insulation\nAccept (Enter) or Step Backward (Esc)"));
        t.view->escape();
        low_insulation_check = true;
    }
    // A route from a pad without a net into free space asks nothing.
    {
        tool_view t(false);
        node_data *pad_node = t.doc.add_node(0, 0);
        t.doc.add_pad(pad_node, 5000, 5000, 2500, layer_copper_top, layer_copper_bottom)->update_geometry();
        t.view->set_tool(tool_connection);
        int asked = 0;
        QString text;
        answer_drc(QStringLiteral("Step Backward."), asked, text, t.view);
        t.click({0, 0});
        t.click({0, -20000});
        QCOMPARE(count_kind(t.doc.scene, kind_wire), 1);
        QCOMPARE(asked, 0);
        t.view->escape();
    }
}

void tst_tools_routing::dynamic_ratsnest_points_at_the_nearest_unjoined_pad()
{
    tool_view t(false);
    const quint8 layer = t.view->active_layer;
    auto pad_at = [&](qint32 x, qint32 y, qint32 net) {
        node_data *n = t.doc.add_node(x, y);
        n->net = net;
        object_data *p = t.doc.add_pad(n, 4000, 4000, 2000, layer_copper_top, layer_copper_bottom);
        p->net = net;
        p->update_geometry();
        return n;
    };
    node_data *start = pad_at(0, 0, 7);
    node_data *joined = pad_at(5000, 0, 7);  // nearest, but joined by a track
    pad_at(40000, 0, 7);
    node_data *near = pad_at(0, -30000, 7);
    pad_at(10000, 10000, 8);  // nearer, another net
    object_data *track = t.doc.add_wire(start, joined, 1500, layer);
    track->net = 7;
    track->update_geometry();
    t.view->set_tool(tool_connection);
    t.click({0, 0});
    QCOMPARE(press_node, start);
    QVERIFY(dynamic_ratsnest_on);
    QCOMPARE(ratsnest_candidates.size(), 2);
    QCOMPARE(ratsnest_target, near->point);
    // The line from the cursor to the target is painted, in its colour.
    auto line_painted = [&] {
        const QImage image = t.view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint mid = t.pixel((cursor_point + ratsnest_target) / 2);
        const QRgb want = colour_items[colour_dynamic_ratsnest].colour.rgb();
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (image.pixel(mid + QPoint(dx, dy)) == want)
                    return true;
        return false;
    };
    t.move({20000, 0});
    QVERIFY(line_painted());
    // After a corner nearer the third pad the line follows the route end.
    t.click({30000, 0});
    QVERIFY(placement_pending);
    QCOMPARE(ratsnest_target, QPoint(40000, 0));
    t.view->escape();
    QVERIFY(!dynamic_ratsnest_on);
    QVERIFY(ratsnest_candidates.isEmpty());
    t.move({20000, 0});
    QVERIFY(!line_painted());
    // A route from a free point afterwards has no candidates at all.
    t.click({0, 20000});
    QVERIFY(!dynamic_ratsnest_on);
    QVERIFY(ratsnest_candidates.isEmpty());
    t.view->escape();
}

void tst_tools_routing::a_route_keeps_the_truncated_pen_width()
{
    tool_view t(false);
    t.view->set_tool(tool_connection);
    t.click({0, 0});
    t.view->route_segment->penwidth = 1234.7;  // as "Wire Width" sets it while routing
    t.click({20000, 0});
    QCOMPARE(wire_between(t.doc.scene, {0, 0}, {20000, 0})->penwidth, 1234.7);
    QCOMPARE(t.view->route_segment->penwidth, 1234.0);
    t.click({20000, 20000});
    QCOMPARE(wire_between(t.doc.scene, {20000, 0}, {20000, 20000})->penwidth, 1234.0);
    t.view->escape();
}

void tst_tools_routing::wire_width_while_routing()
{
    tool_view t(false);
    QVERIFY(!route_wire_width(t.view));  // no route: not the route's command
    t.view->set_tool(tool_connection);
    t.click({0, 0});
    const double before = t.view->route_segment->penwidth;
    double chosen = -1;
    bool seen = false;
    on_next_modal([&](QWidget *modal) {
        auto *dialog = qobject_cast<win_object_prop *>(modal);
        if (!dialog || !dialog->pen_width_field || !dialog->pen_width_field->edit)
            return false;
        seen = dialog->object == t.view->route_segment;
        dialog->pen_width_field->edit->setText(QStringLiteral("0.5"));
        const bool clicked = click_button(dialog, QStringLiteral("Ok"));
        chosen = dialog->penwidth;
        return clicked;
    });
    QVERIFY(route_wire_width(t.view));
    QVERIFY(seen);
    QVERIFY(chosen > 0 && chosen != before);
    QCOMPARE(t.view->route_segment->penwidth, chosen);
    QCOMPARE(t.view->undo_stack.count(), 0);  // no undo step of its own
    t.click({20000, 0});
    QCOMPARE(wire_between(t.doc.scene, {0, 0}, {20000, 0})->penwidth, chosen);
    t.view->escape();
}

void tst_tools_routing::a_track_ending_on_a_diagonal_track_goes_on()
{
    tool_view t(false);
    object_data *diagonal =
        t.doc.add_wire(t.doc.add_node(0, 0), t.doc.add_node(40000, 40000), 1500, t.view->active_layer);
    diagonal->update_geometry();
    realtime_drc_enabled = false;
    t.view->set_tool(tool_connection);
    t.click({20000, -20000});
    t.click({20000, 20000});  // on the diagonal's interior
    QVERIFY(placement_pending);
    QCOMPARE(count_kind(t.doc.scene, kind_wire), 2);
    QVERIFY(t.doc.scene->object_list.contains(diagonal));
    t.view->escape();
}

// Through the window: its hook adds the segments, its pop-up actions end
// the route.
void tst_tools_routing::the_main_window_routes_and_finishes()
{
    shell_fixture shell;
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    myGraphicsView *view = current_view;
    QVERIFY(view && view->is_schematic);
    QVERIFY(view->scene->object_list.isEmpty());
    show_at_test_scale(view);
    view_mouse m(view);
    view->set_tool(tool_connection);
    m.click({0, 0});
    m.click({20000, 0});
    m.click({20000, 20000});
    QCOMPARE(count_kind(view->scene, kind_wire), 2);
    m.click({40000, 20000}, Qt::NoModifier, Qt::RightButton);
    shell.window->act_connection_finish_here->trigger();
    QVERIFY(!placement_pending);
    QCOMPARE(count_kind(view->scene, kind_wire), 3);
    QCOMPARE(view->undo_stack.count(), 1);
    QCOMPARE(view->undo_stack.undoText(), QStringLiteral("Insert Wire"));

    // Exit keeps what was added and ends the route.
    m.click({0, 40000});
    m.click({20000, 40000});
    shell.window->act_connection_exit->trigger();
    QVERIFY(!placement_pending);
    QCOMPARE(count_kind(view->scene, kind_wire), 4);
    QCOMPARE(view->undo_stack.count(), 2);
    view->undo_stack.undo();
    view->undo_stack.undo();
    QVERIFY(view->scene->object_list.isEmpty());
}

QTEST_MAIN(tst_tools_routing)
#include "tst_tools_routing.moc"
