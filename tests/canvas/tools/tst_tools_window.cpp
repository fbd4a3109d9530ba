// The tools inside the real main window: the status bar's cursor
// read-outs, the canvas menus the window pops up, the end of a drawn
// outline through the window's actions, the window's commands given in the
// middle of a move, and the tools the window takes away or starts.

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>

#include "canvas/commands/add_node.h"
#include "canvas/commands/add_object.h"
#include "canvas/edits/win_move_to.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/shell_hooks.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/units.h"
#include "dialogs/layout_length.h"
#include "document_edits.h"
#include "document_snapshot.h"
#include "edit_fixture.h"
#include "modal_script.h"
#include "shell_fixture.h"
#include "tool_fixture.h"

namespace {
// Formats the value with the unit in force at the moment of the call, as the status bar is
// expected to do, so the tests compare lengths and not a fixed unit.
QString x_text(qint32 v)
{
    return QStringLiteral("X = ") + length_to_text(v, current_unit);
}
QString y_text(qint32 v)
{
    return QStringLiteral("Y = ") + length_to_text(v, current_unit);
}

// A wire on a sheet, a top-copper track on a board, as one "Insert Wire" step.
object_data *draw_line(myGraphicsView *view, QPoint from, QPoint to)
{
    if (view->is_schematic)
        return draw_wire(from, to);
    // The macro turns three commands into one undo step. The nodes go in before the track that
    // refers to them, and undo takes them out in the reverse order.
    view->undo_stack.beginMacro(QStringLiteral("Insert Wire"));
    auto *a = new node_data;
    a->point = from;
    auto *b = new node_data;
    b->point = to;
    view->undo_stack.push(new add_node(a));
    view->undo_stack.push(new add_node(b));
    auto *track = new object_data(kind_wire);
    track->node1 = a;
    track->node2 = b;
    track->point1 = from;
    track->point2 = to;
    track->penwidth = 1000;
    track->layer = track->layerto = layer_copper_top;
    view->undo_stack.push(new add_object(track));
    view->undo_stack.endMacro();
    return track;
}

// An open macro hides the whole history: nothing can be undone or redone
// although the stack holds commands.
bool macro_open(const QUndoStack &stack)
{
    // QUndoStack answers no to both questions while a macro is being built. An empty stack does so
    // too, and the count rules that out. A stack that is undone to its start can still redo, so it
    // does not count as open.
    return stack.count() > 0 && !stack.canUndo() && !stack.canRedo();
}

using action_member = QAction *win_main::*;
}  // namespace

// Lets Qt Test carry a pointer to a member in a data column. The rows name an action that way
// because they are built before there is a window, and each row later opens a window of its own
// and looks the action up in it.
Q_DECLARE_METATYPE(action_member)

class tst_tools_window : public QObject {
    Q_OBJECT

private slots:
    // This covers just the time before a window exists. Opening one loads the preference over this
    // value, so a test that compares Y or DY sets the flag again once its project is open.
    void init() { y_axis_is_up = false; }
    void cleanup() { y_axis_is_up = false; }

    void the_status_bar_shows_the_cursor();
    void dx_and_dy_follow_a_drawing_operation();
    void the_window_pops_up_its_menus();
    void a_right_click_finishes_the_outline();
    void a_new_board_origin_marks_the_board_modified();
    void commands_during_a_move_end_it_first_data();
    void commands_during_a_move_end_it_first();
    void a_disabled_tool_gives_way_to_select();
    void insert_component_takes_its_own_tool();
};

void tst_tools_window::the_status_bar_shows_the_cursor()
{
    shell_fixture shell;
    // Qt then treats the window as shown, with layout, visible menus and mouse mapping, but puts
    // nothing on the screen.
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    y_axis_is_up = false;  // the window reads its preference (true) at start
    myGraphicsView *view = current_view;
    QVERIFY(view);
    show_at_test_scale(view);
    view_mouse m(view);
    win_main *w = shell.window.get();

    m.move({25000, -12500});
    QCOMPARE(w->x_label->text(), x_text(25000));
    QCOMPARE(w->y_label->text(), y_text(-12500));
    // No drawing operation is running, so there is no last click to measure from and both fields
    // stay blank.
    QVERIFY(w->dx_label->text().isEmpty());
    QVERIFY(w->dy_label->text().isEmpty());

    // Relative to the origin, and counting upward when the y axis is up.
    view->origin = QPoint(10000, 10000);
    m.move({25000, -12500});
    // The origin is subtracted first: 25000 - 10000 = 15000 and -12500 - 10000 = -22500. With the
    // y axis up just the sign of the Y result turns, to 22500. The move is repeated after each
    // change because it is the mouse event that writes the labels.
    QCOMPARE(w->x_label->text(), x_text(15000));
    QCOMPARE(w->y_label->text(), y_text(-22500));
    y_axis_is_up = true;
    m.move({25000, -12500});
    QCOMPARE(w->y_label->text(), y_text(22500));

    // The unsnapped position: between grid points the read-out is not snapped.
    view->origin = QPoint();
    y_axis_is_up = false;
    view->set_tool(tool_polyline);
    // The event carries whole pixels, so the expected text comes from the pixel mapped back to the
    // scene and not from the point asked for.
    const QPoint off_grid = m.scene_at(m.pixel({1250, 750}));
    m.move({1250, 750});
    QCOMPARE(w->x_label->text(), x_text(off_grid.x()));
    QCOMPARE(w->y_label->text(), y_text(off_grid.y()));
}

void tst_tools_window::dx_and_dy_follow_a_drawing_operation()
{
    shell_fixture shell;
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    y_axis_is_up = false;
    myGraphicsView *view = current_view;
    show_at_test_scale(view);
    view_mouse m(view);
    win_main *w = shell.window.get();
    auto dx = [](qint32 v) { return QStringLiteral("DX = ") + length_to_text(v, current_unit); };
    auto dy = [](qint32 v) { return QStringLiteral("DY = ") + length_to_text(v, current_unit); };

    view->set_tool(tool_polyline);
    // This click is the reference for DX and DY. From (10000, 10000) the cursor goes first 20000
    // to the right, then to a point straight above the click, where DY is -20000.
    m.click({10000, 10000});
    m.move({30000, 10000});
    QCOMPARE(w->dx_label->text(), dx(20000));
    QCOMPARE(w->dy_label->text(), dy(0));
    m.move({10000, -10000});
    QCOMPARE(w->dx_label->text(), dx(0));
    QCOMPARE(w->dy_label->text(), dy(-20000));
    // With the y axis up DY is positive above the last click.
    y_axis_is_up = true;
    m.move({10000, -10000});
    QCOMPARE(w->dy_label->text(), dy(20000));
    // Leaving the operation drops the reference point, and the next move must blank both fields.
    view->escape();
    m.move({20000, 20000});
    QVERIFY(w->dx_label->text().isEmpty());
    QVERIFY(w->dy_label->text().isEmpty());

    // Tools that draw nothing show no DX and DY, even while measuring.
    view->set_tool(tool_ruler);
    m.click({0, 0});
    m.move({20000, 0});
    // Makes sure that the ruler is really measuring. Otherwise the blank field would merely show
    // that nothing is going on.
    QVERIFY(placement_pending);
    QVERIFY(w->dx_label->text().isEmpty());
    // The pending flag is a global, so the measurement is ended here and not left to the next
    // test.
    view->escape();
}

void tst_tools_window::the_window_pops_up_its_menus()
{
    shell_fixture shell;
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    win_main *w = shell.window.get();
    myGraphicsView *view = current_view;
    show_at_test_scale(view);
    view_mouse m(view);
    object_data *box = new_object(kind_rectangle, layer_normal);
    box->point1 = QPoint(-5000, -5000);
    box->width = box->height = 10000;
    box->fillpolygon = 1;
    myGraphicsScene *scene = current_scene;
    // The box goes into the scene directly, without an undo step, since the test needs nothing but
    // something to click on.
    scene->insert_object(box);
    box->update_geometry();

    view->set_tool(tool_select);
    m.click({0, 0}, Qt::NoModifier, Qt::RightButton);
    QVERIFY(w->selection_popup_menu->isVisible());
    QCOMPARE(w->selection_popup_menu->pos(), m.port()->mapToGlobal(m.pixel({0, 0})));
    // The menu is closed again before the next one is asked for, so the second check cannot be met
    // by a menu left over from the first.
    w->selection_popup_menu->hide();

    // A running wire offers the route menu.
    view->set_tool(tool_connection);
    m.click({20000, 0});
    // The left click before has started a wire at (20000, 0). In that state the right button opens
    // the menu of the running wire and not the one for a selection.
    m.click({30000, 0}, Qt::NoModifier, Qt::RightButton);
    QVERIFY(w->connection_popup_menu->isVisible());
    w->connection_popup_menu->hide();
    view->escape();
}

void tst_tools_window::a_right_click_finishes_the_outline()
{
    shell_fixture shell;
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    win_main *w = shell.window.get();
    myGraphicsView *view = current_view;
    show_at_test_scale(view);
    view_mouse m(view);
    // trigger_enabled reports whether the action could be triggered, so this also checks that the
    // tool is on offer for a new sheet.
    QVERIFY(trigger_enabled(w->act_actions_polyline));
    QCOMPARE(view->tool, quint8(tool_polyline));
    m.click({0, 0});
    m.click({10000, 0});
    m.click({10000, 10000});
    m.click({0, 20000}, Qt::NoModifier, Qt::RightButton);
    QVERIFY(!placement_pending);
    QCOMPARE(current_scene->object_list.size(), 1);
    // The right click at (0, 20000) ends the outline without adding its own position, so three
    // points remain from three left clicks.
    QCOMPARE(current_scene->object_list.first()->points, (QVector<QPoint>{{0, 0}, {10000, 0}, {10000, 10000}}));
    QCOMPARE(view->undo_stack.count(), 1);
    // The step takes its name from the action that chose the tool, and the Undo entry of the
    // window puts its own word in front of that name.
    QCOMPARE(view->undo_stack.text(0), w->act_actions_polyline->text());
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Insert Polyline"));
    QVERIFY(w->isWindowModified());
}

void tst_tools_window::a_new_board_origin_marks_the_board_modified()
{
    shell_fixture shell;
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    win_main *w = shell.window.get();
    w->change_document(1);
    // The view is read after the switch, because changing the document makes another view the
    // current one.
    myGraphicsView *board = current_view;
    QVERIFY(board && !board->is_schematic);
    show_at_test_scale(board);
    view_mouse m(board);
    QVERIFY(trigger_enabled(w->act_actions_set_origin));
    QCOMPARE(board->tool, quint8(tool_set_origin));
    // Checked before the click, so that the modified state at the end can have come from nothing
    // but the new origin.
    QVERIFY(!w->document_is_modified(board));
    m.click({20000, 10000});
    QCOMPARE(board->origin, QPoint(20000, 10000));
    // The origin is stored with the board, outside the undo history.
    QCOMPARE(board->undo_stack.count(), 0);
    QVERIFY(w->document_is_modified(board));
}

void tst_tools_window::commands_during_a_move_end_it_first_data()
{
    QTest::addColumn<bool>("board");
    QTest::addColumn<action_member>("action");
    QTest::addColumn<QString>("dialog");
    // One row for each command given in the middle of a move. The last field says how a dialog
    // opened by the command is answered: empty for no dialog, "cancel" to close it at once, "drag"
    // to use it first. Some commands appear for both kinds of document, so the row name begins
    // with the kind to stay unique.
    const struct {
        bool board;
        const char *name;
        action_member action;
        const char *dialog;
    } rows[] = {
        {false, "rotate right", &win_main::act_actions_rotate_r, ""},
        {false, "rotate left", &win_main::act_actions_rotate_l, ""},
        {false, "mirror horizontal", &win_main::act_actions_mirror_h, ""},
        {false, "mirror vertical", &win_main::act_actions_mirror_v, ""},
        {false, "delete", &win_main::act_edit_delete, ""},
        {false, "cut", &win_main::act_edit_cut, ""},
        {false, "copy", &win_main::act_edit_copy, ""},
        {false, "select track", &win_main::act_edit_select_t, ""},
        {false, "select all", &win_main::act_edit_select_all, ""},
        {false, "zoom tool", &win_main::act_actions_zoom, ""},
        {true, "rotate right", &win_main::act_actions_rotate_r, ""},
        {true, "select connected tracks", &win_main::act_edit_select_c, ""},
        {true, "select net", &win_main::act_edit_select_n, ""},
        {true, "wire width", &win_main::act_actions_wire_width, "cancel"},
        {true, "edit position", &win_main::act_edit_position, "drag"},
        {true, "delete", &win_main::act_edit_delete, ""},
    };
    for (const auto &row : rows) {
        QTest::addRow("%s %s", row.board ? "board" : "sheet", row.name)
            << row.board << row.action << QString::fromLatin1(row.dialog);
    }
}

void tst_tools_window::commands_during_a_move_end_it_first()
{
    QFETCH(bool, board);
    QFETCH(action_member, action);
    QFETCH(QString, dialog);
    shell_fixture shell;
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    win_main *w = shell.window.get();
    if (board)
        w->change_document(1);
    myGraphicsView *view = current_view;
    myGraphicsScene *scene = current_scene;
    QCOMPARE(bool(view->is_schematic), !board);
    show_at_test_scale(view);
    view_mouse m(view);
    // Taken before anything is drawn: this is the state that undoing the whole history must reach
    // at the end.
    const QString empty = document_snapshot(view, scene);
    object_data *first = draw_line(view, {0, 0}, {40000, 0});
    draw_line(view, {0, 40000}, {40000, 40000});
    QVERIFY(trigger_enabled(w->act_actions_select));
    // Move mode is needed here because it holds a macro open while the mouse is down. A command
    // that pushed its own steps then would have them land inside the move.
    QVERIFY(trigger_enabled(w->act_actions_mode_move));
    QVERIFY(!drag_mode);

    // Select the first line, then move it: the move's macro opens with the
    // first step of the mouse and stays open until the release.
    view->deselect_all();
    first->set_selected(1);
    view->selection_rect(true);
    m.press({20000, 0});
    QVERIFY(placement_pending);
    m.move_pixel(m.pixel({40000, 0}), Qt::NoModifier, Qt::LeftButton);
    // Proves that the macro is open when the command comes. Without this the row would test an
    // ordinary command.
    QVERIFY(move_prepared);

    if (dialog == QLatin1String("drag")) {
        // The answer has to be arranged before the action is triggered, because a modal dialog
        // does not return until it is closed. The script returns false for a widget that is not
        // the expected dialog. Drag leaves the dialog open, so Cancel follows to close it.
        on_next_modal([](QWidget *modal) {
            auto *box = qobject_cast<win_move_to *>(modal);
            if (!box)
                return false;
            box->x_field->set_value(20000);
            click_button(box, QStringLiteral("Drag"));
            click_button(box, QStringLiteral("Cancel"));
            return true;
        });
    } else if (dialog == QLatin1String("cancel")) {
        on_next_modal([](QWidget *modal) { return click_button(modal, QStringLiteral("Cancel")); });
    }
    QVERIFY(trigger_enabled(w->*action));
    // The user still holds the button after the command. The rest of the gesture must neither take
    // up the finished move again nor open a new macro.
    m.move_pixel(m.pixel({60000, 0}), Qt::NoModifier, Qt::LeftButton);
    m.release({60000, 0});
    // One of the commands changes the tool, so the select tool is chosen again before the final
    // state is checked.
    QVERIFY(trigger_enabled(w->act_actions_select));

    // Nothing is left open: Undo is offered, and the next edit is a step of
    // its own.
    QVERIFY(!macro_open(view->undo_stack));
    QCOMPARE(int(move_prepared), 0);
    QVERIFY(w->act_edit_undo->isEnabled());
    // Inside an open macro a new command would join it and the count would stay the same. One more
    // step shows that the text stands on its own.
    const int steps = view->undo_stack.count();
    draw_text(QStringLiteral("after"), QPoint(0, 80000));
    QCOMPARE(view->undo_stack.count(), steps + 1);
    const QString end = document_snapshot(view, scene);

    // The whole history goes back to the empty document and forth again.
    for (int i = 0; i < 50 && trigger_enabled(w->act_edit_undo); ++i) {
    }
    QVERIFY(!w->act_edit_undo->isEnabled());
    CHECK_SNAPSHOT(empty, document_snapshot(view, scene));
    for (int i = 0; i < 50 && trigger_enabled(w->act_edit_redo); ++i) {
    }
    // The index equals the count when no step is left to redo, so the snapshot is compared at the
    // very end of the history.
    QCOMPARE(view->undo_stack.index(), view->undo_stack.count());
    CHECK_SNAPSHOT(end, document_snapshot(view, scene));
}

void tst_tools_window::a_disabled_tool_gives_way_to_select()
{
    shell_fixture shell;
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    win_main *w = shell.window.get();
    w->change_document(1);
    myGraphicsView *view = current_view;
    show_at_test_scale(view);
    view_mouse m(view);
    // The box lists the board layers from layer_board on, so an index is the layer minus that
    // first one. The board starts on top copper, where the ground plane is allowed.
    QCOMPARE(w->layer_box->currentIndex(), layer_copper_top - layer_board);
    QVERIFY(trigger_enabled(w->act_actions_ground_plane));
    QCOMPARE(view->tool, quint8(tool_ground_plane));

    // On silk the ground plane is not offered: the select tool takes the
    // clicks, and nothing is drawn on silk.
    w->layer_box->setCurrentIndex(layer_silk_top - layer_board);
    QVERIFY(!w->act_actions_ground_plane->isEnabled());
    QCOMPARE(view->tool, quint8(tool_select));
    QVERIFY(w->act_actions_select->isChecked());
    // The remembered tool has to change as well, or the board would still have the ground plane
    // noted as its last tool.
    QCOMPARE(int(last_tool_board), int(tool_select));
    // Four corners and a closing right click, the gesture that would draw an area if the old tool
    // were still at work.
    for (QPoint p : {QPoint(0, 0), QPoint(40000, 0), QPoint(40000, 40000), QPoint(0, 40000)})
        m.click(p);
    m.click({0, 0}, Qt::NoModifier, Qt::RightButton);
    QVERIFY(current_scene->object_list.isEmpty());
    QCOMPARE(view->undo_stack.count(), 0);

    // Back on copper the tool is offered again but not chosen for the user.
    w->layer_box->setCurrentIndex(layer_copper_bottom - layer_board);
    QVERIFY(w->act_actions_ground_plane->isEnabled());
    QCOMPARE(view->tool, quint8(tool_select));
}

void tst_tools_window::insert_component_takes_its_own_tool()
{
    shell_fixture shell;
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    win_main *w = shell.window.get();
    myGraphicsView *view = current_view;
    show_at_test_scale(view);
    view_mouse m(view);
    // A tool other than select is chosen first, so that its return after the dialog can be told
    // apart from a fall back to the default.
    QVERIFY(trigger_enabled(w->act_actions_rectangle));
    // While the library browser is open the add tool is on; it is never
    // remembered as the last one.
    bool add_checked = false;
    quint8 tool = 0, last_tool = 0;
    modal_script script;
    // The step runs while the trigger below is still waiting for the dialog. It copies the state
    // into locals and the checks come afterwards, because a failed QVERIFY inside the lambda would
    // leave just the lambda and not the test. Rejecting the dialog lets the trigger return.
    script.step([&](QWidget *modal) {
        add_checked = w->act_actions_add->isChecked();
        tool = view->tool;
        last_tool = last_tool_schematic;
        static_cast<QDialog *>(modal)->reject();
    });
    QVERIFY(trigger_enabled(w->act_actions_add));
    // Without this a dialog that never opened would leave the locals at their start values, and
    // the failures below would point at the wrong cause.
    QVERIFY(script.done());
    QCOMPARE(script.seen.first().class_name, QStringLiteral("win_add_component"));
    QVERIFY(add_checked);
    QCOMPARE(tool, quint8(tool_add));
    QCOMPARE(int(last_tool), int(tool_rectangle));
    // The browser cancelled, the rectangle tool is back and draws again.
    QCOMPARE(view->tool, quint8(tool_rectangle));
    QVERIFY(w->act_actions_rectangle->isChecked());
    // The checked button alone would not prove that the tool works again, so a rectangle is drawn
    // and must give one object and one step.
    m.drag({0, 0}, {40000, 40000});
    QCOMPARE(current_scene->object_list.size(), 1);
    QCOMPARE(view->undo_stack.count(), 1);
}

QTEST_MAIN(tst_tools_window)
#include "tst_tools_window.moc"
