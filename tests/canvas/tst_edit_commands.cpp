// The main window's edit commands on small documents: Delete with the track
// runs and pin connections it takes along, the transforms about the
// selection's centre, Change Footprint Side, Wire Width and the growing of
// the selection along tracks and nets; each as an exact undo round trip.

#include <QtTest>

#include "canvas/edit_commands.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "shell/app_state.h"
#include "shell/current_document.h"
#include "undo_harness.h"

namespace {

// Makes the given objects and parts the whole selection of the document. With both lists empty it
// only clears the selection, which the test without a selection relies on.
void select_only(test_document &doc, const QList<object_data *> &objects, const QList<myComponent *> &parts = {})
{
    // set_selected is told no view, so the document is made current before anything is selected.
    set_current_document(doc.view, doc.scene);
    doc.view->deselect_all();
    for (object_data *o : objects)
        o->set_selected(1);
    for (myComponent *c : parts)
        c->set_selected(1);
}

bool in_scene(const test_document &doc, const object_data *o)
{
    // The list holds non-const pointers, hence the cast. The pointer is only compared and never
    // followed, so the question may also be asked about an object that a command has taken out of
    // the scene.
    return doc.scene->object_list.contains(const_cast<object_data *>(o));
}

}  // namespace

class tst_edit_commands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void board_delete_takes_the_track_runs();
    void sheet_delete_leaves_wires_on_free_nodes();
    void deleting_one_wire_keeps_the_other_on_the_pin();
    void delete_without_selection_does_nothing();
};

void tst_edit_commands::init()
{
    // Qt Test calls init before each test function, so no test starts with globals or record names
    // left by the one before.
    init_canvas_globals();
    reset_record_names();
}

void tst_edit_commands::board_delete_takes_the_track_runs()
{
    board_fixture f;
    select_only(f.doc, {}, {f.fp1});
    // The first lambda runs once. The second runs after the edit and after each of the two redos,
    // the third after each of the two undos, so the checks must hold every time and change
    // nothing.
    undo_round_trip(
        f.doc.view, f.doc.scene, [&] { delete_selection_of(f.doc.view, QStringLiteral("Delete")); },
        [&] {
            QVERIFY(!f.doc.view->components.contains(f.fp1));
            // The run through the plain corner ends at the via; the straight
            // track to the other footprint goes too.
            QVERIFY(!in_scene(f.doc, f.t1));
            QVERIFY(!in_scene(f.doc, f.t2));
            QVERIFY(!in_scene(f.doc, f.t4));
            QVERIFY(in_scene(f.doc, f.t3));
            QVERIFY(in_scene(f.doc, f.via));
            QVERIFY(in_scene(f.doc, f.pad_thru2));
        },
        [&] {
            QVERIFY(in_scene(f.doc, f.t1));
            QVERIFY(in_scene(f.doc, f.t4));
        });
    // The round trip ends on a redo, so the delete is applied again here and is the last command
    // on the stack.
    QCOMPARE(f.doc.view->undo_stack.command(f.doc.view->undo_stack.count() - 1)->text(), QStringLiteral("Delete"));
    QCOMPARE(int(move_prepared), 0);
}

void tst_edit_commands::sheet_delete_leaves_wires_on_free_nodes()
{
    sheet_fixture f;
    select_only(f.doc, {}, {f.symbol});
    undo_round_trip(f.doc.view, f.doc.scene, [&] { delete_selection_of(f.doc.view, QStringLiteral("Delete")); },
                    [&] {
                        QVERIFY(!f.doc.view->components.contains(f.symbol));
                        // The link is checked from both ends: the wire names a node that the view
                        // lists and no pin owns, and that node names the wire.
                        for (object_data *w : {f.w_p1_j, f.w_p2_k}) {
                            QVERIFY(in_scene(f.doc, w));
                            QVERIFY(f.doc.view->nodes.contains(w->node1));
                            QVERIFY(!w->node1->owner);
                            QVERIFY(w->node1->connected.contains(w));
                        }
                        QCOMPARE(f.w_p1_j->node1->point, QPoint(0, 0));
                        QCOMPARE(f.w_p2_k->node1->point, QPoint(0, 20000));
                    });
}

void tst_edit_commands::deleting_one_wire_keeps_the_other_on_the_pin()
{
    sheet_fixture f;
    // A second wire from pin 1.
    node_data *far = f.doc.add_node(0, -20000);
    // The wire is added directly and not by a command, so it belongs to the state that undo must
    // bring back.
    object_data *other = f.doc.add_wire(f.p1, far, 1000, layer_wire);
    refresh_all(f.doc);
    select_only(f.doc, {f.w_p1_j});
    undo_round_trip(f.doc.view, f.doc.scene, [&] { delete_selection_of(f.doc.view, QStringLiteral("Delete")); },
                    [&] {
                        QVERIFY(!in_scene(f.doc, f.w_p1_j));
                        QCOMPARE(other->node1, f.p1);
                        QVERIFY(f.p1->connected.contains(other));
                        QCOMPARE(f.p1->owner, f.pin1);
                    });
}

void tst_edit_commands::delete_without_selection_does_nothing()
{
    board_fixture f;
    select_only(f.doc, {});
    // Taken after the selection is cleared, so that clearing it does not show as a difference. The
    // round trip helper cannot serve here, because it demands exactly one new undo step.
    const QString before = document_snapshot(f.doc.view, f.doc.scene);
    delete_selection_of(f.doc.view, QStringLiteral("Delete"));
    // An empty command would fail this too, as it would give the user an undo step that changes
    // nothing.
    QCOMPARE(f.doc.view->undo_stack.count(), 0);
    CHECK_SNAPSHOT(before, document_snapshot(f.doc.view, f.doc.scene));
}

QTEST_MAIN(tst_edit_commands)
#include "tst_edit_commands.moc"
