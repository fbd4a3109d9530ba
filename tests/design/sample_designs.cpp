/*
 * Fills a file_fixture by hand with components, nodes and drawn objects, one build function per
 * kind of file. Each calls start_file(), adds its views with their contents and ends with
 * finish(). The calls that make nodes and objects do not name a view, so a view is added before
 * what belongs on it. Connections are stored on both sides, an object pointing to its node and the
 * node back to its owner or its wires, and the code that sets one side has to set the other.
 */
#include "sample_designs.h"

#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "file_fixture.h"

// Ties the pin and its node to each other: node1 leads to the node and owner leads back. The pin's
// place is that of the node, so point1 is not set. A node holds one owner, so a second call with
// the same node would replace the first pin there.
static object_data *pin(file_fixture &f, myComponent *c, node_data *n, qint32 number, const QString &name,
                        quint8 position, quint8 shape)
{
    object_data *p = f.object(kind_pin, layer_wire, c);
    p->node1 = n;
    n->owner = p;
    p->number = number;
    p->text = name;
    p->textposition = position;
    p->shape = shape;
    p->textheight = 8;
    return p;
}

// The wire keeps its own copy of both positions, so the nodes need their final place before the
// call; moving one later would leave the wire behind. Both nodes list the wire in connected, but
// owner is not touched: it belongs to the pin, pad, port, power symbol or via at the node.
static object_data *wire(file_fixture &f, node_data *a, node_data *b, double pen, quint8 layer = layer_wire)
{
    object_data *w = f.object(kind_wire, layer);
    w->node1 = a;
    w->node2 = b;
    w->point1 = a->point;
    w->point2 = b->point;
    w->penwidth = pen;
    a->connected.append(w);
    b->connected.append(w);
    return w;
}

// The label is placed by point1 and has no node. Its text is left to the caller: ident and value
// labels get none, while free text is filled in afterwards. A null component makes the label stand
// alone.
static object_data *label(file_fixture &f, quint8 kind, quint8 layer, myComponent *c, QPoint at, qint8 height)
{
    object_data *t = f.object(kind, layer, c);
    t->point1 = at;
    t->textheight = height;
    t->textposition = pos_right;
    return t;
}

static void sheet_one(file_fixture &f)
{
    view_data *v = f.add_sheet(QStringLiteral("Schematic 1"));
    // At 3937 to the mm the page is about 420 by 297 mm.
    v->page_width = 1653543;
    v->page_height = 1169289;
    // The title texts hold &, <, > and double quotes, which a markup format has to escape and read
    // back unchanged.
    v->title_organization->text = QStringLiteral("Darmo & Sons <lab>");
    v->title_title->text = QStringLiteral("Amplifier \"A\"");
    v->title_doc_num->text = QStringLiteral("D-17");
    v->title_rev->text = QStringLiteral("B");
    v->title_date->text = QStringLiteral("3 March 2024");

    node_data *in = f.node(-20000, 0);
    node_data *out = f.node(20000, 0);
    node_data *port_node = f.node(-50000, 0);
    // No object owns this node; it is only the corner where the wire from out meets the wire to
    // gnd.
    node_data *junction = f.node(40000, 0);
    node_data *gnd = f.node(40000, 20000);

    myComponent *u = f.component();
    // The idstamp, ident, value and footprint link are the same as those of U1 in board(), so that
    // both describe one part. Change them together.
    u->idstamp = 1;
    u->partcount = 1;
    u->part = 1;
    u->alias = QStringLiteral("U");
    u->ident = QStringLiteral("U1");
    u->value = QStringLiteral("LM358 & co");
    u->footprintlink = QStringLiteral("SMD/so8.pff");
    // Number and name in turn: 4 is GND and 8 is VCC. These two have no pin object, unlike 1 and 2
    // below.
    u->ungatedpins = QStringLiteral("4;GND;8;VCC");
    u->anchorpoint = QPoint(0, 0);
    u->pinnamevisible = 0;
    object_data *body = f.object(kind_rectangle, layer_normal, u);
    // The body runs from -15000 to 15000 across and from -10000 to 10000 down, centred on the
    // anchor point, so the pin nodes at -20000 and 20000 lie 5000 outside it.
    body->point1 = QPoint(-15000, -10000);
    body->width = 30000;
    body->height = 20000;
    body->penwidth = 1000;
    object_data *mark = f.object(kind_polyline, layer_normal, u);
    // Three points of an open line give two strokes; a polygon would also join the last point to
    // the first.
    mark->points = {QPoint(-5000, -5000), QPoint(5000, 0), QPoint(-5000, 5000)};
    mark->penwidth = 1600;
    pin(f, u, in, 1, QStringLiteral("IN"), pos_left, pin_line);
    pin(f, u, out, 2, QStringLiteral("OUT"), pos_right, pin_dot_clock);
    label(f, kind_ident, layer_normal, u, QPoint(-15000, -14000), 8);
    label(f, kind_value, layer_normal, u, QPoint(-15000, 14000), 8);

    object_data *port = f.object(kind_port, layer_wire);
    // The port belongs to no component, so pin() does not fit, but it needs the same link in both
    // directions.
    port->node1 = port_node;
    port_node->owner = port;
    port->text = QStringLiteral("SIG_IN");
    port->textposition = pos_left;
    port->shape = port_input;
    port->textheight = 8;
    object_data *power = f.object(kind_power, layer_wire);
    power->node1 = gnd;
    gnd->owner = power;
    power->text = QStringLiteral("GND");
    power->textposition = pos_left;
    power->shape = power_earth_ground;
    power->fillpolygon = 1;
    power->textheight = 8;
    // The wires form two separate groups: the port with pin 1, and pin 2 with the power symbol by
    // way of the junction.
    wire(f, port_node, in, 1000);
    wire(f, out, junction, 1000);
    wire(f, junction, gnd, 1000);
    object_data *note = label(f, kind_text, layer_normal, nullptr, QPoint(-60000, -30000), 12);
    // Mixes both kinds of quotes, < and & with a character outside ASCII, written as an escape so
    // that the encoding of the source does not matter.
    note->text = QStringLiteral("Gain < 10 & \"stable\" 'here' \u00b5A");
    note->bold = 1;
    object_data *ring = f.object(kind_ellipse, layer_frame);
    // This is the corner of the box around the ellipse, not its centre, which lies at (70000,
    // -5000).
    ring->point1 = QPoint(60000, -10000);
    ring->width = 20000;
    ring->height = 10000;
    ring->penwidth = 2200;
    ring->fillpolygon = 1;
}

static void sheet_two(file_fixture &f)
{
    f.add_sheet(QStringLiteral("Schematic 2"));
    node_data *a = f.node(0, 0);
    node_data *b = f.node(0, 10000);
    node_data *c = f.node(30000, 0);
    myComponent *u = f.component();
    u->idstamp = 2;
    // The second of two parts, where U1 is a single part. IC1 has no counterpart on the board.
    u->partcount = 2;
    u->part = 2;
    u->alias = QStringLiteral("IC");
    u->ident = QStringLiteral("IC1");
    u->value = QStringLiteral("7400");
    u->anchorpoint = QPoint(-2500, 2500);
    pin(f, u, a, 4, QStringLiteral("A"), pos_left, pin_none);
    pin(f, u, b, 5, QStringLiteral("B"), pos_left, pin_clock);
    object_data *pp = f.object(kind_partpin, layer_wire, u);
    pp->drill = 1;
    // A partpin is placed by point1 and gets no node here, unlike the pins made by pin().
    pp->point1 = QPoint(-10000, 0);
    pp->number = 1;
    pp->text = QStringLiteral("A1");
    pp->textposition = pos_top;
    pp->shape = pin_dot;
    pp->textheight = 8;
    label(f, kind_ident, layer_normal, u, QPoint(0, -5000), 8);
    object_data *port = f.object(kind_port, layer_wire);
    port->node1 = c;
    c->owner = port;
    port->text = QStringLiteral("OUT");
    port->textposition = pos_right;
    port->shape = port_bidirectional;
    port->textheight = 8;
    object_data *shape = f.object(kind_polygon, layer_normal);
    shape->points = {QPoint(50000, 0), QPoint(60000, 0), QPoint(55000, 8000)};
    shape->penwidth = 2200;
    shape->fillpolygon = 1;
}

static void board(file_fixture &f)
{
    view_data *v = f.add_board(QStringLiteral("Board 1"));
    v->origin = QPoint(-100000, 80000);
    v->ground_plane_sketch = 0;
    node_data *p1 = f.node(-10000, 0);
    node_data *p2 = f.node(10000, 0);
    node_data *via_node = f.node(40000, 0);
    node_data *end = f.node(40000, 30000);
    myComponent *r = f.component();
    r->idstamp = 1;
    r->alias = QStringLiteral("U");
    r->ident = QStringLiteral("U1");
    r->value = QStringLiteral("LM358 & co");
    r->footprintlink = QStringLiteral("SMD/so8.pff");
    r->anchorpoint = QPoint(0, 0);
    // Each entry is a node, a pad number and a net. Only the first names the tuple type, and the
    // loop needs it there: a bare brace list gives no type to deduce.
    for (auto [n, number, net] : {std::tuple<node_data *, int, int>{p1, 1, 3}, {p2, 2, 5}}) {
        object_data *pad = f.object(kind_pad, layer_copper_top, r);
        // The pad reaches from top to bottom copper, so it can meet copper on either side.
        pad->layerto = layer_copper_bottom;
        pad->node1 = n;
        n->owner = pad;
        n->net = net;
        pad->number = number;
        pad->shape = number == 1 ? pad_rectangle : pad_rounded_rectangle;
        // 5511 and 3149 are 1.4 mm and 0.8 mm at 3937 to the mm, cut to whole units from 5511.8
        // and 3149.6.
        pad->width = 5511;
        pad->height = 7000;
        pad->drill = 3149;
    }
    object_data *silk = f.object(kind_polyline, layer_silk_top, r);
    silk->points = {QPoint(-15000, -5000), QPoint(15000, -5000)};
    silk->penwidth = 500;
    object_data *ident = label(f, kind_ident, layer_silk_top, r, QPoint(-5000, -8000), 8);
    ident->italic = 1;
    label(f, kind_value, layer_silk_top, r, QPoint(-5000, 8000), 8);

    myComponent *neg = f.component();
    // This component is on the board only: neither sheet has an idstamp of -3, the one negative
    // value among them.
    neg->idstamp = -3;
    neg->alias = QStringLiteral("TP");
    neg->ident = QStringLiteral("TP1");
    neg->anchorpoint = QPoint(40000, 30000);
    object_data *tp = f.object(kind_pad, layer_copper_bottom, neg);
    tp->node1 = end;
    end->owner = tp;
    // The same net as pad 2 and the via. The wires below join all three, so their numbers have to
    // agree.
    end->net = 5;
    tp->number = 1;
    tp->width = tp->height = 4000;

    // The via takes the track from one side to the other: the wire from pad 2 arrives on top
    // copper and the wire to the test point leaves on the bottom.
    object_data *via = f.object(kind_via, layer_copper_top);
    via->layerto = layer_copper_bottom;
    via->node1 = via_node;
    via_node->owner = via;
    via_node->net = 5;
    via->width = via->height = 5511;
    via->drill = 3149;
    wire(f, p2, via_node, 1500, layer_copper_top);
    wire(f, via_node, end, 2500, layer_copper_bottom);
    object_data *plane = f.object(kind_groundplane, layer_copper_bottom);
    plane->points = {QPoint(-50000, -50000), QPoint(50000, -50000), QPoint(50000, 50000), QPoint(-50000, 50000)};
    plane->text = QStringLiteral("GND");
    plane->penwidth = 1000;
    plane->width = 2500;
    plane->shape = plane_medium;
    // Taken in pairs, the points are two level strokes at y -45000 and -42500. They lie inside the
    // outline and 2500 apart, the same amount as width, so a change to either needs new points
    // here.
    plane->lines = {QPoint(-47500, -45000), QPoint(47500, -45000), QPoint(-47500, -42500), QPoint(0, -42500)};
    object_data *outline = f.object(kind_rectangle, layer_board);
    // The board edge lies 10000 outside the plane on every side.
    outline->point1 = QPoint(-60000, -60000);
    outline->width = 120000;
    outline->height = 120000;
    outline->penwidth = 500;
    object_data *mirrored = label(f, kind_text, layer_silk_bottom, nullptr, QPoint(20000, 40000), 10);
    mirrored->text = QStringLiteral("REV B");
    mirrored->textmirror = 1;
    // Replaces the pos_right that label() has set.
    mirrored->textposition = pos_left;
}

void build_sample_project(file_fixture &f)
{
    f.start_file(file_project);
    sheet_one(f);
    sheet_two(f);
    board(f);
    // The text is markup already, so a file that escapes it must bring &amp; back as &amp; and not
    // as a bare ampersand.
    f.add_info(QStringLiteral("Info 1"),
               QStringLiteral("<p>Assembly notes: <b>bold</b> &amp; <i>\"quoted\"</i></p><p>second line</p>"));
    f.finish();
}

void build_sample_symbol(file_fixture &f)
{
    f.start_file(file_symbol);
    view_data *v = f.add_part_view(QStringLiteral("U***"));
    // The view brings its own component, so it is filled in rather than made, and the objects
    // below are created without naming one. That is why pin(), which passes a component on, is not
    // used.
    myComponent *part = v->own_component;
    part->alias = QStringLiteral("U");
    part->ident = QStringLiteral("U***");
    part->value = QStringLiteral("Value");
    part->partcount = 1;
    part->part = 1;
    // Device name and footprint in turn: SO8 goes with SMD/so8.pff and DIP8 with THT/dip8.pff.
    part->devices = QStringLiteral("SO8;SMD/so8.pff;DIP8;THT/dip8.pff");
    part->ungatedpins = QStringLiteral("4;GND");
    node_data *a = f.node(-20000, 0);
    node_data *b = f.node(20000, 0);
    for (auto [n, number, name] : {std::tuple<node_data *, int, const char *>{a, 1, "IN"}, {b, 2, "OUT"}}) {
        object_data *p = f.object(kind_pin, layer_wire);
        p->node1 = n;
        n->owner = p;
        p->number = number;
        // QStringLiteral accepts only a literal, so the name from the loop is converted at run
        // time.
        p->text = QString::fromLatin1(name);
        p->textposition = number == 1 ? pos_left : pos_right;
        p->textheight = 8;
    }
    object_data *body = f.object(kind_polygon, layer_normal);
    body->points = {QPoint(-15000, -15000), QPoint(15000, 0), QPoint(-15000, 15000)};
    body->penwidth = 1600;
    // Only the outline is drawn, where the triangle on the second sheet is filled.
    body->fillpolygon = 0;
    object_data *ident = f.object(kind_ident, layer_normal);
    ident->point1 = QPoint(0, -18000);
    ident->textheight = 8;
    ident->textposition = pos_right;
    object_data *value = f.object(kind_value, layer_normal);
    value->point1 = QPoint(0, 18000);
    value->textheight = 8;
    value->textposition = pos_right;
    f.finish();
}

void build_sample_footprint(file_fixture &f)
{
    f.start_file(file_footprint);
    view_data *v = f.add_part_view(QStringLiteral("R***"));
    myComponent *part = v->own_component;
    part->alias = QStringLiteral("R");
    part->ident = QStringLiteral("R***");
    part->partcount = 1;
    part->part = 1;
    part->footprintlink = QString();
    node_data *a = f.node(-10000, 0);
    node_data *b = f.node(10000, 0);
    for (auto [n, number] : {std::pair<node_data *, int>{a, 1}, {b, 2}}) {
        object_data *pad = f.object(kind_pad, layer_copper_top);
        // Both ends of the layer range are top copper, so the pad stays on one side, unlike the
        // pads of U1 on the board, and no drill is set.
        pad->layerto = layer_copper_top;
        pad->node1 = n;
        n->owner = pad;
        pad->number = number;
        pad->shape = pad_rectangle;
        pad->width = 5000;
        pad->height = 6000;
    }
    object_data *silk = f.object(kind_rectangle, layer_silk_top);
    // The frame spans -15000 to 15000 by -5000 to 5000. The pads reach 12500 across and 3000 down
    // from the middle, so they stay inside it by 2500 and 2000.
    silk->point1 = QPoint(-15000, -5000);
    silk->width = 30000;
    silk->height = 10000;
    silk->penwidth = 500;
    object_data *ident = f.object(kind_ident, layer_silk_top);
    ident->point1 = QPoint(-5000, -8000);
    ident->textheight = 8;
    ident->textposition = pos_right;
    object_data *value = f.object(kind_value, layer_silk_top);
    value->point1 = QPoint(-5000, 8000);
    value->textheight = 8;
    value->textposition = pos_right;
    f.finish();
}
