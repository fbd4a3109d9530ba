// Update Netlist on a board that already agrees with its sheets, as the
// Documents menu runs it, then its undo; the fill of every plane alone; the
// links between components and footprints; the netlist; Report NC on the
// first sheet. The built-in project: 2,000 footprints of three pads (6,000
// pads), 20,000 tracks, 3,000 vias and four ground planes, from one sheet of
// 2,000 components whose pins are wired in nets of three, a GND power symbol
// on every tenth net; the board's tracks join the pads of each net and
// nothing else.

#include <QApplication>
#include <algorithm>
#include <cstdio>

#include "bench_support.h"
#include "canvas/edits/update_netlist.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/component_links.h"
#include "design/board/ground_plane_fill.h"
#include "design/board/netlist.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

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

void build_project()
{
    myGraphicsView *sheet = sheet_views.first();
    myGraphicsScene *sheet_scene = sheet->scene;
    myGraphicsView *board = board_view;
    myGraphicsScene *board_scene = board->scene;
    // The footprints stand in rows of 48; the nets join the pads of one
    // number of three footprints side by side (the last two footprints
    // form nets of two), every tenth net on GND.
    const int components = 2000;
    const int columns = 48;
    const qint32 pitch_x = 30000;
    const qint32 pitch_y = 36000;
    auto anchor_of = [&](int i) { return QPoint(20000 + (i % columns) * pitch_x, 20000 + (i / columns) * pitch_y); };
    QVector<node_data *> pad_nodes;
    QVector<QVector<object_data *>> pins(components);
    {
        const current_document_guard on_sheet(sheet, sheet_scene);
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
    }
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
}

QList<view_data *> sheet_records_of(const QList<myGraphicsView *> &views)
{
    QList<view_data *> records;
    for (myGraphicsView *v : views)
        records.append(v);
    return records;
}

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    bench_window bench;
    const QString path = bench.project_file(options, QStringLiteral("update_netlist.tvn"), build_project);
    if (!bench.open(path) || !bench.show_board() || sheet_views.isEmpty()) {
        std::fprintf(stderr, "cannot open a board and a sheet in %s\n", qPrintable(path));
        return 1;
    }
    myGraphicsView *board = board_view;
    const current_document_guard on_board(board, board->scene);
    const QList<view_data *> sheets = sheet_records_of(sheet_views);
    const int runs = options.runs;
    const int footprints = board->components.size();
    int report_lines = -1;

    time_step(
        QStringLiteral("update_netlist"), runs,
        [&] {
            silent_report report;
            update_netlist(report, QStringLiteral("Update Netlist"));
            report_lines = report.lines;
        },
        {},
        [board] {
            board->undo_stack.undo();
            board->undo_stack.clear();
        });
    const bool kept = board->components.size() == footprints;
    time_step(
        QStringLiteral("undo_update_netlist"), runs, [board] { board->undo_stack.undo(); },
        [] {
            silent_report report;
            update_netlist(report, QStringLiteral("Update Netlist"));
        },
        [board] { board->undo_stack.clear(); });
    netlist_entries = build_netlist(sheets, board);
    time_step(QStringLiteral("plane_fills_alone"), runs, [board] {
        for (object_data *o : qAsConst(board->scene->object_list))
            if (o->kind == kind_groundplane)
                ground_plane_fill(o, ground_plane_net(o->text, netlist_entries));
    });
    time_step(QStringLiteral("link_components_to_footprints"), runs,
              [&] { link_components_to_footprints(sheets, board); });
    time_step(QStringLiteral("build_netlist"), runs, [&] { netlist_entries = build_netlist(sheets, board); });
    QString text;
    myGraphicsView *sheet = sheet_views.first();
    time_step(QStringLiteral("report_nc"), runs, [&] { text = not_connected_report(sheet, netlist_entries); });

    print_note(QStringLiteral("%1 footprints, %2 objects on the board; Update Netlist reported %3 line(s)%4; %5 "
                              "netlist entries; Report NC %6 characters")
                   .arg(footprints)
                   .arg(board->scene->object_list.size())
                   .arg(report_lines)
                   .arg(kept ? QString() : QStringLiteral(" and changed the footprints"))
                   .arg(netlist_entries.size())
                   .arg(text.size()));
    print_peak_rss();
    // The built-in board agrees with its sheet: nothing to report.
    return options.project.isEmpty() && (report_lines != 0 || !kept) ? 1 : 0;
}
