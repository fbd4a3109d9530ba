// The component commands of the main window: Insert Component with the
// parts a multi-part component still owes and with the library browser,
// the library-mode component properties, Find Component and Library Info.

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "canvas/view/current_document.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/stored/stored_file.h"
#include "design_steps.h"
#include "dialogs/win_add_component.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_find_comp.h"
#include "dialogs/win_library_info.h"
#include "dialogs/win_part_select.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell_fixture.h"

namespace {

// One placed part of the four-part "U3" (idstamp 7) at x, with the pins of
// every part as part pins.
QByteArray u3_part(int part, int node, int x)
{
    QByteArray text = "    <symbol idstamp=\"7\" partcount=\"4\" part=\"" + QByteArray::number(part)
                      + "\" alias=\"U\" name=\"U3\" value=\"7400\" pinnumbervisible=\"Y\" pinnamevisible=\"N\" "
                        "ungatedpins=\"7;GND;14;VCC\" footprintlink=\"\" anchorpoint=\""
                      + QByteArray::number(x) + ",0\">\n";
    text += "      <pin layer=\"Wire\" node1=\"" + QByteArray::number(node) + "\" number=\"" + QByteArray::number(part)
            + "\" name=\"A\" textposition=\"L\" shape=\"N\" />\n";
    for (int p = 1; p <= 4; ++p)
        text += "      <partpin layer=\"Wire\" part=\"" + QByteArray::number(p) + "\" point1=\""
                + QByteArray::number(x - 10000) + ",0\" number=\"" + QByteArray::number(p)
                + "\" name=\"A\" textposition=\"L\" shape=\"N\" />\n";
    text += "      <rectangle layer=\"Normal\" point1=\"" + QByteArray::number(x - 5000)
            + ",-5000\" width=\"10000\" height=\"10000\" fillpolygon=\"N\" penwidth=\"Normal\" />\n"
              "      <ident layer=\"Normal\" point1=\""
            + QByteArray::number(x) + ",-8000\" textposition=\"R\" />\n    </symbol>\n";
    return text;
}

// A sheet holding the given parts of U3 side by side.
QByteArray sheet(const QByteArray &name, const QList<int> &parts)
{
    QByteArray text = "  <document name=\"" + name
                      + "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" "
                        "title=\"\" docnum=\"\" rev=\"\" date=\"\">\n";
    for (int i = 0; i < parts.size(); ++i)
        text += "    <node index=\"" + QByteArray::number(i) + "\" point=\"" + QByteArray::number(i * 40000 - 10000)
                + ",0\" />\n";
    for (int i = 0; i < parts.size(); ++i)
        text += u3_part(parts.at(i), i, i * 40000);
    return text + "  </document>\n";
}

// A project of two sheets and a board, written as a stored file.
QString write_project(const QString &folder, const QList<int> &first, const QList<int> &second)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                      "<ardvinproject version=\"1.4.5\">\n";
    text += sheet("Schematic 1", first) + sheet("Schematic 2", second);
    text += "  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n  </document>\n</ardvinproject>\n";
    const QString path = folder + QStringLiteral("/u3.tvn");
    stored_file_output out;
    if (!out.open(path) || !out.write_and_close(text))
        return QString();
    return path;
}

QList<const myComponent *> parts_of(const myGraphicsView *view, qint32 idstamp)
{
    QList<const myComponent *> parts;
    for (const myComponent *c : view->components)
        if (c->idstamp == idstamp)
            parts.append(c);
    return parts;
}

void press(QWidget *dialog, const QString &name)
{
    if (auto *button = dialog->findChild<QAbstractButton *>(name))
        button->click();
    else
        dialog->close();
}

}  // namespace

class tst_component_launchers : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void insert_places_an_owed_part_data();
    void insert_places_an_owed_part();
    void cancelled_chooser_opens_the_browser();
    void a_board_is_owed_no_parts();
    void browser_previews_the_pins_of_a_part();
    void resistor_and_led_from_the_starter_library();
    void component_properties_of_the_edited_symbol();
    void find_component_shows_the_board();
    void library_info_shows_the_folders();

private:
    std::unique_ptr<shell_fixture> shell;
    win_main *w = nullptr;
};

void tst_component_launchers::init()
{
    qputenv("LC_ALL", "C");
    shell = std::make_unique<shell_fixture>();
    w = shell->window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_component_launchers::cleanup()
{
    shell.reset();
    w = nullptr;
}

void tst_component_launchers::insert_places_an_owed_part_data()
{
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("second");
    QTest::addColumn<int>("owed");
    QTest::newRow("C owed") << QList<int>{1, 2} << QList<int>{4} << 3;
    QTest::newRow("A owed") << QList<int>{2, 3} << QList<int>{4} << 1;
}

void tst_component_launchers::insert_places_an_owed_part()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(int, owed);
    const QString path = write_project(shell->environment.path(), first, second);
    QVERIFY(!path.isEmpty());
    QVERIFY(w->open_file(path));
    QCOMPARE(sheet_views.size(), 2);
    myGraphicsView *sheet1 = sheet_views.at(0);
    myGraphicsView *sheet2 = sheet_views.at(1);
    w->tab_widget->setCurrentIndex(0);
    QCOMPARE(current_view, sheet1);
    QCoreApplication::processEvents();
    const qint32 counter = idstamp_counter;
    const QPoint middle = mouse_to_view_middle();

    QStringList offered;
    modal_script script;
    script.step([&](QWidget *modal) {
        if (auto *chooser = qobject_cast<win_part_select *>(modal))
            for (int i = 0; i < chooser->combo->count(); ++i)
                offered << chooser->combo->itemText(i);
        press(modal, QStringLiteral("ok_button"));
    });
    QVERIFY(trigger_enabled(w->act_actions_add));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(script.seen.first().class_name, QStringLiteral("win_part_select"));
    QCOMPARE(offered, QStringList{QStringLiteral("U3") + QChar('A' + owed - 1)});
    QCOMPARE(current_view->tool, quint8(tool_add));
    // The copy was made on the last sheet holding U3, which keeps no selection.
    QVERIFY(sheet2->selected_components.isEmpty() && sheet2->selected_objects.isEmpty());
    QVERIFY(sheet1->selected_components.isEmpty() && sheet1->selected_objects.isEmpty());

    QVERIFY(click_on_view(middle));
    const QList<const myComponent *> placed = parts_of(sheet1, 7);
    QCOMPARE(placed.size(), first.size() + 1);
    const myComponent *added = placed.last();
    QCOMPARE(added->part, owed);
    QCOMPARE(added->ident, QStringLiteral("U3"));
    QCOMPARE(added->partcount, 4);
    QCOMPARE(idstamp_counter, counter);
    // Its one drawn pin is that of the owed part.
    QList<qint32> pins;
    for (const object_data *o : added->objects)
        if (o->kind == kind_pin)
            pins << o->number;
    QCOMPARE(pins, QList<qint32>{owed});
    QCOMPARE(sheet1->undo_stack.text(sheet1->undo_stack.index() - 1), w->act_actions_add->text());
    QCOMPARE(parts_of(sheet2, 7).size(), second.size());

    // Nothing is owed now: the next Insert Component opens the browser.
    modal_script next;
    next.cancel();
    QVERIFY(trigger_enabled(w->act_actions_add));
    QVERIFY(next.done());
    QCOMPARE(next.seen.size(), 1);
    QCOMPARE(next.seen.first().class_name, QStringLiteral("win_add_component"));
    QCOMPARE(current_view->tool, quint8(tool_select));
}

void tst_component_launchers::cancelled_chooser_opens_the_browser()
{
    const QString path = write_project(shell->environment.path(), {1, 2}, {4});
    QVERIFY(w->open_file(path));
    w->tab_widget->setCurrentIndex(1);
    myGraphicsView *sheet2 = current_view;
    QCOMPARE(sheet2, sheet_views.at(1));
    const int components = sheet2->components.size();
    modal_script script;
    script.cancel().cancel();
    QVERIFY(trigger_enabled(w->act_actions_add));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(script.seen.at(0).class_name, QStringLiteral("win_part_select"));
    QCOMPARE(script.seen.at(1).class_name, QStringLiteral("win_add_component"));
    // The browser's Cancel ends the command: no placing, the tool back.
    QCOMPARE(sheet2->tool, quint8(tool_select));
    QVERIFY(!placement_pending);
    QCOMPARE(sheet2->components.size(), components);
    QVERIFY(sheet2->selected_components.isEmpty());
}

void tst_component_launchers::a_board_is_owed_no_parts()
{
    // The sheets owe U3's part C; on the board Insert Component goes
    // straight to the footprints.
    const QString path = write_project(shell->environment.path(), {1, 2}, {4});
    QVERIFY(w->open_file(path));
    show_view(w, board_view);
    QCOMPARE(current_view, board_view);
    bool footprints = false;
    modal_script script;
    script.step([&](QWidget *modal) {
        if (auto *browser = qobject_cast<win_add_component *>(modal))
            footprints = !browser->symbol_mode;
        press(modal, QStringLiteral("cancel_button"));
    });
    QVERIFY(trigger_enabled(w->act_actions_add));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(script.seen.size(), 1);
    QCOMPARE(script.seen.first().class_name, QStringLiteral("win_add_component"));
    QVERIFY(footprints);
    QCOMPARE(board_view->tool, quint8(tool_select));
    QVERIFY(board_view->components.isEmpty());
    QCOMPARE(board_view->undo_stack.count(), 0);
}

void tst_component_launchers::browser_previews_the_pins_of_a_part()
{
    symbol_library_dir = source_dir() + QStringLiteral("/Library/SDT");
    footprint_library_dir = source_dir() + QStringLiteral("/Library/PCB");
    shell->open_project();
    QVERIFY(current_view && current_view->is_schematic);
    // The preview the browser draws of the quad NAND: its part's pins, on
    // nodes of their own, beside the body.
    int partcount = 0;
    QList<qint32> pins;
    bool flag_during = false;
    modal_script script;
    script.step([&](QWidget *modal) {
        auto *browser = qobject_cast<win_add_component *>(modal);
        QTreeWidgetItem *row = browser ? device_of(*browser, QStringLiteral("quad_nand")) : nullptr;
        if (!row) {
            modal->close();
            return;
        }
        flag_during = library_browser_open;
        browser->tree->setCurrentItem(row);
        if (!library_preview_view->components.isEmpty()) {
            const myComponent *part = library_preview_view->components.first();
            partcount = part->partcount;
            for (const object_data *o : part->objects)
                if (o->kind == kind_pin && o->node1)
                    pins << o->number;
        }
        press(modal, QStringLiteral("cancel_button"));
    });
    QVERIFY(trigger_enabled(w->act_actions_add));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(flag_during);
    QVERIFY(!library_browser_open);
    QCOMPARE(partcount, 4);
    QVERIFY2(pins.size() >= 3, qPrintable(QString::number(pins.size())));
}

void tst_component_launchers::resistor_and_led_from_the_starter_library()
{
    symbol_library_dir = source_dir() + QStringLiteral("/Library/SDT");
    footprint_library_dir = source_dir() + QStringLiteral("/Library/PCB");
    shell->open_project();
    myGraphicsView *sheet1 = current_view;
    QVERIFY(sheet1 && sheet1->is_schematic);
    QCoreApplication::processEvents();
    const QPoint middle = mouse_to_view_middle();

    QList<placed_device> chosen;
    const QStringList files{QStringLiteral("resistor"), QStringLiteral("led")};
    for (int i = 0; i < files.size(); ++i) {
        placed_device device;
        QVERIFY(place_from_library(w, files.at(i), middle + QPoint(i * 40000, 0), &device));
        chosen.append(device);
    }

    QCOMPARE(sheet1->components.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const myComponent *c = sheet1->components.at(i);
        QCOMPARE(c->value, chosen.at(i).value);
        QCOMPARE(c->footprintlink, chosen.at(i).link);
        QVERIFY(!c->value.isEmpty());
        QVERIFY2(QFileInfo::exists(footprint_library_dir + QLatin1Char('/') + c->footprintlink),
                 qPrintable(c->footprintlink));
    }
    QCOMPARE(sheet1->components.at(0)->ident, QStringLiteral("R1"));
    QCOMPARE(sheet1->components.at(1)->ident, QStringLiteral("D1"));
    QCOMPARE(sheet1->undo_stack.count(), 2);
}

void tst_component_launchers::component_properties_of_the_edited_symbol()
{
    shell->open_symbol();
    myGraphicsView *view = current_view;
    myComponent *own = view->own_component;
    QVERIFY(own);
    const QString alias = own->alias;
    QVERIFY(alias != QLatin1String("Q"));

    // Cancel leaves the symbol and its history alone.
    modal_script cancelled;
    cancelled.step([](QWidget *modal) {
        if (auto *dialog = qobject_cast<win_component_prop *>(modal))
            dialog->alias_combo->setEditText(QStringLiteral("Q"));
        press(modal, QStringLiteral("cancel_button"));
    });
    QVERIFY(trigger_enabled(w->act_documents_component_properties));
    QVERIFY(cancelled.done());
    QCOMPARE(own->alias, alias);
    QCOMPARE(view->undo_stack.count(), 0);

    modal_script accepted;
    accepted.step([](QWidget *modal) {
        if (auto *dialog = qobject_cast<win_component_prop *>(modal))
            dialog->alias_combo->setEditText(QStringLiteral("Q"));
        press(modal, QStringLiteral("ok_button"));
    });
    QVERIFY(trigger_enabled(w->act_documents_component_properties));
    QVERIFY(accepted.done());
    QCOMPARE(accepted.seen.first().class_name, QStringLiteral("win_component_prop"));
    QCOMPARE(own->alias, QStringLiteral("Q"));
    QCOMPARE(view->undo_stack.count(), 1);
    view->undo_stack.undo();
    QCOMPARE(own->alias, alias);
}

void tst_component_launchers::find_component_shows_the_board()
{
    const QString path = write_project(shell->environment.path(), {1, 2}, {4});
    QVERIFY(w->open_file(path));
    w->tab_widget->setCurrentIndex(0);
    // The board holds U3's footprint once Update Netlist has run; one made
    // here stands for it.
    myGraphicsView *board = board_view;
    QVERIFY(board);
    auto *footprint = new myComponent;
    footprint->ident = QStringLiteral("U3");
    footprint->idstamp = 7;
    footprint->rect = QRect(100000, 100000, 20000, 20000);
    board->components.append(footprint);

    QStringList sheet_entries, board_entries;
    modal_script script;
    script.step([&](QWidget *modal) {
        auto *dialog = qobject_cast<win_find_comp *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        for (int i = 0; i < dialog->sheet_list->count(); ++i)
            sheet_entries << dialog->sheet_list->itemText(i);
        for (int i = 0; i < dialog->board_list->count(); ++i)
            board_entries << dialog->board_list->itemText(i);
        press(modal, QStringLiteral("find_board_button"));
    });
    QVERIFY(trigger_enabled(w->act_edit_find));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(sheet_entries, QStringList({"U3", "U3", "U3"}));
    QCOMPARE(board_entries, QStringList{"U3"});
    QCOMPARE(current_view, board);
    QCOMPARE(w->focusWidget(), static_cast<QWidget *>(board));
    const QRectF shown = board->mapToScene(board->viewport()->rect()).boundingRect();
    QVERIFY(shown.contains(QRectF(footprint->rect)));
    board->components.removeAll(footprint);
    delete footprint;
}

void tst_component_launchers::library_info_shows_the_folders()
{
    shell->open_project();
    QStringList fields;
    modal_script script;
    script.step([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<win_library_info *>(modal))
            fields << dialog->ssf_field->text() << dialog->pff_field->text() << dialog->ivf_field->text();
        modal->close();
    });
    QVERIFY(trigger_enabled(w->act_tools_library_info));
    QVERIFY(script.done());
    QCOMPARE(fields,
             QStringList({QDir::toNativeSeparators(symbol_library_dir), QDir::toNativeSeparators(footprint_library_dir),
                          QDir::toNativeSeparators(vector_font_dir)}));
}

QTEST_MAIN(tst_component_launchers)
#include "tst_component_launchers.moc"
