// Edit > Properties on the one selected component, through the real window:
// a part on a sheet shows its ident, value, footprint and ungated pins, a
// footprint on the board its ident and value (only one placed on the board
// itself can take a new one); Ok applies the changes as one undo step that
// undo and redo give back byte for byte, with the document marked modified;
// Cancel and an untouched Ok push nothing; a move in progress ends before
// the dialog opens; the sibling parts of a multi-part component follow.

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/stored/library_paths.h"
#include "design_steps.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_part_select.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell_fixture.h"

namespace {

// A step for the component properties dialog: runs the action on it, or
// closes a window of another kind (the test then fails on what it finds).
std::function<void(QWidget *)> on_dialog(std::function<void(win_component_prop *)> action)
{
    return [action](QWidget *modal) {
        if (auto *dialog = qobject_cast<win_component_prop *>(modal))
            action(dialog);
        else
            modal->close();
    };
}

void press(QWidget *dialog, const char *name)
{
    if (auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name)))
        button->click();
    else
        dialog->close();
}

// Selects the component alone, as a click of the select tool on it does.
bool select_alone(win_main *w, myComponent *component)
{
    if (!trigger_enabled(w->act_actions_select))
        return false;
    current_view->deselect_all();
    component->set_selected(1);
    current_view->viewport()->repaint();
    return current_view->selected_components == QList<myComponent *>{component}
           && current_view->selected_objects.isEmpty() && w->act_edit_properties->isEnabled();
}

// A two-pin part of the sheet that has its footprint on the board.
myComponent *two_pin_part(const myGraphicsView *sheet)
{
    for (myComponent *c : sheet->components) {
        if (c->counterpart && c->find_pin_by_number(1) && c->find_pin_by_number(2) && !c->find_pin_by_number(3))
            return c;
    }
    return nullptr;
}

int tab_of(win_main *w, const myGraphicsView *view)
{
    return w->tab_widget->indexOf(const_cast<myGraphicsView *>(view));
}

// What the dialog showed of its mode.
struct dialog_mode {
    int tabs = 0;
    bool general_enabled = false;
    bool alias = false, ident = false, value = false, footprint = false, pin_boxes = false, devices = false;
    bool ungated_add_enabled = false, ungated_remove_enabled = false;
};

dialog_mode mode_of(const win_component_prop *dialog)
{
    dialog_mode m;
    m.tabs = dialog->tab_widget->count();
    m.general_enabled = dialog->tab_widget->widget(0)->isEnabled();
    m.alias = dialog->alias_combo;
    m.ident = dialog->ident_field;
    m.value = dialog->value_field;
    m.footprint = dialog->footprint_field;
    m.pin_boxes = dialog->pin_numbers_box && dialog->pin_names_box;
    m.devices = dialog->devices_table;
    m.ungated_add_enabled = dialog->ungated_add_button && dialog->ungated_add_button->isEnabled();
    m.ungated_remove_enabled = dialog->ungated_remove_button && dialog->ungated_remove_button->isEnabled();
    return m;
}

}  // namespace

class tst_component_properties : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sheet_part_data();
    void sheet_part();
    void board_footprints();
    void move_in_progress_ends_first();
    void sibling_parts_follow();

private:
    std::unique_ptr<shell_fixture> shell;
    win_main *w = nullptr;
};

void tst_component_properties::init()
{
    qputenv("LC_ALL", "C");
    shell = std::make_unique<shell_fixture>();
    w = shell->window.get();
    symbol_library_dir = source_dir() + QStringLiteral("/Library/SDT");
    footprint_library_dir = source_dir() + QStringLiteral("/Library/PCB");
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_component_properties::cleanup()
{
    shell.reset();
    w = nullptr;
}

void tst_component_properties::sheet_part_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("pushed");
    QTest::newRow("cancelled edits") << false << true << false;
    QTest::newRow("untouched Ok") << true << false << false;
    QTest::newRow("edited Ok") << true << true << true;
}

void tst_component_properties::sheet_part()
{
    QFETCH(bool, ok);
    QFETCH(bool, edit);
    QFETCH(bool, pushed);
    QVERIFY(open_example(*shell, QStringLiteral("blinker_555.tvn")));
    myGraphicsView *sheet = sheet_views.first();
    show_view(w, sheet);
    myComponent *part = two_pin_part(sheet);
    QVERIFY(part);
    const QString ident = part->ident, value = part->value, link = part->footprintlink;
    const QString new_link = link == QLatin1String("SMD/chip_1206.pff") ? QStringLiteral("SMD/chip_0805.pff")
                                                                        : QStringLiteral("SMD/chip_1206.pff");
    QVERIFY(!w->isWindowModified());
    // The sheet dated today, as writing its edit dates it: the projects
    // written below differ by the edit alone.
    sheet->title_date->text = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
    QVERIFY(select_alone(w, part));
    const QByteArray before = written_project();
    QVERIFY(!before.startsWith("refused"));

    dialog_mode mode;
    modal_script script;
    script.step(on_dialog([&](win_component_prop *dialog) {
        mode = mode_of(dialog);
        if (edit) {
            dialog->ident_field->setText(QStringLiteral("R77"));
            dialog->value_field->setText(QStringLiteral("22k"));
            dialog->footprint_field->setText(new_link);
            dialog->pin_numbers_box->setChecked(!dialog->pin_numbers_box->isChecked());
        }
        press(dialog, ok ? "ok_button" : "cancel_button");
    }));
    QVERIFY(trigger_enabled(w->act_edit_properties));
    QVERIFY(script.done() && script.unexpected.isEmpty());
    // A placed part: ident, value, visibility and footprint, and the
    // ungated pins, whose pins cannot be added or removed here.
    QCOMPARE(mode.tabs, 2);
    QVERIFY(mode.general_enabled);
    QVERIFY(!mode.alias && mode.ident && mode.value && mode.footprint && mode.pin_boxes && !mode.devices);
    QVERIFY(!mode.ungated_add_enabled && !mode.ungated_remove_enabled);

    if (!pushed) {
        QCOMPARE(sheet->undo_stack.count(), 0);
        QCOMPARE(part->ident, ident);
        QCOMPARE(part->footprintlink, link);
        COMPARE_WRITTEN(written_project(), before);
        QVERIFY(!w->isWindowModified());
        QCOMPARE(w->tab_widget->tabText(tab_of(w, sheet)), sheet->name);
        return;
    }
    QCOMPARE(sheet->undo_stack.count(), 1);
    QCOMPARE(w->act_edit_undo->text(), QStringLiteral("Undo Change Component Properties"));
    QCOMPARE(part->ident, QStringLiteral("R77"));
    QCOMPARE(part->value, QStringLiteral("22k"));
    QCOMPARE(part->footprintlink, new_link);
    QVERIFY(part->selected);
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->tab_widget->tabText(tab_of(w, sheet)), sheet->name + QLatin1Char('*'));
    // The board keeps its footprint until the netlist is updated.
    QVERIFY(component_of(board_view, ident));
    QVERIFY(!component_of(board_view, QStringLiteral("R77")));
    const QByteArray after = written_project();
    QVERIFY(after != before);

    QVERIFY(trigger_enabled(w->act_edit_undo));
    COMPARE_WRITTEN(written_project(), before);
    QCOMPARE(part->value, value);
    QVERIFY(!w->isWindowModified());
    QVERIFY(trigger_enabled(w->act_edit_redo));
    COMPARE_WRITTEN(written_project(), after);
    QVERIFY(w->isWindowModified());
}

void tst_component_properties::board_footprints()
{
    QVERIFY(open_example(*shell, QStringLiteral("blinker_555.tvn")));
    show_view(w, board_view);
    QCOMPARE(current_view, board_view);
    myComponent *from_sheet = two_pin_part(sheet_views.first())->counterpart;
    QVERIFY(from_sheet && from_sheet->idstamp > 0);

    // A footprint of a sheet part takes its ident and value from the part:
    // the dialog shows them, disabled, and its Ok changes nothing.
    QVERIFY(select_alone(w, from_sheet));
    dialog_mode mode;
    modal_script script;
    script.step(on_dialog([&](win_component_prop *dialog) {
        mode = mode_of(dialog);
        press(dialog, "ok_button");
    }));
    QVERIFY(trigger_enabled(w->act_edit_properties));
    QVERIFY(script.done() && script.unexpected.isEmpty());
    QCOMPARE(mode.tabs, 1);
    QVERIFY(!mode.general_enabled);
    QVERIFY(!mode.alias && mode.ident && mode.value && !mode.footprint && !mode.pin_boxes && !mode.devices);
    QCOMPARE(board_view->undo_stack.count(), 0);

    // One placed on the board itself can be renamed; its link stays.
    QCoreApplication::processEvents();
    const QPoint middle = mouse_to_view_middle();
    placed_device device;
    QVERIFY(place_from_library(w, QStringLiteral("header_1x02"), middle, &device));
    myComponent *own = board_view->components.last();
    QVERIFY(own != from_sheet && own->idstamp < 0);
    const QString link = own->footprintlink;
    const int steps = board_view->undo_stack.count();
    const QByteArray before = written_project();
    QVERIFY(select_alone(w, own));
    modal_script rename;
    rename.step(on_dialog([&](win_component_prop *dialog) {
        mode = mode_of(dialog);
        dialog->ident_field->setText(QStringLiteral("J9"));
        dialog->value_field->setText(QStringLiteral("Power in"));
        press(dialog, "ok_button");
    }));
    QVERIFY(trigger_enabled(w->act_edit_properties));
    QVERIFY(rename.done() && rename.unexpected.isEmpty());
    QVERIFY(mode.general_enabled);
    QCOMPARE(board_view->undo_stack.count(), steps + 1);
    QCOMPARE(own->ident, QStringLiteral("J9"));
    QCOMPARE(own->value, QStringLiteral("Power in"));
    QCOMPARE(own->footprintlink, link);
    QVERIFY(w->isWindowModified());
    const QByteArray after = written_project();
    QVERIFY(trigger_enabled(w->act_edit_undo));
    COMPARE_WRITTEN(written_project(), before);
    QVERIFY(trigger_enabled(w->act_edit_redo));
    COMPARE_WRITTEN(written_project(), after);

    // An ident that another component holds is refused; the dialog stays.
    QVERIFY(select_alone(w, own));
    bool stayed_open = false;
    modal_script duplicate;
    duplicate
        .step(on_dialog([&](win_component_prop *dialog) {
            dialog->ident_field->setText(from_sheet->ident);
            press(dialog, "ok_button");
            stayed_open = dialog->isVisible() && dialog->ident_field->text() == from_sheet->ident;
            press(dialog, "cancel_button");
        }))
        .button(QStringLiteral("OK"));
    QVERIFY(trigger_enabled(w->act_edit_properties));
    QVERIFY(duplicate.done() && duplicate.unexpected.isEmpty());
    QCOMPARE(duplicate.seen.size(), 2);
    QCOMPARE(duplicate.seen.at(1).text, QStringLiteral("Duplicated Ident. Change it."));
    QVERIFY(stayed_open);
    QCOMPARE(own->ident, QStringLiteral("J9"));
    QCOMPARE(board_view->undo_stack.count(), steps + 1);
}

void tst_component_properties::move_in_progress_ends_first()
{
    QVERIFY(open_example(*shell, QStringLiteral("blinker_555.tvn")));
    myGraphicsView *sheet = sheet_views.first();
    show_view(w, sheet);
    myComponent *part = two_pin_part(sheet);
    QVERIFY(part);
    QVERIFY(select_alone(w, part));
    const QByteArray before = written_project();
    const QRect place = part->rect;

    // The part is dragged, the button still held, when Properties runs.
    QWidget *port = sheet->viewport();
    const QPoint at = sheet->mapFromScene(QPointF(place.center()));
    QVERIFY(port->rect().contains(at));
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
    const QPoint to = at + QPoint(60, 40);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), QPointF(port->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &drag);
    QVERIFY(placement_pending);

    modal_script script;
    script.step(on_dialog([](win_component_prop *dialog) {
        dialog->value_field->setText(QStringLiteral("47k"));
        press(dialog, "ok_button");
    }));
    QVERIFY(trigger_enabled(w->act_edit_properties));
    QVERIFY(script.done() && script.unexpected.isEmpty());
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
    // The move ended where it started; the change is its own step.
    QVERIFY(!placement_pending);
    QCOMPARE(part->rect, place);
    QCOMPARE(part->value, QStringLiteral("47k"));
    QCOMPARE(sheet->undo_stack.undoText(), QStringLiteral("Change Component Properties"));
    QVERIFY(trigger_enabled(w->act_edit_undo));
    COMPARE_WRITTEN(written_project(), before);
}

void tst_component_properties::sibling_parts_follow()
{
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    myGraphicsView *sheet = current_view;
    QVERIFY(sheet && sheet->is_schematic);
    QCoreApplication::processEvents();
    const QPoint middle = mouse_to_view_middle();
    QVERIFY(place_from_library(w, QStringLiteral("dual_opamp"), middle));
    // The second part is owed: Insert Component offers it.
    modal_script owed;
    owed.step([](QWidget *modal) {
        if (qobject_cast<win_part_select *>(modal))
            press(modal, "ok_button");
        else
            modal->close();
    });
    QVERIFY(trigger_enabled(w->act_actions_add));
    QVERIFY(owed.done() && owed.unexpected.isEmpty());
    QVERIFY(click_on_view(middle + QPoint(60000, 0)));
    QCOMPARE(sheet->components.size(), 2);
    myComponent *a = sheet->components.at(0);
    myComponent *b = sheet->components.at(1);
    QCOMPARE(a->idstamp, b->idstamp);
    QCOMPARE(b->partcount, 2);
    const QString value = a->value;
    const QRect place_a = a->rect;
    const QByteArray before = written_project();

    QVERIFY(select_alone(w, b));
    modal_script script;
    script.step(on_dialog([](win_component_prop *dialog) {
        dialog->value_field->setText(QStringLiteral("TL072"));
        dialog->footprint_field->setText(QStringLiteral("THT/dip8.pff"));
        press(dialog, "ok_button");
    }));
    QVERIFY(trigger_enabled(w->act_edit_properties));
    QVERIFY(script.done() && script.unexpected.isEmpty());
    for (const myComponent *part : {a, b}) {
        QCOMPARE(part->value, QStringLiteral("TL072"));
        QCOMPARE(part->footprintlink, QStringLiteral("THT/dip8.pff"));
    }
    QCOMPARE(a->rect, place_a);
    QVERIFY(trigger_enabled(w->act_edit_undo));
    QCOMPARE(a->value, value);
    COMPARE_WRITTEN(written_project(), before);
}

QTEST_MAIN(tst_component_properties)
#include "tst_component_properties.moc"
