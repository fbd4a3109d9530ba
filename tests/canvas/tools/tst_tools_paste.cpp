// The add tool on a shown view, driven with real mouse events: the paste
// buffer follows the snapped cursor and a click commits it as one undo
// step; Paste and Duplicate place once and empty the clipboard, Esc leaves
// it filled; a library part of several parts is placed part by part.

#include <QtTest>
#include <limits>

#include "canvas/edits/clipboard_commands.h"
#include "canvas/edits/clipboard_lists.h"
#include "canvas/edits/record_copies.h"
#include "canvas/tools/paste_buffer.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "shell/documents.h"
#include "tool_fixture.h"

namespace {

// A resistor R1 with two pins on nodes at (0, 0) and (0, 20000), a body,
// and a wire from its first pin to a free end at (30000, 0).
struct small_sheet {
    explicit small_sheet(tool_view &t) : doc(t.doc)
    {
        part = new_component(doc, QStringLiteral("R"), QStringLiteral("R1"), QPoint(-10000, 10000));
        part->idstamp = 1;
        a = doc.add_node(0, 0);
        b = doc.add_node(0, 20000);
        pin_a = add_connector(doc, part, kind_pin, a, layer_wire);
        pin_a->number = 1;
        pin_b = add_connector(doc, part, kind_pin, b, layer_wire);
        pin_b->number = 2;
        object_data *body = new_object(kind_rectangle, layer_normal);
        body->point1 = QPoint(-20000, -5000);
        body->width = 10000;
        body->height = 30000;
        body->penwidth = 1000;
        add_owned(doc, part, body);
        end = doc.add_node(30000, 0);
        wire = doc.add_wire(a, end, 1000, layer_wire);
        refresh_all(doc);
        document_views = {doc.view};
        idstamp_counter = 1;
    }
    test_document &doc;
    myComponent *part;
    node_data *a, *b, *end;
    object_data *pin_a, *pin_b, *wire;
};

void select_only(test_document &doc, const QList<object_data *> &objects, const QList<myComponent *> &parts = {})
{
    doc.view->deselect_all();
    for (object_data *o : objects)
        o->set_selected(1);
    for (myComponent *c : parts)
        c->set_selected(1);
}

// A three-part symbol with two part pins per part, in a document of its
// own, as the library preview holds it.
myComponent *library_symbol(test_document &library)
{
    myComponent *c = new_component(library, QStringLiteral("U"), QStringLiteral("U***"), QPoint(0, 0));
    c->partcount = 3;
    c->part = 1;
    object_data *body = new_object(kind_rectangle, layer_normal);
    body->point1 = QPoint(0, -10000);
    body->width = 40000;
    body->height = 20000;
    add_owned(library, c, body);
    for (int part = 1; part <= 3; ++part) {
        for (int k = 0; k < 2; ++k) {
            object_data *pp = new_object(kind_partpin, layer_wire);
            pp->drill = part;
            pp->number = 2 * part - 1 + k;
            pp->point1 = QPoint(k * 40000, 0);
            pp->textheight = 8;
            pp->textposition = k ? pos_right : pos_left;
            add_owned(library, c, pp);
        }
    }
    refresh_all(library);
    return c;
}

// What the library browser's accept does with the chosen part.
void start_library_placing(myGraphicsView *view, myGraphicsView *library, QPoint mouse, bool multi_part)
{
    view->tool = tool_add;
    placement_pending = true;
    view->setUpdatesEnabled(false);
    view->deselect_all();
    view->mark_for_move('R');
    library->select_all();
    library->copy_selection_to_paste_buffer();
    cursor_point = mouse;
    const QPoint p = snap_to_grid(view, mouse.x(), mouse.y());
    move_paste_buffer_to(p.x(), p.y(), true);
    if (multi_part) {
        view->placing_part = 1;
        view->placing_unplaced_part = 0;
        paste_components.first()->part = 1000;
        view->next_part_or_ident();
    } else {
        renumber_paste_buffer();
    }
    paste_mode = 'A';
    view->setUpdatesEnabled(true);
}

}  // namespace

class tst_tools_paste : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paste_follows_the_snapped_cursor_and_commits_on_a_click();
    void a_cancelled_paste_keeps_the_clipboard();
    void duplicate_places_a_new_component_once();
    void cut_then_paste_and_undo();
    void a_footprint_on_a_board_gets_a_negative_idstamp();
    void a_duplicate_beside_the_largest_idstamp_takes_a_free_one_data();
    void a_duplicate_beside_the_largest_idstamp_takes_a_free_one();
    void library_part_is_placed_part_by_part();
    void pasted_wire_end_joins_the_node_it_lands_on();
};

void tst_tools_paste::init()
{
    init_canvas_globals();
    release_all_copies();
    idstamp_counter = 0;
    paste_mode = 'P';
    reset_record_names();
}

void tst_tools_paste::cleanup()
{
    release_all_copies();
    document_views.clear();
}

void tst_tools_paste::paste_follows_the_snapped_cursor_and_commits_on_a_click()
{
    tool_view t(true);
    small_sheet s(t);
    select_only(t.doc, {s.wire}, {s.part});
    copy_selection_to_clipboard(t.view, document_sheet);
    QCOMPARE(paste_mode, 'P');
    QCOMPARE(clipboard_components.size(), 1);
    const QString before = document_snapshot(t.view, t.doc.scene);

    // The mouse rests at (101000, 59000): the buffer's centre goes onto the
    // snapped point (100000, 60000), in whole grid steps.
    t.move_pixel(t.pixel(QPoint(101000, 59000)));
    start_paste(t.view);
    QCOMPARE(t.view->tool, quint8(tool_add));
    QVERIFY(placement_pending);
    QCOMPARE(paste_origin, QPoint(100000, 60000));
    QCOMPARE(paste_components[0]->ident, QStringLiteral("R2"));
    object_data *pasted_wire = paste_objects[0];
    const QPoint wire_start = pasted_wire->node1->point;
    QCOMPARE(wire_start.x() % 10000, 0);
    QCOMPARE(wire_start.y() % 10000, 0);
    QVERIFY(qAbs(paste_buffer_centre().x() - 100000) <= 10000);
    QVERIFY(qAbs(paste_buffer_centre().y() - 60000) <= 10000);
    CHECK_SNAPSHOT(before, document_snapshot(t.view, t.doc.scene));

    // Moves carry the buffer by the snapped steps of the cursor.
    t.move(QPoint(138000, 82000));
    QCOMPARE(paste_origin, QPoint(140000, 80000));
    QCOMPARE(pasted_wire->node1->point, wire_start + QPoint(40000, 20000));
    QCOMPARE(t.view->viewport()->cursor().shape(), Qt::SizeAllCursor);

    // The click commits: one undo step "Paste", the placing ends, the
    // clipboard is empty, and the pasted records are the document's.
    const int steps = t.view->undo_stack.count();
    t.click(QPoint(138000, 82000));
    QCOMPARE(t.view->undo_stack.count(), steps + 1);
    QCOMPARE(t.view->undo_stack.text(steps), QStringLiteral("Paste"));
    QVERIFY(!placement_pending);
    QCOMPARE(t.view->tool, quint8(tool_select));
    QVERIFY(clipboard_objects.isEmpty() && clipboard_components.isEmpty() && clipboard_nodes.isEmpty());
    QVERIFY(t.view->selected_objects.isEmpty() && t.view->selected_components.isEmpty());
    QCOMPARE(t.view->components.size(), 2);
    myComponent *pasted = t.view->components[1];
    QCOMPARE(pasted->ident, QStringLiteral("R2"));
    QCOMPARE(pasted->idstamp, 2);
    QVERIFY(t.view->nodes.contains(pasted_wire->node1));
    QVERIFY(t.doc.scene->object_list.contains(pasted_wire));
    CHECK_DOCUMENT(t.view, t.doc.scene);
    const QString after = document_snapshot(t.view, t.doc.scene);

    // Undo gives back the document exactly; redo the paste.
    t.view->undo_stack.undo();
    CHECK_SNAPSHOT(before, document_snapshot(t.view, t.doc.scene));
    CHECK_DOCUMENT(t.view, t.doc.scene);
    t.view->undo_stack.redo();
    CHECK_SNAPSHOT(after, document_snapshot(t.view, t.doc.scene));
}

void tst_tools_paste::a_cancelled_paste_keeps_the_clipboard()
{
    tool_view t(true);
    small_sheet s(t);
    select_only(t.doc, {s.wire});
    copy_selection_to_clipboard(t.view, document_sheet);
    const QString before = document_snapshot(t.view, t.doc.scene);
    t.move(QPoint(50000, 50000));
    start_paste(t.view);
    t.move(QPoint(80000, 50000));
    t.view->escape();
    QCOMPARE(t.view->tool, quint8(tool_select));
    QVERIFY(!placement_pending);
    QCOMPARE(clipboard_objects.size(), 1);
    QCOMPARE(t.view->undo_stack.count(), 0);
    CHECK_SNAPSHOT(before, document_snapshot(t.view, t.doc.scene));

    // Pasted again, the same copy floats and commits.
    t.move(QPoint(-50000, -50000));
    start_paste(t.view);
    t.click(QPoint(-50000, -50000));
    QCOMPARE(t.view->undo_stack.count(), 1);
    QCOMPARE(t.doc.scene->object_list.size(), 5);
    QVERIFY(clipboard_objects.isEmpty());
}

void tst_tools_paste::duplicate_places_a_new_component_once()
{
    tool_view t(true);
    small_sheet s(t);
    // Something copied before stays on the clipboard until the commit.
    select_only(t.doc, {s.wire});
    copy_selection_to_clipboard(t.view, document_sheet);
    select_only(t.doc, {}, {s.part});
    t.move(QPoint(60000, 0));
    start_duplicate(t.view);
    QCOMPARE(paste_mode, 'D');
    QCOMPARE(clipboard_objects.size(), 1);
    QVERIFY(t.view->selected_components.isEmpty());
    QCOMPARE(paste_components[0]->ident, QStringLiteral("R2"));
    t.click(QPoint(60000, 0));
    QCOMPARE(t.view->undo_stack.text(0), QStringLiteral("Duplicate"));
    QCOMPARE(t.view->components.size(), 2);
    QCOMPARE(t.view->components[1]->idstamp, 2);
    QCOMPARE(t.view->components[1]->ident, QStringLiteral("R2"));
    QCOMPARE(s.part->ident, QStringLiteral("R1"));
    QVERIFY(clipboard_objects.isEmpty());
    QCOMPARE(t.view->tool, quint8(tool_select));
    CHECK_DOCUMENT(t.view, t.doc.scene);
}

void tst_tools_paste::cut_then_paste_and_undo()
{
    tool_view t(true);
    small_sheet s(t);
    const QString before = document_snapshot(t.view, t.doc.scene);
    select_only(t.doc, {}, {s.part});
    cut_selection_to_clipboard(t.view, document_sheet, QStringLiteral("Cut"));
    QCOMPARE(t.view->undo_stack.text(0), QStringLiteral("Cut"));
    QVERIFY(t.view->components.isEmpty());
    QCOMPARE(move_prepared, quint8(0));
    // The wire stays, on a free node where the pin was.
    QVERIFY(t.doc.scene->object_list.contains(s.wire));
    QCOMPARE(s.wire->node1->point, QPoint(0, 0));
    QCOMPARE(s.wire->node1->owner, nullptr);
    QCOMPARE(clipboard_components.size(), 1);
    CHECK_DOCUMENT(t.view, t.doc.scene);

    // Undoing the cut gives the part back and leaves nothing to paste.
    t.view->undo_stack.undo();
    CHECK_SNAPSHOT(before, document_snapshot(t.view, t.doc.scene));
    QVERIFY(clipboard_components.isEmpty());

    // Cut again and paste elsewhere: the part comes back as a new component
    // that may take its free ident again.
    select_only(t.doc, {}, {s.part});
    cut_selection_to_clipboard(t.view, document_sheet, QStringLiteral("Cut"));
    t.move(QPoint(100000, 0));
    start_paste(t.view);
    t.click(QPoint(100000, 0));
    QCOMPARE(t.view->components.size(), 1);
    QCOMPARE(t.view->components[0]->ident, QStringLiteral("R1"));
    CHECK_DOCUMENT(t.view, t.doc.scene);
}

void tst_tools_paste::a_footprint_on_a_board_gets_a_negative_idstamp()
{
    tool_view t(false);
    myComponent *fp = new_component(t.doc, QStringLiteral("R"), QStringLiteral("R1"), QPoint(0, 0));
    fp->idstamp = 3;
    node_data *n = t.doc.add_node(0, 0);
    add_connector(t.doc, fp, kind_pad, n, layer_copper_top, layer_copper_bottom)->number = 1;
    refresh_all(t.doc);
    document_views = {t.view};
    idstamp_counter = 4;
    select_only(t.doc, {}, {fp});
    t.move(QPoint(50000, 0));
    start_duplicate(t.view);
    t.click(QPoint(50000, 0));
    QCOMPARE(t.view->components.size(), 2);
    QCOMPARE(t.view->components[1]->idstamp, -5);
    QCOMPARE(t.view->components[1]->ident, QStringLiteral("R2"));
    QCOMPARE(fp->idstamp, 3);
}

void tst_tools_paste::a_duplicate_beside_the_largest_idstamp_takes_a_free_one_data()
{
    QTest::addColumn<bool>("schematic");
    QTest::addColumn<QList<qint32>>("stamps");
    QTest::addColumn<qint32>("expected");
    const qint32 largest = std::numeric_limits<qint32>::max();
    QTest::newRow("sheet: 1 is free") << true << QList<qint32>{largest} << 1;
    QTest::newRow("sheet: 1 and -2 taken") << true << QList<qint32>{largest, 1, -2} << 3;
    QTest::newRow("board: -1 taken") << false << QList<qint32>{largest, -1} << -2;
    QTest::newRow("board: 1 and 2 taken") << false << QList<qint32>{largest, 2, 1} << -3;
}

// A file may hold the largest idstamp there is: the next component then
// takes the smallest number no component carries, of either sign, instead
// of running the counter past its end.
void tst_tools_paste::a_duplicate_beside_the_largest_idstamp_takes_a_free_one()
{
    QFETCH(bool, schematic);
    QFETCH(QList<qint32>, stamps);
    QFETCH(qint32, expected);
    tool_view t(schematic);
    QList<myComponent *> parts;
    for (int i = 0; i < stamps.size(); ++i) {
        myComponent *c =
            new_component(t.doc, QStringLiteral("R"), QStringLiteral("R%1").arg(i + 1), QPoint(i * 20000, 0));
        c->idstamp = stamps[i];
        node_data *n = t.doc.add_node(i * 20000, 0);
        if (schematic)
            add_connector(t.doc, c, kind_pin, n, layer_wire)->number = 1;
        else
            add_connector(t.doc, c, kind_pad, n, layer_copper_top, layer_copper_bottom)->number = 1;
        parts.append(c);
    }
    refresh_all(t.doc);
    document_views = {t.view};
    idstamp_counter = std::numeric_limits<qint32>::max();
    select_only(t.doc, {}, {parts.first()});
    t.move(QPoint(0, 80000));
    start_duplicate(t.view);
    t.click(QPoint(0, 80000));
    QCOMPARE(t.view->components.size(), stamps.size() + 1);
    QCOMPARE(t.view->components.last()->idstamp, expected);
    QCOMPARE(idstamp_counter, std::numeric_limits<qint32>::max());
    for (int i = 0; i < stamps.size(); ++i)
        QCOMPARE(parts[i]->idstamp, stamps[i]);
}

void tst_tools_paste::library_part_is_placed_part_by_part()
{
    test_document library(true, file_project, QStringLiteral("Library"));
    library_symbol(library);
    tool_view t(true);
    document_views = {t.view};
    idstamp_counter = 4;
    t.move(QPoint(0, 0));
    start_library_placing(t.view, library.view, cursor_point, true);
    // Four clicks: parts A, B and C of one component, then part A of the next.
    const QList<QPoint> clicks{QPoint(0, 0), QPoint(0, 50000), QPoint(0, 100000), QPoint(100000, 0)};
    for (const QPoint &at : clicks) {
        t.move(at);
        t.click(at);
        QVERIFY(placement_pending);
        QCOMPARE(t.view->tool, quint8(tool_add));
    }
    QCOMPARE(t.view->undo_stack.count(), 4);
    QCOMPARE(t.view->undo_stack.text(0), QStringLiteral("Insert Component"));
    QCOMPARE(t.view->components.size(), 4);
    const QList<int> parts{1, 2, 3, 1};
    const QStringList idents{"U1", "U1", "U1", "U2"};
    const QList<int> stamps{5, 5, 5, 6};
    for (int i = 0; i < 4; ++i) {
        const myComponent *c = t.view->components[i];
        QCOMPARE(c->part, parts[i]);
        QCOMPARE(c->ident, idents[i]);
        QCOMPARE(c->idstamp, stamps[i]);
        // Each placed part carries the pins of its own part, on nodes of the document.
        QList<qint32> numbers;
        for (const object_data *o : c->objects) {
            if (o->kind != kind_pin)
                continue;
            numbers.append(o->number);
            QVERIFY(t.view->nodes.contains(o->node1));
            QCOMPARE(o->node1->point, o->point1);
        }
        QCOMPARE(numbers, (QList<qint32>{2 * parts[i] - 1, 2 * parts[i]}));
        QCOMPARE(c->anchorpoint, clicks[i]);
    }
    // The next part floats on; Esc ends the placing with nothing more added.
    QCOMPARE(paste_components[0]->part, 2);
    t.view->escape();
    QCOMPARE(t.view->tool, quint8(tool_select));
    QCOMPARE(t.view->placing_part, quint8(0));
    QCOMPARE(t.view->components.size(), 4);
    QVERIFY(library.view->nodes.isEmpty());
    CHECK_DOCUMENT(t.view, t.doc.scene);
}

void tst_tools_paste::pasted_wire_end_joins_the_node_it_lands_on()
{
    tool_view t(true);
    small_sheet s(t);
    // A copy of the wire dropped so that its start lands on the wire's free end.
    select_only(t.doc, {s.wire});
    t.move(QPoint(15000, 0));
    start_duplicate(t.view);
    const QPoint start = paste_objects[0]->node1->point;
    t.click(paste_origin + QPoint(30000, 0) - start);
    QCOMPARE(t.view->undo_stack.count(), 1);
    // The free end and the copy's start are one node with both wires.
    QCOMPARE(s.end->connected.size(), 2);
    int at_end = 0;
    for (const node_data *n : qAsConst(t.view->nodes))
        at_end += n->point == QPoint(30000, 0);
    QCOMPARE(at_end, 1);
    CHECK_DOCUMENT(t.view, t.doc.scene);
}

QTEST_MAIN(tst_tools_paste)
#include "tst_tools_paste.moc"
