// The settings and options dialogs on the real window: each menu entry and
// status-bar button opens its dialog in the mode of the document shown; Ok
// applies the page and marks the file; Cancel leaves the settings store,
// the documents and their undo histories as they were.

#include <QtTest>

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/settings_table.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "dialogs/layout_length.h"
#include "dialogs/win_options.h"
#include "dialogs/win_settings.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell_fixture.h"

namespace {

using action_member = QAction *win_main::*;

// Every current value as the working settings hold it.
QVector<QVariant> working_values()
{
    // The capture comes first because the loop below reads current_value from the table.
    capture_settings();
    QVector<QVariant> values;
    // Converting each value to its entry's declared type makes two snapshots comparable element by
    // element. They keep the table's order, so equal positions mean the same setting.
    for (const setting_entry &entry : qAsConst(settings_table))
        values.append(convert_setting_value(entry.current_value, entry.type));
    return values;
}

// A step that records the settings dialog's mode and title, then runs the
// action on it (Cancel when none is given).
struct settings_seen {
    // Stays -1 when no settings dialog was met, which is also the mode the Options row of the test
    // table expects.
    int mode = -1;
    QString title;
    bool options = false;
};

// The returned step keeps the seen pointer, so the record must outlive the script that runs it.
// Passing no action ends in Cancel, while an empty lambda still counts as an action and ends in
// Ok, which is how a test presses Ok on an untouched page.
std::function<void(QWidget *)> on_settings(settings_seen *seen, std::function<void(win_settings &)> action = nullptr)
{
    return [seen, action](QWidget *modal) {
        // The Options dialog is a separate class without a mode. It is recorded by flag and title
        // and then rejected, even when an action was given.
        if (auto *options = qobject_cast<win_options *>(modal)) {
            seen->options = true;
            seen->title = options->windowTitle();
            options->reject();
            return;
        }
        auto *dialog = qobject_cast<win_settings *>(modal);
        if (!dialog) {
            // An unexpected window is closed so that the test can go on. The record keeps its
            // initial values, and the caller's comparison of the mode then fails.
            modal->close();
            return;
        }
        seen->mode = dialog->mode;
        seen->title = dialog->windowTitle();
        // The action runs before Ok is pressed, so what it changes on the page is what gets
        // applied.
        if (action) {
            action(*dialog);
            dialog->findChild<QPushButton *>(QStringLiteral("ok_button"))->click();
        } else {
            dialog->findChild<QPushButton *>(QStringLiteral("cancel_button"))->click();
        }
    };
}

// "symbol", "footprint" and "none" have their own branches. Other names open a project: "board"
// then moves to tab 1, and "sheet" stays on the tab the project opens with.
void show_document(shell_fixture &f, const QString &document)
{
    if (document == QLatin1String("symbol")) {
        f.open_symbol();
    } else if (document == QLatin1String("footprint")) {
        f.open_footprint();
    } else if (document == QLatin1String("none")) {
        // Closing the documents is followed by setting the file type to none, so the window is in
        // the state of having nothing open.
        close_all_documents();
        f.window->change_file_type(file_none);
    } else {
        f.open_project();
        if (document == QLatin1String("board"))
            f.window->tab_widget->setCurrentIndex(1);
    }
}

// Builds a component whose one object is its ident text on the top silk layer. The same object is
// entered in both the component and the board's scene, so a change of its height is visible
// through either.
myComponent *add_footprint(myGraphicsView *board, const QString &ident_text)
{
    auto *component = new myComponent;
    component->ident = ident_text;
    auto *ident = new object_data(kind_ident);
    ident->layer = layer_silk_top;
    component->add_object(ident);
    board->components.append(component);
    board->scene->insert_object(ident);
    // The ident's geometry is worked out before the component's rectangle, which has to enclose
    // it.
    ident->update_geometry();
    component->update_rect();
    return component;
}

}  // namespace

// Qt Test stores table columns as QVariant, so the pointer-to-member type must be registered. The
// macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(action_member)

class tst_settings_launchers : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, and the test then runs once per row.
    void entry_opens_its_mode_data();
    void entry_opens_its_mode();
    void status_bar_buttons_open_their_page_data();
    void status_bar_buttons_open_their_page();
    void cancel_leaves_everything_data();
    void cancel_leaves_everything();
    void wire_width_reaches_every_sheet();
    void ident_height_reaches_every_footprint();
    void general_defaults_leave_the_document();
    void options_store_the_y_axis();
};

void tst_settings_launchers::entry_opens_its_mode_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<action_member>("action");
    QTest::addColumn<bool>("in_document_menu");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    // A readable name for true in the in_document_menu column; rows for entries outside that menu
    // say false.
    const bool doc = true;
    // Sheets and symbols share the modes 1 to 4, boards and footprints the modes 5 to 8. A page's
    // board mode is its sheet mode plus four: style is 1 and 5, grid 2 and 6, colours 3 and 7,
    // workspace 4 and 8.
    QTest::newRow("style on a sheet") << "sheet" << &win_main::act_documents_style << doc << 1 << "Drawing Style";
    QTest::newRow("style on a board") << "board" << &win_main::act_documents_style << doc << 5 << "Drawing Style";
    QTest::newRow("style on a symbol") << "symbol" << &win_main::act_documents_style << doc << 1 << "Drawing Style";
    QTest::newRow("style on a footprint")
        << "footprint" << &win_main::act_documents_style << doc << 5 << "Drawing Style";
    QTest::newRow("artistic grid on a sheet")
        << "sheet" << &win_main::act_documents_artistic_grid << doc << 2 << "Artistic Grid";
    QTest::newRow("artistic grid on a symbol")
        << "symbol" << &win_main::act_documents_artistic_grid << doc << 2 << "Artistic Grid";
    // Boards and footprints reach their grid page through a different action from sheets and
    // symbols, with a different title.
    QTest::newRow("grid on a board") << "board" << &win_main::act_documents_grid << doc << 6 << "Grid";
    QTest::newRow("grid on a footprint") << "footprint" << &win_main::act_documents_grid << doc << 6 << "Grid";
    QTest::newRow("colours on a sheet") << "sheet" << &win_main::act_documents_colours << doc << 3 << "Colours";
    QTest::newRow("colours on a board") << "board" << &win_main::act_documents_colours << doc << 7 << "Colours";
    QTest::newRow("workspace on a symbol") << "symbol" << &win_main::act_documents_workspace << doc << 4 << "Workspace";
    QTest::newRow("workspace on a board") << "board" << &win_main::act_documents_workspace << doc << 8 << "Workspace";
    // Mode 0 is the defaults dialog. It is tried with a project and with nothing open, since it
    // must not need a document.
    QTest::newRow("default settings with a project")
        << "board" << &win_main::act_tools_general_default_settings << false << 0 << "New Document Default Settings";
    QTest::newRow("default settings with nothing open")
        << "none" << &win_main::act_tools_general_default_settings << false << 0 << "New Document Default Settings";
    // Options has no mode, so the row carries -1, and the test takes a negative mode to mean that
    // the Options dialog is expected.
    QTest::newRow("options") << "footprint" << &win_main::act_tools_options << false << -1 << "Options";
}

void tst_settings_launchers::entry_opens_its_mode()
{
    QFETCH(QString, document);
    QFETCH(action_member, action);
    QFETCH(bool, in_document_menu);
    QFETCH(int, mode);
    QFETCH(QString, title);
    shell_fixture f;
    show_document(f, document);
    win_main *w = f.window.get();
    if (in_document_menu) {
        // The menu's opening handler is called by hand before its actions are read, because the
        // menu is never popped up here.
        w->menu_document_open();
        QVERIFY(w->document_menu->actions().contains(w->*action));
    }
    settings_seen seen;
    modal_script script;
    // No action is given, so the dialog is cancelled, and the window must end unmodified.
    script.step(on_settings(&seen));
    QVERIFY(trigger_enabled(w->*action));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(seen.mode, mode);
    // True is expected for the Options row alone, as the other rows have modes of 0 and up.
    QCOMPARE(seen.options, mode < 0);
    QCOMPARE(seen.title, title);
    QVERIFY(!w->isWindowModified());
}

void tst_settings_launchers::status_bar_buttons_open_their_page_data()
{
    QTest::addColumn<QString>("document");
    // True clicks the grid button, false the style button.
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("mode");
    QTest::newRow("grid on a sheet") << "sheet" << true << 2;
    QTest::newRow("grid on a footprint") << "footprint" << true << 6;
    QTest::newRow("style on a board") << "board" << false << 5;
    QTest::newRow("style on a symbol") << "symbol" << false << 1;
}

void tst_settings_launchers::status_bar_buttons_open_their_page()
{
    QFETCH(QString, document);
    QFETCH(bool, grid);
    QFETCH(int, mode);
    shell_fixture f;
    win_main *w = f.window.get();
    // The button's isVisible can be true only inside a shown window, so this test shows it, and
    // waits for activation before looking at the keyboard focus.
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    show_document(f, document);
    QToolButton *button = grid ? w->grid_button : w->style_button;
    QVERIFY(button->isVisible());
    settings_seen seen;
    modal_script script;
    script.step(on_settings(&seen));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(script.done());
    QCOMPARE(seen.mode, mode);
    // The dialog opens out of the click itself, so the button must not be left looking pressed.
    QVERIFY(!button->isDown());
    // The drawing takes the keys again.
    QCOMPARE(w->focusWidget(), static_cast<QWidget *>(current_view));
}

// Cancel after changes on the page: the store, the working settings, the
// documents and their histories stay as they were.
void tst_settings_launchers::cancel_leaves_everything_data()
{
    // The rows cover settings of the document shown as well as the defaults for new documents.
    QTest::addColumn<QString>("document");
    QTest::addColumn<action_member>("action");
    QTest::newRow("workspace on a sheet") << "sheet" << &win_main::act_documents_workspace;
    QTest::newRow("workspace on a board") << "board" << &win_main::act_documents_workspace;
    QTest::newRow("grid on a board") << "board" << &win_main::act_documents_grid;
    QTest::newRow("colours on a sheet") << "sheet" << &win_main::act_documents_colours;
    QTest::newRow("default settings") << "sheet" << &win_main::act_tools_general_default_settings;
}

void tst_settings_launchers::cancel_leaves_everything()
{
    QFETCH(QString, document);
    QFETCH(action_member, action);
    shell_fixture f;
    show_document(f, document);
    win_main *w = f.window.get();
    // The wire gives the undo history an entry to lose and the sheets a width that a leaked change
    // would alter.
    draw_wire(QPoint(0, 0), QPoint(10000, 0));
    const int undo_count = current_view->undo_stack.count();
    const int undo_index = current_view->undo_stack.index();
    // Drawing the wire changed the document, so it is marked saved here; otherwise the final check
    // for an unmodified window could not pass.
    w->mark_all_saved();
    // Syncing before reading the text puts pending writes into the file, so the snapshot holds the
    // complete store.
    settings_store->sync();
    const QString stored = f.stored_text();
    const QVector<QVariant> working = working_values();

    settings_seen seen;
    modal_script script;
    // This step is written out because on_settings cannot do it: with an action it presses Ok,
    // without one it changes nothing.
    script.step([&seen](QWidget *modal) {
        auto *dialog = qobject_cast<win_settings *>(modal);
        QVERIFY(dialog);
        // Recording the mode proves afterwards that the step really met a settings dialog, as the
        // initial value is -1.
        seen.mode = dialog->mode;
        // Change what the page offers, then Cancel.
        if (dialog->wire_pen_width_field)
            dialog->wire_pen_width_field->weight_combo->setCurrentIndex(2);
        // A field pointer is null when the open page does not have that field, so each is checked
        // before use and one step serves all rows.
        if (dialog->gerber_mode_radio)
            dialog->gerber_mode_radio->click();
        if (dialog->grid_unit_combo)
            dialog->grid_unit_combo->setCurrentIndex(1);
        // The colour is set straight on the table item, without going through a colour dialog. Its
        // value is arbitrary.
        if (dialog->sch_workspace_table)
            dialog->sch_workspace_table->item(1, 0)->setBackground(QColor(1, 2, 3));
        dialog->findChild<QPushButton *>(QStringLiteral("cancel_button"))->click();
    });
    QVERIFY(trigger_enabled(w->*action));
    QVERIFY(script.done());
    QVERIFY(seen.mode >= 0);
    // Synced again before the comparison, so that a value written by the dialog but still pending
    // would be caught.
    settings_store->sync();
    QCOMPARE(f.stored_text(), stored);
    QCOMPARE(working_values(), working);
    // The count shows an added or dropped entry, the index an undo or redo that leaves the count
    // alone.
    QCOMPARE(current_view->undo_stack.count(), undo_count);
    QCOMPARE(current_view->undo_stack.index(), undo_index);
    QVERIFY(!w->isWindowModified());
    // Wires start at 1000. Index 2 of the weight list stands for 2200, so a change that escaped
    // Cancel would show here.
    for (myGraphicsView *sheet : qAsConst(sheet_views))
        for (const object_data *object : qAsConst(sheet->scene->object_list))
            if (object->kind == kind_wire)
                QCOMPARE(object->penwidth, 1000.0);
}

void tst_settings_launchers::wire_width_reaches_every_sheet()
{
    shell_fixture f;
    f.open_project();
    win_main *w = f.window.get();
    object_data *first = draw_wire(QPoint(0, 0), QPoint(10000, 0));
    object_data *frame = draw_rectangle(QRect(0, 0, 20000, 20000));
    // The rectangle's width is noted because the wire setting must leave other kinds of object
    // alone.
    const double rectangle_width = frame->penwidth;
    add_document(document_sheet, QStringLiteral("Schematic 2"));
    // The new sheet has the last tab, at count minus one. It must be current before the second
    // wire is drawn, so that the two wires lie on different sheets.
    w->change_document(w->tab_widget->count() - 1);
    QCOMPARE(current_view->name, QStringLiteral("Schematic 2"));
    object_data *second = draw_wire(QPoint(0, 0), QPoint(0, 10000));
    // Marked saved after all drawing, so that a modified window at the end can come from the
    // dialog alone.
    w->mark_all_saved();
    QVERIFY(!w->isWindowModified());
    const int undo_count = current_view->undo_stack.count();

    settings_seen seen;
    modal_script script;
    script.step(on_settings(&seen, [](win_settings &d) { d.wire_pen_width_field->weight_combo->setCurrentIndex(2); }));
    w->menu_document_open();
    QVERIFY(trigger_enabled(w->act_documents_workspace));
    QVERIFY(script.done());
    QCOMPARE(seen.mode, 4);
    QCOMPARE(sch_pen_width_wire, 2200);
    // The first wire lies on the sheet that is not shown, the second on the current one; both must
    // go from 1000 to 2200.
    QCOMPARE(first->penwidth, 2200.0);
    QCOMPARE(second->penwidth, 2200.0);
    QCOMPARE(frame->penwidth, rectangle_width);
    // The new width reaches the wires without adding an undo entry.
    QCOMPARE(current_view->undo_stack.count(), undo_count);
    // Kept with the file: closing now asks to save.
    QVERIFY(w->isWindowModified());
}

void tst_settings_launchers::ident_height_reaches_every_footprint()
{
    shell_fixture f;
    f.open_project();
    win_main *w = f.window.get();
    w->tab_widget->setCurrentIndex(1);
    QVERIFY(!current_view->is_schematic);
    // The ident is the one object add_footprint puts into the component, so it is the first.
    object_data *ident = add_footprint(current_view, QStringLiteral("U1"))->objects.first();
    QCOMPARE(int(ident->textheight), 8);
    // A copy of the rectangle, taken before the dialog changes the ident's geometry.
    const QRect before = ident->rect;

    settings_seen seen;
    modal_script script;
    // Index 18 of the height list stands for 20, up from the starting height of 8.
    script.step(on_settings(&seen, [](win_settings &d) { d.ident_height_combo->setCurrentIndex(18); }));
    QVERIFY(trigger_enabled(w->act_documents_workspace));
    QVERIFY(script.done());
    QCOMPARE(seen.mode, 8);
    QCOMPARE(pcb_ident_height, 20);
    QCOMPARE(int(ident->textheight), 20);
    // The stored height alone would not show that the geometry was recomputed. The ident's
    // rectangle must have grown, and the component's rectangle must have followed to enclose it.
    QVERIFY(ident->rect.height() > before.height());
    QVERIFY(current_view->components.first()->rect.contains(ident->rect));
    QVERIFY(w->isWindowModified());

    // An untouched Ok changes nothing and marks nothing.
    w->mark_all_saved();
    modal_script again;
    // The empty lambda leads to Ok, not Cancel, with no field touched.
    again.step(on_settings(&seen, [](win_settings &) {}));
    QVERIFY(trigger_enabled(w->act_documents_workspace));
    QVERIFY(again.done());
    QVERIFY(!w->isWindowModified());
}

void tst_settings_launchers::general_defaults_leave_the_document()
{
    shell_fixture f;
    f.open_project();
    win_main *w = f.window.get();
    // Taken before the dialog opens, to show that new defaults do not reach the project already
    // open.
    const QVector<QVariant> working = working_values();
    settings_seen seen;
    modal_script script;
    script.step(on_settings(&seen, [](win_settings &d) {
        // The page holding the radio button is brought to the front before the button is clicked.
        d.tab_widget->setCurrentIndex(7);
        d.gerber_mode_radio->click();
    }));
    QVERIFY(trigger_enabled(w->act_tools_general_default_settings));
    QVERIFY(script.done());
    QCOMPARE(seen.mode, 0);
    // The choice goes to the settings store alone: the key there becomes true, while the working
    // values equal the earlier snapshot.
    QCOMPARE(settings_store->value(QStringLiteral("PCB_pad_via_filled")).toBool(), true);
    QCOMPARE(working_values(), working);
    QVERIFY(!w->isWindowModified());
}

void tst_settings_launchers::options_store_the_y_axis()
{
    shell_fixture f;
    win_main *w = f.window.get();
    // The test switches the axis to down, so it must start from up to prove a change.
    QVERIFY(y_axis_is_up);
    modal_script script;
    script.step([](QWidget *modal) {
        auto *options = qobject_cast<win_options *>(modal);
        QVERIFY(options);
        options->down_radio->click();
        options->findChild<QPushButton *>(QStringLiteral("ok_button"))->click();
    });
    QVERIFY(trigger_enabled(w->act_tools_options));
    QVERIFY(script.done());
    // The choice takes effect as soon as Ok is pressed, and must still hold after the restart
    // below.
    QVERIFY(!y_axis_is_up);
    f.restart();
    QVERIFY(!y_axis_is_up);
    // The flag is global and outlives the fixture, so it is put back by hand. A failing check
    // above returns before this line.
    y_axis_is_up = true;
}

QTEST_MAIN(tst_settings_launchers)
#include "tst_settings_launchers.moc"
