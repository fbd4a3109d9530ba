// The settings dialog in its nine modes and the options dialog: what each
// mode shows, that an untouched Ok keeps every value, what Ok refuses, the
// grid size list, the colour tables, "Load Factory Settings", values from
// the store that the program cannot use, and the document's modified mark.

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "canvas/view/shell_hooks.h"
#include "design/program/program_state.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/static_tables.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_common.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/win_options.h"
#include "dialogs/win_settings.h"
#include "modal_script.h"
#include "support/test_support.h"

using enter_fn = std::function<void(win_settings &)>;
// The refusal table keeps these functions in a QVariant, which needs the type registered. The
// macro has to stand at global scope, ahead of the first addColumn<enter_fn>().
Q_DECLARE_METATYPE(enter_fn)

namespace {

// Gives a writable reference into the settings table. The key must name an entry, as an unknown
// one has no valid index. A value set here reaches the working variables only through
// apply_settings(), and the store only through write_general_default_settings().
QVariant &current(const char *key)
{
    const int i = setting_index(QString::fromLatin1(key));
    Q_ASSERT(i >= 0);
    return settings_table[i].current_value;
}

// The settings store of one test, in a temporary file.
struct temporary_store {
    // Declared before the QSettings, whose path it supplies, and so destroyed after it. The
    // QSettings writes its pending values when it is destroyed and needs the directory still
    // there.
    test_environment environment;
    QSettings store{environment.path() + QStringLiteral("/store.ini"), QSettings::IniFormat};
    temporary_store() { settings_store = &store; }
    // Runs before the members are destroyed, so the global never points at a dead store.
    ~temporary_store() { settings_store = nullptr; }
    // The global holds the address of this object's member, so a copy would leave it unclear whose
    // store is in use.
    temporary_store(const temporary_store &) = delete;
    temporary_store &operator=(const temporary_store &) = delete;
};

// Values inside what the dialog offers, each unlike its factory value.
void fill_distinctive_values()
{
    // A key that the dialog skips or resets shows up, because its value would fall back to the
    // factory one. The via layers 8 to 8 do not make a through via, so the dialog has to carry
    // them along unseen.
    const struct {
        const char *key;
        QVariant value;
    } values[] = {
        {"SCH_pen_width_normal", 1600}, {"SCH_pen_width_frame", 2200},  {"SCH_pen_width_wire", 1600},
        {"SCH_fill_polygon", true},     {"SCH_font_height", 14},        {"SCH_font_bold", true},
        {"SCH_font_italic", true},      {"PCB_pen_width_copper", 1234}, {"PCB_pen_width_silk", 777},
        {"PCB_pen_width_paste", 600},   {"PCB_pen_width_mask", 650},    {"PCB_pen_width_board", 900},
        {"PCB_pen_width_help", 301},    {"PCB_fill_polygon", true},     {"PCB_font_height", 20},
        {"PCB_font_bold", true},        {"PCB_font_italic", true},      {"PCB_pad_shape", 2},
        {"PCB_pad_width", 6000},        {"PCB_pad_height", 4000},       {"PCB_pad_layer_from", 7},
        {"PCB_pad_layer_to", 8},        {"PCB_pad_drill", 3000},        {"PCB_via_width", 7001},
        {"PCB_via_layer_from", 8},      {"PCB_via_layer_to", 8},        {"PCB_via_drill", 2500},
        {"SCH_artistic_grid", 1250.0},  {"PCB_grid_visible", false},    {"PCB_grid_size", 0.1},
        {"PCB_grid_thou", false},       {"PCB_grid_snap", int('G')},    {"PCB_pad_via_filled", true},
        {"PCB_ident_height", 10},
    };
    for (const auto &v : values)
        current(v.key) = v.value;
    int n = 0;
    for (setting_entry &entry : settings_table)
        if (entry.type == setting_colour) {
            // n counts the colour entries alone, so each gets its own green: the first is (0, 255,
            // 5), the second (9, 246, 42). Green stays in range up to n = 28, so the formula
            // serves at most 29 colour entries.
            entry.current_value = QColor((n * 9) % 256, 255 - n * 9, (n * 37 + 5) % 256);
            ++n;
        }
}

// Every current value, typed as its entry.
QVector<QVariant> current_values()
{
    // The conversion gives both sides of a later comparison the same type; a number read from an
    // INI file may come back as text and would otherwise differ from the same number in memory.
    QVector<QVariant> values;
    for (const setting_entry &entry : qAsConst(settings_table))
        values.append(convert_setting_value(entry.current_value, entry.type));
    return values;
}

// Copies the working variables into the table and then reads the table. Anything put there through
// current() but not yet applied is overwritten, so apply first.
QVector<QVariant> working_values()
{
    capture_settings();
    return current_values();
}

// Loads the store into the table before reading it, so the table's earlier contents are lost. The
// tests therefore take the stored snapshot before they reset the table or capture the working
// values.
QVector<QVariant> stored_values()
{
    read_general_default_settings();
    return current_values();
}

// The keys whose values differ, for a readable failure.
QString differences(const QVector<QVariant> &a, const QVector<QVariant> &b)
{
    // Both lists must come from current_values(), as entries are matched by their place in the
    // settings table. Colours are compared as rgba, since QColor's own comparison also looks at
    // how a colour is represented. Equal lists give an empty string.
    QStringList keys;
    for (int i = 0; i < settings_table.size(); ++i) {
        const bool same = settings_table.at(i).type == setting_colour
                              ? a.at(i).value<QColor>().rgba() == b.at(i).value<QColor>().rgba()
                              : a.at(i) == b.at(i);
        if (!same)
            keys << QStringLiteral("%1: %2 / %3").arg(settings_table.at(i).key, a.at(i).toString(), b.at(i).toString());
    }
    return keys.join(QStringLiteral("; "));
}

// Sends real key events, so validators, completion and the signals for edited text all take part,
// which setText() would bypass. The old text is selected and deleted first; empty keys leave the
// field empty.
void type_into(QLineEdit *edit, const QString &keys)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (!keys.isEmpty())
        QTest::keyClicks(edit, keys);
}

QStringList combo_items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The search goes through all descendants, so groups on tabs that are not in front are found too.
// Their order follows the object tree, which is why the caller sorts.
QStringList group_titles(const QWidget &w)
{
    QStringList titles;
    for (const QGroupBox *group : w.findChildren<QGroupBox *>())
        titles << group->title();
    return titles;
}

// Records what the settings dialog reports to the window.
struct mark_recorder {
    // One entry for each report, in order, so a test can tell a single mark from several.
    QList<myGraphicsView *> marks;
    mark_recorder()
    {
        // The hook is a single global slot and the lambda holds this object's address. Only one
        // recorder can therefore be active at a time, and the destructor has to clear the slot
        // before the address goes stale.
        shell_hooks.document_changed_outside_undo = [this](myGraphicsView *view) { marks.append(view); };
    }
    ~mark_recorder() { shell_hooks.document_changed_outside_undo = nullptr; }
    // A copy would not be the object the hook writes to, and its destructor would switch off the
    // original's recording.
    mark_recorder(const mark_recorder &) = delete;
    mark_recorder &operator=(const mark_recorder &) = delete;
};

}  // namespace

class tst_settings_dialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a _data function before init(), so the globals are also set up once ahead of
    // everything.
    void initTestCase() { init_dialog_globals(); }
    // Called for each data row, not just for each function, so a row does not see the values its
    // predecessor applied.
    void init() { init_dialog_globals(); }

    void pages_by_mode_data();
    void pages_by_mode();
    void untouched_ok_keeps_every_value_data();
    void untouched_ok_keeps_every_value();
    void general_defaults_round_trip_data();
    void general_defaults_round_trip();
    void entered_values_are_applied();
    void refusals_leave_everything_data();
    void refusals_leave_everything();
    void grid_sizes_accepted_data();
    void grid_sizes_accepted();
    void enter_in_grid_size_adds_no_entry();
    void grid_unit_keeps_the_position();
    void unusable_stored_values_data();
    void unusable_stored_values();
    void unreadable_colour_in_a_document();
    void factory_settings();
    void hover_highlights_the_row();
    void colour_rows_are_one_line_high();
    void chosen_colour_reaches_only_an_accepted_dialog();
    void document_marked_only_when_changed();
    void options_dialog_data();
    void options_dialog();
};

void tst_settings_dialog::pages_by_mode_data()
{
    // A row lists what one mode must show: window title, group boxes, row count of each colour
    // table in order, and whether the hover timer exists.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QList<int>>("colour_rows");  // rows of each colour table built
    QTest::addColumn<bool>("timer");
    const QStringList sch_style = {"Pen", "Text", "Polygon"};
    const QStringList artistic = {"Artistic Grid"};
    const QStringList sch_colours = {"SCH workspace", "SCH layers"};
    const QStringList sch_workspace = {"General"};
    const QStringList pcb_style = {"Pen Width", "Pad", "Via", "Text", "Polygon"};
    const QStringList pcb_grid = {"Grid", "Snap"};
    const QStringList pcb_colours = {"PCB workspace", "PCB layers"};
    const QStringList pcb_workspace = {"Draw Mode", "Ident"};
    // Mode 0 holds the groups of the other eight modes together, and the colour tables of modes 3
    // and 7 one after the other: 4, 3, 10, 10.
    QTest::newRow("0 defaults") << 0 << "New Document Default Settings"
                                << sch_style + artistic + sch_colours + sch_workspace + pcb_style + pcb_grid
                                       + pcb_colours + pcb_workspace
                                << QList<int>{4, 3, 10, 10} << true;
    QTest::newRow("1 schematic style") << 1 << "Drawing Style" << sch_style << QList<int>{} << false;
    QTest::newRow("2 artistic grid") << 2 << "Artistic Grid" << artistic << QList<int>{} << false;
    QTest::newRow("3 schematic colours") << 3 << "Colours" << sch_colours << QList<int>{4, 3} << true;
    QTest::newRow("4 schematic workspace") << 4 << "Workspace" << sch_workspace << QList<int>{} << false;
    QTest::newRow("5 board style") << 5 << "Drawing Style" << pcb_style << QList<int>{} << false;
    QTest::newRow("6 board grid") << 6 << "Grid" << pcb_grid << QList<int>{} << false;
    QTest::newRow("7 board colours") << 7 << "Colours" << pcb_colours << QList<int>{10, 10} << true;
    QTest::newRow("8 board workspace") << 8 << "Workspace" << pcb_workspace << QList<int>{} << false;
}

void tst_settings_dialog::pages_by_mode()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QStringList, groups);
    QFETCH(QList<int>, colour_rows);
    QFETCH(bool, timer);
    temporary_store store;
    win_settings dialog(nullptr, standard_dialog_flags(), quint8(mode));
    QCOMPARE(dialog.windowTitle(), title);
    QStringList shown = group_titles(dialog);
    shown.sort();
    // Both lists are sorted, so the test fixes which groups exist but not their order in the
    // widget tree.
    groups.sort();
    QCOMPARE(shown, groups);
    QList<int> rows;
    for (const QTableWidget *table : dialog.colour_tables())
        rows << table->rowCount();
    QCOMPARE(rows, colour_rows);
    // The timer serves the colour tables, so modes without them leave the pointer null.
    QCOMPARE(dialog.hover_timer != nullptr, timer);
    if (timer) {
        QVERIFY(dialog.hover_timer->isActive());
        QCOMPARE(dialog.hover_timer->interval(), 200);
    }
    // The factory button and the tabs belong to mode 0. In the single-page modes both pointers are
    // null and must not be followed.
    QCOMPARE(dialog.factory_button != nullptr, mode == 0);
    QCOMPARE(dialog.tab_widget != nullptr, mode == 0);
    if (mode == 0) {
        QStringList tabs;
        for (int i = 0; i < dialog.tab_widget->count(); ++i)
            tabs << dialog.tab_widget->tabText(i);
        QCOMPARE(tabs, (QStringList{"SCH Drawing Style", "SCH Artistic Grid", "SCH Colours", "SCH Workspace",
                                    "PCB Drawing Style", "PCB Grid", "PCB Colours", "PCB Workspace"}));
    }
    // Widgets of pages that a mode does not build are null, hence the guards here and below. The
    // trailing blank in the 1/2 entry is part of the text.
    if (dialog.artistic_grid_combo)
        QCOMPARE(combo_items(dialog.artistic_grid_combo),
                 (QStringList{"1/1   pin grid (100 thou)", "1/2   pin grid (50 thou) ", "1/4   pin grid (25 thou)",
                              "1/8   pin grid (12.5 thou)", "1/16  pin grid (6.25 thou)"}));
    // Column 0 is the swatch and column 1 the name. Row 3 must show item 3, which ties the row
    // order to the table of colours.
    if (dialog.sch_workspace_table)
        QCOMPARE(dialog.sch_workspace_table->item(3, 1)->text(), colour_items[3].name);
    // The last of the ten rows must be the help layer, so the rows follow the layers to the end.
    if (dialog.pcb_layer_table)
        QCOMPARE(dialog.pcb_layer_table->item(9, 1)->text(), layer_table[layer_help].name);
}

// Ok on an untouched page hands every value back as it was: the mapping of
// keys to widgets, the colour rows and the carried via layers all hold.
void tst_settings_dialog::untouched_ok_keeps_every_value_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("unit");
    // Mode 0 is left out because it works on the store and has its own round-trip test.
    for (int mode = 1; mode <= 8; ++mode)
        QTest::newRow(qPrintable(QStringLiteral("mode %1").arg(mode))) << mode << 0;
    // The board style page is mostly length fields. Shown in other units its values may be rounded
    // on screen, and the exact ones must still come back.
    QTest::newRow("board style in micron") << 5 << 5;
    QTest::newRow("board style in inch") << 5 << 1;
}

void tst_settings_dialog::untouched_ok_keeps_every_value()
{
    QFETCH(int, mode);
    QFETCH(int, unit);
    // Set before the dialog is constructed, as the fields take their display unit when they are
    // filled.
    current_unit = quint8(unit);
    fill_distinctive_values();
    // The values pass through the working variables and back before the first snapshot, so both
    // snapshots have gone the same way and any difference is the dialog's doing.
    apply_settings();
    const QVector<QVariant> before = working_values();
    mark_recorder recorder;
    win_settings dialog(nullptr, standard_dialog_flags(), quint8(mode));
    QVERIFY(accept_quietly(dialog));
    const QVector<QVariant> after = working_values();
    QVERIFY2(after == before, qPrintable(differences(before, after)));
    // An Ok without a change must not mark the document as modified either.
    QVERIFY(recorder.marks.isEmpty());
}

// Mode 0 stores what the store held, also when the open document's working
// settings differ from it, whatever the display unit.
void tst_settings_dialog::general_defaults_round_trip_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("mm") << 0;
    QTest::newRow("micron") << 5;
    QTest::newRow("thou") << 2;
}

void tst_settings_dialog::general_defaults_round_trip()
{
    QFETCH(int, unit);
    current_unit = quint8(unit);
    temporary_store store;
    fill_distinctive_values();
    write_general_default_settings();
    const QVector<QVariant> stored = stored_values();
    // From here the working settings are the factory ones while the store keeps the distinctive
    // ones. The snapshot above had to come first, since this call overwrites the table.
    reset_to_factory_values();
    apply_settings();
    const QVector<QVariant> working = working_values();

    mark_recorder recorder;
    win_settings dialog(nullptr, standard_dialog_flags(), 0);
    // 0.1 mm is the stored grid; the working one is 50 thou. The two texts prove that mode 0 fills
    // its widgets from the store.
    QCOMPARE(dialog.grid_unit_combo->currentText(), QStringLiteral("mm"));
    QCOMPARE(dialog.grid_size_combo->currentText(), QStringLiteral("0.1"));
    QVERIFY(accept_quietly(dialog));
    // Ok writes the whole table: as many keys as it has entries, with none left over.
    QCOMPARE(store.store.allKeys().size(), settings_table.size());
    const QVector<QVariant> again = stored_values();
    QVERIFY2(again == stored, qPrintable(differences(stored, again)));
    // Saving general defaults must not leak into the settings of the open document.
    const QVector<QVariant> working_after = working_values();
    QVERIFY2(working_after == working, qPrintable(differences(working, working_after)));
    QVERIFY(recorder.marks.isEmpty());
}

void tst_settings_dialog::entered_values_are_applied()
{
    // enter works on the open dialog; check runs after Ok and reads the working variables
    // directly.
    struct entry_case {
        const char *name;
        int mode;
        std::function<void(win_settings &)> enter;
        std::function<void()> check;
    };
    // The lengths typed are millimetres at 3937 units each, with the fraction dropped: 0,5 gives
    // 1968.5 and so 1968. The 1/16 grid is 10000 / 16 = 625.
    const entry_case cases[] = {
        {"schematic pen bold", 1, [](win_settings &d) { d.sch_pen_width_field->weight_combo->setCurrentIndex(2); },
         [] { QCOMPARE(sch_pen_width_normal, 2200); }},
        {"schematic font", 1,
         [](win_settings &d) {
             // The heights in the list run two ahead of the index, so row 20 is height 22.
             d.sch_font_input->height_combo.setCurrentIndex(20);
             d.sch_font_input->bold_button.click();
         },
         [] {
             // The casts give QCOMPARE two operands of the same type, which it requires.
             QCOMPARE(int(sch_font_height), 22);
             QCOMPARE(int(sch_font_bold), 1);
         }},
        {"artistic grid 1/16", 2, [](win_settings &d) { d.artistic_grid_combo->setCurrentIndex(4); },
         [] { QCOMPARE(sch_artistic_grid, 625.0); }},
        {"wire width", 4, [](win_settings &d) { d.wire_pen_width_field->weight_combo->setCurrentIndex(1); },
         [] { QCOMPARE(sch_pen_width_wire, 1600); }},
        {"silk width typed with a comma", 5, [](win_settings &d) { type_into(d.silk_pen_width_field->edit, "0,5"); },
         [] { QCOMPARE(pcb_pen_width_silk, 1968); }},
        {"pad on the top copper keeps its drill", 5,
         [](win_settings &d) {
             // Row 1 turns the through pad, layers 7 to 8, into one on layer 7 alone. Such a pad
             // has no drill field to read, so the old drill must survive for the day the pad
             // becomes a through one again.
             d.pad_input->type_combo->setCurrentIndex(1);
             type_into(d.pad_input->drill_field->edit, "999");  // disabled, not read
         },
         [] {
             QCOMPARE(int(pcb_pad_layer_from), 7);
             QCOMPARE(int(pcb_pad_layer_to), 7);
             QCOMPARE(pcb_pad_drill, 3149);
         }},
        {"via diameter", 5, [](win_settings &d) { type_into(d.via_input->width_field->edit, "1"); },
         [] {
             // 1 mm is 3937 units. The layers are checked as well, because typing a diameter must
             // not disturb them.
             QCOMPARE(pcb_via_width, 3937);
             QCOMPARE(int(pcb_via_layer_from), 7);
             QCOMPARE(int(pcb_via_layer_to), 8);
         }},
        {"grid in mm, snap none", 6,
         [](win_settings &d) {
             // The unit goes first: changing it refills the size list and replaces the text, so a
             // size typed earlier would be lost.
             d.grid_unit_combo->setCurrentIndex(1);
             type_into(d.grid_size_combo->lineEdit(), "0,25");
             d.snap_none_radio->click();
             d.grid_visible_box->click();
         },
         [] {
             QCOMPARE(int(pcb_grid_thou), 0);
             QCOMPARE(pcb_grid_size, 0.25);
             QCOMPARE(int(pcb_grid_snap), int('N'));
             QCOMPARE(int(pcb_grid_visible), 0);
         }},
        {"gerber mode, ident 30", 8,
         [](win_settings &d) {
             d.gerber_mode_radio->click();
             // The same offset of two as in the font list: row 28 is height 30.
             d.ident_height_combo->setCurrentIndex(28);
         },
         [] {
             QCOMPARE(int(pcb_pad_via_filled), 1);
             QCOMPARE(pcb_ident_height, 30);
         }},
    };
    // All cases share one test function, for which init() runs once, so the globals are reset here
    // for each of them.
    for (const entry_case &c : cases) {
        init_dialog_globals();
        win_settings dialog(nullptr, standard_dialog_flags(), quint8(c.mode));
        c.enter(dialog);
        QVERIFY2(accept_quietly(dialog), c.name);
        // A failed comparison inside the lambda returns from the lambda alone. The failure is
        // recorded and the loop goes on to the next case.
        c.check();
    }
}

// {typed, exact warning, nothing changed}: the dialog stays open, and
// neither the working settings nor the store change.
void tst_settings_dialog::refusals_leave_everything_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<enter_fn>("enter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tab");  // mode 0: the tab shown with the warning

    auto grid_text = [](const char *text) {
        // The pointer is captured, not the text, which is fine for string literals as they live as
        // long as the program.
        return enter_fn([text](win_settings &d) { type_into(d.grid_size_combo->lineEdit(), QString::fromUtf8(text)); });
    };
    // The field is switched to inches first, so the 2 is read as two inches and passes the upper
    // limit.
    QTest::newRow("silk over an inch") << 5 << enter_fn([](win_settings &d) {
        d.silk_pen_width_field->set_unit(1);
        type_into(d.silk_pen_width_field->edit, "2");
    }) << "Silk Pen width parameter is not valid."
                                       << "";
    // 26 mm is just above an inch (25.4 mm). In mode 0 the faulty field may lie on a tab that is
    // not in front, so the row also names the tab to be shown.
    QTest::newRow("help pen in mode 0") << 0 << enter_fn([](win_settings &d) {
        type_into(d.help_pen_width_field->edit, "26");
    }) << "Help Pen width parameter is not valid."
                                        << "PCB Drawing Style";
    QTest::newRow("pad width") << 5
                               << enter_fn([](win_settings &d) { type_into(d.pad_input->width_field->edit, "30"); })
                               << "Pad width parameter is not valid."
                               << "";
    // An empty length is refused outright and not replaced by the old value or by zero.
    QTest::newRow("pad height empty") << 5 << enter_fn([](win_settings &d) {
        type_into(d.pad_input->height_field->edit, "");
    }) << "Pad height parameter is not valid."
                                      << "";
    QTest::newRow("pad drill zero") << 5
                                    << enter_fn([](win_settings &d) { type_into(d.pad_input->drill_field->edit, "0"); })
                                    << "Drill diameter parameter is not valid."
                                    << "";
    QTest::newRow("via diameter empty") << 5 << enter_fn([](win_settings &d) {
        type_into(d.via_input->width_field->edit, "");
    }) << "Via Diameter parameter is not valid."
                                        << "";
    // Again 26 mm, just over an inch. The drill of a via is read for a through via, which the test
    // sets up in the store.
    QTest::newRow("via drill") << 0
                               << enter_fn([](win_settings &d) { type_into(d.via_input->drill_field->edit, "26"); })
                               << "Drill parameter is not valid."
                               << "PCB Drawing Style";
    QTest::newRow("grid zero") << 6 << grid_text("0") << "Grid size parameter is not valid."
                               << "";
    QTest::newRow("grid negative") << 6 << grid_text("-5") << "Grid size parameter is not valid."
                                   << "";
    QTest::newRow("grid empty") << 6 << grid_text("") << "Grid size parameter is not valid."
                                << "";
    // A lone point or a lone minus is the start of a number but not one yet, and must not be taken
    // as zero or as the old size.
    QTest::newRow("grid point only") << 6 << grid_text(".") << "Grid size parameter is not valid."
                                     << "";
    QTest::newRow("grid minus only") << 6 << grid_text("-") << "Grid size parameter is not valid."
                                     << "";
    // A thou is 100 units, so 0.009 thou is 0.9 of a unit and would become a grid of zero.
    QTest::newRow("grid below a unit in thou") << 6 << grid_text("0.009") << "Grid size parameter is not valid."
                                               << "";
    QTest::newRow("grid below a unit in mm") << 6 << enter_fn([](win_settings &d) {
        d.grid_unit_combo->setCurrentIndex(1);
        // 0.0002 mm * 3937 is about 0.79 of a unit, which is too small; 0.00026 mm gives 1.02 and
        // is accepted in the test further down.
        type_into(d.grid_size_combo->lineEdit(), "0.0002");
    }) << "Grid size parameter is not valid."
                                             << "";
    QTest::newRow("grid zero in mode 0") << 0 << grid_text("0,0") << "Grid size parameter is not valid."
                                         << "PCB Grid";
}

void tst_settings_dialog::refusals_leave_everything()
{
    QFETCH(int, mode);
    QFETCH(enter_fn, enter);
    QFETCH(QString, message);
    QFETCH(QString, tab);
    temporary_store store;
    fill_distinctive_values();
    current("PCB_grid_size") = 50.0;
    current("PCB_grid_thou") = true;
    current("PCB_via_layer_from") = 7;  // a through via: its drill is read
    // The store gets the distinctive values and, a few lines on, the working settings get the
    // factory ones. With the two unlike each other, a write to the wrong side cannot go unnoticed.
    write_general_default_settings();
    store.store.sync();
    const QVector<QVariant> stored = stored_values();
    reset_to_factory_values();
    apply_settings();
    const QVector<QVariant> working = working_values();

    mark_recorder recorder;
    win_settings dialog(nullptr, standard_dialog_flags(), quint8(mode));
    enter(dialog);
    // Starts as true, so that only a real refusal reported by the helper turns it.
    bool accepted = true;
    const modal_answer box = accept_refused(dialog, accepted);
    QVERIFY(!accepted);
    // Without this a warning that never appeared would show up merely as an empty title and text.
    QVERIFY(box.answered);
    QCOMPARE(box.title, QStringLiteral("Warning"));
    QCOMPARE(box.text, message);
    // The single-page modes have no tab widget, and their rows leave the tab empty for that
    // reason.
    if (!tab.isEmpty())
        QCOMPARE(dialog.tab_widget->tabText(dialog.tab_widget->currentIndex()), tab);
    // Rejected is also the result of a dialog that has not been finished, which is the state
    // wanted here: still open, with nothing accepted.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    const QVector<QVariant> working_after = working_values();
    QVERIFY2(working_after == working, qPrintable(differences(working, working_after)));
    const QVector<QVariant> stored_after = stored_values();
    QVERIFY2(stored_after == stored, qPrintable(differences(stored, stored_after)));
    QVERIFY(recorder.marks.isEmpty());
}

void tst_settings_dialog::grid_sizes_accepted_data()
{
    // The size is expected in the unit chosen, not converted: 1.5 thou is kept as 1.5 and 100 mm
    // as 100.
    QTest::addColumn<bool>("mm");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("size");
    QTest::newRow("one unit in thou") << false << "0.01" << 0.01;
    QTest::newRow("odd size") << false << "7" << 7.0;
    QTest::newRow("comma") << false << "1,5" << 1.5;
    // 0.00026 * 3937 is about 1.02, so this is just over one unit and the counterpart of the
    // refused 0.0002.
    QTest::newRow("one unit in mm") << true << "0.00026" << 0.00026;
    QTest::newRow("coarse mm") << true << "100" << 100.0;
    // Sizes that begin a listed one are kept as typed, not completed.
    QTest::newRow("2 mm, not 2.5") << true << "2" << 2.0;
    QTest::newRow("1 thou, not 100") << false << "1" << 1.0;
}

void tst_settings_dialog::grid_sizes_accepted()
{
    QFETCH(bool, mm);
    QFETCH(QString, typed);
    QFETCH(double, size);
    win_settings dialog(nullptr, standard_dialog_flags(), win_settings::board_grid);
    // Shown, as the user types into it.
    dialog.show();
    // Focus and inline completion need a visible window, and completion is what could turn a typed
    // 2 into 2.5.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The unit is chosen before typing, because the change puts a list entry into the field.
    if (mm)
        dialog.grid_unit_combo->setCurrentIndex(1);
    type_into(dialog.grid_size_combo->lineEdit(), typed);
    QVERIFY(accept_quietly(dialog));
    // QCOMPARE compares doubles with a small tolerance, so decimal fractions such as 0.01 can be
    // written plainly.
    QCOMPARE(pcb_grid_size, size);
    QCOMPARE(int(pcb_grid_thou), mm ? 0 : 1);
}

void tst_settings_dialog::enter_in_grid_size_adds_no_entry()
{
    win_settings dialog(nullptr, standard_dialog_flags(), win_settings::board_grid);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Counts the accepted signals: Return in the combo must close the dialog, and exactly once.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QLineEdit *edit = dialog.grid_size_combo->lineEdit();
    type_into(edit, "7.5");
    QTest::keyClick(edit, Qt::Key_Return);
    // An editable combo normally adds the typed text to its list on Return. The count must stay at
    // eight, because the lists of the two units are matched by position.
    QCOMPARE(dialog.grid_size_combo->count(), 8);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(pcb_grid_size, 7.5);

    // A typed size then a unit change: the list's place is kept, and the
    // field never goes empty.
    win_settings again(nullptr, standard_dialog_flags(), win_settings::board_grid);
    QCOMPARE(again.grid_size_combo->currentText(), QStringLiteral("7.5"));
    QCOMPARE(again.grid_size_combo->currentIndex(), 0);  // 7.5 is no entry
    // The text 7.5 is replaced by the entry at the kept place, which is index 0 and so 5 in the
    // millimetre list.
    again.grid_unit_combo->setCurrentIndex(1);
    QCOMPARE(again.grid_size_combo->currentText(), QStringLiteral("5"));
    QCOMPARE(again.grid_size_combo->count(), 8);
}

void tst_settings_dialog::grid_unit_keeps_the_position()
{
    win_settings dialog(nullptr, standard_dialog_flags(), win_settings::board_grid);
    // The thou list and the millimetre list below have eight entries each, and a unit change keeps
    // the index and not the length. 50 thou at index 1 becomes 2.5 mm, and going back restores 50.
    QCOMPARE(combo_items(dialog.grid_size_combo), (QStringList{"100", "50", "25", "12.5", "10", "5", "2.5", "1.25"}));
    QCOMPARE(dialog.grid_size_combo->currentText(), QStringLiteral("50"));
    dialog.grid_unit_combo->setCurrentIndex(1);
    QCOMPARE(combo_items(dialog.grid_size_combo), (QStringList{"5", "2.5", "2", "1", "0.5", "0.25", "0.1", "0.05"}));
    QCOMPARE(dialog.grid_size_combo->currentText(), QStringLiteral("2.5"));
    dialog.grid_unit_combo->setCurrentIndex(0);
    QCOMPARE(dialog.grid_size_combo->currentText(), QStringLiteral("50"));
    // The last entry is tried as well, where a list of another length would leave no counterpart.
    dialog.grid_size_combo->setCurrentIndex(7);
    dialog.grid_unit_combo->setCurrentIndex(1);
    QCOMPARE(dialog.grid_size_combo->currentText(), QStringLiteral("0.05"));

    // A working size of 0.05 mm is found although 0.05 has no exact binary form.
    pcb_grid_thou = 0;
    pcb_grid_size = 0.05;
    win_settings fine(nullptr, standard_dialog_flags(), win_settings::board_grid);
    QCOMPARE(fine.grid_size_combo->currentIndex(), 7);
    fine.grid_unit_combo->setCurrentIndex(0);
    QCOMPARE(fine.grid_size_combo->currentText(), QStringLiteral("1.25"));
}

// Values in the store that the program cannot use are shown and written
// back as their factory values; a colour that names none above all.
void tst_settings_dialog::unusable_stored_values_data()
{
    // stored goes into an otherwise empty store under key, and written is what must stand there
    // after an untouched Ok.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("written");
    QTest::newRow("ident height 0") << "PCB_ident_height" << QVariant(0) << QVariant(8);
    // Text that is no number has to end like a number out of range, not as zero.
    QTest::newRow("ident height text") << "PCB_ident_height" << QVariant("tall") << QVariant(8);
    QTest::newRow("pad shape 7") << "PCB_pad_shape" << QVariant(7) << QVariant(0);
    QTest::newRow("font height 200") << "SCH_font_height" << QVariant(200) << QVariant(10);
    QTest::newRow("snap letter X") << "PCB_grid_snap" << QVariant(int('X')) << QVariant(int('I'));
    QTest::newRow("grid size 0") << "PCB_grid_size" << QVariant(0.0) << QVariant(50.0);
    QTest::newRow("pad width 0") << "PCB_pad_width" << QVariant(0) << QVariant(5511);
    QTest::newRow("unreadable page colour")
        << "SCH_colour_page" << QVariant("notacolour") << QVariant(QColor(255, 255, 255));
    // A hash with two digits is no valid colour form, so QColor cannot read it.
    QTest::newRow("unreadable copper colour") << "PCB_colour_copper1" << QVariant("#12") << QVariant(QColor(0, 255, 0));
    // 3000 matches none of the five steps 10000, 5000, 2500, 1250 and 625. What gets written is
    // 10000, the first step in the list, and not the 2500 that "Load Factory Settings" selects.
    QTest::newRow("unmatched artistic grid") << "SCH_artistic_grid" << QVariant(3000.0) << QVariant(10000.0);
}

void tst_settings_dialog::unusable_stored_values()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, written);
    temporary_store store;
    store.store.setValue(key, stored);
    win_settings dialog(nullptr, standard_dialog_flags(), 0);
    // Every swatch is looked at, not just the row of the key, since the remaining colours have no
    // stored value at all here.
    for (const QTableWidget *table : dialog.colour_tables())
        for (int r = 0; r < table->rowCount(); ++r)
            QVERIFY(table->item(r, 0)->background().color().isValid());
    QVERIFY(accept_quietly(dialog));
    // Flushes the store so that the second QSettings on the same file sees what Ok wrote.
    store.store.sync();
    QSettings reread(store.store.fileName(), QSettings::IniFormat);
    const QVariant back = reread.value(key);
    // A colour has to come back as a QColor and not as the text that was put in. Other values are
    // compared as text, because an INI file does not keep number types.
    if (written.userType() == QMetaType::QColor) {
        QCOMPARE(back.userType(), int(QMetaType::QColor));
        QCOMPARE(back.value<QColor>(), written.value<QColor>());
    } else {
        QCOMPARE(back.toString(), written.toString());
    }
}

void tst_settings_dialog::unreadable_colour_in_a_document()
{
    // From a project file: the row keeps a colour, the factory one.
    current("SCH_colour_wire") = QStringLiteral("notacolour");
    // The replacement happens at this step, before any dialog is opened: the layer already has the
    // factory blue.
    apply_settings();
    QCOMPARE(layer_table[layer_wire].colour, QColor(0, 0, 255));
    win_settings dialog(nullptr, standard_dialog_flags(), win_settings::schematic_colours);
    QCOMPARE(dialog.sch_layer_table->item(2, 0)->background().color(), QColor(0, 0, 255));
    QVERIFY(accept_quietly(dialog));
    // After Ok the unreadable text must be gone from the table too, or it would be saved with the
    // document again.
    capture_settings();
    QVERIFY(current("SCH_colour_wire").value<QColor>().isValid());
}

void tst_settings_dialog::factory_settings()
{
    temporary_store store;
    fill_distinctive_values();
    current("PCB_pad_layer_to") = 7;  // a top pad: no drill shown
    write_general_default_settings();
    // Kept for the check after the cancelled dialog: loading the factory settings must not reach
    // the store by itself.
    const QVector<QVariant> stored = stored_values();

    {
        win_settings dialog(nullptr, standard_dialog_flags(), 0);
        QCOMPARE(dialog.artistic_grid_combo->currentText(), QStringLiteral("1/8   pin grid (12.5 thou)"));
        modal_answer box;
        // The answer has to be prepared before the click, since the message box opens inside
        // mouseClick() and blocks there until it is closed. The label must match the button's
        // text, full stop included.
        answer_next_modal(&box, QStringLiteral("Cancel."));
        QTest::mouseClick(dialog.factory_button, Qt::LeftButton);
        QVERIFY(box.answered);
        // 1/8 of the pin grid is the stored 1250, so declining the question leaves the stored
        // values in the widgets.
        QCOMPARE(dialog.artistic_grid_combo->currentText(), QStringLiteral("1/8   pin grid (12.5 thou)"));
        QCOMPARE(dialog.grid_unit_combo->currentText(), QStringLiteral("mm"));
    }

    win_settings dialog(nullptr, standard_dialog_flags(), 0);
    modal_answer box;
    answer_next_modal(&box, QStringLiteral("Ok"));
    QTest::mouseClick(dialog.factory_button, Qt::LeftButton);
    QVERIFY(box.answered);
    QCOMPARE(box.title, QStringLiteral("Ardvin"));
    QCOMPARE(box.text, QStringLiteral("Attention: this operation will affect all tabs. Proceed?"));
    // From here on one widget of each kind is checked, covering all pages, as the button acts on
    // every tab and not just the one in front.
    QCOMPARE(dialog.sch_pen_width_field->weight_combo->currentText(), QStringLiteral("Normal"));
    QCOMPARE(dialog.sch_font_input->height_combo.currentText(), QStringLiteral("10"));
    QVERIFY(!dialog.sch_font_input->bold_button.isChecked());
    QCOMPARE(dialog.artistic_grid_combo->currentText(), QStringLiteral("1/4   pin grid (25 thou)"));
    QVERIFY(dialog.grid_visible_box->isChecked());
    QCOMPARE(dialog.grid_size_combo->currentText(), QStringLiteral("50"));
    QCOMPARE(dialog.grid_unit_combo->currentText(), QStringLiteral("thou"));
    QVERIFY(dialog.snap_objects_radio->isChecked());
    QVERIFY(dialog.draft_mode_radio->isChecked());
    QCOMPARE(dialog.ident_height_combo->currentText(), QStringLiteral("8"));
    QCOMPARE(dialog.pad_input->shape_combo->currentIndex(), 0);
    QCOMPARE(dialog.pad_input->width_field->value, 5511);
    QCOMPARE(dialog.pad_input->height_field->value, 5511);
    // The stored pad sat on layer 7 alone. The type has to change back to through and the drill
    // field has to show its factory value again.
    QCOMPARE(dialog.pad_input->type_combo->currentText(), QStringLiteral("Through"));
    QCOMPARE(dialog.pad_input->drill_field->value, 3149);
    QCOMPARE(dialog.pcb_layer_table->item(2, 0)->background().color(), QColor(255, 255, 0));
    // So far the factory values are in the widgets only; leaving by reject drops them.
    dialog.reject();
    const QVector<QVariant> after_cancel = stored_values();
    QVERIFY2(after_cancel == stored, qPrintable(differences(stored, after_cancel)));

    // Reset and Ok: the store holds the factory values.
    win_settings saved(nullptr, standard_dialog_flags(), 0);
    // A null pointer is passed because the box was checked above and its contents are not needed
    // again.
    answer_next_modal(nullptr, QStringLiteral("Ok"));
    QTest::mouseClick(saved.factory_button, Qt::LeftButton);
    QVERIFY(accept_quietly(saved));
    // Read before the reset, as both calls fill the same table. After the reset current_values()
    // gives the factory values to compare with.
    const QVector<QVariant> after_ok = stored_values();
    reset_to_factory_values();
    QVERIFY2(after_ok == current_values(), qPrintable(differences(current_values(), after_ok)));
}

void tst_settings_dialog::hover_highlights_the_row()
{
    // Covers both single pages and the tabbed dialog, where the table lies inside a tab page and
    // has other parents.
    for (int mode : {int(win_settings::board_colours), int(win_settings::schematic_colours), 0}) {
        win_settings dialog(nullptr, standard_dialog_flags(), quint8(mode));
        if (dialog.tab_widget)
            dialog.tab_widget->setCurrentIndex(6);  // "PCB Colours"
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The schematic page has no board table. In mode 0 both exist, and the board one is taken
        // to fit the tab chosen above.
        QTableWidget *table = dialog.pcb_layer_table ? dialog.pcb_layer_table : dialog.sch_layer_table;
        QTableWidgetItem *name = table->item(2, 1);
        QVERIFY(!name->isSelected());
        // visualItemRect() is in viewport coordinates, so the position is mapped from the viewport
        // and not from the table, whose frame would shift it.
        QCursor::setPos(table->viewport()->mapToGlobal(table->visualItemRect(name).center()));
        // Waits with the event loop running, which gives the 200 ms timer time to notice the
        // pointer.
        QTRY_VERIFY(name->isSelected());  // the hover timer's doing
        QCOMPARE(dialog.hover_table, table);
        QCOMPARE(dialog.hover_row, 2);
        QTableWidgetItem *first = table->item(0, 0);
        QCursor::setPos(table->viewport()->mapToGlobal(table->visualItemRect(first).center()));
        // The slot is called directly to save the wait. The pointer is on the swatch in column 0,
        // yet the name in column 1 is what gets selected, and the former row is cleared.
        dialog.timeout();
        QVERIFY(!name->isSelected());
        QVERIFY(table->item(0, 1)->isSelected());
        const QWidget *ok = dialog.findChild<QPushButton *>(QStringLiteral("ok_button"));
        // Over a widget that is no colour table the highlight has to go, and hover_table must
        // return to null.
        QCursor::setPos(ok->mapToGlobal(ok->rect().center()));
        dialog.timeout();
        QVERIFY(!table->item(0, 1)->isSelected());
        QCOMPARE(dialog.hover_table, nullptr);
    }
}

void tst_settings_dialog::colour_rows_are_one_line_high()
{
    // One long name in each table, as a translation may give.
    const QString longer = QStringLiteral(" with a name as long as a translation may give");
    // Chosen so that every table of both modes gets one long name; has_long_name below fails if a
    // table has none.
    QString *names[] = {&colour_items[3].name, &colour_items[12].name, &layer_table[2].name, &layer_table[8].name};
    for (int mode : {int(win_settings::schematic_colours), int(win_settings::board_colours)}) {
        QStringList saved;
        for (QString *name : names) {
            saved << *name;
            *name += longer;
        }
        win_settings dialog(nullptr, standard_dialog_flags(), quint8(mode));
        // The names are restored as soon as the dialog has taken them over and before the first
        // check. A failing check returns at once and would otherwise leave the shared tables
        // altered.
        for (int i = 0; i < saved.size(); ++i)
            *names[i] = saved.at(i);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.colour_tables().size(), 2);
        for (QTableWidget *table : dialog.colour_tables()) {
            // Row 0 has a short name: the height of a row of one line.
            QVERIFY(!table->item(0, 1)->text().endsWith(longer));
            // The row with a short name serves as the measure, so no pixel height has to be
            // written down that would depend on font and style.
            const int line = table->rowHeight(0);
            bool has_long_name = false;
            for (int r = 0; r < table->rowCount(); ++r) {
                has_long_name = has_long_name || table->item(r, 1)->text().endsWith(longer);
                QVERIFY2(table->rowHeight(r) == line, qPrintable(QStringLiteral("row %1 (%2) is %3 high, not %4")
                                                                     .arg(r)
                                                                     .arg(table->item(r, 1)->text())
                                                                     .arg(table->rowHeight(r))
                                                                     .arg(line)));
            }
            QVERIFY(has_long_name);
            // The long name is not cut at the right.
            QVERIFY(table->columnViewportPosition(1) + table->columnWidth(1) <= table->viewport()->width());
            // A wrapped name would make its row taller and push the last rows out of view, so the
            // absence of the scroll bar shows that all rows fit.
            QVERIFY2(!table->verticalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("%1 rows of %2 in a viewport %3 high")
                                    .arg(table->rowCount())
                                    .arg(line)
                                    .arg(table->viewport()->height())));
        }
    }
}

void tst_settings_dialog::chosen_colour_reaches_only_an_accepted_dialog()
{
    const QColor silk_top = layer_table[layer_silk_top].colour;
    const auto choose = [](const QColor &colour) {
        // The colour is captured by copy because the parameter is a reference that ends with the
        // outer call, while this function runs later.
        return [colour](QWidget *modal) {
            auto *chooser = qobject_cast<QColorDialog *>(modal);
            QVERIFY(chooser);
            QCOMPARE(chooser->currentColor(), QColor(255, 255, 0));  // the swatch's colour
            chooser->setCurrentColor(colour);
            chooser->accept();
        };
    };
    {
        win_settings dialog(nullptr, standard_dialog_flags(), win_settings::board_colours);
        modal_script script;
        // The script must be ready before change_color(), which opens the chooser and does not
        // return until it is closed.
        script.step(choose(QColor(1, 2, 3)));
        // Here the cell with the name is passed, further down the one with the swatch. Either must
        // recolour the swatch of its row.
        dialog.change_color(dialog.pcb_layer_table->item(2, 1));
        QVERIFY(script.done());
        QCOMPARE(dialog.pcb_layer_table->item(2, 0)->background().color(), QColor(1, 2, 3));
        // The row highlight has to be working again once the chooser is closed.
        QVERIFY(dialog.hover_timer->isActive());
        dialog.reject();
        // The new colour lived in the swatch alone, so reject leaves the layer as it was.
        QCOMPARE(layer_table[layer_silk_top].colour, silk_top);
    }
    {
        // A chooser closed without a colour changes nothing.
        win_settings dialog(nullptr, standard_dialog_flags(), win_settings::board_colours);
        modal_script script;
        script.cancel();
        dialog.change_color(dialog.pcb_layer_table->item(2, 0));
        QCOMPARE(dialog.pcb_layer_table->item(2, 0)->background().color(), silk_top);
    }
    mark_recorder recorder;
    win_settings dialog(nullptr, standard_dialog_flags(), win_settings::board_colours);
    modal_script script;
    script.step(choose(QColor(1, 2, 3)));
    dialog.change_color(dialog.pcb_layer_table->item(2, 0));
    QVERIFY(accept_quietly(dialog));
    QCOMPARE(layer_table[layer_silk_top].colour, QColor(1, 2, 3));
    // A neighbouring layer is checked too, so that only the edited row is seen to change.
    QCOMPARE(layer_table[layer_silk_bottom].colour, QColor(255, 0, 0));
    // Exactly one report is expected. Its view is null because this test opens no document.
    QCOMPARE(recorder.marks, (QList<myGraphicsView *>{nullptr}));
}

// A document page accepted with a change marks the file, which is saved
// with its settings; an untouched Ok, Cancel and the general defaults do not.
void tst_settings_dialog::document_marked_only_when_changed()
{
    temporary_store store;
    // One recorder spans all the blocks, so the single mark at the end also proves that the three
    // earlier dialogs gave none.
    mark_recorder recorder;
    {
        win_settings dialog(nullptr, standard_dialog_flags(), win_settings::board_workspace);
        dialog.gerber_mode_radio->click();
        dialog.reject();
        QCOMPARE(int(pcb_pad_via_filled), 0);
    }
    QVERIFY(recorder.marks.isEmpty());
    {
        win_settings dialog(nullptr, standard_dialog_flags(), win_settings::board_workspace);
        dialog.gerber_mode_radio->click();
        // Two clicks that cancel out are no change, because the values at Ok are what is compared.
        dialog.draft_mode_radio->click();  // back as it was
        QVERIFY(accept_quietly(dialog));
    }
    QVERIFY(recorder.marks.isEmpty());
    {
        win_settings dialog(nullptr, standard_dialog_flags(), 0);
        dialog.gerber_mode_radio->click();
        QVERIFY(accept_quietly(dialog));
        // Mode 0 sends the new value to the store while the working variable stays at 0, so the
        // document has nothing to be marked for.
        QCOMPARE(int(pcb_pad_via_filled), 0);
        QCOMPARE(store.store.value(QStringLiteral("PCB_pad_via_filled")).toBool(), true);
    }
    QVERIFY(recorder.marks.isEmpty());
    {
        win_settings dialog(nullptr, standard_dialog_flags(), win_settings::board_workspace);
        dialog.gerber_mode_radio->click();
        QVERIFY(accept_quietly(dialog));
        QCOMPARE(int(pcb_pad_via_filled), 1);
    }
    QCOMPARE(recorder.marks, (QList<myGraphicsView *>{nullptr}));
}

void tst_settings_dialog::options_dialog_data()
{
    // The first two columns set the globals before the dialog opens, and the last three are the
    // expected outcome. An invalid QVariant in stored means that the key must not have been
    // written.
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("action");  // "down", "up", "" then Ok; "cancel"
    QTest::addColumn<int>("shown_language");
    QTest::addColumn<QString>("language_after");
    QTest::addColumn<bool>("up_after");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("down") << "English" << true << "down" << 0 << "English" << false << QVariant(false);
    // Ok writes the axis direction even if nothing was changed, unlike a cancel, which leaves the
    // key absent.
    QTest::newRow("untouched is written again")
        << "English" << false << "" << 0 << "English" << false << QVariant(false);
    QTest::newRow("up") << "English" << false << "up" << 0 << "English" << true << QVariant(true);
    QTest::newRow("cancel") << "English" << true << "cancel" << 0 << "English" << true << QVariant();
    // A language that is not in the list selects no row, index -1. Ok then takes over the empty
    // selection, so the global ends up empty.
    QTest::newRow("unknown language") << "Deutsch" << true << "" << -1 << "" << true << QVariant(true);
    // The lookup is case-sensitive, so the lower-case name finds no row; the cancel leaves it as
    // it was.
    QTest::newRow("case counts") << "english" << true << "cancel" << -1 << "english" << true << QVariant();
}

void tst_settings_dialog::options_dialog()
{
    QFETCH(QString, language);
    QFETCH(bool, up);
    QFETCH(QString, action);
    QFETCH(int, shown_language);
    QFETCH(QString, language_after);
    QFETCH(bool, up_after);
    QFETCH(QVariant, stored);
    temporary_store store;
    // Both globals must be set before the dialog is constructed, which shows them in its widgets.
    interface_language = language;
    y_axis_is_up = up;
    win_options dialog(nullptr, standard_dialog_flags());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(combo_items(dialog.language_combo), QStringList{"English"});
    QCOMPARE(dialog.language_combo->currentIndex(), shown_language);
    QCOMPARE(dialog.up_radio->isChecked(), up);
    // Both buttons are checked, as neither may be left unset when the dialog opens.
    QCOMPARE(dialog.down_radio->isChecked(), !up);
    if (action == QLatin1String("down"))
        dialog.down_radio->click();
    else if (action == QLatin1String("up"))
        dialog.up_radio->click();
    if (action == QLatin1String("cancel"))
        dialog.findChild<QPushButton *>(QStringLiteral("cancel_button"))->click();
    else
        dialog.findChild<QPushButton *>(QStringLiteral("ok_button"))->click();
    QCOMPARE(interface_language, language_after);
    QCOMPARE(y_axis_is_up, up_after);
    // A missing key reads as an invalid QVariant, which equals the empty one in the cancel rows.
    QCOMPARE(store.store.value(QStringLiteral("y_axis_is_up")), stored);
    // Put back by hand, so that what follows finds the usual language and axis direction.
    interface_language = QStringLiteral("English");
    y_axis_is_up = true;
}

QTEST_MAIN(tst_settings_dialog)
#include "tst_settings_dialog.moc"
