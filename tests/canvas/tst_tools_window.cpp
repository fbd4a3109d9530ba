// The tools inside the real main window: the status bar's cursor
// read-outs, the canvas menus the window pops up, and the end of a drawn
// outline through the window's actions.

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "canvas/shell_hooks.h"
#include "canvas/snapping.h"
#include "design/object_data.h"
#include "design/units.h"
#include "edit_fixture.h"
#include "shell_fixture.h"
#include "tool_fixture.h"

namespace {
// Builds the expected label with the unit in force, so the comparison holds whichever unit the
// window has chosen.
QString x_text(qint32 v)
{
    return QStringLiteral("X = ") + length_to_text(v, current_unit);
}
QString y_text(qint32 v)
{
    return QStringLiteral("Y = ") + length_to_text(v, current_unit);
}
}  // namespace

class tst_tools_window : public QObject {
    Q_OBJECT

private slots:
    // The axis direction is a global that the tests switch, so it is put back both before and
    // after each of them.
    void init() { y_axis_is_up = false; }
    void cleanup() { y_axis_is_up = false; }

    void the_status_bar_shows_the_cursor();
    void dx_and_dy_follow_a_drawing_operation();
    void the_window_pops_up_its_menus();
    void a_right_click_finishes_the_outline();
    void a_new_board_origin_marks_the_board_modified();
};

void tst_tools_window::the_status_bar_shows_the_cursor()
{
    shell_fixture shell;
    // The window gets its layout and counts as visible, but nothing appears on the screen.
    shell.window->setAttribute(Qt::WA_DontShowOnScreen);
    shell.window->show();
    shell.open_project();
    y_axis_is_up = false;  // the window reads its preference (true) at start
    myGraphicsView *view = current_view;
    QVERIFY(view);
    show_at_test_scale(view);
    view_mouse m(view);
    win_main *w = shell.window.get();

    // No drawing operation is running, so only the absolute position is shown and DX and DY stay
    // empty.
    m.move({25000, -12500});
    QCOMPARE(w->x_label->text(), x_text(25000));
    QCOMPARE(w->y_label->text(), y_text(-12500));
    QVERIFY(w->dx_label->text().isEmpty());
    QVERIFY(w->dy_label->text().isEmpty());

    // Relative to the origin, and counting upward when the y axis is up.
    view->origin = QPoint(10000, 10000);
    // The origin was set as a plain field, so the mouse moves again before the labels are read. X
    // is 25000 - 10000 = 15000 and Y is -12500 - 10000 = -22500.
    m.move({25000, -12500});
    QCOMPARE(w->x_label->text(), x_text(15000));
    QCOMPARE(w->y_label->text(), y_text(-22500));
    y_axis_is_up = true;
    m.move({25000, -12500});
    // The sign turns after the origin is taken off: -22500 becomes 22500.
    QCOMPARE(w->y_label->text(), y_text(22500));

    // The unsnapped position: between grid points the read-out is not snapped.
    view->origin = QPoint();
    y_axis_is_up = false;
    view->set_tool(tool_polyline);
    // A pixel has whole coordinates, so the scene point under it may differ slightly from 1250,
    // 750. Going to the pixel and back gives the position the window really receives.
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
    m.click({10000, 10000});
    m.move({30000, 10000});
    // Measured from the click at 10000, 10000: 30000 - 10000 = 20000 across and nothing down.
    QCOMPARE(w->dx_label->text(), dx(20000));
    QCOMPARE(w->dy_label->text(), dy(0));
    m.move({10000, -10000});
    // Still measured from the click and not from the previous move: 10000 - 10000 = 0 and -10000 -
    // 10000 = -20000.
    QCOMPARE(w->dx_label->text(), dx(0));
    QCOMPARE(w->dy_label->text(), dy(-20000));
    // With the y axis up DY is positive above the last click.
    y_axis_is_up = true;
    m.move({10000, -10000});
    QCOMPARE(w->dy_label->text(), dy(20000));
    // Once the operation has ended, the next move must empty both labels instead of leaving the
    // last distance standing.
    view->escape();
    m.move({20000, 20000});
    QVERIFY(w->dx_label->text().isEmpty());
    QVERIFY(w->dy_label->text().isEmpty());

    // Tools that draw nothing show no DX and DY, even while measuring.
    view->set_tool(tool_ruler);
    m.click({0, 0});
    m.move({20000, 0});
    // Shows that a measurement is really running, so the empty label below is not just the result
    // of nothing being in progress.
    QVERIFY(placement_pending);
    QVERIFY(w->dx_label->text().isEmpty());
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
    // With its corner at -5000, -5000 and sides of 10000 the box is centred on 0, 0, where the
    // right click goes.
    box->point1 = QPoint(-5000, -5000);
    box->width = box->height = 10000;
    box->fillpolygon = 1;
    myGraphicsScene *scene = current_scene;
    scene->insert_object(box);
    box->update_geometry();

    view->set_tool(tool_select);
    m.click({0, 0}, Qt::NoModifier, Qt::RightButton);
    QVERIFY(w->selection_popup_menu->isVisible());
    // The menu opens at the cursor. The pixel is relative to the viewport, while a menu's position
    // is in screen coordinates, so it has to be mapped.
    QCOMPARE(w->selection_popup_menu->pos(), m.port()->mapToGlobal(m.pixel({0, 0})));
    // Closed before the next tool is tried, so that the two menus are never open together.
    w->selection_popup_menu->hide();

    // A running wire offers the route menu.
    view->set_tool(tool_connection);
    // This click starts the wire. Without it the right click would not meet a running operation.
    m.click({20000, 0});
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
    // Started through the action and not with set_tool, so that the window's own path to the tool
    // is covered and the undo text can be compared with the action's text.
    w->act_actions_polyline->trigger();
    QCOMPARE(view->tool, quint8(tool_polyline));
    m.click({0, 0});
    m.click({10000, 0});
    m.click({10000, 10000});
    // The right click only ends the outline. Its position 0, 20000 is not added, so three points
    // remain from the three left clicks.
    m.click({0, 20000}, Qt::NoModifier, Qt::RightButton);
    QVERIFY(!placement_pending);
    QCOMPARE(current_scene->object_list.size(), 1);
    QCOMPARE(current_scene->object_list.first()->points, (QVector<QPoint>{{0, 0}, {10000, 0}, {10000, 10000}}));
    QCOMPARE(view->undo_stack.count(), 1);
    QCOMPARE(view->undo_stack.text(0), w->act_actions_polyline->text());
    // The window puts "Undo " before the text of the top command.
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
    // Read after the change of document, because current_view then points to the board.
    myGraphicsView *board = current_view;
    QVERIFY(board && !board->is_schematic);
    show_at_test_scale(board);
    view_mouse m(board);
    w->act_actions_set_origin->trigger();
    QCOMPARE(board->tool, quint8(tool_set_origin));
    // Choosing the tool alone must not count as a change, so the mark found at the end can only
    // come from the click.
    QVERIFY(!w->document_is_modified(board));
    m.click({20000, 10000});
    QCOMPARE(board->origin, QPoint(20000, 10000));
    // The origin is stored with the board, outside the undo history.
    QCOMPARE(board->undo_stack.count(), 0);
    // The undo stack is empty, so the modified state cannot be derived from it and has to be
    // recorded separately.
    QVERIFY(w->document_is_modified(board));
}

QTEST_MAIN(tst_tools_window)
#include "tst_tools_window.moc"
