// The clipboard and the paste buffer on small documents: the deep copy of a
// selection with its nodes, the centre and the moving of the buffer, the
// renumbering of idents, pins and pads, the idstamps of a commit, the parts
// of multi-part symbols, the transform centre, and a copy pasted into
// another document.

#include <QtTest>

#include "canvas/commands/delete_selection.h"
#include "canvas/edits/clipboard_lists.h"
#include "canvas/edits/record_copies.h"
#include "canvas/tools/paste_buffer.h"
#include "canvas/view/current_document.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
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

// Commits the buffer as the add tool's click does, in one macro.
void commit(test_document &doc)
{
    doc.view->undo_stack.beginMacro(QStringLiteral("Paste"));
    doc.view->commit_paste();
    doc.view->undo_stack.endMacro();
}

// A component of the alias and ident with one rectangle.
myComponent *simple_part(test_document &doc, const QString &alias, const QString &ident, QPoint at)
{
    myComponent *c = new_component(doc, alias, ident, at);
    object_data *body = new_object(kind_rectangle, doc.view->is_schematic ? layer_normal : layer_silk_top);
    body->point1 = at;
    body->width = 10000;
    body->height = 10000;
    add_owned(doc, c, body);
    return c;
}

// A free pin, pad or part pin with a number and a name.
object_data *numbered(test_document &doc, quint8 kind, qint32 number, QPoint at)
{
    object_data *o = new_object(kind, kind == kind_pad ? layer_copper_top : layer_wire);
    o->number = number;
    o->text = QStringLiteral("N%1").arg(number);
    o->textheight = 8;
    o->textposition = pos_right;
    o->point1 = at;
    if (kind == kind_pad)
        o->width = o->height = 5000;
    if (kind != kind_partpin) {
        node_data *n = doc.add_node(at.x(), at.y());
        o->node1 = n;
        n->owner = o;
    } else {
        o->drill = 1;
    }
    return doc.add(o);
}

// A symbol of part_count parts, each part with two part pins (numbered
// 2 * part - 1 and 2 * part), at x = 0 and x = 50000.
myComponent *multi_part_symbol(test_document &doc, int part_count)
{
    myComponent *c = new_component(doc, QStringLiteral("U"), QStringLiteral("U***"), QPoint(0, 0));
    c->partcount = part_count;
    c->part = 1;
    object_data *body = new_object(kind_rectangle, layer_normal);
    body->point1 = QPoint(0, -10000);
    body->width = 50000;
    body->height = 20000;
    add_owned(doc, c, body);
    for (int part = 1; part <= part_count; ++part) {
        for (int k = 0; k < 2; ++k) {
            object_data *pp = new_object(kind_partpin, layer_wire);
            pp->drill = part;
            pp->number = 2 * part - 1 + k;
            pp->text = QStringLiteral("P%1").arg(pp->number);
            pp->point1 = QPoint(k * 50000, 0);
            pp->textheight = 8;
            pp->shape = pin_line;
            pp->textposition = k ? pos_right : pos_left;
            add_owned(doc, c, pp);
        }
    }
    refresh_all(doc);
    return c;
}

QList<qint32> pin_numbers(const myComponent *c)
{
    QList<qint32> numbers;
    for (const object_data *o : c->objects)
        if (o->kind == kind_pin)
            numbers.append(o->number);
    return numbers;
}

}  // namespace

class tst_clipboard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copy_is_deep_and_keeps_shared_nodes();
    void copy_collects_the_selection_nodes_itself();
    void committed_paste_undoes_exactly();
    void centre_and_moves();
    void idents_are_renumbered();
    void pins_and_pads_are_renumbered_data();
    void pins_and_pads_are_renumbered();
    void commit_gives_idstamps_data();
    void commit_gives_idstamps();
    void parts_of_one_component_stay_one_component();
    void next_part_then_next_ident();
    void part_pins_switch_in_the_document();
    void transform_centre_data();
    void transform_centre();
    void paste_into_another_document();
    void unnamed_copies_are_freed();
};

void tst_clipboard::init()
{
    init_canvas_globals();
    release_all_copies();
    idstamp_counter = 0;
    paste_mode = 'P';
    reset_record_names();
}

void tst_clipboard::cleanup()
{
    release_all_copies();
}

void tst_clipboard::copy_is_deep_and_keeps_shared_nodes()
{
    sheet_fixture f;
    // Two wires of the T share the junction; the symbol's pin 1 ends the wire from p1.
    select_only(f.doc, {f.w_j_a, f.w_j_b, f.w_p1_j, f.text}, {f.symbol});
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    f.doc.view->copy_selection_to_paste_buffer();
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));

    // Nodes: junction, end_a, end_b, p1 from the wires; p2 from the symbol.
    QCOMPARE(paste_nodes.size(), 5);
    QCOMPARE(paste_objects.size(), 4);
    QCOMPARE(paste_components.size(), 1);
    for (node_data *n : qAsConst(paste_nodes))
        QVERIFY(!f.doc.view->nodes.contains(n));
    object_data *wa = paste_objects[0], *wb = paste_objects[1], *wp = paste_objects[2];
    QVERIFY(wa != f.w_j_a);
    QCOMPARE(wa->node1, wb->node1);  // the junction stays one node
    QVERIFY(paste_nodes.contains(wa->node1));
    QCOMPARE(wa->node1->point, f.junction->point);
    QCOMPARE(wa->node1->connected.size(), 3);
    QVERIFY(wa->node1->connected.contains(wa) && wa->node1->connected.contains(wb)
            && wa->node1->connected.contains(wp));
    QCOMPARE(wa->node1->owner, nullptr);
    QCOMPARE(wa->selected, quint8(0));
    QCOMPARE(wa->penwidth, f.w_j_a->penwidth);

    const myComponent *c = paste_components[0];
    QVERIFY(c != f.symbol);
    QCOMPARE(c->objects.size(), f.symbol->objects.size());
    QCOMPARE(c->ident, QStringLiteral("U1"));
    QCOMPARE(c->idstamp, 1);
    QCOMPARE(c->anchorpoint, f.symbol->anchorpoint);
    QCOMPARE(c->rect, f.symbol->rect);
    const object_data *pin1 = c->objects[0];
    QCOMPARE(pin1->owner, c);
    QCOMPARE(pin1->text, QStringLiteral("IN"));
    QCOMPARE(pin1->number, 1);
    // The pin's copy owns the copy of p1, on which the copied wire ends too.
    QCOMPARE(pin1->node1, wp->node1);
    QCOMPARE(pin1->node1->owner, pin1);
    QCOMPARE(f.p1->owner, f.pin1);
    QCOMPARE(f.junction->connected.size(), 3);
    QVERIFY(!f.junction->connected.contains(wa));
    // The copy links do not outlive the copy.
    for (const node_data *n : qAsConst(f.doc.view->nodes))
        QCOMPARE(n->copy, nullptr);

    const object_data *text = paste_objects[3];
    QCOMPARE(text->text, QStringLiteral("Note"));
    QCOMPARE(text->textheight, f.text->textheight);
    QCOMPARE(text->rect, f.text->rect);
}

void tst_clipboard::copy_collects_the_selection_nodes_itself()
{
    // The selection nodes are left stale on purpose (no selection rectangle
    // was recomputed since the selection changed).
    sheet_fixture f;
    select_only(f.doc, {f.w_p2_k, f.w_k_c});
    f.doc.view->selection_nodes.clear();
    f.doc.view->copy_selection_to_paste_buffer();
    QCOMPARE(paste_nodes.size(), 3);
    for (const object_data *wire : qAsConst(paste_objects)) {
        QVERIFY(paste_nodes.contains(wire->node1));
        QVERIFY(paste_nodes.contains(wire->node2));
    }
}

void tst_clipboard::committed_paste_undoes_exactly()
{
    sheet_fixture f;
    document_views = {f.doc.view};
    select_only(f.doc, {f.w_j_a, f.w_j_b, f.port}, {f.symbol});
    f.doc.view->copy_selection_to_paste_buffer();
    move_paste_buffer_to(200000, 0, true);
    renumber_paste_buffer();
    undo_round_trip(
        f.doc.view, f.doc.scene,
        [&] {
            commit(f.doc);
            // The pasted records are selected, with their nodes.
            QCOMPARE(f.doc.view->selected_objects, paste_objects);
            QCOMPARE(f.doc.view->selected_components, paste_components);
            QCOMPARE(f.doc.view->selection_nodes.size(), 6);
        },
        [&] {
            QCOMPARE(f.doc.view->components.size(), 2);
            QCOMPARE(f.doc.view->components.last()->ident, QStringLiteral("U2"));
        },
        [&] { QCOMPARE(f.doc.view->components.size(), 1); });
}

void tst_clipboard::centre_and_moves()
{
    sheet_fixture f;
    QCOMPARE(paste_buffer_centre(), QPoint(0, 0));  // empty buffer

    // A rectangle from (-100000, 100000), 10000 x 5000: rect right and bottom
    // are the last covered coordinates (inclusive), so the halves truncate.
    select_only(f.doc, {f.rectangle});
    f.doc.view->copy_selection_to_paste_buffer();
    const QRect r = paste_objects[0]->rect;
    QCOMPARE(paste_buffer_centre(),
             QPoint(int((qint64(r.left()) + r.right()) / 2), int((qint64(r.top()) + r.bottom()) / 2)));

    move_paste_buffer_to(1000, 2000, true);
    QCOMPARE(paste_objects[0]->point1, QPoint(-99000, 102000));
    QCOMPARE(paste_origin, QPoint(1000, 2000));
    move_paste_buffer_to(1500, 2000, false);  // goes on from the last point
    QCOMPARE(paste_objects[0]->point1, QPoint(-98500, 102000));
    move_paste_buffer_to(0, 0, true);  // from the origin again: no move
    QCOMPARE(paste_objects[0]->point1, QPoint(-98500, 102000));

    // Wires and their nodes move together; components with anchor and rect.
    select_only(f.doc, {f.w_p1_j}, {f.symbol});
    f.doc.view->copy_selection_to_paste_buffer();
    const QRect symbol_rect = f.symbol->rect;
    move_paste_buffer_to(10000, -20000, true);
    QCOMPARE(paste_nodes[0]->point, f.p1->point + QPoint(10000, -20000));
    QCOMPARE(paste_objects[0]->point1, f.p1->point + QPoint(10000, -20000));
    QCOMPARE(paste_components[0]->anchorpoint, f.symbol->anchorpoint + QPoint(10000, -20000));
    QCOMPARE(paste_components[0]->rect, symbol_rect.translated(10000, -20000));
}

void tst_clipboard::idents_are_renumbered()
{
    // Idents of every graphic document count, the buffer's old idents do not
    // block their own numbers, and each new one blocks the next.
    test_document other(true, file_project, QStringLiteral("Sheet2"));
    simple_part(other, QStringLiteral("R"), QStringLiteral("R2"), QPoint(0, 0));
    test_document doc(true, file_project);
    simple_part(doc, QStringLiteral("R"), QStringLiteral("R1"), QPoint(0, 0));
    myComponent *r3 = simple_part(doc, QStringLiteral("R"), QStringLiteral("R3"), QPoint(50000, 0));
    myComponent *r5 = simple_part(doc, QStringLiteral("R"), QStringLiteral("R5"), QPoint(100000, 0));
    myComponent *c7 = simple_part(doc, QStringLiteral("C"), QStringLiteral("C7"), QPoint(150000, 0));
    document_views = {doc.view, other.view};
    select_only(doc, {}, {r3, r5, c7});
    doc.view->copy_selection_to_paste_buffer();
    // The documents keep R1 and R2 only; the buffer holds R3 and R5.
    doc.view->undo_stack.push(new delete_selection);
    renumber_paste_buffer();
    QCOMPARE(paste_components[0]->ident, QStringLiteral("R3"));
    QCOMPARE(paste_components[1]->ident, QStringLiteral("R4"));
    QCOMPARE(paste_components[2]->ident, QStringLiteral("C1"));
}

void tst_clipboard::pins_and_pads_are_renumbered_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("kept_kinds");  // kinds of the document's objects
    QTest::addColumn<QList<int>>("kept_numbers");
    QTest::addColumn<QList<int>>("copied");    // indexes of the objects copied
    QTest::addColumn<QList<int>>("expected");  // numbers of the pasted ones

    QTest::newRow("pins 3, 4 into pins 1 to 4")
        << int(file_symbol) << QList<int>{kind_pin, kind_pin, kind_pin, kind_pin} << QList<int>{1, 2, 3, 4}
        << QList<int>{2, 3} << QList<int>{5, 6};
    QTest::newRow("pins and part pins share one range")
        << int(file_symbol) << QList<int>{kind_pin, kind_partpin} << QList<int>{1, 2} << QList<int>{0} << QList<int>{3};
    QTest::newRow("a gap is filled") << int(file_symbol) << QList<int>{kind_pin, kind_pin} << QList<int>{1, 3}
                                     << QList<int>{1} << QList<int>{2};
    QTest::newRow("pads into a footprint") << int(file_footprint) << QList<int>{kind_pad, kind_pad} << QList<int>{1, 2}
                                           << QList<int>{0, 1} << QList<int>{3, 4};
}

void tst_clipboard::pins_and_pads_are_renumbered()
{
    QFETCH(int, type);
    QFETCH(QList<int>, kept_kinds);
    QFETCH(QList<int>, kept_numbers);
    QFETCH(QList<int>, copied);
    QFETCH(QList<int>, expected);
    test_document doc(type == file_symbol, quint8(type));
    QList<object_data *> objects;
    for (int i = 0; i < kept_kinds.size(); ++i)
        objects.append(numbered(doc, quint8(kept_kinds[i]), kept_numbers[i], QPoint(0, 20000 * i)));
    refresh_all(doc);
    QList<object_data *> selection;
    for (int i : copied)
        selection.append(objects[i]);
    select_only(doc, selection);
    doc.view->copy_selection_to_paste_buffer();
    renumber_paste_buffer();
    move_paste_buffer_to(100000, 0, true);
    commit(doc);
    QList<int> numbers;
    for (const object_data *o : qAsConst(paste_objects)) {
        numbers.append(o->number);
        // Pins and pads take their new number as their name.
        if (o->kind != kind_partpin)
            QCOMPARE(o->text, QString::number(o->number));
        QVERIFY(doc.scene->object_list.contains(const_cast<object_data *>(o)));
    }
    QCOMPARE(numbers, expected);
}

void tst_clipboard::commit_gives_idstamps_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("placing_part");
    QTest::addColumn<int>("unplaced");
    QTest::addColumn<int>("expected");
    // The counter is 4, the copied component's idstamp 3, placing_idstamp 9.
    QTest::newRow("board") << false << 0 << 0 << -5;
    QTest::newRow("sheet") << true << 0 << 0 << 5;
    QTest::newRow("multi-part library part") << true << 1 << 0 << 9;
    QTest::newRow("unplaced part of a component") << true << 1 << 1 << 3;
}

void tst_clipboard::commit_gives_idstamps()
{
    QFETCH(bool, schematic);
    QFETCH(int, placing_part);
    QFETCH(int, unplaced);
    QFETCH(int, expected);
    test_document doc(schematic);
    myComponent *c = simple_part(doc, QStringLiteral("R"), QStringLiteral("R1"), QPoint(0, 0));
    c->idstamp = 3;
    refresh_all(doc);
    select_only(doc, {}, {c});
    doc.view->copy_selection_to_paste_buffer();
    idstamp_counter = 4;
    doc.view->placing_part = quint8(placing_part);
    doc.view->placing_unplaced_part = quint8(unplaced);
    doc.view->placing_idstamp = 9;
    commit(doc);
    QCOMPARE(doc.view->components.last()->idstamp, expected);
    QCOMPARE(c->idstamp, 3);
    QCOMPARE(idstamp_counter, placing_part ? 4 : 5);
}

void tst_clipboard::parts_of_one_component_stay_one_component()
{
    // Parts A and B of U1 copied together paste as parts A and B of one new
    // component; a single-part R beside them gets its own ident and idstamp.
    test_document doc(true);
    myComponent *a = multi_part_symbol(doc, 2);
    myComponent *b = multi_part_symbol(doc, 2);
    a->ident = b->ident = QStringLiteral("U1");
    a->idstamp = b->idstamp = 7;
    b->part = 2;
    myComponent *r = simple_part(doc, QStringLiteral("R"), QStringLiteral("R1"), QPoint(0, 50000));
    r->idstamp = 8;
    idstamp_counter = 8;
    document_views = {doc.view};
    select_only(doc, {}, {a, b, r});
    doc.view->copy_selection_to_paste_buffer();
    renumber_paste_buffer();
    QCOMPARE(paste_components[0]->ident, QStringLiteral("U2"));
    QCOMPARE(paste_components[1]->ident, QStringLiteral("U2"));
    QCOMPARE(paste_components[2]->ident, QStringLiteral("R2"));
    commit(doc);
    QCOMPARE(paste_components[0]->idstamp, 9);
    QCOMPARE(paste_components[1]->idstamp, 9);
    QCOMPARE(paste_components[2]->idstamp, 10);
    QCOMPARE(paste_components[0]->part, 1);
    QCOMPARE(paste_components[1]->part, 2);

    // Pasted once more beside them, they again make one component (U3).
    select_only(doc, {}, {paste_components[0], paste_components[1]});
    doc.view->copy_selection_to_paste_buffer();
    renumber_paste_buffer();
    QCOMPARE(paste_components[0]->ident, QStringLiteral("U3"));
    QCOMPARE(paste_components[1]->ident, QStringLiteral("U3"));
}

void tst_clipboard::next_part_then_next_ident()
{
    // The library part is read into a document of its own with its part
    // pins only; the browser starts it at part 1000.
    test_document library(true, file_project, QStringLiteral("Library"));
    multi_part_symbol(library, 3);
    library.view->select_all();
    library.view->copy_selection_to_paste_buffer();
    test_document doc(true);
    document_views = {doc.view};
    idstamp_counter = 4;
    myComponent *p = paste_components[0];
    p->part = 1000;
    doc.view->placing_part = 1;
    doc.view->next_part_or_ident();
    QCOMPARE(p->part, 1);
    QCOMPARE(p->ident, QStringLiteral("U1"));
    QCOMPARE(doc.view->placing_idstamp, 5);
    QCOMPARE(pin_numbers(p), (QList<qint32>{1, 2}));
    // Every pin has its own node, in the buffer, at its part pin's point.
    QCOMPARE(paste_nodes.size(), 2);
    for (const object_data *o : p->objects) {
        if (o->kind != kind_pin)
            continue;
        QVERIFY(paste_nodes.contains(o->node1));
        QCOMPARE(o->node1->owner, o);
        QCOMPARE(o->node1->point, o->point1);
        QCOMPARE(o->owner, p);
    }
    QVERIFY(library.view->nodes.isEmpty());

    doc.view->next_part_or_ident();
    QCOMPARE(p->part, 2);
    QCOMPARE(p->ident, QStringLiteral("U1"));
    QCOMPARE(pin_numbers(p), (QList<qint32>{3, 4}));
    QCOMPARE(paste_nodes.size(), 2);
    doc.view->next_part_or_ident();
    QCOMPARE(pin_numbers(p), (QList<qint32>{5, 6}));
    QCOMPARE(doc.view->placing_idstamp, 5);

    // Part 1 again: a new ident (U1 is taken by the buffer's own parts
    // placed so far) and a new idstamp.
    simple_part(doc, QStringLiteral("U"), QStringLiteral("U1"), QPoint(0, 0));
    doc.view->next_part_or_ident();
    QCOMPARE(p->part, 1);
    QCOMPARE(p->ident, QStringLiteral("U2"));
    QCOMPARE(doc.view->placing_idstamp, 6);
    QCOMPARE(pin_numbers(p), (QList<qint32>{1, 2}));
}

void tst_clipboard::part_pins_switch_in_the_document()
{
    // Outside the buffer the pins go into the current document.
    test_document doc(true);
    myComponent *c = multi_part_symbol(doc, 2);
    c->part = 2;
    const int objects_before = doc.scene->object_list.size();
    doc.view->switch_part_pins(c, false);
    QCOMPARE(pin_numbers(c), (QList<qint32>{3, 4}));
    QCOMPARE(doc.view->nodes.size(), 2);
    QCOMPARE(doc.scene->object_list.size(), objects_before + 2);
    QVERIFY(paste_nodes.isEmpty());
    CHECK_DOCUMENT(doc.view, doc.scene);
}

void tst_clipboard::transform_centre_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<int>("snap");
    QTest::addColumn<bool>("one_component");
    QTest::addColumn<QPoint>("expected");
    // A component anchored off the grid at (1234, 5678); two rectangles that
    // span (0, 0) to (13001, 13001) inclusive, centre (6500, 6500).
    QTest::newRow("one component: its anchor") << true << int('G') << true << QPoint(1234, 5678);
    QTest::newRow("sheet: on the grid lines") << true << int('G') << false << QPoint(10000, 10000);
    QTest::newRow("board, snap to grid") << false << int('G') << false << QPoint(5000, 5000);
    QTest::newRow("board, snap to nodes and grid") << false << int('I') << false << QPoint(5000, 5000);
    QTest::newRow("board without snap") << false << int('N') << false << QPoint(6500, 6500);
}

void tst_clipboard::transform_centre()
{
    QFETCH(bool, schematic);
    QFETCH(int, snap);
    QFETCH(bool, one_component);
    QFETCH(QPoint, expected);
    test_document doc(schematic);
    pcb_grid_snap = qint8(snap);
    if (one_component) {
        myComponent *c = simple_part(doc, QStringLiteral("R"), QStringLiteral("R1"), QPoint(1234, 5678));
        refresh_all(doc);
        select_only(doc, {}, {c});
    } else {
        QList<object_data *> shapes;
        for (QPoint at : {QPoint(0, 0), QPoint(3000, 3000)}) {
            object_data *o = new_object(kind_rectangle, schematic ? layer_normal : layer_silk_top);
            o->point1 = at;
            o->width = o->height = 10000;
            shapes.append(doc.add(o));
        }
        refresh_all(doc);
        // The drawn rectangle grows by the pen; make the span exact.
        shapes[0]->rect = QRect(QPoint(0, 0), QPoint(13001, 13001));
        shapes[1]->rect = QRect(QPoint(3000, 3000), QPoint(13001, 13001));
        select_only(doc, shapes);
    }
    QCOMPARE(doc.view->transform_centre(), expected);
}

void tst_clipboard::paste_into_another_document()
{
    // Copy on one sheet, paste on another: the records are copies, the
    // source sheet is untouched, the target gets the wires and the symbol
    // with a new ident.
    sheet_fixture f;
    test_document target(true, file_project, QStringLiteral("Sheet2"));
    document_views = {f.doc.view, target.view};
    select_only(f.doc, {f.w_p1_j}, {f.symbol});
    f.doc.view->copy_selection_to_paste_buffer();
    paste_buffer_to_clipboard();
    const QString source = document_snapshot(f.doc.view, f.doc.scene);

    set_current_document(target.view, target.scene);
    clipboard_to_paste_buffer();
    renumber_paste_buffer();
    move_paste_buffer_to(50000, 50000, true);
    commit(target);
    empty_clipboard();
    CHECK_SNAPSHOT(source, document_snapshot(f.doc.view, f.doc.scene));
    CHECK_DOCUMENT(target.view, target.scene);
    CHECK_DOCUMENT(f.doc.view, f.doc.scene);
    QCOMPARE(target.view->components.size(), 1);
    QCOMPARE(target.view->components[0]->ident, QStringLiteral("U2"));
    QCOMPARE(target.view->nodes.size(), 3);
    QCOMPARE(target.scene->object_list.size(), 1 + f.symbol->objects.size());
    object_data *wire = paste_objects[0];
    QVERIFY(target.scene->object_list.contains(wire));
    QVERIFY(target.view->nodes.contains(wire->node1));
    QVERIFY(target.view->nodes.contains(wire->node2));
    QCOMPARE(wire->node1->owner, target.view->components[0]->objects[0]);
}

void tst_clipboard::unnamed_copies_are_freed()
{
    // A copy that the clipboard still names survives a new copy into the
    // buffer; once neither names it, it is freed (checked by the leak
    // sanitizer in its builds; here the buffer must stay usable).
    sheet_fixture f;
    select_only(f.doc, {f.w_j_a});
    f.doc.view->copy_selection_to_paste_buffer();
    paste_buffer_to_clipboard();
    object_data *clip_wire = clipboard_objects[0];
    select_only(f.doc, {f.text});
    f.doc.view->copy_selection_to_paste_buffer();
    QCOMPARE(clipboard_objects[0], clip_wire);
    QCOMPARE(clip_wire->node1->connected, QList<object_data *>{clip_wire});
    clipboard_to_paste_buffer();
    QCOMPARE(paste_objects, QList<object_data *>{clip_wire});
    empty_clipboard();
    QCOMPARE(paste_objects, QList<object_data *>{clip_wire});
}

QTEST_MAIN(tst_clipboard)
#include "tst_clipboard.moc"
