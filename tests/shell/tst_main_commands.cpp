// The main window's tool, mode, key, undo and edit commands on the real
// window: the tool each action chooses, drag and move mode with Space, the
// node-edit layers, Esc, the pan and zoom keys, Select All, Undo and Redo
// with their texts and the modified marks, the edit-tool pop-ups, and the
// numbering and title-block services the canvas asks for.

#include <QtTest>

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include "canvas/edits/clipboard_lists.h"
#include "canvas/edits/win_move_to.h"
#include "canvas/tools/numbering.h"
#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "dialogs/layout_length.h"
#include "dialogs/my_undo_view.h"
#include "dialogs/win_undo_redo_history.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell/wire_pen_width.h"
#include "shell_fixture.h"

namespace {

// Reads the texts in the present tab order, so after a moveTab the expected list has to follow the
// new order. The pointer is tested on each pass, so a window without a tab widget gives an empty
// list.
QStringList tab_texts(win_main *w)
{
    QStringList texts;
    for (int i = 0; w->tab_widget && i < w->tab_widget->count(); ++i)
        texts << w->tab_widget->tabText(i);
    return texts;
}

// Lists the entries in menu order, disabled ones included. The pop-up tests call it after
// aboutToShow, when the entries for the hovered objects are in place.
QStringList menu_texts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

// Renders an icon at one fixed size so that two icons can be compared pixel by pixel. pixmap()
// takes the normal, unchecked picture here, so an action's enabled or checked state does not
// change the result.
QImage icon_image(const QIcon &icon)
{
    return icon.pixmap(16).toImage();
}

// Goes through icon_image as the action icons do, so both sides of a comparison have the same size
// and the same rendering.
QImage resource_image(const char *name)
{
    return icon_image(QIcon(QStringLiteral(":/Resources/") + QLatin1String(name)));
}

using action_member = QAction *win_main::*;

// Appends straight to the view's list, without a drawing command or an undo step. That is enough
// for the ident search, which next_free_ident tests. The component is not deleted here.
myComponent *add_component(myGraphicsView *view, const QString &ident)
{
    auto *component = new myComponent;
    component->ident = ident;
    view->components.append(component);
    return component;
}

// Puts an object with a chosen number straight into the scene, past the drawing commands. A test
// can so build gaps, such as pads 1 and 3 with 2 left free.
object_data *add_numbered(myGraphicsScene *scene, quint8 kind, qint32 number)
{
    auto *object = new object_data(kind);
    object->number = number;
    scene->insert_object(object);
    return object;
}

}  // namespace

// addColumn and QFETCH carry the member pointer through Qt's meta-type system, which needs this
// declaration. It has to stand at global scope and before the first use of the type as a column.
Q_DECLARE_METATYPE(action_member)

class tst_main_commands : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup by name around every test function, and around each data row
    // too. The other slots are the tests and run in the order they are declared.
    void init();
    void cleanup();

    // A slot whose name ends in _data is no test: it fills the table for the slot of the same name
    // without the suffix, which then runs once for each row.
    void tools_data();
    void tools();
    void space_toggles_drag_and_move();
    void refused_mode_changes();
    void node_edit_layers();
    void keys_with_nothing_open();
    void pan_and_zoom_keys();
    void escape_ends_the_operation();
    void select_all();
    void undo_texts_and_marks();
    void marks_survive_rename_and_move();
    void saved_state_and_undo_back();
    void info_undo_and_paste();
    void info_edit_actions_follow_the_editor();
    void zoom_box_takes_typed_input();
    void clean_up_question();
    void edit_node_popup_data();
    void edit_node_popup();
    void edit_component_popup();
    void connection_exit_and_sketch_mode();
    void next_free_ident_data();
    void next_free_ident();
    void first_free_numbers();
    void hit_list_count();
    void sheet_title_fields();
    void wire_pen_width();
    void edit_position_and_history_dialogs();

private:
    // Owns the window and the files opened in it. A new one is made for each test and row, so no
    // test depends on a document another one left open.
    std::unique_ptr<shell_fixture> shell;
    // Borrowed from shell; valid only between init and cleanup.
    win_main *w = nullptr;
};

// Shows the window and waits until it is exposed, because the tests send it keys, give widgets the
// focus and force paints. If the wait fails, QtTest does not run the test function that would
// follow.
void tst_main_commands::init()
{
    shell = std::make_unique<shell_fixture>();
    w = shell->window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

// Destroys the fixture first and then clears w, which would otherwise point to a window that is
// gone.
void tst_main_commands::cleanup()
{
    shell.reset();
    w = nullptr;
}

void tst_main_commands::tools_data()
{
    QTest::addColumn<QString>("file");
    // The table is filled before init has made a window, and each row gets a window of its own. A
    // row therefore can't hold a QAction pointer; it holds the member, and tools() applies it to
    // the window of the moment.
    QTest::addColumn<action_member>("action");
    QTest::addColumn<int>("tool");
    const struct {
        const char *file;
        action_member action;
        int tool;
    } rows[] = {
        {"sheet", &win_main::act_actions_select, 0},
        {"sheet", &win_main::act_actions_edit_node, 1},
        {"sheet", &win_main::act_actions_zoom, 2},
        {"sheet", &win_main::act_actions_hand, 3},
        {"sheet", &win_main::act_actions_connection, 4},
        {"sheet", &win_main::act_actions_polyline, 5},
        {"sheet", &win_main::act_actions_polygon, 6},
        {"sheet", &win_main::act_actions_circle, 7},
        {"sheet", &win_main::act_actions_rectangle, 8},
        {"sheet", &win_main::act_actions_text, 9},
        {"symbol", &win_main::act_actions_pin, 10},
        {"footprint", &win_main::act_actions_padvia, 11},
        {"sheet", &win_main::act_actions_port, 12},
        {"board", &win_main::act_actions_set_origin, 14},
        {"sheet", &win_main::act_actions_ruler, 15},
        {"sheet", &win_main::act_actions_add_power, 16},
        {"sheet", &win_main::act_actions_edit_component, 17},
        {"board", &win_main::act_actions_ground_plane, 18},
    };
    // The tag joins file and tool number, for example "board 14", so a failing row names both. The
    // pairs have to stay distinct for that.
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(row.file).arg(row.tool)))
            << QString::fromLatin1(row.file) << row.action << row.tool;
}

// Opens a file in which the row's tool is available, triggers the action and compares the view's
// tool, the check mark and the remembered tool. It ends with Select, which has to bring the view
// back to tool 0 from each of the others.
void tst_main_commands::tools()
{
    QFETCH(QString, file);
    QFETCH(action_member, action);
    QFETCH(int, tool);
    if (file == "symbol")
        shell->open_symbol();
    else if (file == "footprint")
        shell->open_footprint();
    else
        shell->open_project();
    // "sheet" and "board" both open the project; its tabs are the sheet at 0, the board at 1 and
    // the Info document at 2. Only the board rows have to change tab.
    if (file == "board")
        w->tab_widget->setCurrentIndex(1);
    // Applies the row's member pointer to the window that init made for this row.
    QAction *act = w->*action;
    QVERIFY(act->isEnabled());
    QVERIFY(trigger_enabled(act));
    QCOMPARE(int(current_view->tool), tool);
    QVERIFY(act->isChecked());
    // The tool is remembered for the document's kind.
    QCOMPARE(int(current_view->is_schematic ? last_tool_schematic : last_tool_board), tool);
    QVERIFY(trigger_enabled(w->act_actions_select));
    QCOMPARE(int(current_view->tool), 0);
}

// Follows the mode through three places that must agree: the drag_mode flag, the checked menu
// entry and the icon of the Select action, blue for drag and red for move. Two presses of Space
// have to end where they began.
void tst_main_commands::space_toggles_drag_and_move()
{
    shell->open_project();
    QVERIFY(drag_mode);
    QVERIFY(w->act_actions_mode_drag->isChecked());
    QCOMPARE(icon_image(w->act_actions_select->icon()), resource_image("cursor_blue.png"));
    QTest::keyClick(w, Qt::Key_Space);
    QVERIFY(!drag_mode);
    QVERIFY(w->act_actions_mode_move->isChecked());
    QCOMPARE(icon_image(w->act_actions_select->icon()), resource_image("cursor_red.png"));
    QTest::keyClick(w, Qt::Key_Space);
    QVERIFY(drag_mode);
    QVERIFY(w->act_actions_mode_drag->isChecked());
    QCOMPARE(icon_image(w->act_actions_select->icon()), resource_image("cursor_blue.png"));
    // From the menu as well.
    QVERIFY(trigger_enabled(w->act_actions_mode_move));
    QVERIFY(!drag_mode);
    QVERIFY(trigger_enabled(w->act_actions_mode_drag));
    QVERIFY(drag_mode);
}

// Sets placement_pending by hand in place of a real unfinished move. The refusal depends on the
// tool as well: the same flag stops the change under Select and lets it pass under Polyline.
void tst_main_commands::refused_mode_changes()
{
    shell->open_project();
    // A move of the select tool is pending: the modes stay as they are,
    // check marks and icons included.
    placement_pending = true;
    QTest::keyClick(w, Qt::Key_Space);
    QVERIFY(drag_mode);
    // The action is expected to be enabled and to run; it is the mode that must not change. A
    // checkable action takes the check mark when it is triggered, so a refusal also has to give
    // the mark back to the old mode, which the checks below look at.
    QVERIFY(trigger_enabled(w->act_actions_mode_move));
    QVERIFY(drag_mode);
    QVERIFY(w->act_actions_mode_drag->isChecked());
    QVERIFY(!w->act_actions_mode_move->isChecked());
    QCOMPARE(icon_image(w->act_actions_select->icon()), resource_image("cursor_blue.png"));
    QVERIFY(trigger_enabled(w->act_actions_edit_node_active_layer));
    QVERIFY(node_edit_all_layers);
    QVERIFY(w->act_actions_edit_node_all_layers->isChecked());
    // Taken back by hand before the tool changes, so that Polyline is chosen with nothing pending.
    // The flag is set again once that tool is running.
    placement_pending = false;

    // With another tool running, the mode may change.
    QVERIFY(trigger_enabled(w->act_actions_polyline));
    placement_pending = true;
    QVERIFY(trigger_enabled(w->act_actions_mode_move));
    QVERIFY(!drag_mode);
    // Ends the pretended operation before cleanup takes the window down.
    current_view->escape();
}

// The Edit Node icon tells which layers can be edited: chart_line.png for all layers, the state at
// the start, and chart_line2.png for the active layer only. Flag, check mark and icon are followed
// there and back.
void tst_main_commands::node_edit_layers()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(1);
    QCOMPARE(icon_image(w->act_actions_edit_node->icon()), resource_image("chart_line.png"));
    QVERIFY(trigger_enabled(w->act_actions_edit_node_active_layer));
    QVERIFY(!node_edit_all_layers);
    QVERIFY(w->act_actions_edit_node_active_layer->isChecked());
    QCOMPARE(icon_image(w->act_actions_edit_node->icon()), resource_image("chart_line2.png"));
    QVERIFY(trigger_enabled(w->act_actions_edit_node_all_layers));
    QVERIFY(node_edit_all_layers);
    QCOMPARE(icon_image(w->act_actions_edit_node->icon()), resource_image("chart_line.png"));
}

// Opens no file, so commands and keys run without a document behind them. They have to come
// through without a crash and without changing the mode or the file type.
void tst_main_commands::keys_with_nothing_open()
{
    QCOMPARE(file_type, quint8(file_none));
    for (int key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                    Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(w, Qt::Key(key));
    // Space was pressed once. Had it toggled the mode as it does in a project, drag_mode would be
    // false here.
    QVERIFY(drag_mode);
    QVERIFY(w->act_actions_mode_drag->isChecked());
    // The results are left unused on purpose: an action may be enabled or not with nothing open.
    // What counts is that triggering it does no harm and opens no file.
    for (QAction *action :
         {w->act_edit_undo, w->act_edit_redo, w->act_edit_select_all, w->act_edit_paste, w->act_actions_zoom_to_all,
          w->act_connection_exit, w->act_edit_ground_planes_sketch_mode_on})
        trigger_enabled(action);
    QCOMPARE(file_type, quint8(file_none));
}

// Each key is checked together with its opposite. Panning has to return to the exact scroll value,
// zooming to the same scale within rounding.
void tst_main_commands::pan_and_zoom_keys()
{
    shell->open_project();
    myGraphicsView *view = current_view;
    view->setFocus();
    const int scroll = view->verticalScrollBar()->value();
    QTest::keyClick(w, Qt::Key_Down);
    QVERIFY(view->verticalScrollBar()->value() > scroll);
    QTest::keyClick(w, Qt::Key_Up);
    QCOMPARE(view->verticalScrollBar()->value(), scroll);
    const int across = view->horizontalScrollBar()->value();
    QTest::keyClick(w, Qt::Key_Right);
    QVERIFY(view->horizontalScrollBar()->value() > across);
    QTest::keyClick(w, Qt::Key_Left);
    QCOMPARE(view->horizontalScrollBar()->value(), across);

    const double scale = view->transform().m11();
    QTest::keyClick(w, Qt::Key_PageUp);
    // One step of Page Up multiplies the scale by 1.25, and Page Down divides by the same factor.
    // QCOMPARE on doubles already allows a tiny relative difference; the way back states its own
    // limit of one part in 10^9.
    QCOMPARE(view->transform().m11(), scale * 1.25);
    QTest::keyClick(w, Qt::Key_PageDown);
    QVERIFY(qAbs(view->transform().m11() - scale) < scale * 1e-9);

    // On an Info document the keys do nothing to the drawing.
    w->tab_widget->setCurrentIndex(2);
    const double before = sheet_views.first()->transform().m11();
    // On the Info tab the two zoom actions are disabled, while Pan Down stays enabled and runs.
    // The scale is read from the first sheet, the same view as before, since the Info document is
    // now the current one.
    QVERIFY(!trigger_enabled(w->act_mainwindow_zoom_in));
    QVERIFY(!trigger_enabled(w->act_mainwindow_zoom_out));
    QVERIFY(trigger_enabled(w->act_mainwindow_panDown));
    QCOMPARE(sheet_views.first()->transform().m11(), before);
    // Back on the drawing, Page Up zooms again.
    w->tab_widget->setCurrentIndex(0);
    QTest::keyClick(w, Qt::Key_PageUp);
    QCOMPARE(view->transform().m11(), before * 1.25);
}

// Here a real click with the ruler makes placement_pending true, unlike refused_mode_changes,
// which sets the flag itself. Esc has to end the measurement but not the choice of tool.
void tst_main_commands::escape_ends_the_operation()
{
    shell->open_project();
    QVERIFY(trigger_enabled(w->act_actions_ruler));
    QVERIFY(click_on_view(QPoint(0, 0)));
    QVERIFY(placement_pending);
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!placement_pending);
    // The tool stays chosen.
    QCOMPARE(current_view->tool, quint8(tool_ruler));
}

void tst_main_commands::select_all()
{
    shell->open_project();
    draw_wire(QPoint(0, 0), QPoint(20000, 0));
    draw_text(QStringLiteral("a"), QPoint(0, 10000));
    // Drawing leaves nothing selected, so the two objects counted below come from Select All
    // alone.
    QVERIFY(current_view->selected_objects.isEmpty());
    // The paint after the drawing enables Select All.
    current_view->viewport()->repaint();
    QVERIFY(trigger_enabled(w->act_edit_select_all));
    QCOMPARE(current_view->selected_objects.size(), 2);
    // Painting has to be on again after the command; a view left with updates disabled would no
    // longer redraw. The undo test checks the same.
    QVERIFY(current_view->updatesEnabled());
    // The selection is kept twice, in the view's list and as a mark on each object. The size above
    // checks the first, this loop the second.
    for (const object_data *object : current_scene->object_list)
        QVERIFY(object->selected);
}

// Follows one edit through undo and redo, then adds an edit on a second document. The star on a
// tab belongs to that document alone, while the window counts as modified as long as one document
// is.
void tst_main_commands::undo_texts_and_marks()
{
    shell->open_project();
    QVERIFY(!w->act_edit_undo->isEnabled());
    QVERIFY(!w->act_edit_redo->isEnabled());
    w->tab_widget->setCurrentIndex(1);
    object_data *pad = draw_pad(1, QPoint(0, 0));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1*", "Info 1"}));
    QVERIFY(w->isWindowModified());
    QVERIFY(w->act_edit_undo->isEnabled());
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Insert Pad/Via"));
    QVERIFY(!w->act_edit_redo->isEnabled());

    // Undo through the command: the selection goes first, the mark with the step.
    pad->set_selected(1);
    QVERIFY(trigger_enabled(w->act_edit_undo));
    QVERIFY(current_view->selected_objects.isEmpty());
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1", "Info 1"}));
    QVERIFY(!w->isWindowModified());
    QVERIFY(!w->act_edit_undo->isEnabled());
    QVERIFY(w->act_edit_redo->isEnabled());
    QCOMPARE(w->act_edit_redo->text(), QStringLiteral("Redo Insert Pad/Via"));
    QVERIFY(current_view->updatesEnabled());
    QVERIFY(trigger_enabled(w->act_edit_redo));
    QCOMPARE(tab_texts(w).at(1), QStringLiteral("Board 1*"));
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Insert Pad/Via"));

    // Edits on two documents: undoing one keeps the window modified.
    w->tab_widget->setCurrentIndex(0);
    // On a drawing the text is "Undo " plus the name of the step, so with nothing to undo the
    // trailing space remains. An Info document shows plain "Undo" without it, as
    // info_undo_and_paste expects.
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo "));
    QVERIFY(!w->act_edit_undo->isEnabled());
    draw_text(QStringLiteral("t"), QPoint(0, 0));
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1*", "Board 1*", "Info 1"}));
    // Goes in as a shortcut this time, so the key binding is tested along with the command. Only
    // the sheet loses its star; the pad on the board keeps the window modified.
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Board 1*", "Info 1"}));
    QVERIFY(w->isWindowModified());
    QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(tab_texts(w).at(0), QStringLiteral("Schematic 1*"));
}

// The star has to stay with the document and not with a tab position or a tab text. The board is
// edited, renamed, moved behind Info and left for other tabs, and must still be the only one
// marked.
void tst_main_commands::marks_survive_rename_and_move()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(1);
    draw_pad(1, QPoint(0, 0));
    // A new name and another place for the edited board.
    board_view->name = QStringLiteral("Main board");
    // Setting the name alone does not touch the tab; this call writes the new text together with
    // the star.
    w->update_modified_marks();
    w->tab_widget->tabBar()->moveTab(1, 2);
    w->tab_widget->setCurrentWidget(text_documents.first());
    w->tab_widget->setCurrentIndex(0);
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1", "Info 1", "Main board*"}));
    QVERIFY(w->isWindowModified());
    // The script has to be ready before the command is triggered, because a modal box holds up the
    // trigger until it is answered. Cancel must stop the closing, so the project is still open
    // afterwards.
    modal_script script;
    script.button(QStringLiteral("&Cancel"));
    QVERIFY(trigger_enabled(w->act_file_close));
    QVERIFY(script.done());
    QCOMPARE(file_type, quint8(file_project));
}

// Compares the modified state with the last save and not with an empty history: edit, save, edit,
// undo has to end unmodified, and a redo from there has to end modified.
void tst_main_commands::saved_state_and_undo_back()
{
    shell->open_project();
    const QString path = QDir::currentPath() + QStringLiteral("/p.tvn");
    draw_text(QStringLiteral("one"), QPoint(0, 0));
    QVERIFY(w->save_to_file(path));
    QVERIFY(!w->isWindowModified());
    // Saving leaves nothing to undo: the step for "one" can't be taken back any more. The next
    // undo can therefore only reach the saved state, never go behind it.
    QVERIFY(!w->act_edit_undo->isEnabled());
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo "));
    QCOMPARE(tab_texts(w).at(0), QStringLiteral("Schematic 1"));
    // An edit after the save, and its undo back to the saved state.
    draw_text(QStringLiteral("two"), QPoint(0, 10000));
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Insert Text"));
    QVERIFY(trigger_enabled(w->act_edit_undo));
    QVERIFY(!w->isWindowModified());
    QCOMPARE(tab_texts(w).at(0), QStringLiteral("Schematic 1"));
    // Redoing it goes away from the saved state again.
    QVERIFY(trigger_enabled(w->act_edit_redo));
    QVERIFY(w->isWindowModified());

    // A symbol file follows its one history.
    shell->open_symbol();
    // The project was modified just before, but the symbol file starts clear of that.
    QVERIFY(!w->isWindowModified());
    draw_text(QStringLiteral("s"), QPoint(0, 0));
    QVERIFY(w->isWindowModified());
    QVERIFY(trigger_enabled(w->act_edit_undo));
    QVERIFY(!w->isWindowModified());
}

// On an Info tab the window's Undo, Redo and Paste act on the text editor and its own history. The
// sheet's undo stack must stay empty throughout.
void tst_main_commands::info_undo_and_paste()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(2);
    QTextEdit *editor = current_text_editor();
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QCOMPARE(tab_texts(w).at(2), QStringLiteral("Info 1*"));
    QVERIFY(w->act_edit_undo->isEnabled());
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo"));
    QVERIFY(trigger_enabled(w->act_edit_undo));
    // The three typed letters go in one undo step, as a text document joins typing that runs on.
    // One Undo so empties the editor and clears the star.
    QCOMPARE(editor->toPlainText(), QString());
    QVERIFY(!w->isWindowModified());
    QVERIFY(w->act_edit_redo->isEnabled());
    QVERIFY(trigger_enabled(w->act_edit_redo));
    QCOMPARE(editor->toPlainText(), QStringLiteral("abc"));
    // Paste goes into the editor.
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    QVERIFY(trigger_enabled(w->act_edit_paste));
    QCOMPARE(editor->toPlainText(), QStringLiteral("abcXY"));
    // The sheet's history is not touched.
    QCOMPARE(sheet_views.first()->undo_stack.count(), 0);
}

// Cut, Copy and Paste change their source with the tab: the sheet's selected objects there, the
// editor's selected text and the clipboard here. The test goes from sheet to Info and back, and
// checks on the way that editing keys reach the editor and not the window.
void tst_main_commands::info_edit_actions_follow_the_editor()
{
    shell->open_project();
    // A selection on the sheet enables Cut and Copy there.
    object_data *text = draw_text(QStringLiteral("R1"), QPoint(0, 0));
    text->set_selected(1);
    // set_selected marks the object; change_selection then brings the edit actions into line with
    // the selection.
    w->change_selection();
    QVERIFY(w->act_edit_cut->isEnabled() && w->act_edit_copy->isEnabled());
    // Emptied so that Paste is off at first on the Info tab; otherwise the text of an earlier copy
    // would enable it.
    QApplication::clipboard()->clear();

    // The Info document follows its editor's selection and the clipboard.
    w->tab_widget->setCurrentIndex(2);
    QTextEdit *editor = current_text_editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("first line"));
    QVERIFY(!w->act_edit_cut->isEnabled());
    QVERIFY(!w->act_edit_copy->isEnabled());
    QVERIFY(!w->act_edit_paste->isEnabled());
    // Ctrl+A selects the editor's text; Save As, the window's Ctrl+A, does not run.
    modal_script script;
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("first line"));
    QVERIFY(w->act_edit_cut->isEnabled() && w->act_edit_copy->isEnabled());
    QVERIFY(trigger_enabled(w->act_edit_copy));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first line"));
    QVERIFY(w->act_edit_paste->isEnabled());
    // Ctrl+End moves the cursor and so drops the selection, which turns Copy off. Paste follows
    // the clipboard and not the selection, so it needs the separate clear below.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(!w->act_edit_copy->isEnabled());
    QApplication::clipboard()->clear();
    QVERIFY(!w->act_edit_paste->isEnabled());
    // The script was given no steps and only records. An empty list shows that no modal window,
    // such as the one for Save As, came up during the keys above.
    QVERIFY(script.seen.isEmpty());

    // Page Down pages the editor and leaves the drawing's scale alone.
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(editor, Qt::Key_Return);
    // The 200 new lines make the text longer than the editor, and starting at the top leaves Page
    // Down room to scroll. Cursor and scroll bar must both move; the sheet's scale must not.
    editor->moveCursor(QTextCursor::Start);
    const int line = editor->textCursor().blockNumber();
    const double scale = sheet_views.first()->transform().m11();
    QTest::keyClick(editor, Qt::Key_PageDown);
    QVERIFY(editor->textCursor().blockNumber() > line);
    QVERIFY(editor->verticalScrollBar()->value() > 0);
    QTest::keyClick(editor, Qt::Key_PageUp);
    QCOMPARE(editor->textCursor().blockNumber(), line);
    QCOMPARE(sheet_views.first()->transform().m11(), scale);

    // Back on the sheet, its own selection decides again.
    w->tab_widget->setCurrentIndex(0);
    // Whether the sheet kept its selection while Info was shown is left open. The two actions only
    // have to agree with whatever is selected now.
    const bool selected = !current_view->selected_objects.isEmpty();
    QCOMPARE(w->act_edit_cut->isEnabled(), selected);
    QCOMPARE(w->act_edit_copy->isEnabled(), selected);
}

// Typing in the zoom box must not set off the window's shortcuts, many of which use the same keys.
// The test watches every action of the window while it sends those keys, then types a scale and
// confirms it.
void tst_main_commands::zoom_box_takes_typed_input()
{
    shell->open_project();
    myGraphicsView *view = current_view;
    // Gives Delete, Backspace and Ctrl+X something to act on: a key that got past the box would
    // remove this text or its selection, which is checked after the loop.
    object_data *text = draw_text(QStringLiteral("R1"), QPoint(0, 0));
    text->set_selected(1);
    w->change_selection();
    QVERIFY(w->act_edit_delete->isEnabled());

    QTest::mouseClick(zoom_box->lineEdit(), Qt::LeftButton);
    QWidget *focus = QApplication::focusWidget();
    // A click in an editable combo box may leave the focus on the box or on its line edit, so
    // either is accepted.
    QVERIFY(focus == zoom_box || focus == zoom_box->lineEdit());

    // The keys that edit text stay in the box: none of the window's actions runs.
    QList<QAction *> actions = w->findChildren<QAction *>();
    // One spy for each action, in the same order as actions, so that one index finds both. They
    // are held by pointer because a QSignalSpy can't be copied.
    QList<QSharedPointer<QSignalSpy>> spies;
    for (QAction *action : actions)
        spies << QSharedPointer<QSignalSpy>::create(action, &QAction::triggered);
    modal_script script;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_Backspace, Qt::NoModifier},
        {Qt::Key_Left, Qt::NoModifier},
        {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier},
        // The list's keys last: choosing an entry gives the drawing the focus back.
        {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Down, Qt::NoModifier},
    };
    for (const auto &key : keys) {
        // Asks for the focus widget anew for each key, since an earlier key may have moved the
        // focus. All spies are read after each key, so a failure names the very key and the action
        // it ran.
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        for (int i = 0; i < actions.size(); ++i)
            QVERIFY2(spies[i]->isEmpty(),
                     qPrintable(QStringLiteral("key %1 ran \"%2\"")
                                    .arg(QKeySequence(key.key | int(key.modifiers)).toString(), actions[i]->text())));
    }
    QVERIFY(script.seen.isEmpty());
    QCOMPARE(view->selected_objects.size(), 1);
    QVERIFY(view->scene->object_list.contains(text));

    // Typing 150 and Enter sets the scale; the drawing has the focus again.
    QTest::mouseClick(zoom_box->lineEdit(), Qt::LeftButton);
    // Selects the old text so that the digits replace it. Without this, "150" would be added to
    // the percentage already shown.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150"));
    QCOMPARE(zoom_box->currentText(), QStringLiteral("150"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // zoom_base is the scale shown as 100%, so 150 has to give 1.5 times that value. Enter also
    // rewrites the text with its percent sign.
    QVERIFY(qAbs(view->transform().m11() - 1.5 * zoom_box->zoom_base) < 1e-12);
    QCOMPARE(zoom_box->currentText(), QStringLiteral("150%"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
    QVERIFY(script.seen.isEmpty());
}

// Clean Up asks about the via in a message box. While the box is open the test measures where both
// lie on the screen, then leaves with Exit, after which the via must still be there.
void tst_main_commands::clean_up_question()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(1);
    myGraphicsView *board = current_view;
    object_data *via = draw_via(QPoint(0, 0));
    QRect selection_on_screen;
    QRect box_geometry;
    modal_script script;
    // The measuring is done inside the step because the box, and the selection it asks about, are
    // there only while the command waits for an answer. The results go into the two rectangles
    // above, captured by reference, to be checked after the command has returned.
    script.step([&](QWidget *modal) {
        // The selection is turned from scene to viewport and then to screen coordinates.
        // frameGeometry() of the box is in screen coordinates too and includes the frame, so the
        // two rectangles can be compared.
        const QRectF shown = board->mapFromScene(QRectF(board->selection_rect(false))).boundingRect();
        selection_on_screen = QRect(board->viewport()->mapToGlobal(shown.topLeft().toPoint()), shown.size().toSize());
        box_geometry = modal->frameGeometry();
        for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
            if (b->text() == QLatin1String("&Exit"))
                b->click();
    });
    QVERIFY(trigger_enabled(w->act_documents_clean_up));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(script.seen.first().title, QStringLiteral("Ardvin"));
    QCOMPARE(script.seen.first().text, QStringLiteral("Clean Up?"));
    // The box leaves the candidate it asks about in sight.
    QVERIFY(!selection_on_screen.isEmpty());
    // Only of use with the check above: a rectangle without any size could pass as not covered and
    // show nothing.
    QVERIFY2(!box_geometry.intersects(selection_on_screen),
             qPrintable(QStringLiteral("box %1,%2 %3x%4 over the via at %5,%6")
                            .arg(box_geometry.x())
                            .arg(box_geometry.y())
                            .arg(box_geometry.width())
                            .arg(box_geometry.height())
                            .arg(selection_on_screen.x())
                            .arg(selection_on_screen.y())));
    // The zoom text shows the scale the clean-up left.
    QCOMPARE(zoom_box->currentText(),
             QString::number(board->transform().m11() * 100 / zoom_box->zoom_base, 'f', 0) + QLatin1Char('%'));
    QVERIFY(board->scene->object_list.contains(via));
}

// An entry is offered only where it can be carried out. A vertex can be deleted while enough
// points remain: a polyline needs 2, a polygon or ground plane 3. So a polygon with 4 points
// offers Delete Node, and one with 3 offers nothing. Away from a vertex the entry is Insert Node.
void tst_main_commands::edit_node_popup_data()
{
    QTest::addColumn<QString>("hover");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("on_vertex");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("wire and its node") << "wire+node" << 0 << false << QStringList{"Delete Node"};
    QTest::newRow("wire only") << "wire" << 0 << false << QStringList{"Insert Node"};
    QTest::newRow("2-point polyline, vertex") << "polyline" << 2 << true << QStringList{};
    QTest::newRow("3-point polyline, vertex") << "polyline" << 3 << true << QStringList{"Delete Node"};
    QTest::newRow("polyline, segment") << "polyline" << 2 << false << QStringList{"Insert Node"};
    QTest::newRow("3-point polygon, vertex") << "polygon" << 3 << true << QStringList{};
    QTest::newRow("4-point polygon, vertex") << "polygon" << 4 << true << QStringList{"Delete Node"};
    QTest::newRow("polygon, segment") << "polygon" << 3 << false << QStringList{"Insert Node"};
    QTest::newRow("4-point ground plane, vertex") << "plane" << 4 << true << QStringList{"Delete Node"};
    QTest::newRow("3-point ground plane, vertex") << "plane" << 3 << true << QStringList{};
    QTest::newRow("nothing") << "" << 0 << false << QStringList{};
}

// Sets the view's hover pointers by hand, as if the mouse were over the objects, and reads the
// entries the menu gets. The objects are locals and never enter the scene.
void tst_main_commands::edit_node_popup()
{
    QFETCH(QString, hover);
    QFETCH(int, points);
    QFETCH(bool, on_vertex);
    QFETCH(QStringList, entries);
    shell->open_project();
    w->tab_widget->setCurrentIndex(1);
    object_data wire(kind_wire);
    node_data node;
    // The wire rows and the empty row also end up with kind_groundplane, but their shape has no
    // points and is not made the hovered one.
    const quint8 kind = hover == "polyline" ? kind_polyline : hover == "polygon" ? kind_polygon : kind_groundplane;
    object_data shape(kind);
    // Makes a zigzag, so that neighbouring points never coincide: 4 points give (0,0),
    // (1000,1000), (2000,0) and (3000,1000).
    for (int i = 0; i < points; ++i)
        shape.points << QPoint(i * 1000, i % 2 * 1000);
    // "wire" and "wire+node" both pass this test; only the second also sets the node, which turns
    // Insert Node into Delete Node.
    if (hover.startsWith("wire"))
        current_view->hover_wire = &wire;
    if (hover == "wire+node")
        current_view->hover_node = &node;
    if (hover == "polyline" || hover == "polygon" || hover == "plane") {
        current_view->hover_shape = &shape;
        current_view->hover_on_vertex = on_vertex;
    }
    // Emitting the signal by hand has the menu filled without opening it, so no pop-up waits for a
    // mouse.
    emit w->edit_node_popup_menu->aboutToShow();
    QCOMPARE(menu_texts(w->edit_node_popup_menu), entries);
    // The view must not keep pointers to the locals above once they are gone.
    current_view->clear_hover();
}

// An ident or a value offers the two rotations, a pad offers Properties, and hovering both kinds
// joins the entries. The menu is filled anew for each aboutToShow: the lists have to match
// exactly, with nothing left from the time before.
void tst_main_commands::edit_component_popup()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(1);
    object_data ident(kind_ident), pad(kind_pad);
    current_view->hover_ident = &ident;
    emit w->edit_component_popup_menu->aboutToShow();
    QCOMPARE(menu_texts(w->edit_component_popup_menu), (QStringList{"Rotate Right", "Rotate Left"}));
    current_view->hover_ident = nullptr;
    current_view->hover_pad = &pad;
    emit w->edit_component_popup_menu->aboutToShow();
    QCOMPARE(menu_texts(w->edit_component_popup_menu), QStringList{"Properties"});
    // hover_pad is still set, so this case has a value and a pad at once and gets all three
    // entries.
    current_view->hover_value = &ident;
    emit w->edit_component_popup_menu->aboutToShow();
    QCOMPARE(menu_texts(w->edit_component_popup_menu), (QStringList{"Rotate Right", "Rotate Left", "Properties"}));
    current_view->clear_hover();
    emit w->edit_component_popup_menu->aboutToShow();
    QVERIFY(w->edit_component_popup_menu->actions().isEmpty());
}

void tst_main_commands::connection_exit_and_sketch_mode()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(1);
    // Both flags are set directly, so the command has something to switch off in each.
    net_highlight_on = 1;
    dynamic_ratsnest_on = 1;
    QVERIFY(trigger_enabled(w->act_connection_exit));
    QCOMPARE(int(net_highlight_on), 0);
    QCOMPARE(int(dynamic_ratsnest_on), 0);
    // Starts with sketch mode off. change_selection runs before the command because the flag was
    // changed directly, and the command has to be enabled when it is triggered.
    current_view->ground_plane_sketch = 0;
    w->change_selection();
    QVERIFY(trigger_enabled(w->act_edit_ground_planes_sketch_mode_on));
    QCOMPARE(int(current_view->ground_plane_sketch), 1);
}

// The lowest unused number wins, counted over the sheets and the board together, and over the
// paste buffer when asked. With R1, R2 and R4 drawn the answer is R3; with R3 in a counted buffer
// it is R5.
void tst_main_commands::next_free_ident_data()
{
    QTest::addColumn<QStringList>("sheet");
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QStringList>("buffer");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("with_buffer");
    QTest::addColumn<QString>("ident");
    QTest::newRow("gap") << QStringList{"R1", "R2", "R4"} << QStringList{} << QStringList{} << "R" << false << "R3";
    QTest::newRow("buffer counted") << QStringList{"R1", "R2", "R4"} << QStringList{} << QStringList{"R3"} << "R"
                                    << true << "R5";
    QTest::newRow("buffer not asked") << QStringList{"R1", "R2", "R4"} << QStringList{} << QStringList{"R3"} << "R"
                                      << false << "R3";
    QTest::newRow("board counts") << QStringList{} << QStringList{"R1"} << QStringList{} << "R" << false << "R2";
    QTest::newRow("none yet") << QStringList{} << QStringList{} << QStringList{} << "C" << false << "C1";
    // The prefix has to match in case and as a whole: c2 and CC1 do not count for "C". Only C1 is
    // taken, and C2 is free.
    QTest::newRow("prefix exact") << QStringList{"C1", "c2", "CC1"} << QStringList{} << QStringList{} << "C" << false
                                  << "C2";
}

// Fills sheet, board and paste buffer from the row, then checks the search and ident_is_free
// against each other: the found ident has to be free, and every name on the sheet or the board
// taken, whether the buffer counts or not.
void tst_main_commands::next_free_ident()
{
    QFETCH(QStringList, sheet);
    QFETCH(QStringList, board);
    QFETCH(QStringList, buffer);
    QFETCH(QString, prefix);
    QFETCH(bool, with_buffer);
    QFETCH(QString, ident);
    shell->open_project();
    for (const QString &name : sheet)
        add_component(sheet_views.first(), name);
    for (const QString &name : board)
        add_component(board_view, name);
    QList<myComponent *> buffered;
    for (const QString &name : buffer) {
        auto *component = new myComponent;
        component->ident = name;
        buffered << component;
    }
    paste_components = buffered;
    // The leading colons choose the function under test; without them the name would mean this
    // test slot.
    QCOMPARE(::next_free_ident(prefix, with_buffer), ident);
    QCOMPARE(ident_is_free(ident, with_buffer), true);
    for (const QString &name : sheet + board)
        QVERIFY(!ident_is_free(name, with_buffer));
    // The shared list is emptied before its components are deleted, so it never holds pointers to
    // deleted ones.
    paste_components.clear();
    qDeleteAll(buffered);
}

// Pins and pads are numbered apart. In the symbol, the part pin 1 and the pin 2 are taken and the
// pad 3 does not count, so 3 is free. In the footprint, the pads 1 and 3 are taken and the pin 2
// does not count, so 2 is free.
void tst_main_commands::first_free_numbers()
{
    shell->open_symbol();
    QCOMPARE(first_free_pin_number(false), 1);
    // A part pin of part B blocks its number for every part.
    object_data *part_pin = add_numbered(current_scene, kind_partpin, 1);
    part_pin->drill = 2;
    add_numbered(current_scene, kind_pin, 2);
    add_numbered(current_scene, kind_pad, 3);
    QCOMPARE(first_free_pin_number(false), 3);
    object_data buffered(kind_pin);
    buffered.number = 3;
    // The buffer takes 3, so the answer is 4 when the buffer counts and still 3 when it does not.
    // The list only points to the local object, so it has to be cleared before that one goes out
    // of scope.
    paste_objects = {&buffered};
    QCOMPARE(first_free_pin_number(true), 4);
    QCOMPARE(first_free_pin_number(false), 3);
    paste_objects.clear();

    shell->open_footprint();
    add_numbered(current_scene, kind_pad, 1);
    add_numbered(current_scene, kind_pad, 3);
    add_numbered(current_scene, kind_pin, 2);
    QCOMPARE(first_free_pad_number(false), 2);
    object_data pad(kind_pad);
    pad.number = 2;
    paste_objects = {&pad};
    // Pads 1 and 3 are in the scene and 2 is in the buffer, so the first number free in both is 4.
    QCOMPARE(first_free_pad_number(true), 4);
    paste_objects.clear();
}

// The count takes in objects and components: two plus one gives 3. The lists point to locals, so
// clear_hit_list may only forget the entries and must not delete them.
void tst_main_commands::hit_list_count()
{
    shell->open_project();
    object_data a(kind_text), b(kind_wire);
    myComponent c;
    hit_objects = {&a, &b};
    hit_components = {&c};
    QCOMPARE(w->hit_list_count(), 3);
    clear_hit_list();
    QCOMPARE(w->hit_list_count(), 0);
}

// The page number comes from a sheet's place in sheet_views and the total from its length,
// whatever the tab order. The second half checks that painting a sheet refreshes its own title
// block only.
void tst_main_commands::sheet_title_fields()
{
    QLocale::setDefault(QLocale::c());
    shell->open_project();
    add_document(document_sheet, QStringLiteral("S2"));
    add_document(document_sheet, QStringLiteral("S3"));
    QCOMPARE(sheet_views.size(), 3);
    myGraphicsView *first = sheet_views[0];
    myGraphicsView *third = sheet_views[2];
    third->title_date->text = QStringLiteral("1 April 2020");
    // The tab order changes; the pages count in creation order.
    w->tab_widget->tabBar()->moveTab(4, 0);
    // S3 stood at tab 4, behind the project's three tabs and S2, and is now in front. It must
    // still be page 3 of 3, because sheet_views keeps its order.
    update_sheet_title_fields();
    QCOMPARE(first->title_page->text, QStringLiteral("Page 1/3"));
    QCOMPARE(sheet_views[1]->title_page->text, QStringLiteral("Page 2/3"));
    QCOMPARE(third->title_page->text, QStringLiteral("Page 3/3"));
    // The dates keep their texts: an empty one is only shown as today's.
    QVERIFY(first->title_date->text.isEmpty());
    QCOMPARE(third->title_date->text, QStringLiteral("1 April 2020"));

    // A paint lays out the title block of the sheet it shows and leaves
    // the other sheets' alone (a repaint costs the same with one sheet or
    // thousands); each sheet gets its page when it is painted.
    w->change_document(w->tab_widget->indexOf(third));
    QCOMPARE(current_view, third);
    // A text no layout would write serves as a marker: if it is still there after the other
    // sheet's paint, this title block was left alone.
    first->title_page->text = QStringLiteral("not laid out");
    third->title_page->text.clear();
    // grab() paints the viewport at once, so the test need not wait for a paint event.
    third->viewport()->grab();
    QCOMPARE(third->title_page->text, QStringLiteral("Page 3/3"));
    QCOMPARE(first->title_page->text, QStringLiteral("not laid out"));
    w->change_document(w->tab_widget->indexOf(first));
    first->viewport()->grab();
    QCOMPARE(first->title_page->text, QStringLiteral("Page 1/3"));
}

// A new wire width goes to the existing wires on all sheets, open in front or not, and to nothing
// else. The rectangle and the pad are there to show that other objects keep their pen.
void tst_main_commands::wire_pen_width()
{
    shell->open_project();
    add_document(document_sheet, QStringLiteral("S2"));
    w->tab_widget->setCurrentIndex(0);
    object_data *wire1 = draw_wire(QPoint(0, 0), QPoint(20000, 0));
    object_data *line = draw_rectangle(QRect(0, 0, 10000, 10000));
    // The added sheet S2 comes after Schematic 1, Board 1 and Info 1, so its tab is 3.
    w->tab_widget->setCurrentIndex(3);
    object_data *wire2 = draw_wire(QPoint(0, 0), QPoint(0, 20000));
    w->tab_widget->setCurrentIndex(1);
    object_data *pad = draw_pad(1, QPoint(0, 0));
    // Saving clears the marks that drawing left, so the stars checked further down can only come
    // from the new width.
    w->save_to_file(QDir::currentPath() + QStringLiteral("/w.tvn"));
    QVERIFY(!w->isWindowModified());
    const double rectangle_pen = line->penwidth;

    // Setting the value changes nothing on the drawings by itself; apply_wire_pen_width carries it
    // to the wires.
    sch_pen_width_wire = 2200;
    apply_wire_pen_width();
    QCOMPARE(wire1->penwidth, 2200.0);
    QCOMPARE(wire2->penwidth, 2200.0);
    // The wire is level, from (0,0) to (20000,0), and has no height of its own. A height of 2200
    // or more shows that its rectangle was worked out again with the new pen.
    QVERIFY(wire1->rect.height() >= 2200);
    QCOMPARE(line->penwidth, rectangle_pen);
    QCOMPARE(pad->penwidth, 0.0);
    // No undo step, yet both sheets have changed.
    for (const myGraphicsView *view : qAsConst(document_views))
        QCOMPARE(view->undo_stack.count(), 0);
    // The stars can't come from the undo stacks, which are empty, so the change has to be marked
    // in its own way. The board has no wire and stays unmarked.
    QCOMPARE(tab_texts(w), (QStringList{"Schematic 1*", "Board 1", "Info 1", "S2*"}));
    QVERIFY(w->isWindowModified());
    // The same width again changes nothing.
    w->save_to_file(QDir::currentPath() + QStringLiteral("/w.tvn"));
    apply_wire_pen_width();
    QVERIFY(!w->isWindowModified());

    // In a symbol file the symbol's own wires follow too.
    shell->open_symbol();
    object_data *own = draw_wire(QPoint(0, 0), QPoint(10000, 0));
    sch_pen_width_wire = 1600;
    apply_wire_pen_width();
    QCOMPARE(own->penwidth, 1600.0);
}

// Runs two modal dialogs on one pad: Edit Position adds a second undo step, and the history dialog
// then goes back over both.
void tst_main_commands::edit_position_and_history_dialogs()
{
    shell->open_project();
    w->tab_widget->setCurrentIndex(1);
    object_data *pad = draw_pad(1, QPoint(0, 0));
    QUndoStack &stack = current_view->undo_stack;
    QCOMPARE(stack.count(), 1);
    pad->set_selected(1);
    // The paint that follows a selection enables the edit actions for it.
    current_view->viewport()->repaint();

    // Edit Position: the pad to an exact place, then Cancel.
    {
        // The inner block ends this script before the one for the history dialog is made.
        modal_script script;
        script.step([](QWidget *modal) {
            // If another window comes up, it is closed, so the command returns and the test can go
            // on to its checks without hanging.
            auto *dialog = qobject_cast<win_move_to *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Position"));
            QVERIFY(dialog->absolute_available);
            // With relative off, the field is a position and not a distance: x becomes 25400 and y
            // stays 0.
            dialog->relative_box->setChecked(false);
            dialog->x_field->set_value(25400);
            // Carries out the move while the dialog is open. The reject that follows closes the
            // dialog but does not take the move back, which is why the stack holds 2 steps
            // afterwards.
            dialog->drag_move();
            dialog->reject();
        });
        QVERIFY(trigger_enabled(w->act_edit_position));
        QVERIFY(script.done());
    }
    QCOMPARE(pad->node1->point, QPoint(25400, 0));
    QCOMPARE(stack.count(), 2);

    // The history back to the start: everything undone, nothing selected.
    modal_script history;
    history.step([](QWidget *modal) {
        auto *dialog = qobject_cast<win_undo_redo_history *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // The view lists one row for each step and one more on top for the state before the first:
        // 2 + 1 = 3.
        QCOMPARE(dialog->undo_view->model()->rowCount(), 3);
        // Row 0 is the state before the first step, so choosing it undoes the move and the
        // insertion together and sets the stack's index to 0.
        dialog->undo_view->setCurrentIndex(dialog->undo_view->model()->index(0, 0));
        dialog->reject();
    });
    QVERIFY(trigger_enabled(w->act_edit_undo_redo_history));
    QVERIFY(history.done());
    QCOMPARE(stack.index(), 0);
    QVERIFY(current_view->selected_objects.isEmpty());
    QVERIFY(!w->act_edit_undo->isEnabled());
    QVERIFY(w->act_edit_redo->isEnabled());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_main_commands)
#include "tst_main_commands.moc"
