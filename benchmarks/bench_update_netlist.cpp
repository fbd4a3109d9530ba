// Update Netlist on a board that already agrees with its sheets: 2,000
// footprints of three pads (6,000 pads), 20,000 tracks, 3,000 vias and four
// ground planes, from one sheet of 2,000 components whose pins are wired in
// nets of three, a GND power symbol on every tenth net; the board's tracks
// join the pads of each net and nothing else. Then the update's
// undo, and Report NC on the sheet. Each step is run several times; the
// lines read "step <name> median_ms <x> min_ms <y> runs <n>".

#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>

#include "canvas/current_document.h"
#include "canvas/library_preview.h"
#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"
#include "canvas/update_netlist.h"
#include "design/component_links.h"
#include "design/ground_plane_fill.h"
#include "design/my_component.h"
#include "design/netlist.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/ratsnest.h"
#include "design/settings_table.h"
#include "design/static_tables.h"
#include "design/working_settings.h"

namespace {

struct silent_report : netlist_report_sink {
    int lines = 0;
    void add_message(const QString &, char) override { ++lines; }
};

object_data *connector(myGraphicsView *view, myGraphicsScene *scene, myComponent *owner, quint8 kind, QPoint at)
{
    auto *n = new node_data;
    n->point = at;
    view->nodes.append(n);
    auto *o = new object_data(kind);
    if (kind == kind_pin) {
        o->layer = o->layerto = layer_wire;
    } else {
        o->layer = layer_copper_top;
        o->layerto = layer_copper_bottom;
        o->width = o->height = 5511;
        o->drill = 3149;
    }
    o->node1 = n;
    n->owner = o;
    if (owner) {
        owner->add_object(o);
        o->owner = owner;
    }
    scene->insert_object(o);
    return o;
}

object_data *wire(myGraphicsScene *scene, node_data *a, node_data *b, quint8 layer, double pen)
{
    auto *w = new object_data(kind_wire);
    w->layer = w->layerto = layer;
    w->penwidth = pen;
    w->node1 = a;
    w->node2 = b;
    a->connected.append(w);
    b->connected.append(w);
    scene->object_list.append(w);
    return w;
}

struct timing {
    QVector<double> runs;
    void print(const char *name) const
    {
        QVector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        printf("step %s median_ms %.1f min_ms %.1f runs %d\n", name, sorted.at(sorted.size() / 2), sorted.first(),
               int(sorted.size()));
        fflush(stdout);
    }
};

}  // namespace

class bench_update_netlist : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        init_static_tables();
        init_layer_and_colour_rows();
        reset_to_factory_values();
        apply_settings();
        file_type = file_project;
        create_library_preview();
    }
    void cleanupTestCase() { destroy_library_preview(); }
    void agreeing_board();
};

void bench_update_netlist::agreeing_board()
{
    auto *sheet_scene = new myGraphicsScene;
    auto *sheet = new myGraphicsView(sheet_scene, nullptr, 1, QStringLiteral("Sheet1"));
    auto *board_scene = new myGraphicsScene;
    auto *board = new myGraphicsView(board_scene, nullptr, 0, QStringLiteral("Board"));
    sheet_views = {sheet};
    board_view = board;
    document_views = {sheet, board};
    // The footprints stand in rows of 48; the nets join the pads of one
    // number of three footprints side by side (the last two footprints
    // form nets of two), every tenth net on GND.
    const int components = 2000;
    const int columns = 48;
    const qint32 pitch_x = 30000;
    const qint32 pitch_y = 36000;
    auto anchor_of = [&](int i) { return QPoint(20000 + (i % columns) * pitch_x, 20000 + (i / columns) * pitch_y); };
    QVector<node_data *> pad_nodes;
    set_current_document(sheet, sheet_scene);
    QVector<QVector<object_data *>> pins(components);
    for (int i = 0; i < components; ++i) {
        auto *c = new myComponent;
        c->ident = QStringLiteral("U%1").arg(i + 1);
        c->value = QStringLiteral("V");
        c->footprintlink = QStringLiteral("SOT.pff");
        c->idstamp = i + 1;
        c->partcount = c->part = 1;
        for (int p = 1; p <= 3; ++p) {
            pins[i] << connector(sheet, sheet_scene, c, kind_pin, QPoint(i * 20000, p * 10000));
            pins[i].last()->number = p;
        }
        sheet->components.append(c);
    }
    int nets = 0;
    for (int first = 0; first < components; first += 3) {
        const int last = std::min(first + 2, components - 1);
        for (int p = 0; p < 3; ++p) {
            for (int i = first; i < last; ++i)
                wire(sheet_scene, pins[i][p]->node1, pins[i + 1][p]->node1, layer_wire, 0);
            if (nets++ % 10 == 0) {
                object_data *power = connector(sheet, sheet_scene, nullptr, kind_pin, pins[first][p]->point1);
                power->kind = kind_power;
                power->text = QStringLiteral("GND");
                wire(sheet_scene, power->node1, pins[first][p]->node1, layer_wire, 0);
            }
        }
    }
    for (object_data *o : qAsConst(sheet_scene->object_list))
        o->update_geometry();

    set_current_document(board, board_scene);
    QVector<QVector<node_data *>> pads(components);
    for (int i = 0; i < components; ++i) {
        const myComponent *s = sheet->components.at(i);
        auto *f = new myComponent;
        f->ident = s->ident;
        f->value = s->value;
        f->footprintlink = s->footprintlink;
        f->idstamp = s->idstamp;
        f->anchorpoint = anchor_of(i);
        for (int p = 1; p <= 3; ++p) {
            object_data *pad = connector(board, board_scene, f, kind_pad, f->anchorpoint + QPoint(0, p * 10000));
            pad->number = p;
            pad_nodes << pad->node1;
            pads[i] << pad->node1;
        }
        board->components.append(f);
    }
    // Each hop from a pad to the same pad of the next footprint of its net
    // is five tracks zig-zagging 1500 about the pads' line; three hops in
    // four change sides through a via in their middle.
    int hops = 0;
    int tracks = 0;
    int vias = 0;
    for (int first = 0; first < components; first += 3) {
        const int last = std::min(first + 2, components - 1);
        for (int p = 0; p < 3; ++p) {
            for (int i = first; i < last; ++i) {
                const bool via = hops % 4 != 3;
                const quint8 side = quint8(hops % 2 ? layer_copper_bottom : layer_copper_top);
                ++hops;
                node_data *from = pads[i][p];
                for (int k = 1; k <= 5; ++k) {
                    node_data *to;
                    if (k == 5) {
                        to = pads[i + 1][p];
                    } else {
                        const QPoint at = pads[i][p]->point + QPoint(k * pitch_x / 5, k % 2 ? 1500 : -1500);
                        if (via && k == 2) {
                            to = connector(board, board_scene, nullptr, kind_via, at)->node1;
                            ++vias;
                        } else {
                            to = new node_data;
                            to->point = at;
                            board->nodes.append(to);
                        }
                    }
                    const quint8 layer = via ? quint8(k <= 2 ? layer_copper_top : layer_copper_bottom) : side;
                    wire(board_scene, from, to, layer, 1000);
                    ++tracks;
                    from = to;
                }
            }
        }
    }
    const qint32 width = 20000 + columns * pitch_x;
    const qint32 height = 20000 + ((components + columns - 1) / columns) * pitch_y;
    for (int q = 0; q < 4; ++q) {
        auto *plane = new object_data(kind_groundplane);
        plane->layer = plane->layerto = q % 2 ? layer_copper_bottom : layer_copper_top;
        const QPoint corner((q / 2) * (width / 2), (q % 2) * (height / 2));
        plane->points = {corner, corner + QPoint(width / 2, 0), corner + QPoint(width / 2, height / 2),
                         corner + QPoint(0, height / 2)};
        plane->penwidth = 1000;
        plane->width = 5000;
        plane->text = QStringLiteral("GND");
        board_scene->object_list.append(plane);
    }
    std::stable_sort(board_scene->object_list.begin(), board_scene->object_list.end(),
                     [](const object_data *a, const object_data *b) { return a->layer > b->layer; });
    for (object_data *o : qAsConst(board_scene->object_list))
        o->update_geometry();
    for (myComponent *f : qAsConst(board->components))
        f->update_rect();
    printf("board: %d footprints, %d pads, %d tracks, %d vias, %d objects, %d nodes; sheet: %d pins in %d nets\n",
           int(board->components.size()), int(pad_nodes.size()), tracks, vias, int(board_scene->object_list.size()),
           int(board->nodes.size()), int(pad_nodes.size()), nets);

    timing update, undo, fills, netlist, links, report_nc;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        silent_report report;
        update_netlist(report, QStringLiteral("Update Netlist"));
        update.runs << clock.nsecsElapsed() / 1e6;
        clock.start();
        board->undo_stack.undo();
        undo.runs << clock.nsecsElapsed() / 1e6;
        board->undo_stack.redo();  // the nets of the update, for the fills below
        clock.start();
        for (object_data *o : qAsConst(board_scene->object_list)) {
            if (o->kind == kind_groundplane)
                ground_plane_fill(o, ground_plane_net(o->text, netlist_entries));
        }
        fills.runs << clock.nsecsElapsed() / 1e6;
        board->undo_stack.undo();
        board->undo_stack.clear();
        clock.start();
        link_components_to_footprints({sheet}, board);
        links.runs << clock.nsecsElapsed() / 1e6;
        clock.start();
        netlist_entries = build_netlist({sheet}, board);
        netlist.runs << clock.nsecsElapsed() / 1e6;
        if (run == 0) {
            printf("report lines %d\n", report.lines);
            // The board agrees: nothing to add, remove or report.
            QCOMPARE(report.lines, 0);
            QCOMPARE(board->components.size(), components);
        }
    }
    // Report NC on a sheet of 8,000 pins: 2,000 components of four pins,
    // each pin wired to the next component's pin of the same number but
    // for every seventh, which stays open.
    auto *nc_scene = new myGraphicsScene;
    auto *nc_sheet = new myGraphicsView(nc_scene, nullptr, 1, QStringLiteral("Sheet2"));
    set_current_document(nc_sheet, nc_scene);
    QVector<object_data *> previous;
    int nc_pins = 0;
    for (int i = 0; i < 2000; ++i) {
        auto *c = new myComponent;
        c->ident = QStringLiteral("R%1").arg(i + 1);
        QVector<object_data *> own;
        for (int p = 1; p <= 4; ++p) {
            own << connector(nc_sheet, nc_scene, c, kind_pin, QPoint(i * 20000, p * 10000));
            own.last()->number = p;
            ++nc_pins;
            if (!previous.isEmpty() && (i * 4 + p) % 7 != 0)
                wire(nc_scene, previous.at(p - 1)->node1, own.last()->node1, layer_wire, 0);
        }
        previous = own;
        nc_sheet->components.append(c);
    }
    const QVector<netlist_entry> nc_entries = build_netlist({nc_sheet}, nullptr);
    QString text;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        text = not_connected_report(nc_sheet, nc_entries);
        report_nc.runs << clock.nsecsElapsed() / 1e6;
    }
    printf("report NC on %d pins: %d characters\n", nc_pins, int(text.size()));
    set_current_document(nullptr, nullptr);
    delete nc_sheet;
    delete nc_scene;
    update.print("update_netlist");
    fills.print("plane_fills_alone");
    undo.print("undo_update");
    links.print("link_components_to_footprints");
    netlist.print("build_netlist");
    report_nc.print("report_nc");
    sheet_views.clear();
    document_views.clear();
    board_view = nullptr;
    set_current_document(nullptr, nullptr);
    delete board;
    delete board_scene;
    delete sheet;
    delete sheet_scene;
}

QTEST_MAIN(bench_update_netlist)
#include "bench_update_netlist.moc"
