// A route on the project's board as the connection tool draws it in the
// window, driven by mouse events on the board's viewport: the first click on
// a pad (connectivity, the net's highlight and the dynamic ratsnest's
// candidates), then the click that adds one segment with the realtime
// clearance check and the dynamic ratsnest's next target. The route starts
// at a pad that a ratsnest line leaves, and the segment runs where nothing
// of another net is near, so that no clearance question comes up; on a
// board without such a pad the route starts at a free point with room
// around it. Each run ends the route and undoes it. The built-in board: footprints of two pads
// in rows, every pad joined to the same pad of the next footprint but one.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench_support.h"
#include "canvas/tools/snapping.h"
#include "canvas/view/canvas_state.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/board/ratsnest.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "shell/win_main.h"

namespace {

// Rows of 40 footprints of two pads, 2,000 in all; their components on the
// sheet; each pad's net joins it to the same pad two footprints on, where a
// track already runs from every fourth pair.
void build_board()
{
    myGraphicsView *board = board_view;
    QList<node_data *> pads;
    for (int f = 0; f < 2000; ++f) {
        myComponent *fp = add_linked_footprint(QStringLiteral("R%1").arg(f + 1), f + 1);
        fp->anchorpoint = QPoint((f % 40) * 60000, (f / 40) * 60000);
        for (int p = 0; p < 2; ++p) {
            auto *n = new node_data;
            n->point = fp->anchorpoint + QPoint(p * 25000, 0);
            n->net = 1 + (f / 2) * 2 + p;
            board->nodes.append(n);
            auto *pad = new object_data(kind_pad);
            pad->layer = pad->layerto = layer_copper_top;
            pad->width = pad->height = 4000;
            pad->number = p + 1;
            pad->node1 = n;
            n->owner = pad;
            fp->add_object(pad);
            pad->update_geometry();
            board->scene->insert_object(pad);
            pads.append(n);
        }
        fp->update_rect();
    }
    for (int i = 0; i + 4 < pads.size(); i += 16) {
        auto *track = new object_data(kind_wire);
        track->layer = track->layerto = layer_copper_top;
        track->penwidth = 1000;
        track->node1 = pads.at(i);
        track->node2 = pads.at(i + 2);
        track->node1->connected.append(track);
        track->node2->connected.append(track);
        track->update_geometry();
        board->scene->insert_object(track);
    }
}

void mouse_move(QWidget *port, const QPoint &at)
{
    QCursor::setPos(port->mapToGlobal(at));
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(port->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &event);
}

void click(myGraphicsView *view, const QPoint &scene_point)
{
    QWidget *port = view->viewport();
    const QPoint at = view->mapFromScene(QPointF(scene_point));
    mouse_move(port, at);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at);
}

// A segment from the pad that the realtime checks pass with room to spare
// (a wide probe covers the snapping of its end); none when there is none.
bool clear_segment(const QPoint &from, qint32 net, quint8 layer, QPoint &end)
{
    const QPoint directions[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (qint32 length : {10000, 20000, 5000, 40000}) {
        for (const QPoint &d : directions) {
            object_data probe(kind_wire);
            probe.layer = probe.layerto = layer;
            probe.point1 = from;
            probe.point2 = from + d * length;
            probe.penwidth = 3000;
            probe.net = net;
            probe.update_geometry();
            if (crossing_check_object(&probe) && insulation_check_object(&probe)) {
                end = probe.point2;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    bench_window bench;
    const QString path = bench.project_file(options, QStringLiteral("routing.tvn"), build_board);
    myGraphicsView *view = bench.open_board(path);
    if (!view)
        return 1;
    const current_document_guard board(view, view->scene);
    realtime_drc_enabled = true;
    low_insulation_check = true;
    rebuild_ratsnest();

    // A pad of the active layer that a ratsnest line leaves, with room for
    // a clean segment; else any such pad with a net.
    const quint8 layer = view->active_layer;
    const object_data *start = nullptr;
    QPoint end;
    for (int pass = 0; pass < 2 && !start; ++pass) {
        QList<node_data *> from;
        if (pass == 0) {
            for (const ratsnest_line &line : qAsConst(ratsnest_lines))
                from << line.a << line.b;
        } else {
            for (node_data *n : qAsConst(view->nodes))
                if (n->net > 0)
                    from << n;
        }
        for (const node_data *n : qAsConst(from)) {
            const object_data *pad = n ? n->owner : nullptr;
            if (pad && pad->kind == kind_pad && pad->on_layers(qint8(layer), qint8(layer)) && n->net > 0
                && clear_segment(n->point, n->net, layer, end)) {
                start = pad;
                break;
            }
        }
    }
    // Else a route from a free point of the board where there is room: no
    // net, no dynamic ratsnest, the same clearance check.
    QPoint from;
    if (start) {
        from = start->node1->point;
    } else {
        QRect extent;
        for (const object_data *o : qAsConst(view->scene->object_list))
            if (is_copper(o))
                extent = extent.united(o->rect);
        const int cells = 24;
        for (int i = 0; i < cells * cells && from.isNull(); ++i) {
            const QPoint at = extent.topLeft()
                              + QPoint(int(qint64(extent.width()) * (i % cells) / cells),
                                       int(qint64(extent.height()) * (i / cells) / cells));
            if (clear_segment(at, 0, layer, end))
                from = at;
        }
    }
    if (!start && from.isNull()) {
        print_note(QStringLiteral("no room for a clean segment on the board: no route measured"));
        print_peak_rss();
        return 0;
    }
    // 100 units a pixel about the start: the clicks land on it, not near it.
    view->setTransform(QTransform::fromScale(0.01, 0.01));
    view->centerOn(QPointF(from));
    QAction *connection = bench.window()->act_actions_connection;
    if (!connection->isEnabled()) {
        std::fprintf(stderr, "the connection tool is not offered\n");
        return 1;
    }
    connection->trigger();

    const int objects = view->scene->object_list.size();
    // Under callgrind, ARDVIN_PROFILE_STEP names the step whose runs are
    // collected, as in the other benchmarks.
    const QString profiled = qEnvironmentVariable("ARDVIN_PROFILE_STEP");
    const auto toggle = [&profiled](const char *step) {
        if (profiled == QLatin1String(step))
            CALLGRIND_TOGGLE_COLLECT;
    };
    QVector<double> starts, segments;
    int added = 0, on_pad = 0, dynamic = 0;
    for (int run = 0; run < options.runs; ++run) {
        QElapsedTimer clock;
        toggle("route_start");
        clock.start();
        click(view, from);
        starts << clock.nsecsElapsed() / 1e6;
        toggle("route_start");
        on_pad += start && press_node == start->node1;
        dynamic += dynamic_ratsnest_on != 0;
        toggle("route_segment");
        clock.start();
        click(view, end);
        segments << clock.nsecsElapsed() / 1e6;
        toggle("route_segment");
        added += view->scene->object_list.size() > objects;
        view->escape();
        if (view->scene->object_list.size() > objects)
            view->undo_stack.undo();
        QCoreApplication::processEvents();
    }
    print_step(QStringLiteral("route_start"), starts);
    print_step(QStringLiteral("route_segment"), segments);
    print_note(QStringLiteral("%1 objects; route from (%2, %3) to (%4, %5); started on the pad %6 of %7 runs, dynamic "
                              "ratsnest on %8, segment added %9, boxes answered %10")
                   .arg(objects)
                   .arg(from.x())
                   .arg(from.y())
                   .arg(end.x())
                   .arg(end.y())
                   .arg(on_pad)
                   .arg(options.runs)
                   .arg(dynamic)
                   .arg(added)
                   .arg(bench.boxes_answered()));
    print_peak_rss();
    return added == options.runs ? 0 : 1;
}
