// A small design made from start to end through the real window, with the
// starter library: a resistor, an LED and a two-pin header placed from the
// library browser and wired on the sheet, Update Netlist puts their
// footprints on the board with every pad on the net of its wires, the
// project is saved and opened again in a fresh window, and a footprint link
// changed in the part's properties replaces that footprint on the next
// update.

#include <QtTest>

#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/library_paths.h"
#include "design_steps.h"
#include "dialogs/win_component_prop.h"
#include "document_edits.h"
#include "modal_script.h"
#include "shell/documents.h"
#include "shell_fixture.h"

namespace {

QPoint pin_point(const myComponent *c, qint32 number)
{
    const object_data *pin = c->find_pin_by_number(number);
    return pin && pin->node1 ? pin->node1->point : QPoint();
}

// The board's pads grouped by net, each pad as ident.number, the groups in
// a fixed order; a pad without a net is a group of its own named so.
QStringList net_groups(const myGraphicsView *board)
{
    QMap<qint32, QStringList> by_net;
    QStringList groups;
    for (const myComponent *c : board->components) {
        for (const object_data *o : c->objects) {
            if (o->kind != kind_pad)
                continue;
            const QString pad = c->ident + QLatin1Char('.') + QString::number(o->number);
            if (!o->node1 || o->node1->net <= 0)
                groups << QStringLiteral("no net: ") + pad;
            else
                by_net[o->node1->net] << pad;
        }
    }
    for (QStringList pads : qAsConst(by_net)) {
        pads.sort();
        groups << pads.join(QLatin1Char(' '));
    }
    groups.sort();
    return groups;
}

// The footprint link of each footprint on the board, by ident.
QMap<QString, QString> board_links(const myGraphicsView *board)
{
    QMap<QString, QString> links;
    for (const myComponent *c : board->components)
        links.insert(c->ident, c->footprintlink);
    return links;
}

}  // namespace

class tst_design_flow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sheet_to_board_and_back_from_disk();

private:
    void start_window();
    std::unique_ptr<shell_fixture> shell;
    win_main *w = nullptr;
    QString projects;
};

void tst_design_flow::init()
{
    qputenv("LC_ALL", "C");
    shell = std::make_unique<shell_fixture>([this](QSettings &store) {
        projects = QDir::currentPath() + QStringLiteral("/projects");
        QDir().mkpath(projects);
        store.setValue(QStringLiteral("directory_prj"), QDir::toNativeSeparators(projects));
    });
    symbol_library_dir = source_dir() + QStringLiteral("/Library/SDT");
    footprint_library_dir = source_dir() + QStringLiteral("/Library/PCB");
    start_window();
}

void tst_design_flow::start_window()
{
    w = shell->window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_design_flow::cleanup()
{
    shell.reset();
    w = nullptr;
}

void tst_design_flow::sheet_to_board_and_back_from_disk()
{
    QVERIFY(trigger_enabled(w->act_file_new_prj));
    myGraphicsView *sheet = current_view;
    QVERIFY(sheet && sheet->is_schematic && board_view);
    QCoreApplication::processEvents();

    // The parts, from the library browser.
    QMap<QString, placed_device> devices;
    const struct {
        const char *file;
        QPoint at;
    } parts[] = {{"resistor", {-60000, 0}}, {"led", {60000, 0}}, {"header_1x02", {0, 80000}}};
    for (const auto &part : parts) {
        placed_device device;
        QVERIFY2(place_from_library(w, QLatin1String(part.file), part.at, &device), part.file);
        devices.insert(sheet->components.last()->ident, device);
    }
    QCOMPARE(sheet->components.size(), 3);
    myComponent *r = sheet->components.at(0);
    myComponent *d = sheet->components.at(1);
    myComponent *j = sheet->components.at(2);
    QCOMPARE(r->ident, QStringLiteral("R1"));
    QCOMPARE(d->ident, QStringLiteral("D1"));
    QVERIFY(!j->ident.isEmpty() && j->ident != r->ident && j->ident != d->ident);

    // The wires: the header feeds the resistor and the LED in series, each
    // wire around the parts (where the symbols put their pins), none
    // crossing another.
    const QPoint j1 = pin_point(j, 1), j2 = pin_point(j, 2), r1 = pin_point(r, 1), r2 = pin_point(r, 2);
    const QPoint d1 = pin_point(d, 1), d2 = pin_point(d, 2);
    QCOMPARE(QList<QPoint>({j1, j2, r1, r2, d1, d2}),
             QList<QPoint>({{-20000, 80000}, {-20000, 90000}, {-80000, 0}, {-40000, 0}, {80000, 0}, {40000, 0}}));
    QVERIFY(wire_through_window(w, {j1, {-80000, 80000}, r1}));
    QVERIFY(wire_through_window(w, {r2, {-40000, -30000}, {80000, -30000}, d1}));
    QVERIFY(wire_through_window(w, {d2, {40000, 120000}, {-40000, 120000}, {-40000, 90000}, j2}));
    QCOMPARE(sheet->undo_stack.count(), 6);
    const QString R = r->ident, D = d->ident, J = j->ident;
    const QStringList expected_groups{D + ".1 " + R + ".2", D + ".2 " + J + ".2", J + ".1 " + R + ".1"};

    // The board after Update Netlist: one footprint per part, from its link,
    // each pad on the net of its pin's wire.
    show_view(w, board_view);
    QCOMPARE(current_view, board_view);
    const QByteArray empty_board = written_project();
    report_seen seen;
    QVERIFY(update_through_window(w, seen));
    QCOMPARE(seen.rows, (QStringList{"Added " + R + ".", "Added " + D + ".", "Added " + J + ".",
                                     "-------------------------", "0 Error(s), 3 Warning(s)"}));
    QVERIFY(seen.board.contains(QStringLiteral("Pad(s)")));
    QVERIFY(!QApplication::overrideCursor());
    const QMap<QString, QString> links{
        {R, devices.value(R).link}, {D, devices.value(D).link}, {J, devices.value(J).link}};
    QCOMPARE(board_links(board_view), links);
    QCOMPARE(net_groups(board_view), expected_groups);
    const QByteArray updated = written_project();
    // The update is one step that gives the empty board back.
    QCOMPARE(board_view->undo_stack.count(), 1);
    QVERIFY(trigger_enabled(w->act_edit_undo));
    COMPARE_WRITTEN(written_project(), empty_board);
    QVERIFY(trigger_enabled(w->act_edit_redo));
    COMPARE_WRITTEN(written_project(), updated);

    // Saved, and opened again in a fresh window: the same board, and an
    // update that finds nothing to do.
    {
        modal_script script;
        script.file(QStringLiteral("flow"));
        QVERIFY(trigger_enabled(w->act_file_save_as));
        QVERIFY(script.done() && script.unexpected.isEmpty());
    }
    const QString path = projects + QStringLiteral("/flow.tvn");
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!w->isWindowModified());
    shell->restart();
    start_window();
    QVERIFY(w->open_file(path));
    QVERIFY(board_view && sheet_views.size() == 1);
    sheet = sheet_views.first();
    COMPARE_WRITTEN(written_project(), updated);
    QCOMPARE(board_links(board_view), links);
    QCOMPARE(net_groups(board_view), expected_groups);
    show_view(w, board_view);
    seen = report_seen();
    QVERIFY(update_through_window(w, seen));
    QCOMPARE(seen.rows, agreeing_report_rows());
    COMPARE_WRITTEN(written_project(), updated);

    // Another footprint for the resistor, chosen in its properties on the
    // sheet, replaces its footprint on the next update; the nets stay.
    show_view(w, sheet);
    r = component_of(sheet, R);
    QVERIFY(r);
    const QString new_link = r->footprintlink == QLatin1String("THT/axial_10.16.pff")
                                 ? QStringLiteral("THT/axial_7.62.pff")
                                 : QStringLiteral("THT/axial_10.16.pff");
    myComponent *old_footprint = component_of(board_view, R);
    QVERIFY(old_footprint);
    current_view->deselect_all();
    r->set_selected(1);
    current_view->viewport()->repaint();
    {
        modal_script script;
        script.step([&](QWidget *modal) {
            auto *dialog = qobject_cast<win_component_prop *>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            dialog->footprint_field->setText(new_link);
            dialog->findChild<QPushButton *>(QStringLiteral("ok_button"))->click();
        });
        QVERIFY(trigger_enabled(w->act_edit_properties));
        QVERIFY(script.done() && script.unexpected.isEmpty());
    }
    QCOMPARE(r->footprintlink, new_link);
    show_view(w, board_view);
    const QByteArray before_change = written_project();
    seen = report_seen();
    QVERIFY(update_through_window(w, seen));
    QCOMPARE(seen.rows, (QStringList{"Removed " + R + ".", "Added " + R + ".", "-------------------------",
                                     "0 Error(s), 2 Warning(s)"}));
    QMap<QString, QString> changed_links = links;
    changed_links.insert(R, new_link);
    QCOMPARE(board_links(board_view), changed_links);
    QVERIFY(!board_view->components.contains(old_footprint));
    QCOMPARE(net_groups(board_view), expected_groups);
    QVERIFY(trigger_enabled(w->act_edit_undo));
    COMPARE_WRITTEN(written_project(), before_change);
}

QTEST_MAIN(tst_design_flow)
#include "tst_design_flow.moc"
