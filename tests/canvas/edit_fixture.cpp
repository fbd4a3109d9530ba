/*
 * Builds two ready-made documents for tests, a schematic sheet and a circuit board, and keeps
 * pointers to their records so that tests can reach them directly. Small helpers create records,
 * link them to nodes and components and add them to the document; the two constructors then place
 * them at fixed coordinates. Many fields are filled in only after a record has been added, so each
 * constructor ends by refreshing the geometry of the whole document.
 */
#include "edit_fixture.h"

#include "canvas/view/geometry_bridge.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

// The result lies on a single layer and belongs to no document yet; the caller has to add it.
object_data *new_object(quint8 kind, quint8 layer)
{
    auto *object = new object_data(kind);
    object->layer = object->layerto = layer;
    return object;
}

// The component joins the view's list at once, as part 1 of 1 and still without objects. Its value
// is derived from the ident, so "U1" gets "VU1". The idstamp is left to the caller.
myComponent *new_component(test_document &doc, const QString &alias, const QString &ident, QPoint anchor)
{
    auto *component = new myComponent;
    component->alias = alias;
    component->ident = ident;
    component->value = QStringLiteral("V") + ident;
    component->anchorpoint = anchor;
    component->partcount = 1;
    component->part = 1;
    doc.view->components.append(component);
    return component;
}

// A null component leaves the object free in the document, as the callers do for ports, power
// symbols and vias.
object_data *add_owned(test_document &doc, myComponent *component, object_data *object)
{
    if (component)
        component->add_object(object);
    doc.add(object);
    return object;
}

// Makes an object that hangs on one node. The node must not already belong to another object,
// because its owner link is overwritten here.
object_data *add_connector(test_document &doc, myComponent *component, quint8 kind, node_data *node, quint8 layer,
                           quint8 layerto)
{
    object_data *object = new_object(kind, layer);
    // 255 stands for "same as layer". A pad given only the top copper layer stays on it, while one
    // that is also given the bottom layer spans both.
    object->layerto = layerto == 255 ? layer : layerto;
    // Both directions of the link are set together; document_faults reports a pin, pad, via, port
    // or power object whose node does not name it as owner.
    object->node1 = node;
    node->owner = object;
    object->textposition = pos_right;
    object->textheight = 8;
    if (kind == kind_pad || kind == kind_via) {
        object->width = object->height = 5511;
        // Only an object that spans two layers gets a hole, so pad_top1 ends with drill 0 and
        // pad_thru1 with 3149. This depends on layerto having been settled above.
        object->drill = object->layer != object->layerto ? 3149 : 0;
    }
    return add_owned(doc, component, object);
}

// Run this again after changing fields of a fixture by hand. Objects are refreshed before the
// components that hold them.
void refresh_all(test_document &doc)
{
    for (object_data *object : qAsConst(doc.scene->object_list))
        refresh_geometry(object);
    for (myComponent *component : qAsConst(doc.view->components))
        component->update_rect();
}

// The sheet has one symbol with two pins, each pin starting a separate net, and a set of free
// shapes placed away from the wiring. The pins are added with default text settings, which are
// then overwritten.
sheet_fixture::sheet_fixture() : doc(true)
{
    symbol = new_component(doc, QStringLiteral("U"), QStringLiteral("U1"), QPoint(-20000, 10000));
    symbol->idstamp = 1;
    p1 = doc.add_node(0, 0);
    p2 = doc.add_node(0, 20000);
    pin1 = add_connector(doc, symbol, kind_pin, p1, layer_wire);
    pin1->number = 1;
    pin1->text = QStringLiteral("IN");
    pin1->shape = pin_line;
    pin1->textposition = pos_left;
    pin2 = add_connector(doc, symbol, kind_pin, p2, layer_wire);
    pin2->number = 2;
    pin2->text = QStringLiteral("OUT");
    pin2->shape = pin_line;
    pin2->textposition = pos_left;
    // Adding the size to point1 gives (-20000, 25000), which puts the symbol's anchor at
    // mid-height on that side, 20000 away from the pin nodes at x 0. Moving the body means moving
    // the anchor, ident and value with it.
    body = new_object(kind_rectangle, layer_normal);
    body->point1 = QPoint(-40000, -5000);
    body->width = 20000;
    body->height = 30000;
    body->penwidth = 1000;
    add_owned(doc, symbol, body);
    ident = new_object(kind_ident, layer_normal);
    ident->point1 = QPoint(-40000, -10000);
    ident->textheight = 8;
    ident->textposition = pos_right;
    add_owned(doc, symbol, ident);
    value = new_object(kind_value, layer_normal);
    value->point1 = QPoint(-40000, 30000);
    value->textheight = 8;
    value->textposition = pos_right;
    add_owned(doc, symbol, value);

    // Three wires meet at junction: one from pin 1 and one each to end_a and end_b. From pin 2 the
    // path runs through corner, where just two wires meet, to end_c.
    junction = doc.add_node(30000, 0);
    end_a = doc.add_node(30000, 30000);
    end_b = doc.add_node(60000, 0);
    corner = doc.add_node(30000, 20000);
    end_c = doc.add_node(30000, 50000);
    w_p1_j = doc.add_wire(p1, junction, 1000, layer_wire);
    w_j_a = doc.add_wire(junction, end_a, 1000, layer_wire);
    w_j_b = doc.add_wire(junction, end_b, 1000, layer_wire);
    w_p2_k = doc.add_wire(p2, corner, 1000, layer_wire);
    w_k_c = doc.add_wire(corner, end_c, 1000, layer_wire);

    text = new_object(kind_text, layer_normal);
    text->point1 = QPoint(100000, 100000);
    text->text = QStringLiteral("Note");
    text->textheight = 10;
    text->textposition = pos_right;
    doc.add(text);
    polyline = new_object(kind_polyline, layer_normal);
    polyline->points = {QPoint(0, 100000), QPoint(20000, 100000), QPoint(20000, 120000)};
    polyline->penwidth = 1000;
    doc.add(polyline);
    polygon = new_object(kind_polygon, layer_frame);
    // The four corners are listed once, without repeating the first at the end.
    polygon->points = {QPoint(50000, 100000), QPoint(70000, 100000), QPoint(70000, 120000), QPoint(50000, 120000)};
    polygon->penwidth = 1000;
    doc.add(polygon);
    rectangle = new_object(kind_rectangle, layer_normal);
    rectangle->point1 = QPoint(-100000, 100000);
    rectangle->width = 10000;
    rectangle->height = 5000;
    rectangle->penwidth = 1000;
    doc.add(rectangle);
    ellipse = new_object(kind_ellipse, layer_normal);
    ellipse->point1 = QPoint(-100000, -100000);
    ellipse->width = 20000;
    ellipse->height = 20000;
    ellipse->penwidth = 1000;
    doc.add(ellipse);
    port_node = doc.add_node(60000, 0);
    port_node->point = QPoint(90000, 0);
    // The port and the power symbol belong to no component, and no wire is attached to their nodes
    // here.
    port = add_connector(doc, nullptr, kind_port, port_node, layer_wire);
    port->text = QStringLiteral("CLK");
    power_node = doc.add_node(0, -30000);
    power = add_connector(doc, nullptr, kind_power, power_node, layer_wire);
    power->text = QStringLiteral("GND");
    power->fillpolygon = 1;
    refresh_all(doc);
}

// The board has two footprints 200000 apart, each with a pad on the top layer and one through both
// layers. Only the first carries silkscreen, ident and value. Their idstamps differ, so the two
// can be told apart by it.
board_fixture::board_fixture() : doc(false)
{
    fp1 = new_component(doc, QStringLiteral("R"), QStringLiteral("R1"), QPoint(0, 0));
    fp1->idstamp = 1;
    fp2 = new_component(doc, QStringLiteral("R"), QStringLiteral("R2"), QPoint(200000, 0));
    fp2->idstamp = 2;
    n_top1 = doc.add_node(-10000, 0);
    n_thru1 = doc.add_node(10000, 0);
    n_top2 = doc.add_node(190000, 0);
    n_thru2 = doc.add_node(210000, 0);
    pad_top1 = add_connector(doc, fp1, kind_pad, n_top1, layer_copper_top);
    pad_top1->number = 1;
    pad_thru1 = add_connector(doc, fp1, kind_pad, n_thru1, layer_copper_top, layer_copper_bottom);
    pad_thru1->number = 2;
    pad_thru1->shape = pad_rectangle;
    // Replaces the square default size from add_connector, so that width and height differ; the
    // drill set there stays.
    pad_thru1->width = 6000;
    pad_thru1->height = 4000;
    silk1 = new_object(kind_polyline, layer_silk_top);
    silk1->points = {QPoint(-15000, -5000), QPoint(15000, -5000), QPoint(15000, 5000)};
    silk1->penwidth = 500;
    add_owned(doc, fp1, silk1);
    ident1 = new_object(kind_ident, layer_silk_top);
    ident1->point1 = QPoint(-10000, -10000);
    ident1->textheight = 8;
    ident1->textposition = pos_right;
    add_owned(doc, fp1, ident1);
    value1 = new_object(kind_value, layer_silk_top);
    value1->point1 = QPoint(-10000, 10000);
    value1->textheight = 8;
    value1->textposition = pos_top;
    add_owned(doc, fp1, value1);
    pad_top2 = add_connector(doc, fp2, kind_pad, n_top2, layer_copper_top);
    pad_top2->number = 1;
    pad_thru2 = add_connector(doc, fp2, kind_pad, n_thru2, layer_copper_top, layer_copper_bottom);
    pad_thru2->number = 2;

    // The path from n_thru1 to n_thru2 changes sides at the via: t1 and t2 run on top, t3 on the
    // bottom. It needs the via and pad_thru2 to span both layers. t4 joins the two top pads
    // without leaving the top layer.
    n_corner = doc.add_node(100000, 50000);
    n_via = doc.add_node(150000, 50000);
    via = add_connector(doc, nullptr, kind_via, n_via, layer_copper_top, layer_copper_bottom);
    t1 = doc.add_wire(n_thru1, n_corner, 1500, layer_copper_top);
    t2 = doc.add_wire(n_corner, n_via, 1500, layer_copper_top);
    t3 = doc.add_wire(n_via, n_thru2, 1500, layer_copper_bottom);
    t4 = doc.add_wire(n_top1, n_top2, 1500, layer_copper_top);

    plane = new_object(kind_groundplane, layer_copper_bottom);
    // The outline encloses every node of the board, which lie between x -10000 and 210000 and y 0
    // and 50000. It shares the bottom layer with t3.
    plane->points = {QPoint(-50000, -50000), QPoint(250000, -50000), QPoint(250000, 100000), QPoint(-50000, 100000)};
    plane->penwidth = 1000;
    plane->width = 2500;
    plane->text = QStringLiteral("GND");
    doc.add(plane);
    board_text = new_object(kind_text, layer_silk_bottom);
    board_text->point1 = QPoint(0, 80000);
    board_text->text = QStringLiteral("Rev A");
    board_text->textheight = 10;
    board_text->textposition = pos_right;
    // The only text in either fixture that is set as mirrored, and the only object on the bottom
    // silkscreen.
    board_text->textmirror = 1;
    doc.add(board_text);
    // Has to stay last, since sizes, points and texts are still being written up to here.
    refresh_all(doc);
}
