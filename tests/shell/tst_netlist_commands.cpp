// Update Netlist and Report NC through the real window: each example
// project's board already agrees with its sheet and stays byte for byte as
// it was; a renamed component and a changed footprint link reach the board
// in one undo step that gives it back; Report NC names the pins left open
// on the sheet shown, as plain text, and nothing on a board.

#include <QtTest>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "canvas/edits/part_update.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/library_paths.h"
#include "design/stored/stored_file.h"
#include "design_steps.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell_fixture.h"

namespace {

struct box_seen {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    int boxes = 0;
};

// Runs Report NC; a box, when one comes, is read and answered with OK.
bool report_nc_through_window(shell_fixture &f, box_seen &seen, bool box_expected = true)
{
    modal_script script;
    script.step([&seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        ++seen.boxes;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    if (!trigger_enabled(f.window->act_documents_report))
        return false;
    return script.done() == box_expected && script.unexpected.isEmpty();
}

}  // namespace

class tst_netlist_commands : public QObject {
    Q_OBJECT

private slots:
    void examples_stay_as_they_are_data();
    void examples_stay_as_they_are();
    void sheet_changes_reach_the_board_in_one_undo_step();
    void report_nc_names_the_open_pins();
    void board_shown_whole_after_update_undo_and_redo_data();
    void board_shown_whole_after_update_undo_and_redo();
    void filled_board_with_an_empty_plane_reopens_filled();
    void shared_idstamps_keep_every_footprint();
};

void tst_netlist_commands::examples_stay_as_they_are_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("blinker") << "blinker_555.tvn";
    QTest::newRow("supply") << "regulated_supply.tvn";
}

void tst_netlist_commands::examples_stay_as_they_are()
{
    QFETCH(QString, file);
    shell_fixture shell;
    QVERIFY(open_example(shell, file));
    QVERIFY(board_view && !sheet_views.isEmpty());
    show_view(shell.window.get(), board_view);
    QCOMPARE(current_view, board_view);
    const int footprints = board_view->components.size();
    QVERIFY(footprints > 0);
    const QByteArray before = written_project();
    QVERIFY(!before.startsWith("refused"));

    report_seen seen;
    QVERIFY(update_through_window(shell.window.get(), seen));
    QCOMPARE(seen.rows, agreeing_report_rows());
    QVERIFY(seen.board.contains(QStringLiteral("Pad(s)")));
    QVERIFY(!seen.cursor_during);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(board_view->components.size(), footprints);
    COMPARE_WRITTEN(written_project(), before);
    // One step on the board's history, named after the command.
    QCOMPARE(board_view->undo_stack.count(), 1);
    QCOMPARE(board_view->undo_stack.text(0), QString("Update Netlist"));
    // Undone, the hatches it had stay current and written.
    board_view->undo_stack.undo();
    COMPARE_WRITTEN(written_project(), before);
}

void tst_netlist_commands::sheet_changes_reach_the_board_in_one_undo_step()
{
    shell_fixture shell;
    const QString saved_library = footprint_library_dir;
    footprint_library_dir = source_dir() + QStringLiteral("/Library/PCB");
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    myGraphicsView *sheet = sheet_views.first();
    // A two-pad component of the sheet gets a new ident and another
    // two-pad footprint; a second one is only renamed.
    myComponent *moved = nullptr;
    myComponent *renamed = nullptr;
    for (myComponent *c : sheet->components) {
        if (!c->counterpart || c->counterpart->find_pad_by_number(3) || !c->counterpart->find_pad_by_number(2))
            continue;
        if (!moved && c->footprintlink != QLatin1String("SMD/chip_0805.pff"))
            moved = c;
        else if (!renamed && c != moved)
            renamed = c;
    }
    QVERIFY(moved && renamed);
    const QString old_ident = moved->ident;
    const QString renamed_ident = renamed->ident;
    myComponent *old_footprint = moved->counterpart;
    renamed->ident = QStringLiteral("X77");
    part_update_all(renamed);
    moved->footprintlink = QStringLiteral("SMD/chip_0805.pff");
    part_update_all(moved);
    show_view(shell.window.get(), board_view);
    const QByteArray before = written_project();

    report_seen seen;
    QVERIFY(update_through_window(shell.window.get(), seen));
    QCOMPARE(seen.rows, (QStringList{"Removed " + old_ident + ".", "Added " + old_ident + ".",
                                     "-------------------------", "0 Error(s), 2 Warning(s)"}));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!board_view->components.contains(old_footprint));
    myComponent *new_footprint = component_of(board_view, old_ident);
    QVERIFY(new_footprint);
    QCOMPARE(new_footprint->footprintlink, QString("SMD/chip_0805.pff"));
    QCOMPARE(moved->counterpart, new_footprint);
    QVERIFY(component_of(board_view, QStringLiteral("X77")));
    QVERIFY(!component_of(board_view, renamed_ident));
    // The new footprint's pads carry the nets of the pins they stand for.
    for (const object_data *o : moved->objects) {
        if (o->kind != kind_pin || !o->node1)
            continue;
        const object_data *pad = new_footprint->find_pad_by_number(o->number);
        QVERIFY(pad && pad->node1);
        QVERIFY(pad->node1->net > 0);
    }
    const QByteArray after = written_project();
    QVERIFY(after != before);

    QCOMPARE(board_view->undo_stack.count(), 1);
    board_view->undo_stack.undo();
    COMPARE_WRITTEN(written_project(), before);
    board_view->undo_stack.redo();
    COMPARE_WRITTEN(written_project(), after);
    footprint_library_dir = saved_library;
}

void tst_netlist_commands::report_nc_names_the_open_pins()
{
    shell_fixture shell;
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    myGraphicsView *sheet = sheet_views.first();
    show_view(shell.window.get(), sheet);
    QCOMPARE(current_view, sheet);

    box_seen seen;
    QVERIFY(report_nc_through_window(shell, seen));
    QCOMPARE(seen.boxes, 1);
    QCOMPARE(seen.title, QString("Report NC"));
    QCOMPARE(seen.text, sheet->name + "\n\nAll pins connected.");
    QCOMPARE(seen.format, Qt::PlainText);

    // A component whose every wire goes, renamed with markup: its pins are
    // named, and the ident is shown as it is written.
    myComponent *open = nullptr;
    for (myComponent *c : sheet->components) {
        if (c->find_pin_by_number(1) && c->find_pin_by_number(2) && !c->find_pin_by_number(3)) {
            open = c;
            break;
        }
    }
    QVERIFY(open);
    open->ident = QStringLiteral("<b>R</b>");
    for (object_data *pin : open->objects) {
        if (pin->kind != kind_pin || !pin->node1)
            continue;
        while (!pin->node1->connected.isEmpty())
            delete_object(pin->node1->connected.first());
    }
    seen = box_seen();
    QVERIFY(report_nc_through_window(shell, seen));
    QCOMPARE(seen.text, sheet->name + "\n\nNot connected pins:\n<b>R</b> (1,2)\n");
    QCOMPARE(seen.format, Qt::PlainText);

    // The board is not a sheet: no report.
    show_view(shell.window.get(), board_view);
    seen = box_seen();
    QVERIFY(report_nc_through_window(shell, seen, false));
    QCOMPARE(seen.boxes, 0);
}

void tst_netlist_commands::board_shown_whole_after_update_undo_and_redo_data()
{
    QTest::addColumn<int>("extra_sheets");
    QTest::addColumn<bool>("relink");
    QTest::newRow("three tabs") << 0 << false;
    QTest::newRow("four tabs") << 1 << false;
    QTest::newRow("three tabs relinked") << 0 << true;
    QTest::newRow("four tabs relinked") << 1 << true;
}

void tst_netlist_commands::board_shown_whole_after_update_undo_and_redo()
{
    // The blinker example, with a further empty sheet before its board in
    // the four-tab rows, opened from disk in a window on the screen: after
    // Update Netlist the view shows the whole board, and undo and redo
    // leave it there.
    QFETCH(int, extra_sheets);
    QFETCH(bool, relink);
    shell_fixture shell;
    const QString saved_library = footprint_library_dir;
    footprint_library_dir = source_dir() + QStringLiteral("/Library/PCB");
    win_main *w = shell.window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QByteArray text;
    QVERIFY(unpack_stored_bytes(file_bytes(source_dir() + QStringLiteral("/Projects/blinker_555.tvn")), text));
    const int board_at = text.indexOf("  <document name=\"Board 1\"");
    QVERIFY(board_at > 0);
    for (int i = 0; i < extra_sheets; ++i)
        text.insert(board_at, "  <document name=\"Schematic " + QByteArray::number(i + 2)
                                  + "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                                    "organization=\"\" title=\"\" docnum=\"\" rev=\"\" date=\"\">\n  </document>\n");
    const QString path = shell.environment.path() + QStringLiteral("/four.tvn");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pack_stored_text(text));
    }
    QVERIFY(w->open_file(path));
    QCOMPARE(w->tab_widget->count(), 3 + extra_sheets);
    QVERIFY(board_view);
    show_view(w, board_view);
    QCoreApplication::processEvents();

    auto content = [] {
        QRect r;
        for (const object_data *o : board_view->scene->object_list)
            r = r.united(o->rect);
        return r;
    };
    auto shown = [] { return board_view->mapToScene(board_view->viewport()->rect()).boundingRect(); };
    // Relinked, a footprint is replaced by one placed above the board.
    if (relink) {
        for (myComponent *c : sheet_views.first()->components)
            if (c->counterpart && c->counterpart->find_pad_by_number(2) && !c->counterpart->find_pad_by_number(3)) {
                c->footprintlink = QStringLiteral("SMD/chip_0805.pff");
                part_update_all(c);
                break;
            }
    }
    report_seen seen;
    QVERIFY(update_through_window(w, seen));
    QCOMPARE(seen.rows.size(), relink ? 4 : 3);
    QCoreApplication::processEvents();
    const QRect board = content();
    const QRectF after_update = shown();
    QVERIFY(after_update.contains(QRectF(board)));
    // The whole board fills the view: no more than a margin around it.
    QVERIFY(after_update.width() < board.width() * 1.5 || after_update.height() < board.height() * 1.5);
    QVERIFY(trigger_enabled(w->act_edit_undo));
    QCoreApplication::processEvents();
    QCOMPARE(shown(), after_update);
    QVERIFY(trigger_enabled(w->act_edit_redo));
    QCoreApplication::processEvents();
    QCOMPARE(shown(), after_update);
    footprint_library_dir = saved_library;
}

// A plane too small for a hatch line, drawn after the example's plane and
// filled with it by Update Netlist, is named in the report and saved with
// its empty hatch: the board reopens filled, the example's plane with its
// hatch, and saves the same.
void tst_netlist_commands::filled_board_with_an_empty_plane_reopens_filled()
{
    shell_fixture shell;
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    show_view(shell.window.get(), board_view);
    QCOMPARE(current_view, board_view);
    object_data *plane = nullptr;
    for (object_data *o : board_view->scene->object_list) {
        if (o->kind == kind_groundplane && !plane)
            plane = o;
    }
    QVERIFY(plane && !plane->lines.isEmpty());
    object_data *small = draw_ground_plane(QRect(-400000, -400000, 2000, 2000), plane->text, quint8(plane->layer));
    QVERIFY(board_view->scene->object_list.indexOf(small) > board_view->scene->object_list.indexOf(plane));
    report_seen seen;
    QVERIFY(update_through_window(shell.window.get(), seen));
    QCOMPARE(seen.rows,
             (QStringList{QStringLiteral("Ground plane GND on 16 Copper (Bottom) has no room for a hatch "
                                         "line: it has no hatch."),
                          QStringLiteral("-------------------------"), QStringLiteral("0 Error(s), 1 Warning(s)")}));
    QVERIFY(!board_view->ground_plane_sketch);
    QVERIFY(small->lines.isEmpty());
    const QVector<QPoint> hatch = plane->lines;
    QVERIFY(!hatch.isEmpty());

    const QString path = shell.environment.path() + QStringLiteral("/planes.tvn");
    QVERIFY(shell.window->save_to_file(path));
    const QByteArray saved = file_bytes(path);
    QByteArray text;
    QVERIFY(unpack_stored_bytes(saved, text));
    QCOMPARE(text.count(" lines=\"\" filled=\"Y\""), 1);
    QVERIFY(shell.window->open_file(path));
    QVERIFY(board_view && !board_view->ground_plane_sketch);
    QList<const object_data *> planes;
    for (const object_data *o : board_view->scene->object_list) {
        if (o->kind == kind_groundplane)
            planes.append(o);
    }
    QCOMPARE(planes.size(), 2);
    QCOMPARE(planes.first()->lines, hatch);
    QVERIFY(planes.last()->lines.isEmpty());
    QVERIFY(shell.window->save_to_file(path));
    QCOMPARE(file_bytes(path), saved);
}

// The example's R1 given U1's idstamp on the sheet and on the board, as a
// file can hold it: the open says which idstamps it gave, and Update
// Netlist then finds the board in line with the sheet, every footprint
// kept with the component of its ident.
void tst_netlist_commands::shared_idstamps_keep_every_footprint()
{
    shell_fixture shell;
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    myGraphicsView *sheet = sheet_views.first();
    myComponent *u1 = component_of(sheet, QStringLiteral("U1"));
    myComponent *r1 = component_of(sheet, QStringLiteral("R1"));
    QVERIFY(u1 && r1 && u1->counterpart && r1->counterpart);
    const qint32 shared = u1->idstamp;
    r1->idstamp = shared;
    r1->counterpart->idstamp = shared;
    qint32 largest = 0;
    for (const myGraphicsView *view : {sheet, board_view})
        for (const myComponent *c : view->components)
            largest = qMax(largest, c->idstamp);
    const QString path = shell.environment.path() + QStringLiteral("/shared.tvn");
    QVERIFY(shell.window->save_to_file(path));

    modal_script script;
    script.button(QStringLiteral("OK"));
    QVERIFY(shell.window->open_file(path));
    const int footprints = board_view->components.size();
    for (myComponent *f : board_view->components)
        QVERIFY(!f->counterpart || f->counterpart->ident == f->ident);

    show_view(shell.window.get(), board_view);
    report_seen seen;
    QVERIFY(update_through_window(shell.window.get(), seen));
    QCOMPARE(seen.rows, agreeing_report_rows());
    QCOMPARE(board_view->components.size(), footprints);
    QVERIFY(component_of(board_view, QStringLiteral("U1")));
    QVERIFY(component_of(board_view, QStringLiteral("R1")));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(script.seen.size(), 1);
    QVERIFY2(script.seen.first().text.contains(
                 QStringLiteral("- \"R1\" on \"Schematic 1\": idstamp %1 becomes %2").arg(shared).arg(largest + 1)),
             qPrintable(script.seen.first().text));
}

QTEST_MAIN(tst_netlist_commands)
#include "tst_netlist_commands.moc"
