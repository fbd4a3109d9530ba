#pragma once
// Documents for the editing tests: a schematic sheet with a symbol, wires,
// a junction, shapes, texts, a port and a power symbol; a board with two
// footprints, tracks, a via and a ground plane. Every record is named so
// that the tests can reach it.

#include <QList>
#include <QPoint>
#include <QString>

#include "canvas_fixture.h"

class myComponent;
struct node_data;
struct object_data;

object_data *new_object(quint8 kind, quint8 layer);
// A component in the view's list (not yet holding objects).
myComponent *new_component(test_document &doc, const QString &alias, const QString &ident, QPoint anchor);
// The object joins the component and the scene.
object_data *add_owned(test_document &doc, myComponent *component, object_data *object);
// A pin, port, power symbol, pad or via on a node (the node's owner).
object_data *add_connector(test_document &doc, myComponent *component, quint8 kind, node_data *node, quint8 layer,
                           quint8 layerto = 255);
// Every object's geometry and every component's rectangle, as loading does.
void refresh_all(test_document &doc);

struct sheet_fixture {
    sheet_fixture();
    test_document doc;
    myComponent *symbol;  // U1: two pins, a body, ident and value
    object_data *pin1, *pin2, *body, *ident, *value;
    node_data *p1, *p2, *junction, *end_a, *end_b, *corner, *end_c;
    // p1 - junction; junction - end_a; junction - end_b (a T), and
    // p2 - corner - end_c (an L through a plain corner).
    object_data *w_p1_j, *w_j_a, *w_j_b, *w_p2_k, *w_k_c;
    object_data *text, *polyline, *polygon, *rectangle, *ellipse, *port, *power;
    node_data *port_node, *power_node;
};

struct board_fixture {
    board_fixture();
    test_document doc;
    myComponent *fp1, *fp2;  // footprints with a top pad and a through pad each
    object_data *pad_top1, *pad_thru1, *silk1, *ident1, *value1;
    object_data *pad_top2, *pad_thru2;
    node_data *n_top1, *n_thru1, *n_top2, *n_thru2, *n_corner, *n_via;
    object_data *via;
    // pad_thru1 - corner - via - pad_thru2 (a run through a plain corner
    // and a via), pad_top1 - pad_top2 straight.
    object_data *t1, *t2, *t3, *t4;
    object_data *plane, *board_text;
};
