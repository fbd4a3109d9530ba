// The main window as built: every action, the menus, toolbars and status
// bar, the state with nothing open, and what it keeps in the settings store.

#include <QtTest>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/units.h"
#include "shell_fixture.h"

namespace {

// Single bits, so a row can combine them with | and action_table can test each with &. Row 53
// holds checkable | drag_group | on_window, that is 1 + 4 + 16 = 21. The enum is unscoped so that
// the result converts to the plain unsigned in expected_action.
enum expected_flag : unsigned {
    checkable = 1u << 0,
    tools = 1u << 1,
    // The three group bits tell action_table which size to expect of the action's QActionGroup: 19
    // for tools, 2 for drag_group and for node_group. A row with none of them must belong to no
    // group at all.
    drag_group = 1u << 2,
    node_group = 1u << 3,
    // Marks an action that is added to the window itself. Qt keeps a shortcut active only while
    // its action belongs to some widget, so actions such as Escape or the panning keys, which
    // appear in none of the menus and toolbars tested here, depend on this.
    on_window = 1u << 4,
    disabled = 1u << 5,
};

// One row describes one action. The rows hold no object, only the way to reach it, so the table
// can be constant and exist before any window does.
struct expected_action {
    // Used only to label failure messages, together with the text. Many actions have an empty or
    // repeated text, so the number is what identifies the failing row.
    int number;
    // Pointer to a data member of win_main. It is bound to a live window with w->*row.member,
    // which lets one loop visit every row without a lookup by name.
    QAction *win_main::*member;
    const char *text;
    // A default QKeySequence() is compared like the others, so it demands that the action has no
    // shortcut. Giving an action a key means changing its row too.
    QKeySequence key;
    // File name below :/Resources/. An empty string demands a null icon and does not just skip the
    // check.
    const char *icon;
    unsigned flags;
};

// The rows must agree with the code that builds the window, down to the ampersands in the texts.
// New Project and Open Project each have two actions, one for the toolbar and one for the menu;
// only the menu one carries the shortcut, since Qt treats a key shared by two active actions as
// ambiguous. The four recent file rows have empty texts because the store starts empty.
const expected_action expected_actions[] = {
    {1, &win_main::act_file_new_prj_toolbar, "New Project", QKeySequence(), "page_white.png", 0},
    {2, &win_main::act_file_new_prj, "Project", QKeySequence("Ctrl+N"), "page_white.png", 0},
    {3, &win_main::act_file_new_ssf, "Schematic Symbol", QKeySequence(), "", 0},
    {4, &win_main::act_file_new_pff, "PCB Footprint", QKeySequence(), "", 0},
    {5, &win_main::act_file_open_prj_toolbar, "Open Project", QKeySequence(), "folder_page_white.png", 0},
    {6, &win_main::act_file_open_prj, "Project", QKeySequence("Ctrl+O"), "folder_page_white.png", 0},
    {7, &win_main::act_file_open_ssf, "Schematic Symbol", QKeySequence(), "", 0},
    {8, &win_main::act_file_open_pff, "PCB Footprint", QKeySequence(), "", 0},
    {9, &win_main::act_file_open_examples, "Examples", QKeySequence(), "", 0},
    {10, &win_main::act_file_close, "&Close", QKeySequence(), "", 0},
    {11, &win_main::act_file_save, "&Save", QKeySequence("Ctrl+S"), "disk.png", 0},
    {12, &win_main::act_file_save_as, "Save &As...", QKeySequence("Ctrl+A"), "", 0},
    {13, &win_main::act_file_print, "&Print...", QKeySequence("Ctrl+P"), "printer.png", 0},
    {14, &win_main::act_file_print_to_pdf, "Print to PDF", QKeySequence(), "", 0},
    {15, &win_main::act_exit, "E&xit", QKeySequence("Ctrl+Q"), "", 0},
    {16, &win_main::act_file_recent_1, "", QKeySequence(), "", 0},
    {17, &win_main::act_file_recent_2, "", QKeySequence(), "", 0},
    {18, &win_main::act_file_recent_3, "", QKeySequence(), "", 0},
    {19, &win_main::act_file_recent_4, "", QKeySequence(), "", 0},
    {20, &win_main::act_edit_undo, "&Undo", QKeySequence("Ctrl+Z"), "arrow_undo.png", 0},
    {21, &win_main::act_edit_redo, "&Redo", QKeySequence("Ctrl+Y"), "arrow_redo.png", 0},
    {22, &win_main::act_edit_undo_redo_history, "&Undo/Redo history", QKeySequence(), "", 0},
    {23, &win_main::act_edit_cut, "Cu&t", QKeySequence("Ctrl+X"), "cut.png", 0},
    {24, &win_main::act_edit_copy, "&Copy", QKeySequence("Ctrl+C"), "page_copy.png", 0},
    {25, &win_main::act_edit_paste, "&Paste", QKeySequence("Ctrl+V"), "page_paste.png", 0},
    {26, &win_main::act_edit_select_t, "Select Track", QKeySequence(), "", 0},
    {27, &win_main::act_edit_select_c, "Select Connected Tracks", QKeySequence(), "", 0},
    {28, &win_main::act_edit_select_n, "Select Net", QKeySequence(), "", 0},
    {29, &win_main::act_edit_select_all, "Select All", QKeySequence(), "", 0},
    {30, &win_main::act_edit_properties, "Properties", QKeySequence(), "", 0},
    {31, &win_main::act_edit_delete, "&Delete", QKeySequence(Qt::Key_Delete), "", 0},
    {32, &win_main::act_edit_duplicate, "Duplicate", QKeySequence("Ctrl+D"), "", 0},
    {33, &win_main::act_edit_position, "Edit Position", QKeySequence(), "", 0},
    {34, &win_main::act_edit_find, "&Find Component", QKeySequence("Ctrl+F"), "find.png", 0},
    {35, &win_main::act_edit_change_side, "Change Footprint Side", QKeySequence(), "", 0},
    {36, &win_main::act_edit_ground_planes_sketch_mode_on, "Ground Planes Skecth Mode On", QKeySequence(), "", 0},
    {37, &win_main::act_editor_find, "&Find", QKeySequence(), "find.png", 0},
    {38, &win_main::act_editor_style, "Style", QKeySequence(), "style.png", 0},
    {39, &win_main::act_project_documents_manager, "Documents Manager", QKeySequence(), "", 0},
    {40, &win_main::act_documents_layers, "Layers", QKeySequence(), "", 0},
    {41, &win_main::act_documents_artistic_grid, "Artistic Grid", QKeySequence(), "grid.png", 0},
    {42, &win_main::act_documents_grid, "Grid", QKeySequence(), "grid.png", 0},
    {43, &win_main::act_documents_style, "Style", QKeySequence(), "style_edit.png", 0},
    {44, &win_main::act_documents_colours, "Colours", QKeySequence(), "color_swatch.png", 0},
    {45, &win_main::act_documents_workspace, "Workspace", QKeySequence(), "", 0},
    {46, &win_main::act_documents_page, "Page Format and Labelling", QKeySequence(), "", 0},
    {47, &win_main::act_documents_realtime_drc, "Realtime DRC", QKeySequence(), "", 0},
    {48, &win_main::act_documents_insulation_check, "Insulation Check", QKeySequence(), "drc.png", 0},
    {49, &win_main::act_documents_clean_up, "Clean Up", QKeySequence(), "", 0},
    {50, &win_main::act_documents_update_netlist, "Update Netlist", QKeySequence(), "lightning.png", 0},
    {51, &win_main::act_documents_component_properties, "Properties", QKeySequence(), "", 0},
    {52, &win_main::act_documents_report, "Report NC", QKeySequence(), "", 0},
    {53, &win_main::act_actions_mode_drag, "Drag Mode", QKeySequence(), "", checkable | drag_group | on_window},
    {54, &win_main::act_actions_mode_move, "Move Mode", QKeySequence(), "", checkable | drag_group | on_window},
    {55, &win_main::act_actions_edit_node_all_layers, "All layers", QKeySequence(), "",
     checkable | node_group | on_window},
    {56, &win_main::act_actions_edit_node_active_layer, "Active layer", QKeySequence(), "",
     checkable | node_group | on_window},
    {57, &win_main::act_actions_escape, "", QKeySequence(Qt::Key_Escape), "", on_window},
    {58, &win_main::act_actions_polyline, "Insert Polyline", QKeySequence(), "draw_polyline.png", checkable | tools},
    {59, &win_main::act_actions_ground_plane, "Ground Plane", QKeySequence(), "ground_plane.png", checkable | tools},
    {60, &win_main::act_actions_polygon, "Insert Polygon", QKeySequence(), "draw_polygon.png", checkable | tools},
    {61, &win_main::act_actions_circle, "Insert Circle", QKeySequence(), "draw_circle.png", checkable | tools},
    {62, &win_main::act_actions_hand, "Hand", QKeySequence(), "hand.png", checkable | tools},
    {63, &win_main::act_actions_select, "Select", QKeySequence(), "cursor_blue.png", checkable | tools},
    {64, &win_main::act_actions_edit_node, "Node Edit", QKeySequence(), "chart_line.png", checkable | tools},
    {65, &win_main::act_actions_add, "Insert Component", QKeySequence(), "chip.png", checkable | tools},
    {66, &win_main::act_actions_connection, "Insert Wire", QKeySequence(), "wire.png", checkable | tools},
    {67, &win_main::act_actions_rectangle, "Insert Rectangle", QKeySequence(), "draw_rect.png", checkable | tools},
    {68, &win_main::act_actions_text, "Insert Text", QKeySequence(), "font.png", checkable | tools},
    {69, &win_main::act_actions_pin, "Insert Pin", QKeySequence(), "flag_blue.png", checkable | tools},
    {70, &win_main::act_actions_padvia, "Insert Pad/Via", QKeySequence(), "pad.png", checkable | tools},
    {71, &win_main::act_actions_port, "Insert Module Port", QKeySequence(), "tag_blue.png", checkable | tools},
    {72, &win_main::act_actions_set_origin, "Set Origin", QKeySequence(), "set_origin.png", checkable | tools},
    {73, &win_main::act_actions_ruler, "Ruler", QKeySequence(), "ruler.png", checkable | tools},
    {74, &win_main::act_actions_add_power, "Insert Power", QKeySequence(), "power.png", checkable | tools},
    {75, &win_main::act_actions_edit_component, "Component Edit", QKeySequence(), "wand.png", checkable | tools},
    {76, &win_main::act_actions_zoom, "Zoom", QKeySequence("Ctrl+H"), "magnifier.png", checkable | tools},
    {77, &win_main::act_actions_zoom_to_all, "Zoom to All", QKeySequence(), "magnifier_all.png", 0},
    {78, &win_main::act_actions_wire_width, "Wire Width", QKeySequence(), "", 0},
    {79, &win_main::act_actions_rotate_r, "Rotate Right", QKeySequence("Ctrl+R"), "shape_rotate_clockwise.png", 0},
    {80, &win_main::act_actions_rotate_l, "Rotate Left", QKeySequence("Ctrl+L"), "shape_rotate_anticlockwise.png", 0},
    {81, &win_main::act_actions_mirror_h, "Mirror Horizontal", QKeySequence(), "shape_flip_horizontal.png", 0},
    {82, &win_main::act_actions_mirror_v, "Mirror Vertical", QKeySequence(), "shape_flip_vertical.png", 0},
    {83, &win_main::act_output_bom, "Bill of Materials", QKeySequence(), "", 0},
    {84, &win_main::act_output_gerber, "Gerber", QKeySequence(), "", 0},
    {85, &win_main::act_output_drill, "Drill", QKeySequence(), "", 0},
    {86, &win_main::act_output_board_and_drills, "Board and Drills", QKeySequence(), "", 0},
    {87, &win_main::act_tools_options, "Options", QKeySequence(), "wrench.png", 0},
    {88, &win_main::act_tools_library_info, "Library Info", QKeySequence(), "", 0},
    {89, &win_main::act_tools_general_default_settings, "Default settings", QKeySequence(), "", 0},
    {90, &win_main::act_tools_xml_editor, "XML editor", QKeySequence(), "", 0},
    {91, &win_main::act_tools_char_editor, "Char editor", QKeySequence(), "", 0},
    {92, &win_main::act_tools_length_unit_converter, "Length unit converter", QKeySequence(), "", 0},
    {93, &win_main::act_help_user_manual, "User Manual", QKeySequence("F1"), "manual.png", disabled},
    {94, &win_main::act_help_web, "Ardvin on the web", QKeySequence(), "house.png", 0},
    {95, &win_main::act_help_email, "E-Mail to us", QKeySequence(), "email.png", 0},
    {96, &win_main::act_help_about, "&About", QKeySequence(), "information.png", 0},
    {97, &win_main::act_connection_finish_here, "Finish here", QKeySequence(), "", 0},
    {98, &win_main::act_connection_finish_on_via, "Finish on via", QKeySequence(), "", 0},
    {99, &win_main::act_connection_exit, "Exit", QKeySequence(), "", 0},
    {100, &win_main::act_edit_node_delete, "Delete Node", QKeySequence(), "", 0},
    {101, &win_main::act_edit_node_insert, "Insert Node", QKeySequence(), "", 0},
    {102, &win_main::act_edit_component_rotate_r, "Rotate Right", QKeySequence(), "", 0},
    {103, &win_main::act_edit_component_rotate_l, "Rotate Left", QKeySequence(), "", 0},
    {104, &win_main::act_edit_component_pad, "Properties", QKeySequence(), "", 0},
    {105, &win_main::act_mainwindow_select_tab, "", QKeySequence("Tab"), "", on_window},
    {106, &win_main::act_mainwindow_select_spacebar, "", QKeySequence(Qt::Key_Space), "", on_window},
    {107, &win_main::act_mainwindow_panUp, "", QKeySequence(Qt::Key_Up), "", on_window},
    {108, &win_main::act_mainwindow_panDown, "", QKeySequence(Qt::Key_Down), "", on_window},
    {109, &win_main::act_mainwindow_panLeft, "", QKeySequence(Qt::Key_Left), "", on_window},
    {110, &win_main::act_mainwindow_panRight, "", QKeySequence(Qt::Key_Right), "", on_window},
    {111, &win_main::act_mainwindow_zoom_in, "", QKeySequence(Qt::Key_PageUp), "", on_window},
    {112, &win_main::act_mainwindow_zoom_out, "", QKeySequence(Qt::Key_PageDown), "", on_window},
};

// A menu's entries as text: ", " between entries, " | " for a separator,
// "Title >" for a submenu, "<none>" for an action without text.
QString menu_text(const QMenu *menu)
{
    // Builds the string in one pass. For the entries A, B, separator, C it grows as "A", "A, B",
    // "A, B |", "A, B | C". A menu without entries gives an empty string, and hidden actions are
    // listed like visible ones.
    QString text;
    // Starts as true so that the first entry gets no comma, just like an entry that follows a
    // separator.
    bool after_separator = true;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            // The separator brings its own leading space, even at the very start. A menu that
            // opens with one therefore begins with " |", as the expected text of output_menu does.
            text += QStringLiteral(" |");
            after_separator = true;
            continue;
        }
        if (!after_separator)
            text += QLatin1Char(',');
        // Tests the whole text and not the flag: an entry after a separator needs the space but no
        // comma, and only the very first entry needs neither.
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        after_separator = false;
        // A submenu is an ordinary action whose menu() is set. The title is taken from the menu,
        // and its own entries are not expanded, so they need a check of their own, as in
        // shared_submenus.
        if (action->menu())
            text += action->menu()->title() + QStringLiteral(" >");
        else
            text += action->text().isEmpty() ? QStringLiteral("<none>") : action->text();
    }
    return text;
}

QStringList menu_bar_titles(win_main *window)
{
    // Reads the actions of the bar in order, hidden ones included. A menu missing from the result
    // has really been left out of the bar, not merely hidden.
    QStringList titles;
    for (QAction *action : window->menuBar()->actions())
        titles << action->text();
    return titles;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. Each test builds its own
// shell_fixture, but values such as current_unit, recent_files and drag_mode live outside the
// window and outlast it within the process, so a test must not rely on what an earlier one left in
// them.
class tst_main_window : public QObject {
    Q_OBJECT
private slots:
    void action_table();
    void exclusive_groups();
    // Qt Test pairs a slot with its table by the suffix _data and runs the slot once for each row.
    // The two names must be changed together, or QFETCH finds no data.
    void menus_data();
    void menus();
    void shared_submenus();
    void toolbars();
    void status_bar();
    void nothing_open();
    void undo_stacks_connect_once_built();
    void first_start_on_empty_store();
    void stored_preferences();
    void display_unit_data();
    void display_unit();
    void geometry_round_trip();
    void maximized_is_stored_as_zero_size();
    void toolbar_layout_round_trip();
    void foreign_window_state();
    void recent_file_entries_data();
    void recent_file_entries();
};

// Walks the table and compares each action with its row. A failing check returns from the slot at
// once, so the rows after the first wrong one are not reported in that run.
void tst_main_window::action_table()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    const QList<QAction *> window_actions = w->actions();
    // Collects the pointers already met. Two members that point to the same action would otherwise
    // pass unnoticed wherever their rows agree.
    QSet<QAction *> seen;
    for (const expected_action &row : expected_actions) {
        QAction *action = w->*row.member;
        // Label for failure messages, for example "53 Drag Mode". It has to be a named variable,
        // since constData() points into it.
        const QByteArray where = QByteArray::number(row.number) + ' ' + row.text;
        QVERIFY2(action, where.constData());
        QVERIFY2(!seen.contains(action), where.constData());
        seen.insert(action);
        // The window is the QObject parent and so deletes the actions with itself. No pointer
        // taken from it may be used after the window is gone.
        QCOMPARE(action->parent(), static_cast<QObject *>(w));
        QCOMPARE(action->text(), QString::fromLatin1(row.text));
        QCOMPARE(action->shortcut(), row.key);
        QCOMPARE(action->isCheckable(), bool(row.flags & checkable));
        QCOMPARE(window_actions.contains(action), bool(row.flags & on_window));
        // This holds for the recent file actions as well, although they have no text yet. They are
        // hidden only once the File menu is about to show; see recent_file_entries.
        QVERIFY2(action->isVisible(), where.constData());
        const QString icon = QString::fromLatin1(row.icon);
        if (icon.isEmpty()) {
            QVERIFY2(action->icon().isNull(), where.constData());
        } else {
            const QString resource = QStringLiteral(":/Resources/") + icon;
            // Has to come before the image comparison. Icons made from a missing file yield empty
            // images on both sides, and those would compare as equal.
            QVERIFY2(QFile::exists(resource), qPrintable(resource));
            QVERIFY2(!action->icon().isNull(), where.constData());
            // QIcon has no comparison operator, so both icons are rendered at 16 pixels and
            // compared as images. This shows that the action carries the expected picture and not
            // just some picture.
            QCOMPARE(action->icon().pixmap(16).toImage(), QIcon(resource).pixmap(16).toImage());
        }
        QActionGroup *group = action->actionGroup();
        if (row.flags & (tools | drag_group | node_group)) {
            QVERIFY2(group && group->isExclusive(), where.constData());
            // The & binds tighter than the ?:, so this reads as (row.flags & tools) ? 19 : 2. Row
            // 63 has flags 3, and 3 & 2 is not zero, giving 19; row 53 has flags 21, and 21 & 2 is
            // zero, giving 2. A new tool action changes the 19 for all the rows in that group.
            const int size = row.flags & tools ? 19 : 2;
            QCOMPARE(group->actions().size(), size);
        } else {
            QVERIFY2(!group, where.constData());
        }
    }
    // Together with the duplicate check above, this fixes the length of the table. Adding or
    // removing a row means changing this number as well.
    QCOMPARE(seen.size(), 112);
    // Only User Manual is disabled for good; F1 runs nothing.
    QVERIFY(!w->act_help_user_manual->isEnabled());
    QVERIFY(w->act_actions_escape->isEnabled());
    // Save As holds Ctrl+A, the key many programs use for Select All. Should both actions ever
    // carry it, Qt would find the key ambiguous and trigger neither.
    QVERIFY(w->act_file_save_as->shortcut() != w->act_edit_select_all->shortcut());
}

void tst_main_window::exclusive_groups()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    // The constructor checks Drag Mode and All layers without running a slot.
    QVERIFY(w->act_actions_mode_drag->isChecked());
    QVERIFY(w->act_actions_edit_node_all_layers->isChecked());
    // The two variables must agree with the checked actions from the start. Since no slot has run,
    // their values cannot have come from the actions.
    QVERIFY(drag_mode);
    QVERIFY(node_edit_all_layers);
    // setChecked emits toggled but not triggered, so this exercises the exclusivity of the group
    // and not the command behind the action.
    w->act_actions_mode_move->setChecked(true);
    QVERIFY(!w->act_actions_mode_drag->isChecked());
    w->act_actions_edit_node_active_layer->setChecked(true);
    QVERIFY(!w->act_actions_edit_node_all_layers->isChecked());
    // The node group has just changed, yet Move Mode is still checked: the two pairs are separate
    // groups and do not uncheck each other.
    QVERIFY(w->act_actions_mode_move->isChecked());
    w->act_actions_ruler->setChecked(true);
    w->act_actions_select->setChecked(true);
    QVERIFY(!w->act_actions_ruler->isChecked());
    // A number without an action gives a null pointer, so callers have to check the result. These
    // numbers are not the row numbers of expected_actions, where the ruler is 73 and not 15. The
    // cast is there because QCOMPARE needs the same type on both sides.
    QCOMPARE(w->tool_action_of(13), static_cast<QAction *>(nullptr));
    QCOMPARE(w->tool_action_of(15), w->act_actions_ruler);
    QCOMPARE(w->tool_action_of(18), w->act_actions_ground_plane);
}

// Each row names a member of win_main, its title and its entries in the notation of menu_text. The
// name has to be a key of the hash in menus().
void tst_main_window::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("contents");
    QTest::newRow("file") << "file_menu"
                          << "&File"
                          << "New >, Open > | &Close | &Save, Save &As... | &Print..., Print to PDF |"
                             " <none>, <none>, <none>, <none> | E&xit";
    QTest::newRow("edit") << "edit_menu"
                          << "&Edit"
                          << "&Undo, &Redo, &Undo/Redo history | Cu&t, &Copy, &Paste | Drag Mode, Move Mode |"
                             " Select Track, Select Connected Tracks, Select Net, Select All |"
                             " &Delete, Duplicate, Edit Position | &Find Component | Transform > |"
                             " Change Footprint Side | Ground Planes Skecth Mode On | Properties";
    QTest::newRow("transform") << "transform_menu"
                               << "Transform"
                               << "Rotate Right, Rotate Left | Mirror Horizontal, Mirror Vertical";
    // The project, document, part, edit node and edit component menus exist as objects from the
    // start but have no entries while nothing is open. An empty expected text would fail on a
    // single separator too.
    QTest::newRow("project") << "project_menu"
                             << "&Project"
                             << "";
    QTest::newRow("document") << "document_menu"
                              << ""
                              << "";
    QTest::newRow("part") << "part_menu"
                          << "Part"
                          << "";
    // The menu really starts with a separator. menu_text writes " |" for it, and the next entry
    // then adds a space but no comma, giving " | Bill of Materials".
    QTest::newRow("output") << "output_menu"
                            << "&Output"
                            << " | Bill of Materials | Gerber, Drill, Board and Drills";
    QTest::newRow("tools")
        << "tools_menu"
        << "&Tools"
        << "Options, Default settings | XML editor, Char editor, Library Info | Length unit converter";
    QTest::newRow("help") << "help_menu"
                          << "&Help"
                          << "User Manual | Ardvin on the web, E-Mail to us | &About";
    QTest::newRow("selection") << "selection_popup_menu"
                               << "&Edit"
                               << "Select Track, Select Connected Tracks, Select Net, Select All |"
                                  " &Delete, Duplicate, Edit Position | Transform > | Properties";
    // Same as the selection menu above, with Wire Width, Change Footprint Side and the ground
    // plane entry put in between Transform and Properties. A change to the common entries has to
    // be made in both rows.
    QTest::newRow("board selection") << "board_selection_popup_menu"
                                     << "&Edit"
                                     << "Select Track, Select Connected Tracks, Select Net, Select All |"
                                        " &Delete, Duplicate, Edit Position | Transform > | Wire Width |"
                                        " Change Footprint Side | Ground Planes Skecth Mode On | Properties";
    QTest::newRow("text edit") << "text_edit_menu"
                               << "&Edit"
                               << "&Undo, &Redo | Cu&t, &Copy, &Paste | &Find | Style";
    QTest::newRow("connection") << "connection_popup_menu"
                                << ""
                                << "Finish here | Exit";
    // Differs from the plain connection menu by Finish on via and Wire Width. Finish here and Exit
    // are the same texts in both.
    QTest::newRow("via connection") << "via_connection_popup_menu"
                                    << ""
                                    << "Finish here, Finish on via | Wire Width | Exit";
    QTest::newRow("drag mode") << "drag_mode_menu"
                               << ""
                               << "Drag Mode, Move Mode";
    QTest::newRow("node layer") << "node_layer_menu"
                                << ""
                                << "All layers, Active layer";
    QTest::newRow("edit node") << "edit_node_popup_menu"
                               << ""
                               << "";
    QTest::newRow("edit component") << "edit_component_popup_menu"
                                    << ""
                                    << "";
}

void tst_main_window::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QString, contents);
    shell_fixture shell;
    win_main *w = shell.window.get();
    // Maps the names used in the data rows to the menus of this window. It is filled anew for each
    // row, because each row builds its own window.
    const QHash<QString, QMenu *> menus = {{"file_menu", w->file_menu},
                                           {"edit_menu", w->edit_menu},
                                           {"transform_menu", w->transform_menu},
                                           {"project_menu", w->project_menu},
                                           {"document_menu", w->document_menu},
                                           {"part_menu", w->part_menu},
                                           {"output_menu", w->output_menu},
                                           {"tools_menu", w->tools_menu},
                                           {"help_menu", w->help_menu},
                                           {"selection_popup_menu", w->selection_popup_menu},
                                           {"board_selection_popup_menu", w->board_selection_popup_menu},
                                           {"text_edit_menu", w->text_edit_menu},
                                           {"connection_popup_menu", w->connection_popup_menu},
                                           {"via_connection_popup_menu", w->via_connection_popup_menu},
                                           {"drag_mode_menu", w->drag_mode_menu},
                                           {"node_layer_menu", w->node_layer_menu},
                                           {"edit_node_popup_menu", w->edit_node_popup_menu},
                                           {"edit_component_popup_menu", w->edit_component_popup_menu}};
    // value() answers with a null pointer for an unknown name, so the check below catches a
    // misspelt row as well as a menu that was not created.
    QMenu *m = menus.value(menu);
    QVERIFY(m);
    // Menus are held by the window, not owned by a widget.
    QVERIFY(!m->parent());
    QCOMPARE(m->title(), title);
    QCOMPARE(menu_text(m), contents);
}

// Compares pointers where menus() compares texts. Equal texts could come from separate copies, and
// some texts are ambiguous: New and Open both have an entry called Project.
void tst_main_window::shared_submenus()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    // Gathers the submenus in the order of their entries and skips plain actions and separators,
    // for which menu() is null.
    auto submenus = [](QMenu *menu) {
        QList<QMenu *> found;
        for (QAction *action : menu->actions())
            if (action->menu())
                found << action->menu();
        return found;
    };
    // One transform_menu object hangs in all three menus. Changing its entries or their state for
    // one of them changes the other two as well.
    QCOMPARE(submenus(w->edit_menu), QList<QMenu *>{w->transform_menu});
    QCOMPARE(submenus(w->selection_popup_menu), QList<QMenu *>{w->transform_menu});
    QCOMPARE(submenus(w->board_selection_popup_menu), QList<QMenu *>{w->transform_menu});

    const QList<QMenu *> file_submenus = submenus(w->file_menu);
    QCOMPARE(file_submenus.size(), 2);
    QCOMPARE(menu_text(file_submenus[0]), QStringLiteral("Project, Schematic Symbol, PCB Footprint"));
    // The menu must use the action with Ctrl+N and not the one made for the toolbar, which has no
    // shortcut. The same goes for Open and Ctrl+O below.
    QCOMPARE(file_submenus[0]->actions().first(), w->act_file_new_prj);
    QCOMPARE(menu_text(file_submenus[1]), QStringLiteral("Project, Schematic Symbol, PCB Footprint | Examples"));
    QCOMPARE(file_submenus[1]->actions().first(), w->act_file_open_prj);

    const QList<QAction *> file_actions = w->file_menu->actions();
    // With the entries expected in menus_data, New is at 0, Open at 1, and the separators before
    // Close, Save, Print and the recent files are at 2, 4, 7 and 10. So indexOf gives 10, and the
    // recent files stand at 11 to 14.
    const int separator = file_actions.indexOf(w->recent_files_separator);
    // indexOf gives -1 when the separator is not in the menu, so the test for greater than zero
    // rejects that as well as a separator at the very top. It must pass before the positions after
    // it are read.
    QVERIFY(separator > 0 && w->recent_files_separator->isSeparator());
    QCOMPARE(file_actions.at(separator + 1), w->act_file_recent_1);
    QCOMPARE(file_actions.at(separator + 4), w->act_file_recent_4);

    // Tab, the arrows and Page Up / Down act whenever the window has focus.
    for (QAction *action :
         {w->act_mainwindow_select_tab, w->act_mainwindow_panUp, w->act_mainwindow_panDown, w->act_mainwindow_panLeft,
          w->act_mainwindow_panRight, w->act_mainwindow_zoom_in, w->act_mainwindow_zoom_out})
        QVERIFY(w->actions().contains(action));
}

void tst_main_window::toolbars()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    struct expected_bar {
        QToolBar *bar;
        QString title;
        QString name;
        QList<QAction *> actions;
    };
    // The order of the actions counts, as the lists are compared whole. The 19 actions of the
    // tools group are spread over the last two bars, 4 on Zoom and 15 on Drawing, each on just
    // one. Zoom to All and Update Netlist sit among them but belong to no group.
    const QList<expected_bar> bars = {
        {w->standard_toolbar,
         "Standard",
         "S",
         {w->act_file_new_prj_toolbar, w->act_file_open_prj_toolbar, w->act_file_save, w->act_file_print}},
        {w->zoom_toolbar,
         "Zoom",
         "Z",
         {w->act_actions_zoom, w->act_actions_zoom_to_all, w->act_actions_hand, w->act_actions_set_origin,
          w->act_actions_ruler}},
        {w->drawing_toolbar,
         "Drawing",
         "D",
         {w->act_actions_select, w->act_actions_edit_node, w->act_actions_connection, w->act_actions_text,
          w->act_actions_polyline, w->act_actions_circle, w->act_actions_rectangle, w->act_actions_polygon,
          w->act_actions_ground_plane, w->act_actions_pin, w->act_actions_padvia, w->act_actions_add,
          w->act_actions_port, w->act_actions_add_power, w->act_actions_edit_component,
          w->act_documents_update_netlist}},
    };
    int previous_x = -1;
    for (const expected_bar &expected : bars) {
        QVERIFY(expected.bar);
        QCOMPARE(expected.bar->parent(), static_cast<QObject *>(w));
        QCOMPARE(expected.bar->windowTitle(), expected.title);
        // QMainWindow::saveState identifies a toolbar by its object name. With another name, the
        // place stored for that bar in an existing win_state would no longer be found.
        QCOMPARE(expected.bar->objectName(), expected.name);
        QCOMPARE(expected.bar->actions(), expected.actions);
        QCOMPARE(w->toolBarArea(expected.bar), Qt::TopToolBarArea);
        (void)previous_x;
    }
    // Finds the button that the toolbar made for an action. The cast gives null for any other kind
    // of widget, and widgetForAction gives null for an action not on this bar, so use it only with
    // actions from the list above.
    auto button = [w](QAction *action) {
        return qobject_cast<QToolButton *>(w->drawing_toolbar->widgetForAction(action));
    };
    QCOMPARE(button(w->act_actions_select)->menu(), w->drag_mode_menu);
    // With DelayedPopup a click triggers the tool itself, and the menu opens only when the button
    // is held down.
    QCOMPARE(button(w->act_actions_select)->popupMode(), QToolButton::DelayedPopup);
    QCOMPARE(button(w->act_actions_edit_node)->menu(), w->node_layer_menu);
    QCOMPARE(button(w->act_actions_edit_node)->popupMode(), QToolButton::DelayedPopup);
}

void tst_main_window::status_bar()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    QCOMPARE(w->status_bar, w->statusBar());
    // Minimum and maximum are equal, which fixes the height at 25 whatever the widgets inside
    // would ask for.
    QCOMPARE(w->status_bar->minimumHeight(), 25);
    QCOMPARE(w->status_bar->maximumHeight(), 25);
    // The widths and positions checked below come from the layout, which has settled only once the
    // window is on screen.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // Permanent widgets, left to right.
    QList<QWidget *> order = {w->layer_box, w->grid_button, w->style_button, w->x_label,
                              w->y_label,   w->dx_label,    w->dy_label,     w->unit_box};
    for (QWidget *widget : order) {
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), static_cast<QWidget *>(w->status_bar));
    }
    // isHidden() tells whether the widget itself was hidden, whatever the state of its window. The
    // box is there from the start but has no layers to offer while nothing is open.
    QVERIFY(w->layer_box->isHidden());
    QCOMPARE(w->layer_box->count(), 0);
    // Neither Tab nor a click can move the keyboard focus to the box.
    QCOMPARE(w->layer_box->focusPolicy(), Qt::NoFocus);
    for (QToolButton *button : {w->grid_button, w->style_button}) {
        QVERIFY(!button->isEnabled());
        QVERIFY(button->autoRaise());
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(!button->icon().isNull());
    }
    QCOMPARE(w->grid_button->icon().pixmap(16).toImage(),
             QIcon(QStringLiteral(":/Resources/grid.png")).pixmap(16).toImage());
    QCOMPARE(w->style_button->icon().pixmap(16).toImage(),
             QIcon(QStringLiteral(":/Resources/style_edit.png")).pixmap(16).toImage());
    for (QLabel *label : {w->x_label, w->y_label, w->dx_label, w->dy_label}) {
        QVERIFY(label->isEnabled());
        QVERIFY(label->text().isEmpty());
        QCOMPARE(label->width(), 125);
        QCOMPARE(label->frameShape(), QFrame::StyledPanel);
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(label->margin(), 0);
    }
    // Starts below zero so that the first widget may stand at position 0. Each widget must then
    // lie strictly to the right of the one before. layer_box is left out, because the layout gives
    // a hidden widget no place.
    int x = -1;
    for (QWidget *widget :
         {static_cast<QWidget *>(w->grid_button), static_cast<QWidget *>(w->style_button),
          static_cast<QWidget *>(w->x_label), static_cast<QWidget *>(w->y_label), static_cast<QWidget *>(w->dx_label),
          static_cast<QWidget *>(w->dy_label), static_cast<QWidget *>(w->unit_box)}) {
        QVERIFY(widget->x() > x);
        x = widget->x();
    }
    QStringList units;
    for (int i = 0; i < w->unit_box->count(); ++i)
        units << w->unit_box->itemText(i);
    // The order is part of the contract: the index in this box equals current_unit, as
    // display_unit checks. Inch is 1 and micron is 5, so inserting a unit in the middle would
    // shift the numbers after it.
    QCOMPARE(units, (QStringList{"mm", "inch", "thou", "metre", "cm", "micron"}));
    QCOMPARE(w->unit_box->currentIndex(), 0);
    QVERIFY(!w->unit_box->isEnabled());
}

void tst_main_window::nothing_open()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    QCOMPARE(file_type, quint8(file_none));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ardvin"));
    QVERIFY(!w->isWindowModified());
    // Construction does not show the window; whoever creates it has to do that.
    QVERIFY(w->isHidden());
    QCOMPARE(w->minimumSize(), QSize(400, 400));
    // The mask removes the hint bits, such as those for title bar buttons, and leaves only the
    // window type.
    QCOMPARE(w->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    // Edit, Project, Output and the other menus exist already, as menus() shows, but are not in
    // the bar until something is open.
    QCOMPARE(menu_bar_titles(w), (QStringList{"&File", "&Tools", "&Help"}));
    // There is no tab widget at all yet, so code that can run with nothing open has to test the
    // pointer first.
    QVERIFY(!w->tab_widget);
    // Commands that need an open document. action_table does not compare the enabled state of its
    // rows, so the start state of these is checked only here.
    for (QAction *action : {w->act_file_close,
                            w->act_file_save,
                            w->act_file_save_as,
                            w->act_file_print,
                            w->act_file_print_to_pdf,
                            w->act_documents_update_netlist,
                            w->act_documents_realtime_drc,
                            w->act_documents_insulation_check,
                            w->act_actions_zoom,
                            w->act_actions_zoom_to_all,
                            w->act_actions_select,
                            w->act_actions_hand,
                            w->act_actions_connection,
                            w->act_actions_ground_plane,
                            w->act_actions_edit_node,
                            w->act_actions_polyline,
                            w->act_actions_circle,
                            w->act_actions_rectangle,
                            w->act_actions_polygon,
                            w->act_actions_text,
                            w->act_actions_pin,
                            w->act_actions_padvia,
                            w->act_actions_add,
                            w->act_actions_port,
                            w->act_actions_edit_component,
                            w->act_actions_add_power,
                            w->act_actions_set_origin,
                            w->act_actions_ruler})
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    // Find Component stays enabled although the Edit menu is not in the bar: being out of the bar
    // and being disabled are independent of each other.
    for (QAction *action : {w->act_file_new_prj, w->act_file_open_prj, w->act_exit, w->act_tools_options,
                            w->act_help_about, w->act_edit_find})
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    QVERIFY(!w->grid_button->isEnabled());
    QVERIFY(!w->style_button->isEnabled());
    QVERIFY(!w->unit_box->isEnabled());
    // Nothing is modified, so closing asks nothing.
    QVERIFY(w->maybe_save());
}

// The library preview, made inside the constructor, keeps its undo stack to
// itself; the documents opened afterwards report theirs to the window.
void tst_main_window::undo_stacks_connect_once_built()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    // The preview exists before any document is opened, so its undo stack is there early enough to
    // be connected to the window by mistake.
    QVERIFY(library_preview_view);
    // disconnect answers whether there was anything to break.
    QVERIFY(!QObject::disconnect(&library_preview_view->undo_stack, nullptr, w, nullptr));
    shell.open_project();
    QVERIFY(current_view);
    // Null for signal and method matches any connection from this stack to the window. The call
    // really breaks what it finds, so it has to remain the last step: the stack no longer reports
    // to the window afterwards.
    QVERIFY(QObject::disconnect(&current_view->undo_stack, nullptr, w, nullptr));
}

void tst_main_window::first_start_on_empty_store()
{
    shell_fixture shell;
    win_main *w = shell.window.get();
    // Without a stored size the window starts maximized. isMaximized() reads a state flag that can
    // be set before the window is shown, so no show() is needed here.
    QVERIFY(w->isMaximized());
    QCOMPARE(current_unit, quint8(0));
    QCOMPARE(project_dir, QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/Projects"));
    QCOMPARE(interface_language, QStringLiteral("English"));
    QVERIFY(y_axis_is_up);
    QCOMPARE(recent_files, (QStringList{"", "", "", ""}));
    // The language is read, never written; nothing but the geometry is stored.
    shell.destroy();
    const QString stored = shell.stored_text();
    // A size of 0 by 0 stands for a maximized window, so the next start is maximized again. The
    // store must be read after destroy(), when the window has left its geometry in it.
    QVERIFY2(stored.contains("win_size=@Size(0 0)"), qPrintable(stored));
    // Only the start of this value and of win_pos is compared, as the rest depends on Qt and on
    // the platform.
    QVERIFY(stored.contains("win_state=@ByteArray("));
    QVERIFY(stored.contains("win_pos=@Point("));
    QVERIFY(!stored.contains("environment_language"));
}

void tst_main_window::stored_preferences()
{
    // The function fills the store before the window is built, so the constructor already finds
    // these values. Each of them differs from the default seen in first_start_on_empty_store, so
    // none can pass without being read.
    shell_fixture shell([](QSettings &store) {
        store.setValue("directory_prj", "/data/boards/projects");
        store.setValue("environment_language", "Italiano");
        store.setValue("y_axis_is_up", false);
        store.setValue("recent_file_1", "/data/a/first.tvn");
        store.setValue("recent_file_3", "/data/b/third.ssf");
    });
    QCOMPARE(project_dir, QDir::toNativeSeparators("/data/boards/projects"));
    QCOMPARE(interface_language, QStringLiteral("Italiano"));
    QVERIFY(!y_axis_is_up);
    // The keys count from 1 and the list from 0, so recent_file_3 ends up at index 2. The missing
    // recent_file_2 stays as an empty string: gaps are kept and later entries do not move up.
    QCOMPARE(recent_files, (QStringList{"/data/a/first.tvn", "", "/data/b/third.ssf", ""}));
    // The entry shows only the file name, while recent_files keeps the full path.
    QCOMPARE(shell.window->act_file_recent_1->text(), QStringLiteral("first.tvn"));
    QCOMPARE(shell.window->act_file_recent_2->text(), QString());
    QCOMPARE(shell.window->act_file_recent_3->text(), QStringLiteral("third.ssf"));
}

void tst_main_window::display_unit_data()
{
    // A QVariant and not a QString, so that the row "missing" can carry an invalid value, which
    // differs from an empty text.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("unit");
    QTest::newRow("inch") << QVariant("inch") << 1;
    // The name must match exactly. "Inch" is treated like any unknown name and falls back to 0,
    // which is mm.
    QTest::newRow("case matters") << QVariant("Inch") << 0;
    QTest::newRow("micron") << QVariant("micron") << 5;
    QTest::newRow("unknown") << QVariant("furlong") << 0;
    QTest::newRow("missing") << QVariant() << 0;
}

void tst_main_window::display_unit()
{
    QFETCH(QVariant, stored);
    QFETCH(int, unit);
    // None of the rows expects 3. If the window left the variable alone, the old value would show
    // up as a failure, even in the rows that expect the fallback to 0.
    current_unit = 3;
    shell_fixture shell([&](QSettings &store) {
        // The row "missing" writes no key at all, which tests an absent setting and not an empty
        // one.
        if (stored.isValid())
            store.setValue("measure_unit", stored);
    });
    QCOMPARE(int(current_unit), unit);
    QCOMPARE(shell.window->unit_box->currentIndex(), unit);
}

void tst_main_window::geometry_round_trip()
{
    shell_fixture shell([](QSettings &store) {
        store.setValue("win_size", QSize(800, 600));
        store.setValue("win_pos", QPoint(30, 40));
    });
    QVERIFY(!shell.window->isMaximized());
    QCOMPARE(shell.window->size(), QSize(800, 600));
    QCOMPARE(shell.window->pos(), QPoint(30, 40));
    // Both values lie above the minimum size of 400 by 400, so the resize is not clamped. They
    // also differ from the stored ones, which proves that the store is rewritten and not just read
    // back.
    shell.window->resize(640, 480);
    shell.window->move(70, 90);
    // Ends the window and builds a new one on the same store. Pointers taken from the old window
    // are dead after this, so the checks go through shell.window again.
    shell.restart();
    QVERIFY(!shell.window->isMaximized());
    QCOMPARE(shell.window->size(), QSize(640, 480));
    QCOMPARE(shell.window->pos(), QPoint(70, 90));
    shell.destroy();
    const QString stored = shell.stored_text();
    QVERIFY2(stored.contains("win_size=@Size(640 480)"), qPrintable(stored));
    QVERIFY2(stored.contains("win_pos=@Point(70 90)"), qPrintable(stored));
}

void tst_main_window::maximized_is_stored_as_zero_size()
{
    // A real size is stored first so that the window starts unmaximized. On an empty store it
    // would be maximized already, and the test would prove nothing.
    shell_fixture shell([](QSettings &store) {
        store.setValue("win_size", QSize(700, 500));
        store.setValue("win_pos", QPoint(10, 20));
    });
    shell.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.window.get()));
    shell.window->showMaximized();
    // The window system may apply the new state some time after the call, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY(shell.window->isMaximized());
    shell.restart();
    QVERIFY(shell.window->isMaximized());
    // Zero replaces the 700 by 500 stored before: the normal size is not kept while the window is
    // maximized.
    QVERIFY(shell.stored_text().contains("win_size=@Size(0 0)"));
}

void tst_main_window::toolbar_layout_round_trip()
{
    shell_fixture shell;
    shell.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.window.get()));
    shell.window->zoom_toolbar->hide();
    // The bar already belongs to the window, so addToolBar moves it to the left area and does not
    // add it a second time.
    shell.window->addToolBar(Qt::LeftToolBarArea, shell.window->drawing_toolbar);
    shell.restart();
    shell.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.window.get()));
    QVERIFY(shell.window->zoom_toolbar->isHidden());
    // Guards against a restore that hides all the bars, which the check on the Zoom bar alone
    // would accept.
    QVERIFY(!shell.window->standard_toolbar->isHidden());
    QCOMPARE(shell.window->toolBarArea(shell.window->drawing_toolbar), Qt::LeftToolBarArea);
}

void tst_main_window::foreign_window_state()
{
    // The value has the right type but is no saved layout. It must be ignored as a whole, leaving
    // the bars visible and in the top area as on a first start.
    shell_fixture shell([](QSettings &store) { store.setValue("win_state", QByteArray("not a toolbar layout")); });
    shell.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.window.get()));
    for (QToolBar *bar : {shell.window->standard_toolbar, shell.window->zoom_toolbar, shell.window->drawing_toolbar}) {
        QVERIFY(!bar->isHidden());
        QCOMPARE(shell.window->toolBarArea(bar), Qt::TopToolBarArea);
    }
}

// The visible column has one value for each of the four entries, in menu order. Entries beyond the
// stored files are expected to be hidden.
void tst_main_window::recent_file_entries_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QList<bool>>("visible");
    QTest::newRow("none") << QStringList{} << QList<bool>{false, false, false, false};
    QTest::newRow("two") << QStringList{"/p/a.tvn", "/p/b.pff"} << QList<bool>{true, true, false, false};
    QTest::newRow("four") << QStringList{"/p/a.tvn", "/p/b.pff", "/p/c.ssf", "/p/d.tvn"}
                          << QList<bool>{true, true, true, true};
}

void tst_main_window::recent_file_entries()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<bool>, visible);
    shell_fixture shell([&](QSettings &store) {
        // The keys count from 1, so the row "two" writes recent_file_1 and recent_file_2 and
        // leaves the other two absent.
        for (int i = 0; i < stored.size(); ++i)
            store.setValue(QStringLiteral("recent_file_%1").arg(i + 1), stored[i]);
    });
    win_main *w = shell.window.get();
    // The entries are shown or hidden when the menu is about to open. Emitting the signal by hand
    // runs that step without opening a popup, which would wait for input. Before it, all four
    // count as visible, as action_table shows.
    emit w->file_menu->aboutToShow();
    const QList<QAction *> recent = {w->act_file_recent_1, w->act_file_recent_2, w->act_file_recent_3,
                                     w->act_file_recent_4};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(recent[i]->isVisible(), visible[i]);
        // An entry without a file must have an empty text too, not merely be hidden.
        QCOMPARE(recent[i]->text(), i < stored.size() ? QFileInfo(stored[i]).fileName() : QString());
    }
    // Stays visible even in the row "none", where all four entries after it are hidden.
    QVERIFY(w->recent_files_separator->isVisible());
}

// Supplies main() with a QApplication, which widgets need, and runs the slots of the class. The
// class is declared in a source file and not in a header, so the moc output has to be included
// below it.
QTEST_MAIN(tst_main_window)
#include "tst_main_window.moc"
