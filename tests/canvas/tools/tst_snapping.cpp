// Grid steps, snap modes, the two grid roundings, the corner constraints,
// node capture and the click and cursor points.

#include <QtTest>
#include <cmath>

#include "canvas/tools/snapping.h"
#include "canvas_fixture.h"
#include "design/program/working_settings.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// Checks how the canvas turns a raw mouse position into a drawing point, from the grid step and
// snap mode up to the click and cursor points built on them. The table-driven tests call the free
// functions directly, while capture, clicks and cursor go through a view that leaves part of its
// results in globals such as press_point and cursor_point. Those globals outlive a call, so in the
// bend and click tests the order of the calls matters. Capture is also compared with a plain
// search written here.
class tst_snapping : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The tests change globals such
    // as pcb_grid_snap and pcb_grid_size without restoring them, so each run has to begin from
    // fresh values.
    void init() { init_canvas_globals(); }

    void step_and_mode_data();
    void step_and_mode();
    void unusable_grids_never_divide_data();
    void unusable_grids_never_divide();
    void roundings_data();
    void roundings();
    void corners_data();
    void corners();
    void orthogonal_corner_keeps_its_first_leg();
    void node_capture();
    void exact_node_in_grid_and_free_modes();
    void node_capture_matches_a_plain_search();
    void clicks_and_cursor();
};

void tst_snapping::step_and_mode_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("hover_wire");
    QTest::addColumn<int>("letter");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("mode");
    QTest::newRow("sheet select") << true << 0 << false << int('I') << 10000.0 << int('G');
    QTest::newRow("sheet wire") << true << 4 << false << int('I') << 10000.0 << int('G');
    // Outlines, text and vertex edits on a sheet step by the artistic grid of 2500 instead of the
    // wiring grid of 10000.
    QTest::newRow("sheet polyline") << true << 5 << false << int('I') << 2500.0 << int('G');
    QTest::newRow("sheet text") << true << 9 << false << int('I') << 2500.0 << int('G');
    QTest::newRow("sheet edit component") << true << 17 << false << int('I') << 2500.0 << int('G');
    QTest::newRow("sheet vertex edit") << true << 1 << false << int('I') << 2500.0 << int('G');
    // The same tool as the row above, but with a wire under the pointer the step goes back to
    // 10000, the grid that wires and pins use.
    QTest::newRow("sheet wire end edit") << true << 1 << true << int('I') << 10000.0 << int('G');
    QTest::newRow("sheet pin") << true << 10 << false << int('I') << 10000.0 << int('G');
    QTest::newRow("board route I") << false << 4 << false << int('I') << 5000.0 << int('I');
    QTest::newRow("board pad I") << false << 11 << false << int('I') << 5000.0 << int('I');
    QTest::newRow("board origin I") << false << 14 << false << int('I') << 5000.0 << int('I');
    QTest::newRow("board ruler I") << false << 15 << false << int('I') << 5000.0 << int('I');
    QTest::newRow("board node edit I") << false << 1 << false << int('I') << 5000.0 << int('I');
    QTest::newRow("board select I") << false << 0 << false << int('I') << 5000.0 << int('G');
    QTest::newRow("board text I") << false << 9 << false << int('I') << 5000.0 << int('G');
    QTest::newRow("board route N") << false << 4 << false << int('N') << 5000.0 << int('N');
    QTest::newRow("board select N") << false << 0 << false << int('N') << 5000.0 << int('N');
    QTest::newRow("board route G") << false << 4 << false << int('G') << 5000.0 << int('G');
    // An unknown letter is the factory snap "I".
    QTest::newRow("board route unknown") << false << 4 << false << int('X') << 5000.0 << int('I');
    QTest::newRow("board select unknown") << false << 0 << false << 12 << 5000.0 << int('G');
}

void tst_snapping::step_and_mode()
{
    QFETCH(bool, schematic);
    QFETCH(int, tool);
    QFETCH(bool, hover_wire);
    QFETCH(int, letter);
    QFETCH(double, step);
    QFETCH(int, mode);
    test_document doc(schematic);
    object_data wire(kind_wire);
    doc.view->tool = quint8(tool);
    doc.view->hover_wire = hover_wire ? &wire : nullptr;
    pcb_grid_snap = qint8(letter);
    QCOMPARE(snap_step(doc.view), step);
    QCOMPARE(int(snap_mode(doc.view)), mode);
}

void tst_snapping::unusable_grids_never_divide_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::newRow("board 1 mm") << false << 1.0 << 3937.007874;
    QTest::newRow("board zero") << false << 0.0 << 5000.0;
    QTest::newRow("board negative") << false << -5.0 << 5000.0;
    // NaN compares false with any number, so a check written as value <= 0 would let it through.
    QTest::newRow("board not a number") << false << qQNaN() << 5000.0;
    // 0.0001 mm is about 0.39 units (0.0001 * 3937.007874). It is positive, yet finer than one
    // unit, and has to fall back too.
    QTest::newRow("board below one unit") << false << 0.0001 << 5000.0;
    QTest::newRow("artistic zero") << true << 0.0 << 2500.0;
    QTest::newRow("artistic negative") << true << -2500.0 << 2500.0;
}

void tst_snapping::unusable_grids_never_divide()
{
    QFETCH(bool, schematic);
    QFETCH(double, value);
    QFETCH(double, step);
    test_document doc(schematic);
    doc.view->tool = tool_polyline;
    if (schematic) {
        sch_artistic_grid = value;
    } else {
        pcb_grid_thou = 0;
        pcb_grid_size = value;
    }
    QCOMPARE(snap_step(doc.view), step);
    // The roundings stay on the grid, whatever the setting.
    const QPoint p = snap_to_grid(doc.view, 123456, -98765);
    const QPoint q = snap_to_nearest_grid_line(doc.view, 123456, -98765);
    // Rounding moves a value by at most half a step, so a whole step is a wide bound that still
    // catches a coordinate wrecked by a zero or NaN step.
    QVERIFY(std::abs(p.x() - 123456) <= step && std::abs(q.y() + 98765) <= step);
}

void tst_snapping::roundings_data()
{
    QTest::addColumn<bool>("millimetres");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("line");
    QTest::newRow("half up") << false << 15000 << 20000 << 20000;
    // Here the two roundings part: -15000 is -1.5 steps, which snap_to_grid takes up to -1
    // (-10000) and the nearest-line rounding away from zero to -2 (-20000).
    QTest::newRow("half down") << false << -15000 << -10000 << -20000;
    QTest::newRow("just below half") << false << 14999 << 10000 << 10000;
    QTest::newRow("on a line") << false << 10000 << 10000 << 10000;
    QTest::newRow("negative on a line") << false << -20000 << -20000 << -20000;
    QTest::newRow("zero") << false << 0 << 0 << 0;
    QTest::newRow("near zero") << false << -4999 << 0 << 0;
    QTest::newRow("2 mm") << true << 7874 << 7874 << 7874;
    // 3 mm is 11811.023622 units: rounded 11811 either way, 3.5 mm differs.
    QTest::newRow("3.5 mm") << true << 13780 << 15748 << 15748;
    // 4700 / 3937.007874 is 1.19, so one step, 3937. In the next row 6299 is 1.6 steps, so two,
    // 7874.
    QTest::newRow("1.2 mm") << true << 4700 << 3937 << 3937;
    QTest::newRow("1.6 mm") << true << 6299 << 7874 << 7874;
}

void tst_snapping::roundings()
{
    QFETCH(bool, millimetres);
    QFETCH(int, v);
    QFETCH(int, grid);
    QFETCH(int, line);
    test_document doc(!millimetres);
    if (millimetres) {
        pcb_grid_thou = 0;
        pcb_grid_size = 1;
    }
    QCOMPARE(snap_to_grid(doc.view, v, v), QPoint(grid, grid));
    QCOMPARE(snap_to_nearest_grid_line(doc.view, v, -v).x(), line);
    // The nearest-line rounding is symmetric about zero.
    QCOMPARE(snap_to_nearest_grid_line(doc.view, v, -v).y(), -line);
}

void tst_snapping::corners_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("expected");
    // The cursor is 5000 away, and the corner keeps that distance along the diagonal: 5000 /
    // 1.4142 = 3535.57, cut to 3535. The signs come from the cursor.
    QTest::newRow("45 diagonal") << '4' << QPoint(3000, 4000) << QPoint(3535, 3535);
    QTest::newRow("45 diagonal left") << '4' << QPoint(-3000, 4000) << QPoint(-3535, 3535);
    QTest::newRow("45 up-right") << '4' << QPoint(4000, -3000) << QPoint(3535, -3535);
    QTest::newRow("45 horizontal") << '4' << QPoint(1000, 0) << QPoint(1000, 0);
    QTest::newRow("45 vertical") << '4' << QPoint(0, -500) << QPoint(0, -500);
    // The limit between axis and diagonal is a ratio near 0.4142, the tangent of 22.5 degrees.
    // Here 400 / 1000 = 0.4 falls to the vertical and y stays 1000; 415 / 1000 in the next row is
    // just past it and gives 1082.7 / 1.4142, cut to 765.
    QTest::newRow("45 steep") << '4' << QPoint(400, 1000) << QPoint(0, 1000);
    QTest::newRow("45 just diagonal") << '4' << QPoint(415, 1000) << QPoint(765, 765);
    QTest::newRow("45 flat") << '4' << QPoint(2500, 1000) << QPoint(2500, 0);
    // The squares sum to 1.3e13, far beyond 32 bits. The value also pins the divisor: 3605551.28 /
    // 1.4142 is 2549534, whereas the exact root of 2 would give 2549509.
    QTest::newRow("45 far, no overflow") << '4' << QPoint(3000000, 2000000) << QPoint(2549534, 2549534);
    QTest::newRow("square down") << 'D' << QPoint(0, -5000) << QPoint(-5000, 5000);
    QTest::newRow("square left") << 'D' << QPoint(-2000, 0) << QPoint(-2000, 2000);
    // The side is the larger of the two distances, 3000 here, and the signs of the cursor are
    // kept.
    QTest::newRow("square") << 'D' << QPoint(3000, -1000) << QPoint(3000, -3000);
    QTest::newRow("square far") << 'D' << QPoint(-3000000, 2000000) << QPoint(-3000000, 3000000);
}

void tst_snapping::corners()
{
    QFETCH(char, kind);
    QFETCH(QPoint, to);
    QFETCH(QPoint, expected);
    const QPoint got = kind == '4' ? corner_45(0, 0, to.x(), to.y()) : corner_diagonal(0, 0, to.x(), to.y());
    QCOMPARE(got, expected);
    // The same from another start is the same shape moved.
    const QPoint moved = kind == '4' ? corner_45(100, -200, to.x() + 100, to.y() - 200)
                                     : corner_diagonal(100, -200, to.x() + 100, to.y() - 200);
    QCOMPARE(moved, expected + QPoint(100, -200));
}

// Plays one route as a chain of cursor positions. corner_orthogonal keeps its choice of first leg
// in the global bend_direction, so a step starts from what the one before it left, and the steps
// cannot be reordered.
void tst_snapping::orthogonal_corner_keeps_its_first_leg()
{
    test_document doc(true);
    struct step {
        QPoint cursor;
        QPoint corner;
        char bend;
    };
    // The fourth step keeps T although 40000 across is more than 30000 down: outside the near zone
    // the larger component no longer decides.
    const step steps[] = {
        {{3000, 8000}, {0, 8000}, 'T'},     // near the start: the larger component
        {{9000, 4000}, {9000, 0}, 'R'},     // still near: re-decided
        {{3000, 30000}, {0, 30000}, 'T'},   // out of the zone, not right of the start: turns
        {{40000, 30000}, {0, 30000}, 'T'},  // downward stays vertical
        {{90000, 12000}, {0, 12000}, 'T'},    {{40000, -30000}, {40000, 0}, 'R'},  // crossed the start's y: turns
        {{-40000, -30000}, {0, -30000}, 'B'},                                      // crossed its x: vertical, upward
    };
    bend_direction = '?';
    for (const step &s : steps) {
        QCOMPARE(corner_orthogonal(0, 0, s.cursor.x(), s.cursor.y()), s.corner);
        QCOMPARE(bend_direction, s.bend);
    }
}

void tst_snapping::node_capture()
{
    test_document doc(false);
    myGraphicsView *v = doc.view;
    pcb_grid_snap = 'I';
    v->tool = tool_connection;
    v->active_layer = layer_copper_top;
    node_data *pad_node = doc.add_node(100000, 100000);
    // The capture radius of a pad is half its smaller side in whole units, 5511 / 2 = 2755, so
    // 102755 below is captured and 102756 is not.
    doc.add_pad(pad_node, 5511, 5511, 3000, 7, 8);
    node_data *j = doc.add_node(200000, 0);
    node_data *k = doc.add_node(250000, 0);
    // A junction has no owner, so its radius comes from the pen of its wire, 1500 / 2 = 750. The
    // edge itself counts: 750 is in, 751 is out.
    doc.add_wire(j, k, 1500, layer_copper_top);
    node_data *bottom = doc.add_node(300000, 0);
    node_data *bottom2 = doc.add_node(350000, 0);
    doc.add_wire(bottom, bottom2, 1500, layer_copper_bottom);
    QPoint p;
    node_data *n = nullptr;
    v->snap_point(102755, 100000, p, n);
    QCOMPARE(n, pad_node);
    QCOMPARE(p, QPoint(100000, 100000));
    // n still holds pad_node from the call above, so the check also shows that a miss sets it to
    // null. x is 20.55 steps of 5000, which rounds to 21, or 105000.
    v->snap_point(102756, 100000, p, n);
    QVERIFY(!n);
    QCOMPARE(p, QPoint(105000, 100000));  // the nearest grid lines
    v->snap_point(200000, 750, p, n);
    QCOMPARE(n, j);
    v->snap_point(200000, 751, p, n);
    QVERIFY(!n);
    // A node on the other copper layer is not captured by a top-layer route...
    v->snap_point(300000, 100, p, n);
    QVERIFY(!n);
    // ...nor by node editing on the active layer only; with all layers it is.
    v->tool = tool_edit_node;
    node_edit_all_layers = false;
    v->snap_point(300000, 100, p, n);
    QVERIFY(!n);
    node_edit_all_layers = true;
    v->snap_point(300000, 100, p, n);
    QCOMPARE(n, bottom);
}

// In modes G and N the point is settled first, by the grid or by the raw position, and a node is
// reported if it lies exactly there.
void tst_snapping::exact_node_in_grid_and_free_modes()
{
    test_document doc(false);
    myGraphicsView *v = doc.view;
    node_data *a = doc.add_node(300000, 0);
    doc.add_wire(a, doc.add_node(350000, 0), 1500, layer_copper_bottom);
    v->active_layer = layer_copper_top;
    QPoint p;
    node_data *n = nullptr;
    pcb_grid_snap = 'G';
    v->tool = tool_connection;
    // 301000 and 2000 are 60.2 and 0.4 steps of 5000, so the point becomes (300000, 0), where the
    // node lies.
    v->snap_point(301000, 2000, p, n);
    QCOMPARE(p, QPoint(300000, 0));
    QCOMPARE(n, a);  // any layer
    pcb_grid_snap = 'N';
    v->snap_point(301000, 2000, p, n);
    QCOMPARE(p, QPoint(301000, 2000));
    QVERIFY(!n);
    v->snap_point(300000, 0, p, n);
    QCOMPARE(n, a);
}

namespace {
// Node capture as the snap describes it, node by node in list order: a node
// on the layers (a pad's or via's own, layer_wire for another owner, its
// first wire's for a junction) within the larger of half its owner's smaller
// side and half the pen of each of its wires on the layers.
node_data *plain_capture(const QList<node_data *> &nodes, qint32 x, qint32 y, int from, int to)
{
    // Two closed ranges meet when the later start is not past the other's end. This relies on
    // first <= last and from <= to.
    const auto overlaps = [from, to](int first, int last) { return first > from ? first <= to : from <= last; };
    for (node_data *n : nodes) {
        int first = 0, last = 0;
        if (n->owner) {
            const bool own = n->owner->kind == kind_pad || n->owner->kind == kind_via;
            first = own ? int(n->owner->layer) : int(layer_wire);
            last = own ? int(n->owner->layerto) : int(layer_wire);
        } else if (!n->connected.isEmpty()) {
            first = last = n->connected.first()->layer;
        }
        if (!overlaps(first, last))
            continue;
        // Width and height are integers, so 5511 / 2 is 2755 before the cast, and trunc below does
        // the same to the pen. Keeping the half would let in points between 2755 and 2755.5 away.
        double r = n->owner ? double(std::min(n->owner->width, n->owner->height) / 2) : 0;
        for (const object_data *w : n->connected) {
            if (overlaps(w->layer, w->layerto))
                r = std::max(r, std::trunc(w->penwidth / 2));
        }
        // Doubles, because a difference on the random boards can near 60000, and its square,
        // 3.6e9, does not fit a signed 32-bit number.
        const double dx = double(x) - n->point.x(), dy = double(y) - n->point.y();
        // The first hit in list order wins, even if a later node is closer. With r = 0 only the
        // node's own point matches.
        if (dx * dx + dy * dy <= r * r)
            return n;
    }
    return nullptr;
}
}  // namespace

// On seeded random boards of pads, vias, pins, junctions of one or more
// tracks on either copper layer and bare nodes, crowded so that capture
// circles overlap, the snap captures the node the plain search finds, at
// random points and on the nodes themselves, routing on each copper layer
// and editing nodes on all layers.
void tst_snapping::node_capture_matches_a_plain_search()
{
    pcb_grid_snap = 'I';
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QRandomGenerator random(seed);
        test_document doc(false);
        myGraphicsView *v = doc.view;
        const auto coordinate = [&random] { return qint32(random.bounded(60000)) - 30000; };
        const auto copper = [&random] { return quint8(layer_copper_top + random.bounded(2)); };
        for (int i = 0; i < 300; ++i) {
            node_data *n = doc.add_node(coordinate(), coordinate());
            switch (random.bounded(5)) {
            case 0:
                doc.add_pad(n, 500 + qint32(random.bounded(4000)), 500 + qint32(random.bounded(4000)), 300, copper(),
                            layer_copper_bottom);
                break;
            case 1:
                doc.add_pad(n, 1000 + qint32(random.bounded(2000)), 2000, 300, layer_copper_top, layer_copper_bottom, 0,
                            kind_via);
                break;
            case 2: {
                auto *pin = doc.add(new object_data(kind_pin));
                pin->width = pin->height = 3000;
                pin->node1 = n;
                n->owner = pin;
                break;
            }
            case 3:
                // bounded(3) is drawn anew at each check: k = 0 always passes, k = 1 in two cases
                // of three, k = 2 in one of three and k = 3 never. The node gets one to three
                // tracks.
                for (int k = 0; k <= int(random.bounded(3)); ++k)
                    doc.add_wire(n, doc.add_node(coordinate(), coordinate()), 200 + random.bounded(3000), copper());
                break;
            default:
                break;
            }
        }
        // Taken once the board is complete, so it includes the far ends of the tracks. Its order
        // decides which node wins where circles overlap.
        const QList<node_data *> nodes = v->nodes;
        struct use {
            int tool;
            quint8 layer;
            int from, to;
        };
        const use uses[] = {{tool_connection, layer_copper_top, layer_copper_top, layer_copper_top},
                            {tool_connection, layer_copper_bottom, layer_copper_bottom, layer_copper_bottom},
                            {tool_padvia, layer_copper_top, layer_copper_top, layer_copper_bottom}};
        int captured = 0;
        for (const use &u : uses) {
            v->tool = u.tool;
            v->active_layer = u.layer;
            for (int k = 0; k < 400; ++k) {
                // When k is a multiple of 4 the point is a node's own, which tests exact hits and
                // nodes lying under a neighbour's circle.
                const QPoint at =
                    k % 4 ? QPoint(coordinate(), coordinate()) : nodes.at(int(random.bounded(nodes.size())))->point;
                QPoint p;
                node_data *n = nullptr;
                v->snap_point(at.x(), at.y(), p, n);
                node_data *expected = plain_capture(nodes, at.x(), at.y(), u.from, u.to);
                QCOMPARE(n, expected);
                QCOMPARE(p, expected ? expected->point : snap_to_nearest_grid_line(v, at.x(), at.y()));
                captured += expected != nullptr;
            }
        }
        // Guards against a run that agrees only because nothing is captured: of the 1200 points
        // per seed more than 100 must hit.
        QVERIFY(captured > 100);
    }
}

void tst_snapping::clicks_and_cursor()
{
    test_document doc(true);
    myGraphicsView *v = doc.view;
    v->tool = tool_rectangle;
    press_point = QPoint(-1, -1);
    // 12400 is 4.96 steps of 2500 and 7600 is 3.04, so the point lands on 5 and 3 steps.
    v->register_click(12400, 7600);
    QCOMPARE(click_count, 1);
    QCOMPARE(previous_press_point, QPoint(-1, -1));
    QCOMPARE(press_point, QPoint(12500, 7500));  // the raw click, snapped to the artistic grid
    // The cursor is the square's corner, snapped.
    v->update_cursor_point(30000, 12000);
    // From the press at (12500, 7500) the cursor is 17500 across and 4500 down. The square takes
    // the larger for both sides, so y is 7500 + 17500.
    QCOMPARE(cursor_point, QPoint(30000, 25000));
    // Ctrl lifts the square rule and leaves only the grid: 12000 is 4.8 steps, so 12500.
    v->ctrl_pressed = 1;
    v->update_cursor_point(30000, 12000);
    QCOMPARE(cursor_point, QPoint(30000, 12500));
    // With a cursor point set, the click takes it instead of its own position, so (99999, 99999)
    // leaves no trace.
    v->register_click(99999, 99999);
    QCOMPARE(click_count, 2);
    QCOMPARE(press_point, QPoint(30000, 12500));  // what the user saw
    QCOMPARE(previous_press_point, QPoint(12500, 7500));
    // The select tool takes the mouse as it is.
    v->tool = tool_select;
    v->update_cursor_point(1234, 5678);
    QCOMPARE(cursor_point, QPoint(1234, 5678));
    QVERIFY(!cursor_node);
    // A schematic wire: guide on the nearest grid lines, corner orthogonal.
    v->tool = tool_connection;
    v->ctrl_pressed = 0;
    press_point = QPoint(0, 0);
    bend_direction = '?';
    // 31000 and 4200 are 3.1 and 0.42 steps of 10000, so the guide is (30000, 0). That already
    // lies level with the press point, so the corner is the same point.
    v->update_cursor_point(31000, 4200);
    QCOMPARE(wire_guide_point, QPoint(30000, 0));
    QCOMPARE(cursor_point, QPoint(30000, 0));
    // Tool changes reset the click count.
    v->set_tool(tool_polyline);
    QCOMPARE(click_count, 0);
}

QTEST_MAIN(tst_snapping)
#include "tst_snapping.moc"
