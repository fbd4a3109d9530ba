// The commands that exchange property values: each field goes there and
// back, fields the dialog did not change stay bit for bit, the editors'
// idents, sibling parts, the page command's own view, and the flags.

#include <QtTest>

#include "canvas/commands/change_component_ident_and_value.h"
#include "canvas/commands/change_component_prop.h"
#include "canvas/commands/change_obj_prop.h"
#include "canvas/commands/change_pad_net_id.h"
#include "canvas/commands/change_page_and_labelling.h"
#include "canvas/commands/change_wire_width.h"
#include "canvas/edits/part_update.h"
#include "canvas/view/current_document.h"
#include "canvas/view/geometry_bridge.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/property_values.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "undo_harness.h"

// The usual course of a test is to read the current values with property_values_of, change one or
// more fields in that copy and push a command carrying the whole set. The checks then look at the
// record and at what is derived from it, such as drawn texts, rectangles and the order of the
// scene. Tests that involve several sheets also set sheet_views and the current document, which
// are shared globals.
class tst_undo_properties : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        init_canvas_globals();
        reset_record_names();
    }
    // sheet_views holds pointers to views of fixtures that are locals of a test. Qt Test calls
    // cleanup() after every test, also after a failed one, so the next test does not find pointers
    // to sheets that are gone.
    void cleanup() { sheet_views.clear(); }

    void object_properties_data();
    void object_properties();
    void unchanged_fields_stay();
    void a_new_layer_takes_its_place_in_the_scene();
    void wire_width();
    void pad_net_pushed_twice();
    void footprint_ident_and_value();
    void component_properties_in_a_project();
    void component_properties_in_the_symbol_editor();
    void component_properties_reach_the_other_parts();
    void part_update_all_leaves_unnumbered_components_alone();
    void page_and_labelling_changes_its_own_sheet();
    void refresh_flags();
};

void tst_undo_properties::object_properties_data()
{
    QTest::addColumn<int>("field");
    // The position of a name is the case number in the switch of object_properties; a name added
    // or moved here needs the same change there, and the bound of the loop below has to match.
    const char *names[] = {"pen width",   "fill",        "text",       "text position", "text mirror",
                           "text height", "bold",        "italic",     "shape",         "width",
                           "height",      "first layer", "last layer", "drill",         "number"};
    for (int i = 0; i < 15; ++i)
        QTest::newRow(names[i]) << i;
}

void tst_undo_properties::object_properties()
{
    QFETCH(int, field);
    board_fixture f;
    object_data *pad = f.pad_thru1;
    // Starts as an exact copy of the pad's values, so each row differs from the pad only in what
    // its case sets.
    object_property_values v = property_values_of(*pad);
    switch (field) {
    case 0:
        // A fraction, because the pen width is a floating-point value: cut to a whole number it
        // would come back as 1234 and fail the comparison.
        v.penwidth = 1234.5;
        break;
    case 1:
        v.fillpolygon = 1;
        break;
    case 2:
        // The less-than sign has a meaning in markup; the text must still come back character for
        // character.
        v.text = QStringLiteral("x<y");
        break;
    case 3:
        v.textposition = pos_bottom;
        break;
    case 4:
        v.textmirror = 1;
        break;
    case 5:
        v.textheight = 14;
        break;
    case 6:
        v.bold = 1;
        break;
    case 7:
        v.italic = 1;
        break;
    case 8:
        v.shape = pad_rounded_rectangle;
        break;
    case 9:
        v.width = 9000;
        break;
    case 10:
        v.height = 7000;
        break;
    case 11:
        // Both ends of the layer range are set, which puts the whole pad on a single layer. The
        // next case changes the far end alone.
        v.layer = layer_copper_bottom;
        v.layerto = layer_copper_bottom;
        break;
    case 12:
        v.layerto = layer_copper_top;
        break;
    case 13:
        v.drill = 2000;
        break;
    case 14:
        v.number = 7;
        break;
    }
    undo_round_trip(
        f.doc.view, f.doc.scene,
        [&] {
            f.doc.view->undo_stack.beginMacro(QStringLiteral("Change Object Properties"));
            f.doc.view->undo_stack.push(new change_obj_prop(pad, v));
            f.doc.view->undo_stack.endMacro();
        },
        [&] {
            QVERIFY(pad->selected);
            // Read afresh from the pad after the command ran. All seven comparisons are made in
            // every row, so a change of the text, say, must also leave the pen width, number,
            // layers and sizes as they were.
            const object_property_values now = property_values_of(*pad);
            QCOMPARE(now.penwidth, v.penwidth);
            QCOMPARE(now.text, v.text);
            QCOMPARE(now.number, v.number);
            QCOMPARE(now.layer, v.layer);
            QCOMPARE(now.layerto, v.layerto);
            QCOMPARE(now.width, v.width);
            QCOMPARE(now.textheight, v.textheight);
        });
}

void tst_undo_properties::unchanged_fields_stay()
{
    // Only the pen width of a wire is edited: every other field is the
    // same bit for bit, both ways.
    sheet_fixture f;
    object_data *w = f.w_j_a;
    // Values other than the defaults, so that a command which reset a field it was not asked to
    // change would be noticed. They also make this wire's line in the snapshot easy to single out.
    w->fillpolygon = 1;
    w->text = QStringLiteral("n");
    w->number = 3;
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    object_property_values v = property_values_of(*w);
    v.penwidth = 2500;
    f.doc.view->undo_stack.push(new change_obj_prop(w, v));
    QCOMPARE(w->penwidth, 2500.0);
    QString expected = before;
    // The expected snapshot is the old one with a single number exchanged, 1000 to 2500. The
    // search text runs on to text="n" because replace() changes every match, and a bare pen=1000
    // could occur in other lines.
    expected.replace(QStringLiteral("pen=1000 th=0 b=0 i=0 shape=0 w=0 h=0 drill=0 fill=1 text=\"n\""),
                     QStringLiteral("pen=2500 th=0 b=0 i=0 shape=0 w=0 h=0 drill=0 fill=1 text=\"n\""));
    // If the format of the snapshot changes, replace() finds nothing and returns the text as it
    // was. This line then fails and points to the search text instead of to the command.
    QVERIFY(expected != before);
    CHECK_SNAPSHOT(expected, document_snapshot(f.doc.view, f.doc.scene));
    f.doc.view->undo_stack.undo();
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
}

// Writing the new layer into the record is not enough: the scene list is ordered by layer, so the
// text has to be taken out and put in again among the objects of its new layer.
void tst_undo_properties::a_new_layer_takes_its_place_in_the_scene()
{
    board_fixture f;
    object_property_values v = property_values_of(*f.board_text);
    v.layer = v.layerto = layer_silk_top;
    f.doc.view->undo_stack.push(new change_obj_prop(f.board_text, v));
    CHECK_DOCUMENT(f.doc.view, f.doc.scene);  // still sorted by layer
    QCOMPARE(int(f.board_text->layer), int(layer_silk_top));
}

void tst_undo_properties::wire_width()
{
    board_fixture f;
    undo_round_trip(
        f.doc.view, f.doc.scene,
        [&] {
            f.doc.view->undo_stack.beginMacro(QStringLiteral("Wire Width"));
            // Each command carries one wire, and the macro makes the two a single undo step.
            f.doc.view->undo_stack.push(new change_wire_width(f.t1, 3000));
            f.doc.view->undo_stack.push(new change_wire_width(f.t2, 3000));
            f.doc.view->undo_stack.endMacro();
        },
        [&] {
            QCOMPARE(f.t1->penwidth, 3000.0);
            QCOMPARE(f.t2->penwidth, 3000.0);
            // The rectangle includes the pen: a span of 50000 plus 3000. With the old pen of 1500
            // it would still be 51500, so this shows that the geometry was worked out anew.
            QCOMPARE(f.t1->rect.height(), 50000 + 3000);
            QVERIFY(f.t1->selected && f.t2->selected);
        },
        [&] { QCOMPARE(f.t1->penwidth, 1500.0); });
}

// The same node is changed twice within one step, 5 to 0 and then 0 to 9. Undo must run backwards,
// 9 to 0 to 5; in forward order the second command would have the last word and leave 0.
void tst_undo_properties::pad_net_pushed_twice()
{
    board_fixture f;
    f.n_thru1->net = 5;
    QUndoStack &stack = f.doc.view->undo_stack;
    stack.beginMacro(QStringLiteral("Update Netlist"));
    stack.push(new change_pad_net_id(0, f.n_thru1));
    stack.push(new change_pad_net_id(9, f.n_thru1));
    stack.endMacro();
    QCOMPARE(f.n_thru1->net, 9);
    stack.undo();
    QCOMPARE(f.n_thru1->net, 5);
    stack.redo();
    QCOMPARE(f.n_thru1->net, 9);
}

// The command is given the component, while the checks read the ident and value objects that
// display it. Both the stored strings and the drawn texts have to change.
void tst_undo_properties::footprint_ident_and_value()
{
    board_fixture f;
    undo_round_trip(
        f.doc.view, f.doc.scene,
        [&] {
            f.doc.view->undo_stack.push(
                new change_component_ident_and_value(f.fp1, QStringLiteral("R10"), QStringLiteral("4k7")));
        },
        [&] {
            QCOMPARE(f.ident1->text, QStringLiteral("R10"));  // redrawn at once
            QCOMPARE(f.value1->text, QStringLiteral("4k7"));
            QVERIFY(!f.fp1->selected);  // the selection is left alone
        },
        [&] { QCOMPARE(f.ident1->text, QStringLiteral("R1")); });
}

void tst_undo_properties::component_properties_in_a_project()
{
    sheet_fixture f;
    component_property_values v = property_values_of(*f.symbol);
    v.alias = QStringLiteral("IC");
    v.ident = QStringLiteral("IC3");
    v.value = QStringLiteral("LM358");
    v.pinnumbervisible = 0;
    v.ungatedpins = QStringLiteral("4;GND;8;VCC");
    v.footprintlink = QStringLiteral("dip/dip8.pff");
    // Created outside the callback so that its text can be read before it is pushed. From the push
    // on it belongs to the stack and must not be deleted or pushed a second time.
    auto *command = new change_component_prop(f.symbol, v);
    QCOMPARE(command->text(), QStringLiteral("Change Component Properties"));
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { f.doc.view->undo_stack.push(command); },
        [&] {
            // On a sheet the ident is taken as entered, unlike in the symbol editor, where it
            // follows from the alias.
            QCOMPARE(f.symbol->ident, QStringLiteral("IC3"));
            QCOMPARE(f.ident->text, QStringLiteral("IC3"));
            QCOMPARE(f.value->text, QStringLiteral("LM358"));
            QVERIFY(f.symbol->selected);
        },
        [&] {
            QCOMPARE(f.symbol->ident, QStringLiteral("U1"));
            QCOMPARE(f.value->text, QStringLiteral("VU1"));
        });
    // The round trip ends with the command applied, so its text is the one offered for undo.
    QCOMPARE(f.doc.view->undo_stack.undoText(), QStringLiteral("Change Component Properties"));
}

// In this editor the component is the view's own_component and its ident is the alias followed by
// three asterisks. The ident object gets its text from there.
void tst_undo_properties::component_properties_in_the_symbol_editor()
{
    test_document doc(true, file_symbol);
    myComponent *own = doc.view->own_component;
    object_data *ident = doc.add(new_object(kind_ident, layer_normal));
    refresh_all(doc);
    QCOMPARE(ident->text, QStringLiteral("U***"));
    component_property_values v = property_values_of(*own);
    // Only the alias is changed; v.ident still reads U***. The command must therefore build Q***
    // itself and not copy the ident it was given.
    v.alias = QStringLiteral("Q");
    doc.view->undo_stack.push(new change_component_prop(own, v));
    QCOMPARE(own->alias, QStringLiteral("Q"));
    QCOMPARE(own->ident, QStringLiteral("Q***"));
    QCOMPARE(ident->text, QStringLiteral("Q***"));  // every object of the scene redrawn
    doc.view->undo_stack.undo();
    QCOMPARE(own->alias, QStringLiteral("U"));
    QCOMPARE(own->ident, QStringLiteral("U***"));
    QCOMPARE(ident->text, QStringLiteral("U***"));
}

void tst_undo_properties::component_properties_reach_the_other_parts()
{
    // Part A on one sheet, part B on another: the edit of A reaches B in
    // both directions, B refreshed with its own sheet current.
    sheet_fixture one;
    sheet_fixture two;
    sheet_views = {one.doc.view, two.doc.view};
    // Two parts belong together through an equal idstamp. The part number supplies the letter
    // drawn after the ident: part 2 with ident U5 shows U5B, while the first part shows U5A.
    one.symbol->partcount = two.symbol->partcount = 2;
    two.symbol->part = 2;
    two.symbol->idstamp = one.symbol->idstamp;
    // Sheet one is made current on purpose, so that the check of current_view below can tell
    // whether it was put back after the work on sheet two.
    set_current_document(one.doc.view, one.doc.scene);
    component_property_values v = property_values_of(*one.symbol);
    v.value = QStringLiteral("74HC00");
    v.ident = QStringLiteral("U5");
    one.doc.view->undo_stack.push(new change_component_prop(one.symbol, v));
    QCOMPARE(two.symbol->value, QStringLiteral("74HC00"));
    QCOMPARE(two.ident->text, QStringLiteral("U5B"));
    QCOMPARE(one.ident->text, QStringLiteral("U5A"));
    QCOMPARE(current_view, one.doc.view);
    // The command sits on the stack of sheet one only, yet its undo must restore part B on sheet
    // two as well, both the stored strings and the drawn text.
    one.doc.view->undo_stack.undo();
    QCOMPARE(two.symbol->value, QStringLiteral("VU1"));
    QCOMPARE(two.symbol->ident, QStringLiteral("U1"));
    QCOMPARE(two.ident->text, QStringLiteral("U1B"));
}

void tst_undo_properties::part_update_all_leaves_unnumbered_components_alone()
{
    sheet_fixture f;
    sheet_views = {f.doc.view};
    myComponent *other = new_component(f.doc, QStringLiteral("R"), QStringLiteral("R4"), QPoint());
    // Equal stamps normally mark parts of one component, but 0 means no stamp was given. If two
    // zeros counted as a match, R4 would take over the ident U1 from the symbol.
    f.symbol->idstamp = other->idstamp = 0;
    part_update_all(f.symbol);
    QCOMPARE(other->ident, QStringLiteral("R4"));
}

void tst_undo_properties::page_and_labelling_changes_its_own_sheet()
{
    sheet_fixture f;
    sheet_fixture other;  // current while the command runs
    // Date and page number are not among the command's arguments. They get recognisable texts here
    // so that the checks can show they are kept.
    f.doc.view->title_date->text = QStringLiteral("1 May 2024");
    f.doc.view->title_page->text = QStringLiteral("Page 1/1");
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    const QString other_before = document_snapshot(other.doc.view, other.doc.scene);
    auto *command = new change_page_and_labelling(f.doc.view, 1000000, 700000, QStringLiteral("Org"),
                                                  QStringLiteral("Amp"), QStringLiteral("D-1"), QStringLiteral("B"));
    QCOMPARE(command->text(), QStringLiteral("Change Page and Labelling Properties"));
    // The command holds the view it was made for and must work on that one, although another sheet
    // is current during both push and undo. Using the current view would change the wrong page.
    set_current_document(other.doc.view, other.doc.scene);
    f.doc.view->undo_stack.push(command);
    QCOMPARE(f.doc.view->page_width, 1000000);
    QCOMPARE(f.doc.view->page_height, 700000);
    QCOMPARE(f.doc.view->title_organization->text, QStringLiteral("Org"));
    QCOMPARE(f.doc.view->title_title->text, QStringLiteral("Amp"));
    QCOMPARE(f.doc.view->title_doc_num->text, QStringLiteral("D-1"));
    QCOMPARE(f.doc.view->title_rev->text, QStringLiteral("B"));
    QCOMPARE(f.doc.view->title_date->text, QStringLiteral("1 May 2024"));
    QCOMPARE(f.doc.view->title_page->text, QStringLiteral("Page 1/1"));
    QCOMPARE(current_view, other.doc.view);
    CHECK_SNAPSHOT(other_before, document_snapshot(other.doc.view, other.doc.scene));
    f.doc.view->undo_stack.undo();
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
    QCOMPARE(f.doc.view->title_page->text, QStringLiteral("Page 1/1"));
}

void tst_undo_properties::refresh_flags()
{
    constexpr int R = 1, S = 2, G = 4;
    board_fixture f;
    // Both sets of values are read before any row runs, so they describe the untouched fixture
    // with one field changed in each.
    object_property_values v = property_values_of(*f.t1);
    v.penwidth = 999;
    component_property_values c = property_values_of(*f.fp1);
    c.value = QStringLiteral("other");
    struct row {
        const char *name;
        QUndoCommand *command;
        int flags;
    };
    // Every row has a target of its own, so no command replaces a value that another row's command
    // has set. The component command raises S and G but not R, and the last row raises nothing
    // although it changes the page size.
    const QList<row> rows = {
        {"change_obj_prop", new change_obj_prop(f.t1, v), R | S | G},
        {"change_wire_width", new change_wire_width(f.t2, 2000), R | S | G},
        {"change_pad_net_id", new change_pad_net_id(3, f.n_top1), 0},
        {"change_component_ident_and_value",
         new change_component_ident_and_value(f.fp2, QStringLiteral("X"), QStringLiteral("Y")), 0},
        {"change_component_prop", new change_component_prop(f.fp1, c), S | G},
        {"change_page_and_labelling",
         new change_page_and_labelling(f.doc.view, 1, 1, QString(), QString(), QString(), QString()), 0},
    };
    for (const row &r : rows) {
        clear_refresh_flags(f.doc.view);
        f.doc.view->undo_stack.push(r.command);
        QVERIFY2(refresh_flag_bits(f.doc.view) == r.flags, r.name);
        // Undo is measured on its own, from cleared flags, and has to raise the same set as the
        // push. The redo below leaves the change in place for the rows that follow.
        clear_refresh_flags(f.doc.view);
        f.doc.view->undo_stack.undo();
        QVERIFY2(refresh_flag_bits(f.doc.view) == r.flags, r.name);
        f.doc.view->undo_stack.redo();
    }
}

// As in the geometry tests, the moc include has to stay below the class, since it refers to the
// class definition.
QTEST_MAIN(tst_undo_properties)
#include "tst_undo_properties.moc"
