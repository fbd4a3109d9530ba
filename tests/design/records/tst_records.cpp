/*
 * Exercises the records of a design, its objects, components, nodes and view, through their own
 * methods. Operations that depend on the document read it through a global pair of pointers, which
 * current_document sets for a scope, so a test that needs schematic or board behaviour creates one
 * first. Table-driven tests cover text turning, polygon sizes and wire boxes. The random ones
 * compare a fast method with a plain loop that defines the right answer, or compare an object with
 * its state before an operation and its inverse.
 */
#include <QRandomGenerator>
#include <QtTest>

#include <limits>
#include <memory>
#include <vector>

#include "design/records/design_state.h"
#include "design/records/geometry.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

// A document that the record operations act on for the length of a test.
struct current_document {
    view_data view;
    scene_data scene;
    // The flag chooses between schematic and board rules, which differ for texts, for example.
    explicit current_document(bool schematic)
    {
        view.is_schematic = schematic;
        // The globals point into this object, so it must outlive the operations under test.
        set_current_data(&view, &scene);
    }
    // Clears the globals whatever they hold by then, so two of these must not overlap in time;
    // loops create one per pass.
    ~current_document() { set_current_data(nullptr, nullptr); }
};

// The fields that turning and mirroring may change, copied so that an object can be compared with
// its earlier state. The rect is left out, so these comparisons say nothing about it.
struct snapshot {
    QPoint point1, point2;
    QVector<QPoint> points, lines;
    qint32 width, height;
    quint8 textposition, textmirror;
    // A field added to the struct must be added here too, or a change in it goes unnoticed.
    bool operator==(const snapshot &o) const
    {
        return point1 == o.point1 && point2 == o.point2 && points == o.points && lines == o.lines && width == o.width
               && height == o.height && textposition == o.textposition && textmirror == o.textmirror;
    }
};
static snapshot snap(const object_data &o)
{
    // Filled by position, so the order must follow the declarations in snapshot.
    return {o.point1, o.point2, o.points, o.lines, o.width, o.height, o.textposition, o.textmirror};
}

class tst_records : public QObject {
    Q_OBJECT
private slots:
    void new_records();
    void selection_lists();
    void component_selection();
    void polygon_vertex_counts_data();
    void polygon_vertex_counts();
    void ellipse_vertices();
    void rotate_text_data();
    void rotate_text();
    void mirror_text_data();
    void mirror_text();
    void shapes();
    void inverses_for_every_kind();
    void visibility_and_layers();
    void insert_object_lands_where_the_linear_search_puts_it();
    void node_layers();
    void component_rect_and_move();
    void wire_rect_data();
    void wire_rect();
    void orphan_nodes_removed_as_one_at_a_time();
};

void tst_records::new_records()
{
    for (quint8 kind = 0; kind <= 15; ++kind) {
        const object_data o(kind);
        QCOMPARE(o.kind, kind);
        // These corners are Qt's null rectangle, with width and height 0, the same value as
        // QRect().
        QCOMPARE(o.rect, QRect(QPoint(0, 0), QPoint(-1, -1)));
        QCOMPARE(o.textposition, quint8(0));
        QVERIFY(!o.owner && !o.node1 && !o.node2 && o.points.isEmpty() && o.text.isEmpty());
        QCOMPARE(o.penwidth, 0.0);
        // The OR is zero just when all five fields are zero.
        QCOMPARE(o.width | o.height | o.drill | o.number | o.net, 0);
    }
    const myComponent c;
    QCOMPARE(c.pinnumbervisible, quint8(1));
    QCOMPARE(c.pinnamevisible, quint8(1));
    QCOMPARE(c.partcount, 0);
    QCOMPARE(c.part, 0);
    QCOMPARE(c.rect, QRect(QPoint(0, 0), QPoint(-1, -1)));
    const node_data n;
    QVERIFY(node_is_free(&n));
}

void tst_records::selection_lists()
{
    current_document doc(true);
    object_data free_object(kind_text);
    free_object.set_selected(1);
    // Selecting twice must list the object once, which the next comparison shows.
    free_object.set_selected(1);
    QCOMPARE(doc.view.selected_objects, QList<object_data *>{&free_object});
    free_object.set_selected(0);
    QVERIFY(doc.view.selected_objects.isEmpty());

    myComponent comp;
    object_data owned(kind_pin);
    comp.add_object(&owned);
    QCOMPARE(owned.owner, &comp);
    // An object owned by a component takes the flag but stays out of the view's list, because the
    // component is what gets listed.
    owned.set_selected(1);
    QCOMPARE(owned.selected, quint8(1));
    QVERIFY(doc.view.selected_objects.isEmpty());
}

void tst_records::component_selection()
{
    current_document doc(true);
    myComponent comp;
    object_data a(kind_pin), b(kind_text);
    comp.add_object(&a);
    comp.add_object(&b);
    // The flag goes down to both objects, yet the list of selected objects stays empty and the
    // component is listed once despite the repeated call.
    comp.set_selected(1);
    comp.set_selected(1);
    QCOMPARE(doc.view.selected_components, QList<myComponent *>{&comp});
    QVERIFY(a.selected && b.selected);
    QVERIFY(doc.view.selected_objects.isEmpty());
    comp.set_selected(0);
    QVERIFY(doc.view.selected_components.isEmpty());
    QVERIFY(!a.selected && !b.selected);
    // Deselecting an already deselected component does not visit its objects.
    a.selected = 1;
    comp.set_selected(0);
    QCOMPARE(a.selected, quint8(1));
}

void tst_records::polygon_vertex_counts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("count");
    // The rows step the vertex count by size: 36 up to 20000, 72 up to 40000 and 180 above. With
    // unequal sides the larger one decides, so the 30000 x 50000 pad gets 180 and the 30000 x
    // 10000 ellipse 72.
    QTest::newRow("via 20000") << int(kind_via) << 20000 << 20000 << 36;
    QTest::newRow("via 20001") << int(kind_via) << 20001 << 20001 << 72;
    QTest::newRow("via 40000") << int(kind_via) << 40000 << 40000 << 72;
    QTest::newRow("via 40001") << int(kind_via) << 40001 << 40001 << 180;
    QTest::newRow("pad 30000x50000") << int(kind_pad) << 30000 << 50000 << 180;
    QTest::newRow("ellipse 30000x10000") << int(kind_ellipse) << 30000 << 10000 << 72;
}

void tst_records::polygon_vertex_counts()
{
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, count);
    node_data node;
    // Vias and pads take their centre from the node, so it is placed away from the origin to show
    // that the node is used.
    node.point = QPoint(1000, -2000);
    object_data o{quint8(kind)};
    o.node1 = &node;
    o.width = width;
    o.height = height;
    // Starts with a stale point: the exact size below holds only if to_polygon replaces the
    // contents instead of appending.
    QVector<QPoint> poly{QPoint(1, 1)};
    o.to_polygon(poly);
    QCOMPARE(poly.size(), count);
    // The first vertex is the rightmost point.
    const QPoint centre = kind == kind_ellipse ? QPoint(width / 2, height / 2) : node.point;
    // Halves are integer divisions: the 20001 via reaches x = 1000 + 10000 = 11000. The ellipse
    // keeps its box corner at (0, 0), so its centre is half its size.
    QCOMPARE(poly.first(), centre + QPoint(width / 2, 0));
}

void tst_records::ellipse_vertices()
{
    object_data e(kind_ellipse);
    // The corner plus half of 20000 puts the centre at the origin, so the vertices read as plain
    // cosines and sines of radius 10000.
    e.point1 = QPoint(-10000, -10000);
    e.width = e.height = 20000;
    QVector<QPoint> poly;
    e.to_polygon(poly);
    // With 36 vertices each step is 10 degrees, going from +x towards +y, so index 9 is at 90
    // degrees.
    QCOMPARE(poly.size(), 36);
    QCOMPARE(poly[0], QPoint(10000, 0));
    QCOMPARE(poly[1], QPoint(9848, 1736));
    // 10000 * cos 20 degrees is 9396.93 and comes out as 9396, so the coordinate is not rounded to
    // the nearest unit.
    QCOMPARE(poly[2], QPoint(9396, 3420));
    QCOMPARE(poly[3], QPoint(8660, 5000));
    QCOMPARE(poly[9], QPoint(0, 10000));
    QCOMPARE(poly[18], QPoint(-10000, 0));
    QCOMPARE(poly[27], QPoint(0, -10000));
}

// Turning texts: the letter table and the 720 x height anchor moves that only
// schematic texts make.
void tst_records::rotate_text_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<char>("position");
    QTest::addColumn<int>("direction");
    QTest::addColumn<char>("expected");
    QTest::addColumn<QPoint>("shift");
    // 7200 units, matching the textheight of 10 that rotate_text() sets; the two must change
    // together.
    const int h = 720 * 10;
    struct row {
        char from;
        int dir;
        char to;
        QPoint shift;
    };
    // Clockwise the letters run L, T, R, B and back to L. In that direction L and R also move the
    // anchor in x; the other way T and B move it in y.
    const row rows[] = {
        {'L', 1, 'T', QPoint(h, 0)}, {'T', 1, 'R', QPoint()},     {'R', 1, 'B', QPoint(h, 0)},
        {'B', 1, 'L', QPoint()},     {'L', 0, 'B', QPoint()},     {'T', 0, 'L', QPoint(0, h)},
        {'R', 0, 'T', QPoint()},     {'B', 0, 'R', QPoint(0, h)},
    };
    // Each letter row becomes five test rows: two schematic kinds with the anchor move, and a
    // board value, a pin and a power symbol with the same letter change but no move.
    for (const row &r : rows) {
        const QByteArray name = QByteArray(1, r.from) + " dir " + QByteArray::number(r.dir);
        QTest::newRow(("schematic text " + name).constData())
            << int(kind_text) << true << r.from << r.dir << r.to << r.shift;
        QTest::newRow(("schematic ident " + name).constData())
            << int(kind_ident) << true << r.from << r.dir << r.to << r.shift;
        QTest::newRow(("board value " + name).constData())
            << int(kind_value) << false << r.from << r.dir << r.to << QPoint();
        QTest::newRow(("pin " + name).constData()) << int(kind_pin) << true << r.from << r.dir << r.to << QPoint();
        QTest::newRow(("power " + name).constData()) << int(kind_power) << true << r.from << r.dir << r.to << QPoint();
    }
    // A letter outside the table is kept and brings no anchor move, while the point still turns.
    QTest::newRow("unknown letter stays") << int(kind_text) << true << 'X' << 1 << 'X' << QPoint();
}

void tst_records::rotate_text()
{
    QFETCH(int, kind);
    QFETCH(bool, schematic);
    QFETCH(char, position);
    QFETCH(int, direction);
    QFETCH(char, expected);
    QFETCH(QPoint, shift);
    current_document doc(schematic);
    object_data o{quint8(kind)};
    o.textheight = 10;
    o.textposition = quint8(position);
    o.point1 = QPoint(1000, 2000);
    o.rotate(100, 200, quint8(direction));
    QCOMPARE(char(o.textposition), expected);
    // Texts, idents and values turn their own point, while a pin or power symbol changes its
    // letter and leaves point1 alone. For a clockwise schematic L, (1000, 2000) about (100, 200)
    // turns to (-1700, 1100), and the anchor move makes it (5500, 1100).
    const bool turns_point = kind == kind_text || kind == kind_ident || kind == kind_value;
    const QPoint turned = turns_point ? rotate_point_90(1000, 2000, 100, 200, quint8(direction)) : QPoint(1000, 2000);
    QCOMPARE(o.point1, turned + shift);
}

void tst_records::mirror_text_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<char>("position");
    QTest::addColumn<int>("axis");
    QTest::addColumn<char>("expected");
    QTest::addColumn<QPoint>("shift");
    const int h = 720 * 10;
    // Mirroring swaps the letters that lie across the axis, L with R or T with B. The other pair
    // keeps its letter and moves the anchor by h instead: T on axis 1 goes from x = 1000 to 200 -
    // 1000 + 7200 = 6400.
    QTest::newRow("text L axis 1") << int(kind_text) << 'L' << 1 << 'R' << QPoint();
    QTest::newRow("text R axis 1") << int(kind_text) << 'R' << 1 << 'L' << QPoint();
    QTest::newRow("text T axis 1") << int(kind_text) << 'T' << 1 << 'T' << QPoint(h, 0);
    QTest::newRow("text B axis 1") << int(kind_text) << 'B' << 1 << 'B' << QPoint(h, 0);
    QTest::newRow("text L axis 0") << int(kind_text) << 'L' << 0 << 'L' << QPoint(0, h);
    QTest::newRow("text R axis 0") << int(kind_text) << 'R' << 0 << 'R' << QPoint(0, h);
    QTest::newRow("text T axis 0") << int(kind_text) << 'T' << 0 << 'B' << QPoint();
    QTest::newRow("text B axis 0") << int(kind_text) << 'B' << 0 << 'T' << QPoint();
    // Pins, ports and part pins follow the same letter rule without an anchor move.
    QTest::newRow("pin L axis 1") << int(kind_pin) << 'L' << 1 << 'R' << QPoint();
    QTest::newRow("pin T axis 1") << int(kind_pin) << 'T' << 1 << 'T' << QPoint();
    QTest::newRow("port L axis 0") << int(kind_port) << 'L' << 0 << 'L' << QPoint();
    QTest::newRow("partpin B axis 0") << int(kind_partpin) << 'B' << 0 << 'T' << QPoint();
}

void tst_records::mirror_text()
{
    QFETCH(int, kind);
    QFETCH(char, position);
    QFETCH(int, axis);
    QFETCH(char, expected);
    QFETCH(QPoint, shift);
    current_document doc(true);
    object_data o{quint8(kind)};
    o.textheight = 10;
    o.textposition = quint8(position);
    o.point1 = QPoint(1000, 2000);
    o.mirror(100, 200, quint8(axis));
    QCOMPARE(char(o.textposition), expected);
    // Of the kinds in this table, the text alone has its own point mirrored.
    const QPoint mirrored = kind == kind_text ? mirror_point(1000, 2000, 100, 200, quint8(axis)) : QPoint(1000, 2000);
    QCOMPARE(o.point1, mirrored + shift);
    // A schematic text stays readable and keeps this flag at 0; on a board the flag toggles, as
    // shapes() shows.
    QCOMPARE(o.textmirror, quint8(0));
}

void tst_records::shapes()
{
    current_document doc(false);
    object_data r(kind_rectangle);
    r.width = 100;
    r.height = 50;
    // The box from 0 to 100 lands on -100 to 0, and point1 must again be its lowest corner, not
    // the mirrored old one.
    r.mirror(0, 0, 1);
    QCOMPARE(r.point1, QPoint(-100, 0));
    object_data t(kind_rectangle);
    t.width = 100;
    t.height = 50;
    // The far corner (100, 50) turns to (-50, 100), so the lowest corner becomes (-50, 0) and the
    // sides swap.
    t.rotate(0, 0, 1);
    QCOMPARE(t.point1, QPoint(-50, 0));
    QCOMPARE(t.width, 50);
    QCOMPARE(t.height, 100);

    object_data pad(kind_pad);
    pad.width = 300;
    pad.height = 100;
    pad.point1 = QPoint(7, 7);
    // A pad swaps its sides but ignores its own point1, which therefore stays at (7, 7).
    pad.rotate(0, 0, 1);
    QCOMPARE(pad.width, 100);
    QCOMPARE(pad.height, 300);
    QCOMPARE(pad.point1, QPoint(7, 7));

    object_data via(kind_via);
    via.width = via.height = 300;
    via.point1 = QPoint(7, 7);
    const snapshot before = snap(via);
    // Neither turning nor mirroring may touch a recorded field of a via, its point1 included.
    via.rotate(0, 0, 1);
    via.mirror(0, 0, 1);
    QVERIFY(snap(via) == before);

    object_data board_text(kind_text);
    board_text.textposition = 'L';
    board_text.point1 = QPoint(10, 0);
    // On a board the letter is kept and textmirror flips, so a second mirror restores it.
    board_text.mirror(0, 0, 1);
    QCOMPARE(board_text.textmirror, quint8(1));
    QCOMPARE(char(board_text.textposition), 'L');
    QCOMPARE(board_text.point1, QPoint(-10, 0));
    board_text.mirror(0, 0, 1);
    QCOMPARE(board_text.textmirror, quint8(0));

    object_data plane(kind_groundplane);
    plane.points = {QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)};
    plane.lines = {QPoint(1, 1), QPoint(9, 1)};
    // Moving shifts the outline points but not the lines, which keep their old coordinates.
    plane.move_by(5, -5);
    QCOMPARE(plane.points, (QVector<QPoint>{QPoint(5, -5), QPoint(15, -5), QPoint(15, 5)}));
    QCOMPARE(plane.lines, (QVector<QPoint>{QPoint(1, 1), QPoint(9, 1)}));
}

// Turning one way and back, and mirroring twice, give every kind back exactly,
// on schematics and boards alike.
void tst_records::inverses_for_every_kind()
{
    // A document per pass: the first is destroyed, and the globals cleared, before the second is
    // set.
    for (bool schematic : {true, false}) {
        current_document doc(schematic);
        for (quint8 kind = 0; kind <= 15; ++kind) {
            for (char pos : {'L', 'R', 'T', 'B'}) {
                object_data o(kind);
                o.point1 = QPoint(1234, -567);
                o.point2 = QPoint(-89, 10);
                o.points = {QPoint(1, 2), QPoint(30, 40), QPoint(-50, 60)};
                o.lines = {QPoint(3, 3), QPoint(4, 4)};
                // Unequal sides make a forgotten swap of width and height visible.
                o.width = 300;
                o.height = 120;
                // Gives a schematic text an anchor move of 720 * 12 = 8640, which the inverse must
                // cancel.
                o.textheight = 12;
                o.textposition = quint8(pos);
                // Taken once, so each later pair of operations is held against the same start and
                // small errors cannot add up unseen.
                const snapshot before = snap(o);
                for (quint8 dir : {0, 1}) {
                    o.rotate(500, 700, dir);
                    // Turning an L clockwise adds (8640, 0) and makes it a T. Turning back carries
                    // that to (0, -8640), and the T's own move of (0, 8640) cancels it.
                    o.rotate(500, 700, quint8(!dir));
                    QVERIFY2(snap(o) == before, qPrintable(QString("rotate kind %1 %2").arg(kind).arg(pos)));
                }
                for (quint8 axis : {0, 1}) {
                    o.mirror(500, 700, axis);
                    o.mirror(500, 700, axis);
                    QVERIFY2(snap(o) == before, qPrintable(QString("mirror kind %1 %2").arg(kind).arg(pos)));
                }
            }
        }
    }
}

void tst_records::insert_object_lands_where_the_linear_search_puts_it()
{
    // The place as defined: after the last object of the same or a higher
    // layer, found from the front of the list.
    auto linear_insert = [](QList<object_data *> &list, object_data *o) {
        int i = 0;
        // The >= places a new object behind those of its own layer, so equal layers keep their
        // order of insertion.
        while (i < list.size() && list.at(i)->layer >= o->layer)
            ++i;
        list.insert(i, o);
    };
    QRandomGenerator rng(31);
    for (int round = 0; round < 200; ++round) {
        scene_data scene;
        QList<object_data *> literal;
        // A few layers or all of them, so that long runs of one layer show.
        const int layers = round % 2 ? 3 : layer_count;
        const int n = rng.bounded(120);
        for (int i = 0; i < n; ++i) {
            auto *o = new object_data(kind_wire);
            o->layer = quint8(rng.bounded(layers));
            linear_insert(literal, o);
            scene.insert_object(o);
            // Checked after each insertion, so a failure shows at the first object put in the
            // wrong place. Comparing pointers also catches a wrong order within one layer.
            QCOMPARE(scene.object_list, literal);
        }
    }
}

void tst_records::visibility_and_layers()
{
    current_document doc(false);
    // Starts with all layers hidden, so each result below comes from the flags set here.
    for (layer_flag &f : doc.view.layer_flags)
        f.visible = 0;
    object_data pad(kind_pad);
    pad.layer = 7;
    pad.layerto = 8;
    QCOMPARE(pad.is_visible(), quint8(0));
    // The pad spans layers 7 to 8, so one visible layer in its range is enough, and the flag's
    // value 3 comes back rather than a plain 1.
    doc.view.layer_flags[8].visible = 3;
    QCOMPARE(pad.is_visible(), quint8(3));
    pad.layer = 9;  // reversed range: never visible
    QCOMPARE(pad.is_visible(), quint8(0));

    object_data track(kind_wire);
    track.layer = track.layerto = 7;
    QVERIFY(track.on_layers(7, 7));
    // One shared layer is enough: 7 lies within 0 to 12, but not in 8 to 8 or 3 to 6.
    QVERIFY(track.on_layers(0, 12));
    QVERIFY(!track.on_layers(8, 8));
    QVERIFY(!track.on_layers(3, 6));
    object_data pin(kind_pin);
    pin.layer = pin.layerto = 2;
    // A pin matches even though its own layer 2 is outside the range asked for.
    QVERIFY(pin.on_layers(8, 8));

    myComponent comp;
    comp.add_object(&track);
    // Layer 8 is still visible from above, but the component's one object lies on 7, which is
    // hidden.
    QCOMPARE(comp.is_visible(), quint8(0));
    doc.view.layer_flags[7].visible = 1;
    QCOMPARE(comp.is_visible(), quint8(1));
}

void tst_records::node_layers()
{
    object_data via(kind_via);
    via.layer = 7;
    via.layerto = 8;
    node_data n;
    // A node with an owner takes its layer range from it, here 7 to 8. That range meets 8 to 12 at
    // layer 8, meets 0 to 7 at layer 7, and misses 9 to 12.
    n.owner = &via;
    QCOMPARE(node_first_layer(&n), qint8(7));
    QCOMPARE(node_last_layer(&n), qint8(8));
    QVERIFY(node_on_layers(&n, 8, 12));
    QVERIFY(!node_on_layers(&n, 9, 12));
    QVERIFY(node_on_layers(&n, 0, 7));

    object_data port(kind_port);
    // A port's node answers layer 2, although the test gives the port no layer.
    n.owner = &port;
    QCOMPARE(node_first_layer(&n), qint8(2));
    QCOMPARE(node_last_layer(&n), qint8(2));

    object_data track(kind_wire);
    track.layer = track.layerto = 8;
    node_data junction;
    // Without an owner the layers come from the connected wire, and having a wire also means that
    // the node is not free.
    junction.connected.append(&track);
    QVERIFY(!node_is_free(&junction));
    QCOMPARE(node_first_layer(&junction), qint8(8));
    QVERIFY(!node_on_layers(&junction, 7, 7));
}

void tst_records::component_rect_and_move()
{
    myComponent comp;
    object_data a(kind_rectangle), b(kind_text), c(kind_pin);
    a.rect = QRect(0, 0, 10, 10);
    b.rect = QRect();  // not computed yet: adds nothing
    // QRect counts its last unit inside, so this ends at 20 + 5 - 1 = 24, the far corner of the
    // united box.
    c.rect = QRect(20, 20, 5, 5);
    comp.add_object(&a);
    comp.add_object(&b);
    comp.add_object(&c);
    comp.update_rect();
    QCOMPARE(comp.rect, QRect(QPoint(0, 0), QPoint(24, 24)));

    node_data n;
    n.point = QPoint(3, 3);
    // Ties the pin to the node, to show below that moving the component leaves the node's point
    // alone.
    c.node1 = &n;
    comp.anchorpoint = QPoint(1, 1);
    comp.move_by(10, 20);
    QCOMPARE(comp.anchorpoint, QPoint(11, 21));
    QCOMPARE(a.point1, QPoint(10, 20));
    QCOMPARE(n.point, QPoint(3, 3));
    // The move does not refresh the box, which keeps its old value until update_rect() runs again.
    QCOMPARE(comp.rect, QRect(QPoint(0, 0), QPoint(24, 24)));

    // A global shared by all dragged objects. It shifts the box of an object whose moving flag is
    // set and is ignored for the others.
    drag_delta = QPoint(5, 5);
    a.moving = 1;
    QCOMPARE(a.drag_rect(), QRect(5, 5, 10, 10));
    a.moving = 0;
    QCOMPARE(a.drag_rect(), QRect(0, 0, 10, 10));
    // Reset, so that the tests that follow do not inherit the shift.
    drag_delta = QPoint();
}

void tst_records::wire_rect_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<double>("pen");
    QTest::addColumn<QRect>("rect");
    // Half the pen, 4, goes around the wire: left is 10 - 4 = 6, the width is 100 + 8 = 108, and
    // right is 6 + 108 - 1 = 113.
    QTest::newRow("short") << QPoint(10, 20) << QPoint(110, 20) << 8.0 << QRect(QPoint(6, 16), QPoint(113, 23));
    // Half of 5 is 2.5, so left -2.5 becomes -2 and top -52.5 becomes -52. The full height of 50 +
    // 5 then puts the bottom at -52 + 55 - 1 = 2.
    QTest::newRow("odd pen cut toward zero")
        << QPoint(0, 0) << QPoint(0, -50) << 5.0 << QRect(QPoint(-2, -52), QPoint(2, 2));
    // Across the whole coordinate range the width no longer fits an int; the
    // far corner stays where the wire ends instead of wrapping round.
    const int big = 1 << 30;
    QTest::newRow("whole range") << QPoint(-big, 0) << QPoint(big, 0) << 100.0
                                 << QRect(QPoint(-big - 50, -50), QPoint(big + 49, 49));
    // The left edge would be -2147484000, below the smallest int, so it stops at that limit, and
    // the right edge stops at the largest. The y range fits and is not cut.
    QTest::newRow("past the range") << QPoint(-2147483000, 0) << QPoint(2147483000, 0) << 2000.0
                                    << QRect(QPoint(-2147483647 - 1, -1000),
                                             QPoint(std::numeric_limits<int>::max(), 999));
}

void tst_records::wire_rect()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(double, pen);
    QFETCH(QRect, rect);
    current_document doc(false);
    object_data w(kind_wire);
    w.point1 = a;
    w.point2 = b;
    w.penwidth = pen;
    // Computes the rect from the two ends and the pen width.
    w.update_geometry();
    // Corners only: printing a rectangle this wide overflows its width.
    QCOMPARE(w.rect.topLeft(), rect.topLeft());
    QCOMPARE(w.rect.bottomRight(), rect.bottomRight());
}

// Dropping the nodes that have no owner and no wire: the same nodes go, the
// lists keep their order, as when each orphan, collected in list order, is
// taken out of the node and selection lists one at a time.
void tst_records::orphan_nodes_removed_as_one_at_a_time()
{
    QRandomGenerator random(11);
    // Shared by all rounds; they serve merely as a wire or an owner that keeps a node from being
    // an orphan.
    object_data wire(kind_wire);
    object_data pad(kind_pad);
    for (int round = 0; round < 300; ++round) {
        current_document doc(false);
        view_data &view = doc.view;
        // Owns the nodes, so removal from the view must not delete them, and duplicates in the
        // lists remain valid pointers.
        std::vector<std::unique_ptr<node_data>> pool;
        const int distinct = 1 + int(random.bounded(30));
        for (int i = 0; i < distinct; ++i) {
            pool.push_back(std::make_unique<node_data>());
            switch (random.bounded(3)) {
            case 0:
                break;  // free
            case 1:
                pool.back()->connected.append(&wire);
                break;
            default:
                pool.back()->owner = &pad;
                break;
            }
        }
        const auto any = [&] { return pool[size_t(random.bounded(distinct))].get(); };
        // Lists that may name a node more than once.
        const int listed = int(random.bounded(2 * distinct + 1));
        for (int i = 0; i < listed; ++i)
            view.nodes.append(any());
        // Drawn independently of the node list, so a free node may be selected without being
        // listed. Such a node is not collected as an orphan and must stay selected.
        const int selected = int(random.bounded(distinct + 1));
        for (int i = 0; i < selected; ++i)
            view.selection_nodes.append(any());
        // The hovered node may likewise be free but unlisted, and then it stays, or there may be
        // none.
        view.hover_node = random.bounded(2) ? any() : nullptr;

        // One at a time.
        QList<node_data *> nodes = view.nodes, selection = view.selection_nodes, orphans;
        node_data *hover = view.hover_node;
        // The contains() test collects a node once even if the list names it several times, which
        // also keeps the order of first appearance.
        for (node_data *node : qAsConst(nodes))
            if (!node->owner && node->connected.isEmpty() && !orphans.contains(node))
                orphans.append(node);
        for (node_data *node : qAsConst(orphans)) {
            // removeAll drops the repeats of a node too, which a single removal would leave
            // behind.
            nodes.removeAll(node);
            selection.removeAll(node);
            if (hover == node)
                hover = nullptr;
        }

        view.remove_orphan_nodes();
        QCOMPARE(view.nodes, nodes);
        QCOMPARE(view.selection_nodes, selection);
        QCOMPARE(view.hover_node, hover);
        // Removed nodes are handed to this set rather than deleted. It has no order, so the
        // orphans are compared as a set.
        QCOMPARE(view.retired_nodes, QSet<node_data *>(orphans.cbegin(), orphans.cend()));
        // The records stay with the test.
        view.retired_nodes.clear();
        // The pool is destroyed before doc, being declared after it, so the view is emptied first
        // and holds no pointers to dead nodes.
        view.nodes.clear();
        view.selection_nodes.clear();
        view.hover_node = nullptr;
    }
}

QTEST_APPLESS_MAIN(tst_records)
#include "tst_records.moc"
