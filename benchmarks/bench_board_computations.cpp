// Board computations on a board of 20,000 tracks, 8,000 pads (2,000
// footprints of four) and 3,000 vias: nets, copper groups, ratsnest, the
// insulation check over all pairs, the one-object check of routing, a
// ground plane over the whole board and the clean-up's analysis.
// Each figure is the best of three rounds.

#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "design/board_clean_up.h"
#include "design/board_connectivity.h"
#include "design/clearance.h"
#include "design/clearance_state.h"
#include "design/ground_plane_fill.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/ratsnest.h"
#include "design/view_data.h"

namespace {
struct board {
    view_data view{0, QStringLiteral("Board")};
    scene_data scene;
    QList<myComponent *> schematic;

    node_data *node(const QPoint &p)
    {
        auto *n = new node_data;
        n->point = p;
        view.nodes.append(n);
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
        scene.object_list.append(o);
        return o;
    }

    board(int tracks, int footprints, int vias)
    {
        set_current_data(&view, &scene);
        QRandomGenerator random(2718);
        // A 6 x 4 inch board.
        auto at = [&random] { return QPoint(qint32(random.bounded(600000)), qint32(random.bounded(400000))); };
        QList<node_data *> ends;
        const int nets = footprints * 3 / 4;
        for (int f = 0; f < footprints; ++f) {
            auto *fp = new myComponent;
            auto *part = new myComponent;
            fp->counterpart = part;
            schematic.append(part);
            view.components.append(fp);
            const QPoint origin = at();
            for (int p = 0; p < 4; ++p) {
                object_data *pad = connector(kind_pad, origin + QPoint(p * 10000, 0), 6000, fp);
                pad->node1->net = 1 + qint32(random.bounded(nets));
                ends.append(pad->node1);
            }
        }
        for (int v = 0; v < vias; ++v)
            ends.append(connector(kind_via, at(), 3000, nullptr)->node1);
        // Runs of three to six tracks from one connector to a connector
        // nearby (or to a free end) through free corners.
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
                scene.object_list.append(t);
                previous = next;
            }
        }
    }
    ~board()
    {
        set_current_data(nullptr, nullptr);
        qDeleteAll(schematic);
    }
};

// Copper groups by scanning the whole list for every object reached, as
// the plain definition reads: the figure the index is measured against.
void full_scan_groups()
{
    const working_clearance_scope zero(0, 0, 0);
    const QList<object_data *> &list = current_scene_data->object_list;
    for (object_data *o : list)
        o->group = -1;
    qint32 counter = 1;
    for (object_data *start : list) {
        if (start->group > 0 || !is_copper(start))
            continue;
        start->group = counter++;
        QVector<object_data *> stack{start};
        while (!stack.isEmpty()) {
            object_data *o = stack.takeLast();
            for (object_data *q : list) {
                if (q->group <= 0 && is_copper(q) && !insulation_check_pair(o, q)) {
                    q->group = o->group;
                    stack.append(q);
                }
            }
        }
    }
}

double best_of_three(const std::function<void()> &step)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        step();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}
}  // namespace

int main()
{
    QTextStream out(stdout);
    for (int scale : {4, 2, 1}) {
        board b(20000 / scale, 2000 / scale, 3000 / scale);
        out << "Board of " << 20000 / scale << " tracks, " << 8000 / scale << " pads, " << 3000 / scale << " vias ("
            << b.scene.object_list.size() << " objects):\n";
        out << "  nets (compute_board_connectivity): " << best_of_three(compute_board_connectivity) << " ms\n";
        int conflicts = 0;
        for (const object_data *o : b.scene.object_list)
            conflicts += o->net == -1;
        out << "    objects in conflict: " << conflicts << "\n";
        out << "  number_copper_groups: " << best_of_three(number_copper_groups) << " ms\n";
        if (scale == 4) {
            QElapsedTimer timer;
            timer.start();
            full_scan_groups();
            out << "  copper groups by full scans, for comparison: " << timer.nsecsElapsed() / 1e6 << " ms\n";
        }
        out << "  rebuild_ratsnest: " << best_of_three(rebuild_ratsnest) << " ms (" << ratsnest_lines.size()
            << " lines)\n";
        drc_line_line = drc_line_via = drc_via_via = 1000;
        out << "  insulation_check_all: " << best_of_three(insulation_check_all) << " ms\n";
        int marked = 0;
        for (const object_data *o : b.scene.object_list)
            marked += o->highlight;
        out << "    objects marked: " << marked << "\n";
        // The realtime check of one track, placed in the middle of the board.
        object_data probe(kind_wire);
        probe.layer = probe.layerto = layer_copper_top;
        probe.point1 = QPoint(300000, 200000);
        probe.point2 = QPoint(310000, 200000);
        probe.penwidth = 1000;
        probe.update_geometry();
        probe.net = 1;
        const double one = best_of_three([&probe] {
            for (int i = 0; i < 100; ++i)
                insulation_check_object(&probe);
        });
        out << "  insulation_check_object: " << one * 10 << " us per call\n";
        // A plane over the whole board on the top layer, of net 1.
        object_data plane(kind_groundplane);
        plane.layer = plane.layerto = layer_copper_top;
        plane.points = {QPoint(0, 0), QPoint(600000, 0), QPoint(600000, 400000), QPoint(0, 400000)};
        plane.penwidth = 1000;
        for (qint32 grid : {5000, 2500, 1000}) {
            plane.width = grid;
            QElapsedTimer timer;
            timer.start();
            ground_plane_fill(&plane, 1);
            out << "  ground_plane_fill, grid " << grid << ": " << timer.nsecsElapsed() / 1e6 << " ms ("
                << plane.lines.size() / 2 << " segments kept)\n";
        }
        {
            QElapsedTimer timer;
            timer.start();
            const int candidates = clean_up_candidates().size();
            out << "  clean_up_candidates: " << timer.nsecsElapsed() / 1e6 << " ms (" << candidates << " candidates)\n";
        }
        out.flush();
    }
    return 0;
}
