// What follows the file type and the document shown: the enabled actions,
// the menu bar, the toolbars, the status bar with its summaries, and the
// menus that fill themselves.

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUndoCommand>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/static_tables.h"
#include "design/records/units.h"
#include "shell/documents.h"
#include "shell/info_document.h"
#include "shell_fixture.h"

namespace {

// The order is relied on twice: a value is the position of its character in the states strings of
// enabled_actions_data, and project_sheet, project_board and project_info must stay adjacent and
// in tab order for enter(). A state added here needs a further character in each of those strings.
enum state { nothing_open, project_sheet, project_board, project_info, symbol_file, footprint_file };

// Builds a state the way the New commands and a tab change leave it.
void enter(shell_fixture &shell, int which)
{
    switch (which) {
    case nothing_open:
        close_all_documents();
        break;
    case project_sheet:
    case project_board:
    case project_info:
        shell.open_project();
        // The enum distance gives the tab index: project_sheet gives 0, project_board 2 - 1 = 1
        // and project_info 3 - 1 = 2.
        shell.window->tab_widget->setCurrentIndex(which - project_sheet);
        break;
    case symbol_file:
        shell.open_symbol();
        break;
    case footprint_file:
        shell.open_footprint();
        break;
    }
}

// Keeps the & of each title, so a changed mnemonic fails the comparison just as a changed order
// does. An action that is merely invisible would still be listed, because actions() does not
// filter.
QStringList menu_bar_titles(win_main *w)
{
    QStringList titles;
    for (QAction *action : w->menuBar()->actions())
        titles << action->text();
    return titles;
}

// Flattens a menu into one line that a data row can hold: a comma between neighbours and a bar for
// a separator. The entries A, B, separator, C become "A, B | C". Submenus count by their title
// alone.
QString menu_text(const QMenu *menu)
{
    QString text;
    // Starts true so that the first entry, like the first one after a separator, gets no comma
    // before it.
    bool after_separator = true;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            text += QStringLiteral(" |");
            after_separator = true;
            continue;
        }
        if (!after_separator)
            text += QLatin1Char(',');
        // This also supplies the space after a bar, which is why the separator text above ends
        // without one.
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        after_separator = false;
        text += action->text();
    }
    return text;
}

// QIcon has no equality operator, so icons are compared by the pixels they render at one fixed
// size.
QImage icon_image(const QIcon &icon)
{
    return icon.pixmap(16).toImage();
}

using action_member = QAction *win_main::*;
// Makes the lookup key and the member pointer from the same token, so the two cannot drift apart,
// and a name that is not a QAction pointer of win_main fails to compile.
#define ACTION(name)                                                                                                   \
    {                                                                                                                  \
        QStringLiteral(#name), &win_main::name                                                                         \
    }
// Turns the names written in the data rows into members of the window under test. The table holds
// member pointers rather than actions, so one static copy, built at the first call, serves every
// window a test creates.
const QHash<QString, action_member> &actions_by_name()
{
    static const QHash<QString, action_member> names = {
        ACTION(act_file_close),
        ACTION(act_file_save_as),
        ACTION(act_file_print),
        ACTION(act_file_print_to_pdf),
        ACTION(act_actions_zoom),
        ACTION(act_actions_zoom_to_all),
        ACTION(act_actions_select),
        ACTION(act_actions_hand),
        ACTION(act_actions_edit_node),
        ACTION(act_actions_circle),
        ACTION(act_actions_rectangle),
        ACTION(act_actions_polygon),
        ACTION(act_actions_text),
        ACTION(act_actions_ruler),
        ACTION(act_actions_polyline),
        ACTION(act_actions_connection),
        ACTION(act_actions_ground_plane),
        ACTION(act_actions_add),
        ACTION(act_edit_find),
        ACTION(act_actions_set_origin),
        ACTION(act_actions_padvia),
        ACTION(act_actions_pin),
        ACTION(act_actions_port),
        ACTION(act_actions_add_power),
        ACTION(act_actions_edit_component),
        ACTION(act_documents_clean_up),
        ACTION(act_documents_update_netlist),
        ACTION(act_documents_realtime_drc),
        ACTION(act_documents_insulation_check),
        ACTION(act_output_bom),
        ACTION(act_output_gerber),
        ACTION(act_output_drill),
        ACTION(act_output_board_and_drills),
        ACTION(act_help_user_manual),
    };
    return names;
}
#undef ACTION

// Pushing a command runs its redo() at once. With both bodies empty the undo stack gains something
// to undo while the document stays as it was.
struct step : QUndoCommand {
    void redo() override {}
    void undo() override {}
};

}  // namespace

// Qt Test calls the private slots in turn and runs a slot once per row when one of the same name
// ending in _data exists. Each test makes its own shell_fixture, but the globals some of them
// write live on beyond the window.
class tst_file_type_switch : public QObject {
    Q_OBJECT
private slots:
    void enabled_actions_data();
    void enabled_actions();
    void menu_bar_data();
    void menu_bar();
    void document_menu_data();
    void document_menu();
    void sheet_board_round_trip();
    void info_tab();
    void info_context_menu();
    void switch_ends_running_operation();
    void tooltips_with_factory_settings();
    void unit_box_changes_unit();
    void layer_box_and_tools();
    void part_menu_data();
    void part_menu();
    void project_menu();
    void tab_change_sets_current_view();
};

// All names in a row share one states string, which enabled_actions reads by enum value. For the
// polyline, "010-11" means off with nothing open, on for the sheet, off for the board, skipped for
// Info and on in both editors.
void tst_file_type_switch::enabled_actions_data()
{
    QTest::addColumn<QString>("actions");
    // One letter per state: nothing open, project sheet, project board,
    // project Info, symbol editor, footprint editor. "1" on, "0" off, "-"
    // not looked at (the action is not reachable there).
    QTest::addColumn<QString>("states");
    QTest::newRow("close, save as, print") << "act_file_close act_file_save_as act_file_print act_file_print_to_pdf"
                                           << "011111";
    QTest::newRow("view and drawing tools")
        << "act_actions_zoom act_actions_zoom_to_all act_actions_select act_actions_hand act_actions_edit_node "
           "act_actions_circle act_actions_rectangle act_actions_polygon act_actions_text"
        << "011-11";
    QTest::newRow("ruler") << "act_actions_ruler"
                           << "011-11";
    // The board's active layer is CopperTop when it is made.
    QTest::newRow("polyline") << "act_actions_polyline"
                              << "010-11";
    QTest::newRow("wire") << "act_actions_connection"
                          << "011-00";
    QTest::newRow("ground plane") << "act_actions_ground_plane"
                                  << "001-00";
    QTest::newRow("insert component") << "act_actions_add"
                                      << "011100";
    // Unlike the wire or polyline tool, this one is looked at in the Info tab and has to be off
    // there.
    QTest::newRow("find component") << "act_edit_find"
                                    << "-11100";
    QTest::newRow("origin, pads") << "act_actions_set_origin act_actions_padvia"
                                  << "001-01";
    QTest::newRow("pin") << "act_actions_pin"
                         << "000-10";
    QTest::newRow("port, power") << "act_actions_port act_actions_add_power"
                                 << "010-00";
    QTest::newRow("component edit") << "act_actions_edit_component"
                                    << "011-00";
    QTest::newRow("clean up") << "act_documents_clean_up"
                              << "-01-00";
    QTest::newRow("update netlist") << "act_documents_update_netlist"
                                    << "001-00";
    QTest::newRow("clearance checks") << "act_documents_realtime_drc act_documents_insulation_check"
                                      << "001000";
    QTest::newRow("bill of materials") << "act_output_bom"
                                       << "-10-10";
    QTest::newRow("gerber and drill") << "act_output_gerber act_output_drill act_output_board_and_drills"
                                      << "-01-01";
    // These names are widgets, not actions, so enabled_actions resolves them in its own if chain
    // and they have no entry in actions_by_name. A further widget name needs a branch there.
    QTest::newRow("status bar controls") << "grid_button style_button unit_box zoom_box"
                                         << "011111";
    // For a toolbar, on means enabled and not hidden, so the 0 for the Info tab is met by either
    // one failing. info_tab checks both halves separately.
    QTest::newRow("zoom and drawing toolbars") << "zoom_toolbar drawing_toolbar"
                                               << "-11011";
    // Expected off in all six states, even with nothing open.
    QTest::newRow("user manual") << "act_help_user_manual"
                                 << "000000";
}

void tst_file_type_switch::enabled_actions()
{
    QFETCH(QString, actions);
    QFETCH(QString, states);
    // The states are walked here rather than given as rows, so a row name tells only the group of
    // actions. The message further down adds the action and the state number, and the first
    // mismatch ends the row.
    for (int which = nothing_open; which <= footprint_file; ++which) {
        const QChar expected = states.at(which);
        if (expected == QLatin1Char('-'))
            continue;
        // A new shell for each state keeps the result independent of the states before it. It is
        // made after the skip test, so a "-" costs no window.
        shell_fixture shell;
        enter(shell, which);
        for (const QString &name : actions.split(QLatin1Char(' '))) {
            bool enabled = false;
            if (name == "grid_button")
                enabled = shell.window->grid_button->isEnabled();
            else if (name == "style_button")
                enabled = shell.window->style_button->isEnabled();
            else if (name == "unit_box")
                enabled = shell.window->unit_box->isEnabled();
            else if (name == "zoom_box")
                enabled = zoom_box->isEnabled();
            else if (name == "zoom_toolbar")
                enabled = shell.window->zoom_toolbar->isEnabled() && !shell.window->zoom_toolbar->isHidden();
            else if (name == "drawing_toolbar")
                enabled = shell.window->drawing_toolbar->isEnabled() && !shell.window->drawing_toolbar->isHidden();
            else {
                // A misspelt name must fail here, because value() would return a null member
                // pointer for it and the next line would dereference that.
                QVERIFY2(actions_by_name().contains(name), qPrintable(name));
                enabled = (shell.window.get()->*actions_by_name().value(name))->isEnabled();
            }
            // Any character other than "1" and "-" counts as off.
            QVERIFY2(enabled == (expected == QLatin1Char('1')),
                     qPrintable(QStringLiteral("%1 in state %2").arg(name).arg(which)));
        }
    }
}

// The enum values are cast because the type streamed into a row has to match the int column.
void tst_file_type_switch::menu_bar_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("nothing open") << int(nothing_open) << QStringList{"&File", "&Tools", "&Help"};
    QTest::newRow("project sheet") << int(project_sheet) << QStringList{"&File",   "&Edit",  "&Project", "&Document",
                                                                        "&Output", "&Tools", "&Help"};
    QTest::newRow("project board") << int(project_board) << QStringList{"&File",   "&Edit",  "&Project", "&Document",
                                                                        "&Output", "&Tools", "&Help"};
    QTest::newRow("project info") << int(project_info) << QStringList{"&File", "&Edit", "&Project", "&Tools", "&Help"};
    QTest::newRow("symbol") << int(symbol_file) << QStringList{"&File", "&Edit", "&Symbol", "Part", "&Tools", "&Help"};
    QTest::newRow("footprint") << int(footprint_file) << QStringList{"&File", "&Edit", "&Footprint", "&Tools", "&Help"};
}

void tst_file_type_switch::menu_bar()
{
    QFETCH(int, which);
    QFETCH(QStringList, titles);
    shell_fixture shell;
    enter(shell, which);
    QCOMPARE(menu_bar_titles(shell.window.get()), titles);
    const QList<QAction *> bar = shell.window->menuBar()->actions();
    // Both edit menus carry the title "&Edit", so the titles cannot tell which one is in the bar;
    // the menu pointer can. Index 1 is skipped for nothing_open because "&Tools" stands there.
    if (which == project_info)
        QCOMPARE(bar.at(1)->menu(), shell.window->text_edit_menu);
    else if (which != nothing_open)
        QCOMPARE(bar.at(1)->menu(), shell.window->edit_menu);
}

// The contents are written in the notation of menu_text, so a moved separator fails a row as
// surely as a missing entry.
void tst_file_type_switch::document_menu_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("contents");
    QTest::newRow("project sheet") << int(
        project_sheet) << "Artistic Grid, Style | Colours, Workspace, Page Format and Labelling | Report NC";
    QTest::newRow("project board")
        << int(project_board)
        << "Layers | Grid, Style | Colours, Workspace | Realtime DRC, Insulation Check | Clean Up, Update Netlist";
    QTest::newRow("symbol") << int(symbol_file) << "Artistic Grid, Style | Colours, Workspace | Properties";
    QTest::newRow("footprint") << int(footprint_file) << "Layers | Grid, Style | Colours, Workspace | Properties";
}

void tst_file_type_switch::document_menu()
{
    QFETCH(int, which);
    QFETCH(QString, contents);
    shell_fixture shell;
    enter(shell, which);
    // The menu is filled in answer to aboutToShow, so emitting the signal has the effect of
    // opening it without a popup on the screen.
    emit shell.window->document_menu->aboutToShow();
    QCOMPARE(menu_text(shell.window->document_menu), contents);
    // Filled anew each time it opens.
    emit shell.window->document_menu->aboutToShow();
    // A handler that added entries without clearing the old ones would give the list twice here.
    QCOMPARE(menu_text(shell.window->document_menu), contents);
}

// Goes to the board and back twice, so that anything the first round leaves behind on either side
// shows up in the second.
void tst_file_type_switch::sheet_board_round_trip()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    // The layer menu hangs on the button the toolbar made for the action, not on the action, so
    // the button has to be fetched.
    auto *node_button = qobject_cast<QToolButton *>(w->drawing_toolbar->widgetForAction(w->act_actions_edit_node));
    w->act_actions_edit_node_active_layer->setChecked(true);
    node_edit_all_layers = false;
    const QImage all_layers = icon_image(QIcon(QStringLiteral(":/Resources/chart_line.png")));
    const QImage active_layer = icon_image(QIcon(QStringLiteral(":/Resources/chart_line2.png")));
    // Guards the icon checks below: if neither resource loaded, both images would be null and
    // equal, and comparing against them would prove nothing.
    QVERIFY(all_layers != active_layer);
    for (int round = 0; round < 2; ++round) {
        w->tab_widget->setCurrentIndex(1);
        QVERIFY(w->act_output_gerber->isEnabled());
        QVERIFY(!w->act_output_bom->isEnabled());
        QCOMPARE(node_button->menu(), w->node_layer_menu);
        QCOMPARE(icon_image(w->act_actions_edit_node->icon()), active_layer);
        QVERIFY(!w->layer_box->isHidden());
        w->tab_widget->setCurrentIndex(0);
        QVERIFY(!w->act_output_gerber->isEnabled());
        QVERIFY(w->act_output_bom->isEnabled());
        QVERIFY(!node_button->menu());
        // The sheet shows the all layers icon although node_edit_all_layers is false, so the
        // choice affects the board's button alone.
        QCOMPARE(icon_image(w->act_actions_edit_node->icon()), all_layers);
        QVERIFY(w->layer_box->isHidden());
    }
    // The variable outlives the window, so it is set to true again for the tests that run
    // afterwards.
    node_edit_all_layers = true;
}

void tst_file_type_switch::info_tab()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    // The checks below use isVisible(), which is true only for widgets in a window that is really
    // shown, hence the wait for exposure.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Kept to prove later that switching to Info leaves current_view pointing at the sheet instead
    // of clearing it.
    myGraphicsView *sheet = current_view;
    w->tab_widget->setCurrentIndex(2);
    auto *info = qobject_cast<info_document *>(w->tab_widget->widget(2));
    QCOMPARE(current_info_document, info);
    // The last graphic document stays current.
    QCOMPARE(current_view, sheet);
    QVERIFY(!w->zoom_toolbar->isVisible() && !w->zoom_toolbar->isEnabled());
    QVERIFY(!w->drawing_toolbar->isVisible() && !w->drawing_toolbar->isEnabled());
    for (QWidget *widget : QList<QWidget *>{w->layer_box, w->grid_button, w->style_button, zoom_box, w->x_label,
                                            w->y_label, w->dx_label, w->dy_label, w->unit_box})
        QVERIFY(!widget->isVisible());
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo"));
    QVERIFY(!w->act_edit_undo->isEnabled());
    // Inserting through the editor's slot goes into its undo history as typing does, which is what
    // enables Undo.
    info->editor()->insertPlainText(QStringLiteral("notes"));
    QVERIFY(w->act_edit_undo->isEnabled());
    QVERIFY(!w->act_edit_redo->isEnabled());
    info->editor()->undo();
    QVERIFY(!w->act_edit_undo->isEnabled());
    QVERIFY(w->act_edit_redo->isEnabled());

    // A second Info document has its own history.
    add_document(document_info, w->default_document_name(document_info));
    // The project already has an "Info 1" in tab 2, so the new document is numbered 2 and lands in
    // tab 3.
    QCOMPARE(w->tab_widget->tabText(3), QStringLiteral("Info 2"));
    QVERIFY(!w->act_edit_undo->isEnabled());
    QVERIFY(!w->act_edit_redo->isEnabled());
    w->tab_widget->setCurrentIndex(2);
    // The insertion undone earlier can still be redone here, so the window took up this editor's
    // history again and not that of "Info 2".
    QVERIFY(w->act_edit_redo->isEnabled());

    // Back on the sheet everything shows again.
    w->tab_widget->setCurrentIndex(0);
    QVERIFY(w->zoom_toolbar->isVisible() && w->drawing_toolbar->isVisible());
    QVERIFY(w->unit_box->isVisible() && zoom_box->isVisible() && w->x_label->isVisible());
    // Everything but the layer box comes back, because the box belongs to the board and not to a
    // sheet.
    QVERIFY(w->layer_box->isHidden());
}

void tst_file_type_switch::info_context_menu()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->tab_widget->setCurrentIndex(2);
    emit current_text_editor()->customContextMenuRequested(QPoint(5, 5));
    // Waits with the event loop running, so the test passes whether the menu opens within the
    // signal or a little later.
    QTRY_VERIFY(w->text_edit_menu->isVisible());
    w->text_edit_menu->hide();
}

void tst_file_type_switch::switch_ends_running_operation()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    // A QPointer turns null when its widget is destroyed, so it can show that the switch deleted
    // the window and did not merely hide it.
    QPointer<QWidget> style = new QWidget(w);
    QPointer<QWidget> find = new QWidget(w);
    style_window = style;
    find_text_window = find;
    placement_pending = true;
    net_highlight_on = 1;
    w->tab_widget->setCurrentIndex(1);
    QVERIFY(!placement_pending);
    QCOMPARE(net_highlight_on, quint8(0));
    QVERIFY(style.isNull() && find.isNull());
    // Destroying the widgets is not enough: the globals must be cleared too, or later code could
    // reach a window that is gone.
    QVERIFY(!style_window && !find_text_window);
}

void tst_file_type_switch::tooltips_with_factory_settings()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    QCOMPARE(w->grid_button->toolTip(), QStringLiteral("Artistic Grid\n  25 thou"));
    QCOMPARE(w->style_button->toolTip(), QStringLiteral("Pen Style:\n  Width = Normal\n\nText Style:\n  Height = 10"));
    w->tab_widget->setCurrentIndex(1);
    QCOMPARE(w->grid_button->toolTip(),
             QStringLiteral("Grid\n  Visible = Y\n  Size = 50 thou\n  Snap = Nodes and Grid"));
    // The second argument fills all four %2 places, so one silk width stands for the silk, paste,
    // board and help pens. The lengths go through length_to_text to follow its number format,
    // while the unit is fixed in the text.
    QCOMPARE(w->style_button->toolTip(),
             QStringLiteral("Lines Style:\n  Copper Pen Width = %1 mm\n  Silk Pen Width = %2 mm\n"
                            "  Paste Pen Width = %2 mm\n  Board Pen Width = %2 mm\n  Help Pen Width = %2 mm"
                            "\n\nText Style:\n  Height = 10")
                 .arg(length_to_text(1500, 0), length_to_text(500, 0)));
    // The globals are written directly, which refreshes no tooltip, so both tooltip functions are
    // called by hand afterwards. With pcb_grid_thou at 0 the size is given in mm, here 1.25, and
    // 'G' shortens the snap text from "Nodes and Grid" to "Grid".
    pcb_font_bold = 1;
    pcb_font_italic = 1;
    pcb_grid_snap = 'G';
    pcb_grid_thou = 0;
    pcb_grid_size = 1.25;
    w->sb_grid_tooltip();
    w->sb_style_tooltip();
    QCOMPARE(w->grid_button->toolTip(), QStringLiteral("Grid\n  Visible = Y\n  Size = 1.25 mm\n  Snap = Grid"));
    QVERIFY(w->style_button->toolTip().endsWith(QStringLiteral("Height = 10, bold, italic")));
}

void tst_file_type_switch::unit_box_changes_unit()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    w->tab_widget->setCurrentIndex(1);
    w->unit_box->setCurrentIndex(1);
    // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so the signal
    // is sent by hand to run the handler.
    emit w->unit_box->activated(1);
    QCOMPARE(current_unit, quint8(1));
    QVERIFY2(w->style_button->toolTip().contains(QStringLiteral("  Silk Pen Width = 0.005 inch\n")),
             qPrintable(w->style_button->toolTip()));
    // Read before the restart, so the choice has to be stored as soon as it is made and not first
    // at shutdown.
    QCOMPARE(settings_store->value(QStringLiteral("measure_unit")).toString(), QStringLiteral("inch"));
    shell.restart();
    // After the restart both the variable and the box must follow the stored text; a box left at
    // index 0 would show a unit other than the one in use.
    QCOMPARE(current_unit, quint8(1));
    QCOMPARE(shell.window->unit_box->currentIndex(), 1);
}

void tst_file_type_switch::layer_box_and_tools()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    myGraphicsView *board = board_view;
    // The polyline tool on a copper layer becomes the wire tool when the board is shown.
    last_tool_board = tool_polyline;
    w->tab_widget->setCurrentIndex(1);
    QCOMPARE(board->tool, quint8(tool_connection));
    QVERIFY(w->act_actions_connection->isChecked());
    QStringList items;
    for (int i = 0; i < w->layer_box->count(); ++i)
        items << w->layer_box->itemText(i);
    QCOMPARE(items, (QStringList{"Board", "PasteTop", "SilkTop", "MaskTop", "CopperTop", "CopperBottom", "MaskBottom",
                                 "SilkBottom", "PasteBottom", "Help"}));
    // The box index is the layer number less layer_board, so the entries have to stay in layer
    // order with "Board" first. The list checked above has CopperTop at index 4.
    QCOMPARE(w->layer_box->currentIndex(), layer_copper_top - layer_board);

    // Choosing a silk layer turns the wire tool into the polyline tool and shows the layer.
    board->layer_flags[layer_silk_top].visible = 0;
    // Unlike with the unit box, no signal is emitted by hand: the layer follows the index change
    // itself.
    w->layer_box->setCurrentIndex(layer_silk_top - layer_board);
    QCOMPARE(board->active_layer, quint8(layer_silk_top));
    QCOMPARE(board->layer_flags[layer_silk_top].visible, quint8(1));
    QCOMPARE(board->tool, quint8(tool_polyline));
    QVERIFY(w->act_actions_polyline->isChecked());
    QVERIFY(w->act_actions_polyline->isEnabled());
    // Wire and ground plane need a copper layer, so both go off on silk while the polyline tool
    // comes on.
    QVERIFY(!w->act_actions_connection->isEnabled());
    QVERIFY(!w->act_actions_ground_plane->isEnabled());

    // Back on copper the wire tool returns; the sheet keeps its own tool.
    w->layer_box->setCurrentIndex(layer_copper_bottom - layer_board);
    QCOMPARE(board->tool, quint8(tool_connection));
    QVERIFY(w->act_actions_ground_plane->isEnabled());
    w->tab_widget->setCurrentIndex(0);
    // The board's tool changes above must not reach the sheet, whose view holds a tool of its own.
    QCOMPARE(current_view->tool, quint8(tool_select));
    QVERIFY(w->act_actions_select->isChecked());
    // The board keeps its active layer for the next visit.
    w->tab_widget->setCurrentIndex(1);
    QCOMPARE(w->layer_box->currentIndex(), layer_copper_bottom - layer_board);
}

// Parts are lettered from A, so 16 entries end at P. With a single entry there is nothing to
// choose and the menu is disabled.
void tst_file_type_switch::part_menu_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("entries");
    QTest::addColumn<bool>("enabled");
    // A symbol has 1 to 16 parts; a count outside that is held at the bound.
    QTest::newRow("none chosen") << 0 << "A" << false;
    QTest::newRow("one") << 1 << "A" << false;
    QTest::newRow("three") << 3 << "A, B, C" << true;
    QTest::newRow("sixteen") << 16 << "A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P" << true;
    // Without the upper bound this count would ask for two billion menu entries.
    QTest::newRow("damaged file") << 2000000000 << "A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P" << true;
}

void tst_file_type_switch::part_menu()
{
    QFETCH(int, count);
    QFETCH(QString, entries);
    QFETCH(bool, enabled);
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_symbol();
    part_selection_result = count;
    w->menu_part_update();
    QCOMPARE(menu_text(w->part_menu), entries);
    QCOMPARE(w->part_menu->isEnabled(), enabled);
    const QList<QAction *> parts = w->part_menu->actions();
    // The component gets the bounded count, not the one asked for: a count of 0 leaves 1 here and
    // 2000000000 leaves 16.
    QCOMPARE(current_view->own_component->partcount, parts.size());
    QCOMPARE(current_view->own_component->part, 1);
    QVERIFY(parts.first()->isChecked());
    // With one part the menu is disabled, so there is no second entry to try.
    if (parts.size() > 1) {
        QVERIFY(trigger_enabled(parts[1]));
        // Parts count from 1 but menu entries from 0, so the entry at index 1 selects part 2.
        QCOMPARE(current_view->own_component->part, 2);
        QVERIFY(parts[1]->isChecked());
        QVERIFY(!parts[0]->isChecked());
    }
}

void tst_file_type_switch::project_menu()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    emit w->project_menu->aboutToShow();
    const QList<QAction *> first = w->project_menu->actions();
    QCOMPARE(menu_text(w->project_menu), QStringLiteral("Schematic 1, Board 1, Info 1 | Documents Manager"));
    QVERIFY(first[0]->isChecked());
    // Only the entry of the tab shown is checkable; the others are plain commands that switch
    // tabs.
    QVERIFY(!first[1]->isCheckable());
    // Opened again without a switch, it keeps its entries.
    emit w->project_menu->aboutToShow();
    // Compares action pointers, not texts, so a menu rebuilt with the same wording would fail.
    QCOMPARE(w->project_menu->actions(), first);
    // Choosing another entry shows that tab; the menu follows at the next opening.
    QSignalSpy switched(w->tab_widget, &QTabWidget::currentChanged);
    QVERIFY(trigger_enabled(first[2]));
    QCOMPARE(switched.size(), 1);
    QCOMPARE(w->tab_widget->currentIndex(), 2);
    emit w->project_menu->aboutToShow();
    // Fetched again because the menu may have been refilled after the switch, and the pointers in
    // the first list should then no longer be used.
    const QList<QAction *> second = w->project_menu->actions();
    QVERIFY(second[2]->isChecked());
    QVERIFY(!second[0]->isCheckable());
    // The checked entry runs nothing and stays checked, chosen once or twice;
    // the menu opened again still shows it checked.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(trigger_enabled(second[2]));
        // The count stays at 1 from the earlier switch, so choosing the tab already shown changes
        // nothing.
        QCOMPARE(switched.size(), 1);
        QVERIFY(second[2]->isChecked());
    }
    emit w->project_menu->aboutToShow();
    QCOMPARE(w->project_menu->actions(), second);
    QVERIFY(second[2]->isChecked());
}

void tst_file_type_switch::tab_change_sets_current_view()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    shell.open_project();
    add_document(document_sheet, w->default_document_name(document_sheet));
    QSignalSpy switched(w->tab_widget, &QTabWidget::currentChanged);
    // Tabs 0 to 2 are the project's sheet, board and Info, and 3 is the sheet just added. The
    // order covers moves between graphic views as well as into and out of Info, and no index
    // follows itself, because setCurrentIndex() emits nothing when the tab stays the same.
    const QList<int> order = {1, 3, 0, 2, 1};
    for (int index : order) {
        w->tab_widget->setCurrentIndex(index);
        QWidget *page = w->tab_widget->widget(index);
        if (auto *view = qobject_cast<myGraphicsView *>(page)) {
            QCOMPARE(current_view, view);
            // View, scene and view data are separate globals that must move together, or code
            // using two of them would mix two documents.
            QCOMPARE(current_scene, view->scene);
            QCOMPARE(current_view_data, static_cast<view_data *>(view));
        } else {
            QCOMPARE(static_cast<QWidget *>(current_info_document), page);
        }
    }
    // Exactly one signal per step, five in all, so no handler moves the tab again on its own.
    QCOMPARE(switched.size(), order.size());
    // The Undo text follows the document shown.
    board_view->undo_stack.push(new step);
    // The loop ended on tab 1, so the board was shown when its stack got the step. The sheet must
    // not offer that step, and Undo must return with the board.
    w->tab_widget->setCurrentIndex(0);
    QVERIFY(!w->act_edit_undo->isEnabled());
    w->tab_widget->setCurrentIndex(1);
    QVERIFY(w->act_edit_undo->isEnabled());
}

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(tst_file_type_switch)
#include "tst_file_type_switch.moc"
