// The "Edit Position" dialog on small documents: which selections offer an
// absolute position, the fields in both modes, and the Drag and Duplicate
// it makes, each one undo step that undo takes back exactly.

#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "canvas/edits/clipboard_lists.h"
#include "canvas/edits/win_move_to.h"
#include "canvas/view/current_document.h"
#include "design/board/ratsnest.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialogs/layout_length.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "support/test_support.h"

namespace {

// Drives the position dialog without ever running its event loop: a test builds a small board,
// selects something on it, constructs the dialog, fills its fields and calls drag_move() or
// duplicate() directly. The outcome is read from node and anchor coordinates, the view's undo
// stack and text snapshots taken before and after. The selection has to be made before the dialog
// is constructed, because the dialog is given no document and reads its starting position at once.
// The tests share global settings such as the axis direction and the drag mode, so these are put
// back around each test. Coordinates are document units, with y growing downward unless the axis
// is turned.
void select_only(test_document &doc, const QList<object_data *> &objects, const QList<myComponent *> &parts = {})
{
    // The dialog's constructor takes no document, so the one under test has to be made current
    // first.
    set_current_document(doc.view, doc.scene);
    // Makes the selection exact when a test selects twice. The y axis test picks the via and then
    // fp2; with both selected the dialog would offer no absolute position.
    doc.view->deselect_all();
    for (object_data *o : objects)
        o->set_selected(1);
    for (myComponent *c : parts)
        c->set_selected(1);
}

// The ratsnest's lines as unordered pairs of nodes.
QSet<QPair<node_data *, node_data *>> ratsnest_pairs()
{
    QSet<QPair<node_data *, node_data *>> pairs;
    // Ordering the two pointers makes a line from a to b equal to one from b to a, so a comparison
    // does not depend on the direction in which a line was built.
    for (const ratsnest_line &line : qAsConst(ratsnest_lines))
        pairs.insert(line.a < line.b ? qMakePair(line.a, line.b) : qMakePair(line.b, line.a));
    return pairs;
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each data row.
// A slot ending in _data fills the table for the slot of the same name without that ending.
class tst_move_to : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void read_position_by_selection_data();
    void read_position_by_selection();
    void fields_in_both_modes();
    void absolute_drag_moves_the_footprint_exactly_there();
    void relative_drag_is_one_step_that_undo_takes_back();
    void zero_offset_pushes_nothing();
    void y_axis_up_negates_shown_and_typed_y();
    void duplicate_makes_one_step_and_reads_the_copy();
    void duplicate_in_place_warns_after_copying();
    void invalid_fields_are_refused_data();
    void invalid_fields_are_refused();
    void results_stay_inside_the_drawing_area_data();
    void results_stay_inside_the_drawing_area();
    void a_moved_footprint_has_its_ratsnest_brought_up_to_date();
};

void tst_move_to::init()
{
    init_canvas_globals();
    reset_record_names();
    y_axis_is_up = false;
    // The relative drag test ends its loop with this set to true, and the absolute one sets
    // move_prepared, so without these resets the result of a test would depend on which ran before
    // it.
    drag_mode = false;
    move_prepared = 0;
}

void tst_move_to::cleanup()
{
    // A failed QCOMPARE returns from the test function at once, so a reset at the end of the test
    // itself could be skipped; cleanup() still runs.
    y_axis_is_up = false;
}

void tst_move_to::read_position_by_selection_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("absolute");
    // Compared only in rows where absolute is true; the other rows carry an empty point as filler.
    QTest::addColumn<QPoint>("position");
    QTest::newRow("one footprint") << "fp2" << true << QPoint(200000, 0);
    QTest::newRow("one via") << "via" << true << QPoint(150000, 50000);
    QTest::newRow("one track") << "t2" << false << QPoint();
    QTest::newRow("two footprints") << "fp1 fp2" << false << QPoint();
    QTest::newRow("footprint and via") << "fp1 via" << false << QPoint();
    QTest::newRow("nothing") << "" << false << QPoint();
}

void tst_move_to::read_position_by_selection()
{
    QFETCH(QString, selection);
    QFETCH(bool, absolute);
    QFETCH(QPoint, position);
    board_fixture f;
    QList<object_data *> objects;
    QList<myComponent *> parts;
    // "fp1 via" puts fp1 into the components and the via into the objects, and the empty string
    // gives no names at all. A name not listed below selects nothing, so a new row with another
    // name needs a branch here.
    for (const QString &name : selection.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("fp1"))
            parts << f.fp1;
        else if (name == QLatin1String("fp2"))
            parts << f.fp2;
        else if (name == QLatin1String("via"))
            objects << f.via;
        else if (name == QLatin1String("t2"))
            objects << f.t2;
    }
    select_only(f.doc, objects, parts);
    win_move_to dialog(nullptr, Qt::Dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Position"));
    QCOMPARE(dialog.absolute_available, absolute);
    // The check box exists only when an absolute position is on offer. It is null otherwise, so
    // test for it before using it.
    QCOMPARE(dialog.relative_box != nullptr, absolute);
    if (absolute) {
        QCOMPARE(QPoint(dialog.current_x, dialog.current_y), position);
        QVERIFY(dialog.relative_box->isChecked());
    }
}

void tst_move_to::fields_in_both_modes()
{
    board_fixture f;
    select_only(f.doc, {}, {f.fp2});
    win_move_to dialog(nullptr, Qt::Dialog);
    const QString blanks(6, QLatin1Char(' '));
    QCOMPARE(dialog.x_label->text(), blanks + QChar(0x0394) + QLatin1Char('X'));
    QCOMPARE(dialog.y_label->text(), blanks + QChar(0x0394) + QLatin1Char('Y'));
    // Relative mode is the starting mode, and an offset starts at 0 wherever the footprint stands.
    QCOMPARE(dialog.x_field->value, 0);
    QCOMPARE(dialog.x_field->minimum, -2000000);
    QCOMPARE(dialog.x_field->maximum, 2000000);
    // Switching the mode refills the fields at once: absolute mode loads the position of fp2,
    // (200000, 0), and switching back sets 0 again instead of keeping 200000.
    dialog.relative_box->setChecked(false);
    QCOMPARE(dialog.x_label->text(), blanks + QLatin1Char('X'));
    QCOMPARE(dialog.x_field->value, 200000);
    QCOMPARE(dialog.y_field->value, 0);
    dialog.relative_box->setChecked(true);
    QCOMPARE(dialog.x_field->value, 0);
}

void tst_move_to::absolute_drag_moves_the_footprint_exactly_there()
{
    board_fixture f;
    select_only(f.doc, {}, {f.fp1});
    win_move_to dialog(nullptr, Qt::Dialog);
    // Has to come before the fields are set, because the switch overwrites them with the current
    // position.
    dialog.relative_box->setChecked(false);
    // A stale preparation flag must not fold the move into no macro.
    move_prepared = 1;
    // The footprint starts at (0, 0), so here the target and the offset are the same numbers.
    dialog.x_field->set_value(123400);
    dialog.y_field->set_value(-5000);
    dialog.drag_move();
    QCOMPARE(f.fp1->anchorpoint, QPoint(123400, -5000));
    // The pads' nodes go with the footprint.
    QCOMPARE(f.n_top1->point, QPoint(113400, -5000));
    QCOMPARE(f.doc.view->undo_stack.count(), 1);
    // The dialog reads the position again after a move. The second call therefore works out 123400
    // - 123400 = 0 and -5000 + 5000 = 0; with the old position it would move the footprint a
    // second time.
    QCOMPARE(QPoint(dialog.current_x, dialog.current_y), QPoint(123400, -5000));
    // The same target again is an offset of 0: nothing more.
    dialog.drag_move();
    QCOMPARE(f.doc.view->undo_stack.count(), 1);
    QCOMPARE(f.fp1->anchorpoint, QPoint(123400, -5000));
}

void tst_move_to::relative_drag_is_one_step_that_undo_takes_back()
{
    for (bool drag : {false, true}) {
        // A new board for each mode, so that the undo stack starts empty and the coordinates start
        // from the same place.
        board_fixture f;
        drag_mode = drag;
        select_only(f.doc, {f.via}, {f.fp1});
        const QString before = document_snapshot(f.doc.view, f.doc.scene);
        win_move_to dialog(nullptr, Qt::Dialog);
        // A footprint together with a via has no single position, so there is no box and the
        // fields can only be offsets.
        QVERIFY(!dialog.relative_box);
        dialog.x_field->set_value(2500);
        dialog.y_field->set_value(-700);
        dialog.drag_move();
        QCOMPARE(f.doc.view->undo_stack.count(), 1);
        // The mode shows in the name of the undo step, while the resulting coordinates are the
        // same in both.
        QCOMPARE(f.doc.view->undo_stack.text(0), drag ? QStringLiteral("Drag") : QStringLiteral("Move"));
        QCOMPARE(f.fp1->anchorpoint, QPoint(2500, -700));
        // The via goes from (150000, 50000) to 150000 + 2500 and 50000 - 700. The footprint's own
        // node gets the same offset once, although both footprint and via are selected.
        QCOMPARE(f.n_via->point, QPoint(152500, 49300));
        QCOMPARE(f.n_thru1->point, QPoint(12500, -700));
        CHECK_DOCUMENT(f.doc.view, f.doc.scene);
        f.doc.view->deselect_all();
        f.doc.view->undo_stack.undo();
        CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
    }
}

void tst_move_to::zero_offset_pushes_nothing()
{
    board_fixture f;
    select_only(f.doc, {f.t2});
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    win_move_to dialog(nullptr, Qt::Dialog);
    // The fields are left at their starting value of 0. Not even an empty undo step may appear,
    // since the user would have to undo it without seeing any change.
    dialog.drag_move();
    QCOMPARE(f.doc.view->undo_stack.count(), 0);
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
}

void tst_move_to::y_axis_up_negates_shown_and_typed_y()
{
    board_fixture f;
    // Set before the dialogs are built, since they convert the position when they read it.
    y_axis_is_up = true;
    select_only(f.doc, {f.via});
    {
        // The inner block ends this dialog before the selection changes and a second dialog reads
        // the new one.
        win_move_to dialog(nullptr, Qt::Dialog);
        // The via lies at y = 50000 in the document and is shown as -50000; x is not affected.
        QCOMPARE(QPoint(dialog.current_x, dialog.current_y), QPoint(150000, -50000));
        dialog.relative_box->setChecked(false);
        QCOMPARE(dialog.y_field->value, -50000);
    }
    select_only(f.doc, {}, {f.fp2});
    win_move_to dialog(nullptr, Qt::Dialog);
    // A relative step of +1000 upward is -1000 in the document.
    dialog.y_field->set_value(1000);
    dialog.drag_move();
    QCOMPARE(f.fp2->anchorpoint, QPoint(200000, -1000));
    // Shown y is the negated document y: -(-1000) = 1000.
    QCOMPARE(dialog.current_y, 1000);
    // Typed y = 10000 upward means document y = -10000.
    dialog.relative_box->setChecked(false);
    QCOMPARE(dialog.y_field->value, 1000);
    dialog.y_field->set_value(10000);
    // The target is document y = -10000 and the footprint is at -1000, so this move is by -9000,
    // not by -10000.
    dialog.drag_move();
    QCOMPARE(f.fp2->anchorpoint, QPoint(200000, -10000));
    QCOMPARE(dialog.current_y, 10000);
}

void tst_move_to::duplicate_makes_one_step_and_reads_the_copy()
{
    board_fixture f;
    select_only(f.doc, {}, {f.fp1});
    // Stands for something the user copied earlier. It must not get into the duplicate, and the
    // list has to be empty afterwards.
    clipboard_objects.append(f.via);  // a copy from before
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    const int component_count = f.doc.view->components.size();
    win_move_to dialog(nullptr, Qt::Dialog);
    dialog.x_field->set_value(0);
    // The dialog is still in relative mode, so this places the copy 30000 below the original.
    dialog.y_field->set_value(30000);
    dialog.duplicate();
    QCOMPARE(f.doc.view->undo_stack.count(), 1);
    QCOMPARE(f.doc.view->undo_stack.text(0), QStringLiteral("Duplicate"));
    QCOMPARE(f.doc.view->components.size(), component_count + 1);
    QCOMPARE(f.fp1->anchorpoint, QPoint(0, 0));
    // The selection passes from the original to the copy, which is why the dialog then shows the
    // copy's position and a further step would start from there.
    QCOMPARE(f.doc.view->selected_components.size(), 1);
    myComponent *copy = f.doc.view->selected_components.first();
    QVERIFY(copy != f.fp1);
    QCOMPARE(copy->anchorpoint, QPoint(0, 30000));
    QCOMPARE(QPoint(dialog.current_x, dialog.current_y), QPoint(0, 30000));
    QVERIFY(clipboard_objects.isEmpty());
    QVERIFY(paste_objects.isEmpty() && paste_components.isEmpty() && paste_nodes.isEmpty());
    CHECK_DOCUMENT(f.doc.view, f.doc.scene);
    f.doc.view->deselect_all();
    f.doc.view->undo_stack.undo();
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
}

void tst_move_to::duplicate_in_place_warns_after_copying()
{
    board_fixture f;
    select_only(f.doc, {f.via});
    const int objects_before = f.doc.scene->object_list.size();
    win_move_to dialog(nullptr, Qt::Dialog);
    modal_answer answer;
    // Has to be set up before the call: the message box is modal and blocks inside duplicate()
    // until it is answered.
    answer_next_modal(&answer);
    // Both offsets are 0. Unlike drag_move(), which then does nothing, duplicate() still makes the
    // copy as one undo step and warns as well.
    dialog.duplicate();
    QVERIFY(answer.answered);
    QCOMPARE(answer.title, QStringLiteral("Warning"));
    QCOMPARE(answer.text, QStringLiteral("Duplication at same position."));
    QCOMPARE(f.doc.view->undo_stack.count(), 1);
    QCOMPARE(f.doc.scene->object_list.size(), objects_before + 1);
}

void tst_move_to::invalid_fields_are_refused_data()
{
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("y");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<QString>("message");
    // The message names the field as its label does, with the delta sign in relative mode and
    // without it in absolute mode. In each mode the rows cover both fields and both actions.
    const QString delta(QChar(0x0394));
    QTest::newRow("dx, drag") << true << false << false << delta + "X parameter is not valid.";
    QTest::newRow("dy, duplicate") << true << true << true << delta + "Y parameter is not valid.";
    QTest::newRow("x, duplicate") << false << false << true << "X parameter is not valid.";
    QTest::newRow("y, drag") << false << true << false << "Y parameter is not valid.";
}

void tst_move_to::invalid_fields_are_refused()
{
    QFETCH(bool, relative);
    QFETCH(bool, y);
    QFETCH(bool, duplicate);
    QFETCH(QString, message);
    board_fixture f;
    select_only(f.doc, {}, {f.fp2});
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    win_move_to dialog(nullptr, Qt::Dialog);
    // Done before the text is entered, because a change of mode would replace it with a valid
    // value.
    dialog.relative_box->setChecked(relative);
    // Typed beyond the field's range: the field turns red.
    layout_length *field = y ? dialog.y_field : dialog.x_field;
    // Goes into the line edit itself, as typing does, so the field has to parse and judge the
    // text.
    field->edit->setText(QStringLiteral("99999"));
    QVERIFY(!field->valid);
    modal_answer answer;
    answer_next_modal(&answer);
    duplicate ? dialog.duplicate() : dialog.drag_move();
    QVERIFY(answer.answered);
    QCOMPARE(answer.title, QStringLiteral("Warning"));
    QCOMPARE(answer.text, message);
    // The refusal comes before any change: no undo step, and a document equal to the snapshot.
    QCOMPARE(f.doc.view->undo_stack.count(), 0);
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
}

void tst_move_to::results_stay_inside_the_drawing_area_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("duplicate");
    // The offset is the largest the field accepts, but from x = 200000 it would lead to 2200000,
    // past the edge at 2000000.
    QTest::newRow("right, drag") << QPoint(2000000, 0) << false;
    QTest::newRow("left and up, drag") << QPoint(-2000000, -1990000) << false;
    QTest::newRow("down, duplicate") << QPoint(0, 2000000) << true;
    QTest::newRow("left, duplicate") << QPoint(-1990000, 0) << true;
}

void tst_move_to::results_stay_inside_the_drawing_area()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, duplicate);
    board_fixture f;
    select_only(f.doc, {}, {f.fp2});
    const QRect start = f.doc.view->selection_rect(true);
    win_move_to dialog(nullptr, Qt::Dialog);
    dialog.x_field->set_value(offset.x());
    dialog.y_field->set_value(offset.y());
    // Shows that the fields accept these offsets, so the limit tested here is applied to the
    // result and not to the input.
    QVERIFY(dialog.x_field->valid && dialog.y_field->valid);
    duplicate ? dialog.duplicate() : dialog.drag_move();
    QCOMPARE(f.doc.view->undo_stack.count(), 1);
    // The moved selection, or the copy, which is the selection now.
    const QRect end = f.doc.view->selection_rect(true);
    // The selection is shifted as a whole; it may not be cut or squeezed at the edge.
    QCOMPARE(end.size(), start.size());
    // QRect takes a width and its right edge is left + width - 1, so 4000001 gives -2000000 +
    // 4000001 - 1 = 2000000, with both edges included.
    QVERIFY(QRect(-2000000, -2000000, 4000001, 4000001).contains(end));
    // It goes as far as it can: up to the edge it was sent toward.
    auto expected = [](qint32 from_low, qint32 from_high, qint32 d) {
        // The leading edge decides how far it can go. With a right edge at 210000 and d = 2000000
        // the sum 2210000 is too far, so the shift is 2000000 - 210000 = 1790000.
        if (qint64(from_high) + d > 2000000)
            return 2000000 - from_high;
        if (qint64(from_low) + d < -2000000)
            return -2000000 - from_low;
        return d;
    };
    // Each axis is limited by itself, so a shortened x leaves y at its full offset.
    QCOMPARE(end.left() - start.left(), expected(start.left(), start.right(), offset.x()));
    QCOMPARE(end.top() - start.top(), expected(start.top(), start.bottom(), offset.y()));
    CHECK_DOCUMENT(f.doc.view, f.doc.scene);
}

// Three footprints of one pad on one net, the first two close together: the
// ratsnest joins them and the far one to the second. Once the first is
// moved beside the far one, in either mode, the next paint shows the lines
// a ratsnest built afresh has, as after every other edit; undo brings the
// first lines back.
void tst_move_to::a_moved_footprint_has_its_ratsnest_brought_up_to_date()
{
    for (const bool drag : {true, false}) {
        drag_mode = drag;
        test_document doc(false, file_project);
        QList<myComponent *> parts;
        QList<node_data *> pads;
        for (const qint32 x : {0, 100000, 1000000}) {
            myComponent *part = new_component(doc, QStringLiteral("R"), QStringLiteral("R%1").arg(x), QPoint(x, 0));
            node_data *node = doc.add_node(x, 0);
            // The ratsnest joins nodes of the same net, so the three pads need one common number.
            node->net = 5;
            object_data *pad = add_connector(doc, part, kind_pad, node, layer_copper_top);
            pad->number = 1;
            pad->width = pad->height = 5000;
            parts << part;
            pads << node;
        }
        refresh_all(doc);
        set_current_document(doc.view, doc.scene);
        doc.view->resize(320, 200);
        // Grabbing the viewport paints it at once, without a visible window or an event loop. The
        // lines are compared only after such a paint.
        auto paint = [&] { doc.view->viewport()->grab(); };
        paint();
        using pair = QPair<node_data *, node_data *>;
        auto joined = [](node_data *a, node_data *b) { return a < b ? pair(a, b) : pair(b, a); };
        // The shortest joins are taken: 0 to 100000 and 100000 to 1000000. The direct way from the
        // first pad to the third, 1000000 long, is not needed.
        const QSet<pair> before{joined(pads[0], pads[1]), joined(pads[1], pads[2])};
        QCOMPARE(ratsnest_pairs(), before);

        select_only(doc, {}, {parts[0]});
        win_move_to dialog(nullptr, Qt::Dialog);
        dialog.relative_box->setChecked(false);
        // At 1100000 the first pad is 100000 from the third and 1000000 from the second, so its
        // line changes over to the third pad, while the one between the second and third stays.
        dialog.x_field->set_value(1100000);
        dialog.y_field->set_value(0);
        dialog.drag_move();
        QCOMPARE(pads[0]->point, QPoint(1100000, 0));
        paint();
        const QSet<pair> after{joined(pads[0], pads[2]), joined(pads[1], pads[2])};
        QCOMPARE(ratsnest_pairs(), after);
        doc.view->undo_stack.undo();
        paint();
        QCOMPARE(ratsnest_pairs(), before);
        // The global list holds pointers to nodes of this pass's document, which goes out of scope
        // here, so it is emptied before the next pass or test can read it.
        ratsnest_lines.clear();
    }
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, since the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_move_to)
#include "tst_move_to.moc"
