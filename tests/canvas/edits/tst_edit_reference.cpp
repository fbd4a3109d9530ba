// The one-pass forms the editing code uses for large selections against
// the record-at-a-time rules they stand for, on random boards: relinking,
// inserting into the scene, selecting, the rubber band and the delete.
// Both must leave exactly the same document and selection.

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

#include "canvas/commands/command_support.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/view/current_document.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "document_snapshot.h"
#include "edit_fixture.h"

namespace {
// A random board: footprints with pads, vias, tracks between their nodes
// and free corners, shapes; some records selected.
void fill_board(test_document &doc, quint32 seed)
{
    // The same seed gives the same draws in the same order, so two documents filled from one seed
    // hold matching boards. Adding, dropping or reordering a draw changes everything built after
    // it.
    QRandomGenerator random(seed);
    // Points fall on a 5000 grid from 0 to 195000 on each axis, coarse enough for records to share
    // positions.
    auto at = [&random] { return QPoint(int(random.bounded(40)) * 5000, int(random.bounded(40)) * 5000); };
    QList<node_data *> points;
    for (int f = 0; f < 15; ++f) {
        myComponent *c = new_component(doc, QStringLiteral("R"), QStringLiteral("R%1").arg(f), at());
        // Three pads run to the right of the anchor, at offsets 0, 5000 and 10000; their nodes
        // join the pool that tracks pick their ends from.
        for (int p = 0; p < 3; ++p) {
            node_data *n = doc.add_node(c->anchorpoint.x() + p * 5000, c->anchorpoint.y());
            add_connector(doc, c, kind_pad, n, quint8(7 + random.bounded(2)));
            points << n;
        }
        object_data *silk = new_object(kind_polyline, layer_silk_top);
        silk->points = {c->anchorpoint, c->anchorpoint + QPoint(10000, 5000)};
        add_owned(doc, c, silk);
    }
    for (int v = 0; v < 10; ++v) {
        node_data *n = doc.add_node(at().x(), at().y());
        add_connector(doc, nullptr, kind_via, n, layer_copper_top, layer_copper_bottom);
        points << n;
    }
    for (int t = 0; t < 150; ++t) {
        node_data *a = points.at(int(random.bounded(points.size())));
        node_data *b;
        // About one track in three ends at a new free node. That node joins the pool, so later
        // tracks can meet there and form corners and junctions.
        if (random.bounded(3) == 0) {
            b = doc.add_node(at().x(), at().y());
            points << b;
        } else {
            b = points.at(int(random.bounded(points.size())));
        }
        // Both ends may be drawn as the same node, and such a track is skipped, so a board has at
        // most 150 tracks.
        if (a != b)
            doc.add_wire(a, b, 1000, quint8(7 + random.bounded(2)));
    }
    for (int s = 0; s < 20; ++s) {
        object_data *box = new_object(kind_rectangle, quint8(3 + random.bounded(10)));
        box->point1 = at();
        box->width = box->height = 3000;
        doc.add(box);
    }
    refresh_all(doc);
}

// Marks about a third of the unowned objects and of the components. Objects with an owner are
// passed over before a number is drawn, so matching boards use up the same draws and get the same
// selection.
void select_randomly(test_document &doc, quint32 seed)
{
    set_current_document(doc.view, doc.scene);
    QRandomGenerator random(seed);
    for (object_data *o : doc.scene->object_list) {
        if (!o->owner && random.bounded(3) == 0)
            o->set_selected(1);
    }
    for (myComponent *c : doc.view->components) {
        if (random.bounded(3) == 0)
            c->set_selected(1);
    }
    // The nodes are collected only once the selection is complete, because reference_delete works
    // from this list.
    doc.view->collect_selection_nodes();
}

// The rules as they read, one record at a time.
void reference_relink(test_document &doc, node_data *node)
{
    // The links are rebuilt from nothing by a scan of the whole scene, so the scene's order
    // decides the order of the connected wires. If several connectors sit on the node, the last
    // one in the scene becomes its owner.
    node->owner = nullptr;
    node->connected.clear();
    for (object_data *o : doc.scene->object_list) {
        const bool owner_kind = o->kind == kind_pin || o->kind == kind_pad || o->kind == kind_via
                                || o->kind == kind_port || o->kind == kind_power;
        if (owner_kind && o->node1 == node)
            node->owner = o;
        // A single test covers both ends, so a wire with both ends on this node is listed once,
        // not twice.
        if (o->kind == kind_wire && (o->node1 == node || o->node2 == node))
            node->connected.append(o);
    }
}

// Returns what it took out of the document; the caller frees it.
struct taken_records {
    QList<object_data *> objects;
    QList<myComponent *> components;
    QList<node_data *> nodes;
    // Each record may stand in these lists only once, or it would be freed twice; reference_delete
    // therefore adds a record only when it really was in the document.
    ~taken_records()
    {
        qDeleteAll(objects);
        qDeleteAll(components);
        qDeleteAll(nodes);
    }
};

// Takes out the selected objects, then the components with everything they own, and last the nodes
// that are left free. The order matters: a node can be judged only when all the wires and
// connectors that go are out of the scene.
void reference_delete(test_document &doc, taken_records &taken)
{
    myGraphicsView *view = doc.view;
    // The loops run over copies of the lists, so whatever deselecting does to the view's own lists
    // cannot disturb them.
    const QList<object_data *> objects = view->selected_objects;
    const QList<myComponent *> components = view->selected_components;
    const QList<node_data *> nodes = view->selection_nodes;
    for (object_data *o : objects) {
        if (doc.scene->object_list.contains(o))
            taken.objects << o;
        doc.scene->remove_object(o);
        o->set_selected(0);
    }
    for (myComponent *c : components) {
        if (view->components.removeAll(c))
            taken.components << c;
        for (object_data *o : c->objects) {
            if (doc.scene->object_list.contains(o))
                taken.objects << o;
            doc.scene->remove_object(o);
        }
        c->set_selected(0);
    }
    for (node_data *n : nodes) {
        // Relinking comes before the test for a free node. If one of a node's two wires was
        // removed, the rebuilt list still holds the other.
        reference_relink(doc, n);
        if (node_is_free(n) && view->nodes.removeAll(n))
            taken.nodes << n;
    }
}

// Adds the selection nodes to the snapshot by their coordinates, in list order. Pointers would
// differ between two documents that are otherwise equal.
QString full_state(test_document &doc)
{
    QString s = document_snapshot(doc.view, doc.scene, true);
    s += QStringLiteral("\nselection nodes");
    for (const node_data *n : doc.view->selection_nodes)
        s += QStringLiteral(" %1,%2").arg(n->point.x()).arg(n->point.y());
    return s;
}
}  // namespace

// Each test fills two documents from one seed, runs the one-pass form on the first and the plain
// rules on the second, then compares the results.
class tst_edit_reference : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every data row, so no row inherits names from the one before.
    void init()
    {
        init_canvas_globals();
        reset_record_names();
    }

    void seeds_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 12; ++seed)
            QTest::addRow("board %u", seed) << seed * 104729u;
    }

    // QtTest finds a test's rows by the _data suffix, so each test needs its own forwarder to the
    // shared seeds.
    void relink_in_one_pass_data() { seeds_data(); }
    void relink_in_one_pass();
    void scene_insert_in_one_pass_data() { seeds_data(); }
    void scene_insert_in_one_pass();
    void selection_in_one_pass_data() { seeds_data(); }
    void selection_in_one_pass();
    void rubber_band_in_one_pass_data() { seeds_data(); }
    void rubber_band_in_one_pass();
    void delete_in_one_pass_data() { seeds_data(); }
    void delete_in_one_pass();
};

void tst_edit_reference::relink_in_one_pass()
{
    QFETCH(quint32, seed);
    test_document one(false), two(false);
    fill_board(one, seed);
    fill_board(two, seed);
    // Scramble the links first, so that relinking has work to do.
    for (test_document *doc : {&one, &two}) {
        for (node_data *n : doc->view->nodes) {
            std::reverse(n->connected.begin(), n->connected.end());
            n->owner = nullptr;
        }
    }
    // Only the nodes at even positions are relinked. The others stay scrambled in both documents,
    // which gives each pass nodes it has to leave alone.
    QList<node_data *> some;
    for (int i = 0; i < one.view->nodes.size(); i += 2)
        some << one.view->nodes.at(i);
    set_current_document(one.view, one.scene);
    one.view->relink_nodes(some);
    set_current_document(two.view, two.scene);
    for (int i = 0; i < two.view->nodes.size(); i += 2)
        reference_relink(two, two.view->nodes.at(i));
    // The names are reset before each snapshot, so both documents are named from the same starting
    // point.
    reset_record_names();
    const QString a = document_snapshot(one.view, one.scene);
    reset_record_names();
    const QString b = document_snapshot(two.view, two.scene);
    CHECK_SNAPSHOT(b, a);
}

void tst_edit_reference::scene_insert_in_one_pass()
{
    QFETCH(quint32, seed);
    test_document one(false), two(false);
    fill_board(one, seed);
    fill_board(two, seed);
    QRandomGenerator random(seed);
    QList<object_data *> a_new, b_new;
    // Sixty texts share 13 layers, so at least one layer receives five or more. The number in each
    // text then shows whether texts of one layer keep the order they were inserted in.
    for (int i = 0; i < 60; ++i) {
        const quint8 layer = quint8(random.bounded(13));
        object_data *a = new_object(kind_text, layer);
        object_data *b = new_object(kind_text, layer);
        a->text = b->text = QString::number(i);
        a_new << a;
        b_new << b;
    }
    set_current_document(one.view, one.scene);
    scene_insert_all(a_new);
    for (object_data *b : b_new)
        two.scene->insert_object(b);
    // The sizes are compared first because the loop below uses one index for both lists.
    QCOMPARE(one.scene->object_list.size(), two.scene->object_list.size());
    for (int i = 0; i < one.scene->object_list.size(); ++i) {
        const object_data *a = one.scene->object_list.at(i), *b = two.scene->object_list.at(i);
        QCOMPARE(a->layer, b->layer);
        QCOMPARE(a->kind, b->kind);
        QCOMPARE(a->text, b->text);
        QCOMPARE(a->point1, b->point1);
    }
}

void tst_edit_reference::selection_in_one_pass()
{
    QFETCH(quint32, seed);
    test_document one(false), two(false);
    fill_board(one, seed);
    fill_board(two, seed);
    set_current_document(one.view, one.scene);
    select_randomly(one, seed);
    set_current_document(two.view, two.scene);
    select_randomly(two, seed);
    // Select All, against selecting each record in turn.
    one.view->select_all();
    set_current_document(two.view, two.scene);
    // Owned objects are left out here; their components are selected in the loop that follows.
    for (object_data *o : two.scene->object_list) {
        if (!o->owner)
            o->set_selected(1);
    }
    for (myComponent *c : two.view->components)
        c->set_selected(1);
    // With everything selected, the expected selection nodes are all the document's nodes, in the
    // document's order.
    two.view->selection_nodes = two.view->nodes;
    reset_record_names();
    const QString a = full_state(one);
    reset_record_names();
    const QString b = full_state(two);
    CHECK_SNAPSHOT(b, a);
    // Deselect All, against deselecting each record in turn.
    select_randomly(one, seed + 1);
    select_randomly(two, seed + 1);
    one.view->deselect_all();
    set_current_document(two.view, two.scene);
    // The loop walks a copy, since set_selected may change the list it is called from.
    for (object_data *o : QList<object_data *>(two.view->selected_objects))
        o->set_selected(0);
    two.view->selected_objects.clear();
    for (myComponent *c : QList<myComponent *>(two.view->selected_components))
        c->set_selected(0);
    two.view->selected_components.clear();
    two.view->selection_nodes.clear();
    reset_record_names();
    const QString c = full_state(one);
    reset_record_names();
    const QString d = full_state(two);
    CHECK_SNAPSHOT(d, c);
}

void tst_edit_reference::rubber_band_in_one_pass()
{
    QFETCH(quint32, seed);
    test_document one(false), two(false);
    fill_board(one, seed);
    fill_board(two, seed);
    select_randomly(one, seed);
    select_randomly(two, seed);
    // The band covers only part of the 0 to 195000 board, so records lie inside, outside and
    // across its edge.
    const QRect band(QPoint(20000, 10000), QPoint(150000, 170000));
    set_current_document(one.view, one.scene);
    one.view->toggle_selection_in_rect(band);
    set_current_document(two.view, two.scene);
    for (object_data *o : two.scene->object_list) {
        // QRect::contains asks for the whole rectangle, so an object that only crosses the edge
        // keeps its state. The random selection made beforehand lets the toggle work in both
        // directions.
        if (!o->owner && o->is_visible() && band.contains(o->drag_rect()))
            o->set_selected(o->selected ? 0 : 1);
    }
    for (myComponent *c : two.view->components) {
        if (c->is_visible() && band.contains(c->rect))
            c->set_selected(c->selected ? 0 : 1);
    }
    reset_record_names();
    const QString a = full_state(one);
    reset_record_names();
    const QString b = full_state(two);
    CHECK_SNAPSHOT(b, a);
}

void tst_edit_reference::delete_in_one_pass()
{
    QFETCH(quint32, seed);
    test_document one(false), two(false);
    fill_board(one, seed);
    fill_board(two, seed);
    set_current_document(one.view, one.scene);
    select_randomly(one, seed);
    // QUndoStack::push runs the command's redo at once and takes ownership of it. The command is
    // given no document or selection, so both must be set up before this line.
    one.view->undo_stack.push(new delete_selection);
    set_current_document(two.view, two.scene);
    select_randomly(two, seed);
    // The removed records must outlive the snapshot below: the second view's selection nodes still
    // point to removed nodes, and full_state reads their coordinates.
    taken_records taken;
    reference_delete(two, taken);
    reset_record_names();
    const QString a = full_state(one);
    reset_record_names();
    const QString b = full_state(two);
    // The delete also lets go of the removed nodes in the selection nodes.
    QString expected = b;
    // Both states are cut at the selection nodes, where the two deletes differ by design. The loop
    // at the end checks that part of the first document separately.
    expected = expected.left(expected.indexOf(QStringLiteral("\nselection nodes")));
    QString actual = a.left(a.indexOf(QStringLiteral("\nselection nodes")));
    CHECK_SNAPSHOT(expected, actual);
    for (node_data *n : one.view->selection_nodes)
        QVERIFY(one.view->nodes.contains(n));
}

QTEST_MAIN(tst_edit_reference)
#include "tst_edit_reference.moc"
