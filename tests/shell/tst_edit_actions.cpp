// The main window's edit actions on a project and in the symbol editor:
// their enabling for empty, object and component selections and for the
// clipboard, Delete from the Edit menu with its undo, the refusal of the
// edited part's ident, and Wire Width over several tracks.

#include <QtTest>

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include "canvas/edits/clipboard_lists.h"
#include "canvas/edits/record_copies.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell_fixture.h"

namespace {

// A component of the current document holding one rectangle.
myComponent *add_part(const QPoint &anchor)
{
    // The part is built by hand and no command is pushed here, so the undo history gets no step
    // for it. The tests use it where the selection matters and not the insertion.
    auto *component = new myComponent;
    component->alias = QStringLiteral("R");
    component->ident = QStringLiteral("R1");
    component->anchorpoint = anchor;
    component->partcount = component->part = 1;
    auto *body = new object_data(kind_rectangle);
    // A sheet takes the body on layer_normal and a board on the top silk layer. Both layer fields
    // get the same value, so the body lies on one layer.
    body->layer = body->layerto = current_view->is_schematic ? layer_normal : layer_silk_top;
    body->point1 = anchor;
    body->width = body->height = 10000;
    body->penwidth = 500;
    component->add_object(body);
    current_scene->insert_object(body);
    body->update_geometry();
    current_view->components.append(component);
    // The component's rectangle is brought up to date last, after the body has its geometry and
    // belongs to the component.
    component->update_rect();
    return component;
}

// Replaces the selection: everything is deselected first, then the given objects and parts are
// marked. The actions are not refreshed here, so a test that looks at their enabling calls
// change_selection() afterwards.
void select_only(const QList<object_data *> &objects, const QList<myComponent *> &parts = {})
{
    current_view->deselect_all();
    for (object_data *o : objects)
        o->set_selected(1);
    for (myComponent *c : parts)
        c->set_selected(1);
}

}  // namespace

// Qt Test runs each test slot between init() and cleanup(), so every test gets a window of its own
// and an emptied store of copies. The tests can therefore run alone or in any order.
class tst_edit_actions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enabling_follows_the_selection();
    void delete_from_the_menu_and_undo();
    void delete_refuses_the_ident();
    void wire_width_over_several_tracks();
    void select_track_from_the_menu();

private:
    // The enabled actions among the edit actions, by text.
    QStringList enabled() const;
    // The fixture owns the window. The pointer below is borrowed from it and is valid until the
    // fixture is reset.
    std::unique_ptr<shell_fixture> shell;
    win_main *w = nullptr;
};

void tst_edit_actions::init()
{
    // Copies are released before a test as well as after it. One left over would let Paste be
    // enabled and upset the exact lists compared below.
    release_all_copies();
    shell = std::make_unique<shell_fixture>();
    w = shell->window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_edit_actions::cleanup()
{
    // The window goes first and the borrowed pointer is cleared with it; the copies are released
    // once no window is left.
    shell.reset();
    w = nullptr;
    release_all_copies();
}

// The texts come in the order of the list below, followed by Transform and Edit Position. The
// expected lists rely on that order, so an action added here has to be added at the same place
// there. The mnemonic mark is dropped, so "&Delete" would read "Delete".
QStringList tst_edit_actions::enabled() const
{
    QStringList texts;
    for (QAction *action :
         {w->act_edit_select_all, w->act_edit_properties, w->act_edit_delete, w->act_edit_duplicate, w->act_edit_copy,
          w->act_edit_cut, w->act_edit_paste, w->act_edit_change_side, w->act_edit_select_t, w->act_edit_select_c,
          w->act_edit_select_n, w->act_actions_wire_width, w->act_actions_mirror_h, w->act_actions_mirror_v,
          w->act_actions_rotate_r, w->act_actions_rotate_l})
        if (action->isEnabled())
            texts << action->text().remove(QLatin1Char('&'));
    if (w->transform_menu->isEnabled())
        texts << QStringLiteral("Transform");
    if (w->act_edit_position->isEnabled())
        texts << QStringLiteral("Edit Position");
    return texts;
}

// Each stage compares the whole list of enabled actions, so an action enabled by mistake fails the
// test just as a missing one does.
void tst_edit_actions::enabling_follows_the_selection()
{
    shell->open_project();
    // The groups follow the order in which enabled() reports them, which lets the expected lists
    // be put together by adding.
    const QStringList chosen{QStringLiteral("Delete"), QStringLiteral("Duplicate"), QStringLiteral("Copy"),
                             QStringLiteral("Cut")};
    const QStringList turns{QStringLiteral("Rotate Right"), QStringLiteral("Rotate Left"), QStringLiteral("Transform")};
    const QStringList mirrors{QStringLiteral("Mirror Horizontal"), QStringLiteral("Mirror Vertical")};

    // An empty sheet.
    w->change_selection();
    QVERIFY(enabled().isEmpty());

    // One wire on the sheet: no properties for a schematic wire, no track commands.
    object_data *wire = draw_wire(QPoint(0, 0), QPoint(20000, 0));
    object_data *text = draw_text(QStringLiteral("Note"), QPoint(0, 20000));
    select_only({wire});
    w->change_selection();
    QCOMPARE(enabled(), (QStringList{"Select All"} + chosen + QStringList{"Select Track"} + mirrors + turns));

    // A text and a wire: properties need a single item.
    select_only({text});
    w->change_selection();
    // Compared with the wire, the text gains Properties and loses Select Track. Paste is still
    // absent, since nothing has been copied yet.
    QCOMPARE(enabled(), (QStringList{"Select All", "Properties"} + chosen + mirrors + turns));

    // A copy from the sheet pastes on a sheet only.
    w->edit_copy();
    QVERIFY(w->act_edit_paste->isEnabled());
    w->tab_widget->setCurrentIndex(1);
    QCOMPARE(current_view, board_view);
    w->change_selection();
    // The board is still empty, so even Select All is off, and the sheet's copy does not enable
    // Paste here. Wire Width is on without a selection.
    QCOMPARE(enabled(), (QStringList{"Wire Width"}));

    // A track on the board, then a footprint.
    object_data *track = draw_wire(QPoint(0, 0), QPoint(20000, 0));
    select_only({track});
    w->change_selection();
    // Against a wire on the sheet, a track gains Properties, the two further track selections,
    // Wire Width and Edit Position, and loses both mirror commands.
    QCOMPARE(enabled(), (QStringList{"Select All", "Properties"} + chosen
                         + QStringList{"Select Track", "Select Connected Tracks", "Select Net", "Wire Width"} + turns
                         + QStringList{"Edit Position"}));
    myComponent *part = add_part(QPoint(50000, 50000));
    select_only({}, {part});
    w->change_selection();
    QCOMPARE(enabled(), (QStringList{"Select All", "Properties"} + chosen + QStringList{"Change Footprint Side"} + turns
                         + QStringList{"Edit Position"}));
    // A footprint and a track: neither the side nor the width.
    select_only({track}, {part});
    w->change_selection();
    QCOMPARE(enabled(), (QStringList{"Select All"} + chosen + turns + QStringList{"Edit Position"}));
}

void tst_edit_actions::delete_from_the_menu_and_undo()
{
    shell->open_project();
    object_data *wire = draw_wire(QPoint(0, 0), QPoint(20000, 0));
    object_data *text = draw_text(QStringLiteral("Note"), QPoint(0, 20000));
    // The node count is kept because deleting a wire also concerns its end nodes, and undo has to
    // bring back the same number.
    const int nodes = current_view->nodes.size();
    w->edit_select_all();
    w->change_selection();
    QVERIFY(w->act_edit_delete->isEnabled());
    QVERIFY(trigger_enabled(w->act_edit_delete));
    // index() is the place of the next command, so the one just done stands at index() - 1.
    QCOMPARE(current_view->undo_stack.text(current_view->undo_stack.index() - 1), QStringLiteral("Delete"));
    QVERIFY(current_scene->object_list.isEmpty());
    QVERIFY(current_view->selected_objects.isEmpty());
    w->edit_undo();
    // The pointers themselves are looked for: undo has to put back the same objects and not copies
    // of them.
    QVERIFY(current_scene->object_list.contains(wire));
    QVERIFY(current_scene->object_list.contains(text));
    QCOMPARE(current_view->nodes.size(), nodes);
    // The link has to be whole in both directions: the wire knows its node and the node lists the
    // wire again.
    QVERIFY(wire->node1->connected.contains(wire));
}

void tst_edit_actions::delete_refuses_the_ident()
{
    shell->open_symbol();
    auto *ident = new object_data(kind_ident);
    ident->textheight = 8;
    ident->textposition = 'R';
    current_scene->insert_object(ident);
    ident->update_geometry();
    draw_wire(QPoint(0, 0), QPoint(20000, 0));
    // The selection holds the ident and a wire. The refusal covers all of it: the object count
    // below shows that the wire was not deleted either.
    w->edit_select_all();
    const int objects = current_scene->object_list.size();
    const int steps = current_view->undo_stack.count();
    modal_answer answer;
    // The answer is set up beforehand because edit_delete() does not return until its message box
    // is closed.
    answer_next_modal(&answer, QStringLiteral("OK"));
    w->edit_delete();
    QVERIFY(answer.answered);
    QCOMPARE(answer.title, QStringLiteral("Error"));
    QCOMPARE(answer.text, QStringLiteral("Can't delete Ident or Value"));
    QCOMPARE(current_scene->object_list.size(), objects);
    QCOMPARE(current_view->undo_stack.count(), steps);
}

void tst_edit_actions::wire_width_over_several_tracks()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(1);
    object_data *a = draw_wire(QPoint(0, 0), QPoint(20000, 0));
    object_data *b = draw_wire(QPoint(0, 20000), QPoint(20000, 20000));
    // The widths are set directly and not by a command, so they are what undo has to return to: b
    // goes from 3000 to 1500 and back to 3000.
    a->penwidth = 1500;
    b->penwidth = 3000;
    select_only({a, b});
    // The dialog shows the first track and is left unchanged: its width
    // still goes to both.
    {
        modal_script script;
        script.step([](QWidget *modal) { accept_object_dialog(modal, QString()); });
        w->actions_wire_width();
        QVERIFY(script.done());
        QVERIFY(script.unexpected.isEmpty());
    }
    QCOMPARE(current_view->undo_stack.text(current_view->undo_stack.index() - 1), QStringLiteral("Wire Width"));
    QCOMPARE(a->penwidth, 1500.0);
    QCOMPARE(b->penwidth, 1500.0);
    w->edit_undo();
    QCOMPARE(b->penwidth, 3000.0);

    // One track and an unchanged dialog: no step.
    select_only({b});
    // index() is compared here and not count(): the undone Wire Width step may still be in the
    // history, while a newly done step would move the index up by one.
    const int steps = current_view->undo_stack.index();
    modal_script again;
    again.step([](QWidget *modal) { accept_object_dialog(modal, QString()); });
    w->actions_wire_width();
    QVERIFY(again.done());
    QCOMPARE(current_view->undo_stack.index(), steps);
}

void tst_edit_actions::select_track_from_the_menu()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(1);
    object_data *a = draw_wire(QPoint(0, 0), QPoint(20000, 0));
    object_data *b = draw_wire(QPoint(20000, 0), QPoint(20000, 20000));
    // The tracks touch at (20000, 0), but the selection follows nodes: after the join, a's second
    // node and b's first node are one object, and that leads from a to b.
    current_view->join_coincident_nodes(b->node1);
    QCOMPARE(a->node2, b->node1);
    select_only({a});
    w->edit_select_t();
    QVERIFY(b->selected);
    QCOMPARE(current_view->selected_objects.size(), 2);
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// here, after the class.
QTEST_MAIN(tst_edit_actions)
#include "tst_edit_actions.moc"
