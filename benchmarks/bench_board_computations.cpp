// Board computations on the project's board, the board current as the
// window makes it: nets (compute_board_connectivity), copper groups, the
// ratsnest, the insulation check at 0.2 mm with its connectivity as the
// Insulation Check dialog runs it, the one-object check of routing, the fill
// of every ground plane as Update Netlist fills them, and the clean-up's
// analysis (with --clean-up). The built-in board holds 20,000 tracks, 8,000 pads (2,000
// footprints of four) and 3,000 vias on 6 x 4 inches under four ground
// planes.
//   --only STEP   times that step alone (to count its instructions with perf
//                 stat on a busy machine); STEP,STEP,... those steps
// A board whose ground net only its planes join, so that the ratsnest has
// to join hundreds of its copper groups, is made by make_dense_board
// --ground-by-planes (or benchmarks/run_all.sh --ground-by-planes) and
// given with --project; the steps ratsnest and nets_groups_ratsnest are the
// ones it tells apart.

#include <QApplication>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>

#include "bench_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_clean_up.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/board/ground_plane_fill.h"
#include "design/board/netlist.h"
#include "design/board/ratsnest.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {

node_data *node(const QPoint &p)
{
    auto *n = new node_data;
    n->point = p;
    board_view->nodes.append(n);
    return n;
}

object_data *connector(quint8 kind, const QPoint &p, qint32 size, myComponent *fp)
{
    auto *o = new object_data(kind);
    o->layer = layer_copper_top;
    o->layerto = layer_copper_bottom;
    o->width = o->height = size;
    o->drill = size / 2;
    o->node1 = node(p);
    o->node1->owner = o;
    if (fp)
        fp->add_object(o);
    o->update_geometry();
    board_view->scene->object_list.append(o);
    return o;
}

// Footprints of four pads in random places (and their components on the
// sheet), each pad on a random net; runs
// of three to six tracks from one connector to a connector nearby (or to a
// free end) through free corners.
void build_board()
{
    const int tracks = 20000, footprints = 2000, vias = 3000;
    QList<object_data *> &list = board_view->scene->object_list;
    QRandomGenerator random(2718);
    auto at = [&random] { return QPoint(qint32(random.bounded(600000)), qint32(random.bounded(400000))); };
    QList<node_data *> ends;
    const int nets = footprints * 3 / 4;
    for (int f = 0; f < footprints; ++f) {
        // The sheet's component gives the footprint's pads their nets.
        myComponent *fp = add_linked_footprint(QStringLiteral("U%1").arg(f + 1), f + 1);
        const QPoint origin = at();
        fp->anchorpoint = origin;
        for (int p = 0; p < 4; ++p) {
            object_data *pad = connector(kind_pad, origin + QPoint(p * 10000, 0), 6000, fp);
            pad->number = p + 1;
            pad->node1->net = 1 + qint32(random.bounded(nets));
            ends.append(pad->node1);
        }
        fp->update_rect();
    }
    for (int v = 0; v < vias; ++v)
        ends.append(connector(kind_via, at(), 3000, nullptr)->node1);
    QHash<qint64, QList<node_data *>> near;
    auto cell_of = [](const QPoint &p) { return (qint64(p.x() / 25000) << 32) + p.y() / 25000; };
    for (node_data *n : qAsConst(ends))
        near[cell_of(n->point)].append(n);
    int made = 0;
    while (made < tracks) {
        node_data *from = ends.at(int(random.bounded(ends.size())));
        const QList<node_data *> &around = near[cell_of(from->point)];
        node_data *to = around.at(int(random.bounded(around.size())));
        if (to == from)
            to = node(from->point
                      + QPoint(qint32(random.bounded(30000)) - 15000, qint32(random.bounded(30000)) - 15000));
        const int steps = 3 + int(random.bounded(4));
        node_data *previous = from;
        for (int s = 1; s <= steps && made < tracks; ++s, ++made) {
            node_data *next = s == steps ? to
                                         : node(from->point + (to->point - from->point) * s / steps
                                                + QPoint(qint32(random.bounded(4000)), 0));
            auto *t = new object_data(kind_wire);
            t->layer = t->layerto = quint8(layer_copper_top + made % 2);
            t->penwidth = 1000;
            t->node1 = previous;
            t->node2 = next;
            previous->connected.append(t);
            next->connected.append(t);
            t->update_geometry();
            list.append(t);
            previous = next;
        }
    }
    for (int q = 0; q < 4; ++q) {
        auto *plane = new object_data(kind_groundplane);
        plane->layer = plane->layerto = q % 2 ? layer_copper_bottom : layer_copper_top;
        const QPoint corner(q / 2 ? 300000 : 0, 0);
        plane->points = {corner, corner + QPoint(300000, 0), corner + QPoint(300000, 400000),
                         corner + QPoint(0, 400000)};
        plane->penwidth = 1000;
        plane->width = 5000;
        plane->update_geometry();
        list.append(plane);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const object_data *a, const object_data *b) { return a->layer > b->layer; });
    // Hatched as a netlist update leaves them.
    for (object_data *o : qAsConst(list))
        if (o->kind == kind_groundplane)
            ground_plane_fill(o, 0);
}

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    bench_window bench;
    const QString path = bench.project_file(options, QStringLiteral("board_computations.tvn"), build_board);
    if (!bench.open_board(path))
        return 1;
    myGraphicsView *view = board_view;
    const QList<object_data *> &objects = view->scene->object_list;
    const current_document_guard board(view, view->scene);
    const int runs = options.runs;
    const int only_at = options.extra.indexOf(QStringLiteral("--only"));
    const QStringList only = only_at >= 0 ? options.extra.value(only_at + 1).split(QLatin1Char(',')) : QStringList();
    auto time_step = [&only](const QString &name, int runs, const std::function<void()> &step) {
        if (only.isEmpty() || only.contains(name))
            ::time_step(name, runs, step);
    };

    time_step(QStringLiteral("nets"), runs, compute_board_connectivity);
    int conflicts = 0;
    for (const object_data *o : objects)
        conflicts += o->net == -1;
    time_step(QStringLiteral("copper_groups"), runs, number_copper_groups);
    time_step(QStringLiteral("ratsnest"), runs, rebuild_ratsnest);
    const int lines = ratsnest_lines.size();
    time_step(QStringLiteral("nets_groups_ratsnest"), runs, [] {
        compute_board_connectivity();
        number_copper_groups();
        rebuild_ratsnest();
    });

    // 0.2 mm for all three clearances.
    const qint32 clearance = qRound(0.2 * 100000 / 25.4);
    time_step(QStringLiteral("insulation_check_0.2mm"), runs, [clearance] {
        const working_clearance_scope clearances(clearance, clearance, clearance);
        update_board_connectivity();
        insulation_check_all();
    });
    int marked = 0;
    for (const object_data *o : objects)
        marked += o->highlight;
    for (object_data *o : objects)
        o->highlight = 0;

    // The realtime check of one track in the middle of the board, 100 calls
    // a run.
    QRect extent;
    for (const object_data *o : objects)
        if (is_copper(o))
            extent = extent.united(o->rect);
    object_data probe(kind_wire);
    probe.layer = probe.layerto = layer_copper_top;
    probe.point1 = extent.center();
    probe.point2 = extent.center() + QPoint(10000, 0);
    probe.penwidth = 1000;
    probe.update_geometry();
    probe.net = 1;
    time_step(QStringLiteral("insulation_check_object_x100"), runs, [&probe] {
        for (int i = 0; i < 100; ++i)
            insulation_check_object(&probe);
    });

    // Every plane with the net its name gives in the project's netlist.
    build_netlist();
    int planes = 0;
    for (const object_data *o : objects)
        planes += o->kind == kind_groundplane;
    time_step(QStringLiteral("plane_fills"), runs, [&objects] {
        for (object_data *o : objects)
            if (o->kind == kind_groundplane)
                ground_plane_fill(o, ground_plane_net(o->text, netlist_entries));
    });
    // The clean-up's analysis takes tens of seconds on a large board: only
    // with --clean-up.
    int candidates = -1;
    if (options.extra.contains(QStringLiteral("--clean-up")))
        time_step(QStringLiteral("clean_up_candidates"), runs,
                  [&candidates] { candidates = clean_up_candidates().size(); });

    print_note(QStringLiteral("%1 objects, %2 in net conflict, %3 ratsnest lines, %4 marked at 0.2 mm, %5 planes, "
                              "%6 clean-up candidates")
                   .arg(objects.size())
                   .arg(conflicts)
                   .arg(lines)
                   .arg(marked)
                   .arg(planes)
                   .arg(candidates));
    print_peak_rss();
    return 0;
}
