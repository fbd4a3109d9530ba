// Cached rectangles and anchors of every kind, and the raster hit test.

#include <QtTest>

#include "canvas/view/current_document.h"
#include "canvas_fixture.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

Q_DECLARE_METATYPE(object_data *)

class tst_geometry_hit : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        init_canvas_globals();
        install_test_font();
    }

    void rectangles();
    void texts_end_at_their_point_on_a_sheet();
    void idents_and_values();
    void pin_anchors_data();
    void pin_anchors();
    void hit_window_is_asymmetric_data();
    void hit_window_is_asymmetric();
    void hit_needs_a_visible_layer();
    void project_fills_component_shapes();
    void moving_objects_are_hit_where_drawn();
};

void tst_geometry_hit::rectangles()
{
    test_document doc(false);
    node_data a, b;
    a.point = QPoint(0, 0);
    b.point = QPoint(10000, 0);
    object_data wire(kind_wire);
    wire.node1 = &a;
    wire.node2 = &b;
    wire.penwidth = 1000;
    wire.update_geometry();
    QCOMPARE(wire.point2, QPoint(10000, 0));
    QCOMPARE(wire.rect, QRect(QPoint(-500, -500), QPoint(10499, 499)));

    object_data rect(kind_rectangle);
    rect.width = 4000;
    rect.height = 2000;
    rect.penwidth = 1000;
    rect.update_geometry();
    QCOMPARE(rect.rect, QRect(QPoint(-500, -500), QPoint(4499, 2499)));

    object_data polygon(kind_polygon);
    polygon.points = {{0, 0}, {3000, 1000}, {-2000, 4000}};
    polygon.penwidth = 1000;
    polygon.update_geometry();
    QCOMPARE(polygon.rect, QRect(QPoint(-2500, -500), QPoint(3500, 4500)));
    polygon.fillpolygon = 1;
    polygon.update_geometry();
    QCOMPARE(polygon.rect, QRect(QPoint(-2000, 0), QPoint(3000, 4000)));

    object_data plane(kind_groundplane);
    plane.points = {{0, 0}, {1000, 1000}};
    plane.penwidth = 3000;  // the spacing
    plane.update_geometry();
    QCOMPARE(plane.rect, QRect(QPoint(-1500, -1500), QPoint(2500, 2500)));

    node_data centre;
    object_data pad(kind_pad);
    pad.node1 = &centre;
    pad.width = pad.height = 5511;
    pad.layer = pad.layerto = 7;
    pad.update_geometry();
    QCOMPARE(pad.rect, QRect(QPoint(-2755, -2755), QPoint(2755, 2755)));
    pad.width = 2000;
    pad.height = 6000;
    pad.drill = 3000;
    pad.layerto = 8;
    pad.update_geometry();
    QCOMPARE(pad.rect, QRect(QPoint(-1500, -3000), QPoint(1499, 2999)));

    // A part pin has its geometry only in a symbol file.
    object_data part_pin(kind_partpin);
    part_pin.point1 = QPoint(5000, 0);
    part_pin.textposition = pos_right;
    part_pin.update_geometry();
    QVERIFY(part_pin.rect.isNull());

    // The owner's rectangle follows.
    myComponent part;
    part.add_object(&rect);
    part.add_object(&polygon);
    rect.update_geometry();
    QCOMPARE(part.rect, QRect(QPoint(-2000, -500), QPoint(4499, 4000)));
    part.objects.clear();
    rect.owner = polygon.owner = nullptr;
}

void tst_geometry_hit::texts_end_at_their_point_on_a_sheet()
{
    test_document sheet(true);
    object_data t(kind_text);
    t.textheight = 10;
    t.text = QStringLiteral("A");  // extents (0, -4800) to (1800, 0)
    t.textposition = pos_left;
    t.update_geometry();
    QCOMPARE(t.text_anchor, QPoint(-1801, 0));
    QCOMPARE(t.rect, QRect(QPoint(-1801 - 540, -4800 - 540), QPoint(-1801 + 1800 + 540, 540)));
    t.textposition = pos_bottom;
    t.update_geometry();
    // Read upward: the extents are (-4800, -1800) to (0, 0).
    QCOMPARE(t.text_anchor, QPoint(0, 1801));
    t.bold = 1;
    t.textposition = pos_right;
    t.update_geometry();
    QCOMPARE(t.text_anchor, QPoint(0, 0));
    QCOMPARE(t.rect, QRect(QPoint(-780, -4800 - 780), QPoint(1800 + 780, 780)));
    // An empty text has the empty rectangle and keeps its anchor.
    t.point1 = QPoint(9, 9);
    t.text.clear();
    t.update_geometry();
    QVERIFY(t.rect.isNull());
    QCOMPARE(t.text_anchor, QPoint(0, 0));
    // On a board the anchor is the point whatever the direction.
    test_document board(false);
    t.text = QStringLiteral("A");
    t.textposition = pos_left;
    t.update_geometry();
    QCOMPARE(t.text_anchor, QPoint(9, 9));
}

void tst_geometry_hit::idents_and_values()
{
    test_document sheet(true);
    myComponent part;
    part.ident = QStringLiteral("U1");
    part.value = QStringLiteral("74HC00");
    part.partcount = 2;
    part.part = 2;
    object_data ident(kind_ident);
    ident.textheight = 10;
    part.add_object(&ident);
    ident.update_geometry();
    QCOMPARE(ident.text, QStringLiteral("U1B"));
    object_data value(kind_value);
    part.add_object(&value);
    value.update_geometry();
    QCOMPARE(value.text, QStringLiteral("74HC00"));
    part.objects.clear();
    ident.owner = value.owner = nullptr;
    // A board ident takes the working ident height at every update.
    test_document board(false, file_footprint);
    pcb_ident_height = 0x10c;  // its low byte
    ident.update_geometry();
    QCOMPARE(int(ident.textheight), 12);
    QCOMPARE(ident.text, QStringLiteral("U***"));  // the footprint's own component
    // In a project an ident without a component keeps its text.
    test_document project_board(false, file_project);
    ident.text = QStringLiteral("kept");
    ident.update_geometry();
    QCOMPARE(ident.text, QStringLiteral("kept"));
}

void tst_geometry_hit::pin_anchors_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("number");
    QTest::addColumn<QPoint>("name");
    // "?" (the number 5 in the test font) is 4800 wide, "A" 3600.
    QTest::newRow("R") << int('R') << QPoint(0, -2000) << QPoint(25000, 2500);
    QTest::newRow("L") << int('L') << QPoint(-4800, -2000) << QPoint(-25000 - 3600, 2500);
    QTest::newRow("T") << int('T') << QPoint(-2000, 0) << QPoint(2500, -25000);
    QTest::newRow("B") << int('B') << QPoint(-2000, 4800) << QPoint(2500, 25000 + 3600);
}

void tst_geometry_hit::pin_anchors()
{
    QFETCH(int, position);
    QFETCH(QPoint, number);
    QFETCH(QPoint, name);
    test_document doc(true, file_symbol);
    node_data node;
    object_data pin(kind_pin);
    pin.node1 = &node;
    pin.textheight = 10;
    pin.number = 5;
    pin.text = QStringLiteral("A");
    pin.textposition = quint8(position);
    pin.shape = pin_line;
    pin.update_geometry();
    QCOMPARE(pin.number_anchor, number);
    QCOMPARE(pin.text_anchor, name);
    // A Line pin "R" with a hidden number and an empty name: the node square and the line.
    doc.view->own_component->pinnumbervisible = 0;
    pin.text.clear();
    pin.number_anchor = QPoint(1, 1);
    pin.textposition = pos_right;
    pin.update_geometry();
    QCOMPARE(pin.rect, QRect(QPoint(-1000, -1000), QPoint(19999, 999)));
    QCOMPARE(pin.number_anchor, QPoint(1, 1));  // a hidden number keeps its anchor
}

void tst_geometry_hit::hit_window_is_asymmetric_data()
{
    QTest::addColumn<int>("offset");  // pixels from the point to a vertical one-pixel line
    QTest::addColumn<bool>("hit");
    for (int k = -6; k <= 4; ++k)
        QTest::addRow("%d px", k) << k << (k >= -4 && k <= 2);
}

void tst_geometry_hit::hit_window_is_asymmetric()
{
    QFETCH(int, offset);
    QFETCH(bool, hit);
    test_document doc(false);
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    node_data a, b;
    a.point = QPoint(offset * 100, -10000);
    b.point = QPoint(offset * 100, 10000);
    object_data wire(kind_wire);
    wire.node1 = &a;
    wire.node2 = &b;
    wire.layer = wire.layerto = layer_copper_top;
    wire.update_geometry();
    QCOMPARE(wire.hit_test(0, 0), hit);
    // The same along the other axis.
    a.point = QPoint(-10000, offset * 100);
    b.point = QPoint(10000, offset * 100);
    wire.update_geometry();
    QCOMPARE(wire.hit_test(0, 0), hit);
}

void tst_geometry_hit::hit_needs_a_visible_layer()
{
    test_document doc(false);
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    node_data node;
    object_data pad(kind_pad);
    pad.node1 = &node;
    pad.width = pad.height = 5000;
    pad.layer = pad.layerto = layer_copper_top;
    QVERIFY(pad.hit_test(0, 0));  // inside a pad counts in a project
    doc.view->layer_flags[layer_copper_top].visible = 0;
    QVERIFY(!pad.hit_test(0, 0));
    object_data via(kind_via);
    via.node1 = &node;
    via.width = via.height = 5000;
    via.layer = layer_copper_top;
    via.layerto = layer_copper_bottom;
    QVERIFY(via.hit_test(0, 0));  // one of its layers is shown
    via.layer = 9;
    via.layerto = 8;
    QVERIFY(!via.hit_test(0, 0));
}

void tst_geometry_hit::project_fills_component_shapes()
{
    for (const quint8 type : {quint8(file_project), quint8(file_symbol)}) {
        test_document doc(true, type);
        doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
        myComponent part;
        object_data rect(kind_rectangle);
        rect.width = rect.height = 10000;
        rect.penwidth = 100;
        part.add_object(&rect);
        pcb_pad_via_filled = 0;
        QCOMPARE(rect.hit_test(5000, 5000), type == file_project);
        QCOMPARE(int(rect.fillpolygon), 0);
        QVERIFY(rect.hit_test(0, 5000));  // the outline always
        // A port is hit inside its box in a project, and its fill is cleared after.
        node_data node;
        object_data wire(kind_wire);
        node.connected.append(&wire);
        object_data port(kind_port);
        port.node1 = &node;
        port.textposition = pos_right;
        port.textheight = 10;
        port.text = QStringLiteral("AA");
        port.fillpolygon = 1;
        const bool inside = port.hit_test(12000, 2000);
        QCOMPARE(inside, true);
        QCOMPARE(int(port.fillpolygon), type == file_project ? 0 : 1);
        QCOMPARE(int(pcb_pad_via_filled), 0);
        part.objects.clear();
        rect.owner = nullptr;
    }
}

void tst_geometry_hit::moving_objects_are_hit_where_drawn()
{
    test_document doc(true);
    doc.view->setTransform(QTransform::fromScale(0.01, 0.01));
    object_data p(kind_polyline);
    p.points = {{0, 0}, {10000, 0}};
    p.layer = p.layerto = layer_normal;
    QVERIFY(p.hit_test(5000, 0));
    p.moving = 1;
    drag_delta = QPoint(0, 20000);
    QVERIFY(!p.hit_test(5000, 0));
    QVERIFY(p.hit_test(5000, 20000));
    // The outline segment of the edit-node tool.
    p.moving = 0;
    p.points = {{0, 0}, {10000, 0}, {10000, 10000}};
    doc.view->hover_index = 2;
    QVERIFY(p.hit_test_outline(10000, 5000));
    QVERIFY(!p.hit_test_outline(5000, 0));
    QCOMPARE(int(p.kind), int(kind_polyline));
}

QTEST_MAIN(tst_geometry_hit)
#include "tst_geometry_hit.moc"
