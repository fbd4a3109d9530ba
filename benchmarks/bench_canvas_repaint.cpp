// Painting the board as the window shows it, in a 1920 x 1080 view: the
// first paint after File > Open (it builds the ratsnest), repaints at "zoom
// all" with the ground planes hatched and sketched (from the view's kept
// picture, and with everything painted again) and with solid pads, at
// ten times that scale, and the repaint after one edit (a track's width
// changed through its undo command: the ratsnest is rebuilt and the planes
// are sketched, after a pause and at once; and the same once they are
// sketched). The built-in
// board holds 20,000 tracks, 8,000 pads and 3,000 vias on 16 x 9 inches under
// four hatched ground planes.
//
// On a dense board made with make_dense_board --ground-by-planes (given
// with --project) the ground net is joined by its planes alone, and the
// repaint after an edit builds its ratsnest over hundreds of copper groups.
//
// --first-paint-only stops after the first paint (to count its instructions
// with callgrind or perf on a busy machine).
//
// --million-tracks adds a board of a million tracks that each cross the
// whole board, in a view of its own (no file): first paint, zoom all in both
// pad modes, 100x and the largest zoom. Figures before and after leaving out
// what cannot reach the view and building the copper groups only for a
// ratsnest line, one paint each:
//   first paint, zoom all   never finished (40,000 such tracks: 143 s, 2 GB)
//                           -> 10.7 s
//   zoom all, outline/solid 11.4 s / 8.4 s -> unchanged (every track shows)
//   100x, solid             4.7 s -> 2.1 s
//   largest zoom, solid     3.2 s -> 1.6 s

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>

#include "bench_support.h"
#include "canvas/commands/change_wire_width.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/ground_plane_fill.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {

// Random tracks, pads and vias on 16 x 9 inches about (0, 0), under four
// hatched planes, two on each side.
void build_board()
{
    myGraphicsScene *scene = board_view->scene;
    QRandomGenerator random(12345);
    add_random_board_copper(random, 20000, 8000, 3000);
    for (int q = 0; q < 4; ++q) {
        auto *plane = new object_data(kind_groundplane);
        plane->layer = plane->layerto = q % 2 ? layer_copper_bottom : layer_copper_top;
        const QPoint corner(q / 2 ? 0 : -800000, -450000);
        plane->points = {corner, corner + QPoint(800000, 0), corner + QPoint(800000, 900000),
                         corner + QPoint(0, 900000)};
        plane->penwidth = 1000;
        plane->width = 5000;
        plane->text = QStringLiteral("GND");
        plane->update_geometry();
        scene->insert_object(plane);
        ground_plane_fill(plane, 0);
    }
}

// One paint of the whole viewport, as its paint event draws it.
void paint(myGraphicsView *view, QImage &image)
{
    QPainter painter(&image);
    view->render(&painter, QRectF(image.rect()), view->viewport()->rect());
}

void zoom(myGraphicsView *view, double scale, const QPointF &centre)
{
    view->setTransform(QTransform::fromScale(scale, scale));
    view->centerOn(centre);
}

// A million tracks between 1,000 nodes on the board's left edge and 1,000
// on its right one, every pair joined once: all of them cross the middle of
// the view at every zoom.
void million_long_tracks(int runs)
{
    auto *scene = new myGraphicsScene;
    auto *view = new myGraphicsView(scene, nullptr, 0, QStringLiteral("Board"));
    myGraphicsView *const saved_view = current_view;
    myGraphicsScene *const saved_scene = current_scene;
    set_current_document(view, scene);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(1920, 1080);
    view->show();
    QCoreApplication::processEvents();
    QVector<node_data *> left, right;
    for (int i = 0; i < 1000; ++i) {
        for (QVector<node_data *> *side : {&left, &right}) {
            auto *n = new node_data;
            n->point = QPoint(side == &left ? -800000 : 800000, -450000 + i * 900);
            view->nodes.append(n);
            side->append(n);
        }
    }
    // The list holds the higher layer first; appending keeps that order
    // without insert_object's search.
    scene->object_list.reserve(1000000);
    for (quint8 layer : {layer_copper_bottom, layer_copper_top}) {
        for (int i = layer == layer_copper_top ? 1 : 0; i < 1000000; i += 2) {
            auto *track = new object_data(kind_wire);
            track->node1 = left.at(i / 1000);
            track->node2 = right.at(i % 1000);
            track->penwidth = 1500 + (i % 4) * 2000;
            track->layer = track->layerto = layer;
            track->node1->connected.append(track);
            track->node2->connected.append(track);
            track->update_geometry();
            scene->object_list.append(track);
        }
    }
    view->zoom_to_all();
    const double all = view->transform().m11();
    QImage image(view->viewport()->size(), QImage::Format_RGB32);
    const quint8 pads_before = pcb_pad_via_filled;
    pcb_pad_via_filled = 0;
    time_step(
        QStringLiteral("million_tracks_first_paint"), 1, [&] { paint(view, image); },
        [&] {
            view->ratsnest_stale = 1;
            zoom(view, all, QPointF(0, 0));
        });
    struct row {
        const char *name;
        double scale;
        quint8 solid;
    };
    for (const row &r :
         {row{"million_tracks_zoom_all_outline_pads", 1, 0}, row{"million_tracks_zoom_all_solid_pads", 1, 1},
          row{"million_tracks_100x_solid_pads", 100, 1}, row{"million_tracks_largest_zoom_solid_pads", 0, 1}}) {
        pcb_pad_via_filled = r.solid;
        zoom(view, r.scale > 0 ? all * r.scale : 1.0, QPointF(0, 0));
        time_step(QString::fromLatin1(r.name), runs, [&] { paint(view, image); });
    }
    pcb_pad_via_filled = pads_before;
    set_current_document(saved_view, saved_scene);
    delete view;
    delete scene;
}

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    bench_window bench;
    const QString path = bench.project_file(options, QStringLiteral("canvas_repaint.tvn"), build_board);
    const int runs = options.runs;
    const QSize size(1920, 1080);
    QImage image(size, QImage::Format_RGB32);
    myGraphicsView *view = nullptr;
    int painted_before = 0;

    // Each run opens the file afresh; the timed paint is the first one of
    // the board at "zoom all", which builds the ratsnest.
    time_step(
        QStringLiteral("first_paint"), runs, [&] { paint(view, image); },
        [&] {
            bench.close();
            if (!bench.open(path)) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
                std::exit(1);
            }
            view = bench.show_board(size);
            if (!view) {
                std::fprintf(stderr, "the project has no board\n");
                std::exit(1);
            }
            view->zoom_to_all();
            // The window may have painted the board while it was shown; the
            // measured paint is the first one all the same.
            painted_before += view->ratsnest_stale == 0;
            view->ratsnest_stale = 1;
        });
    if (painted_before)
        print_note(QStringLiteral("the board was painted while shown %1 time(s); its ratsnest was built again")
                       .arg(painted_before));
    // --first-paint-only: the first paint alone (to count its instructions).
    if (options.extra.contains(QStringLiteral("--first-paint-only"))) {
        print_peak_rss();
        return 0;
    }
    view->zoom_to_all();
    const double all = view->transform().m11();
    const QPointF centre = view->mapToScene(view->viewport()->rect().center());
    const quint8 pads = pcb_pad_via_filled;

    struct row {
        const char *name;
        double scale;
        quint8 sketch;
        int solid;  // -1: as the settings have it
    };
    for (const row &r : {row{"repaint_zoom_all_hatched", 1, 0, -1}, row{"repaint_zoom_all_sketched", 1, 1, -1},
                         row{"repaint_zoom_all_solid_pads", 1, 0, 1}, row{"repaint_zoom_all_outline_pads", 1, 0, 0},
                         row{"repaint_10x_hatched", 10, 0, -1}}) {
        view->ground_plane_sketch = r.sketch;
        pcb_pad_via_filled = r.solid < 0 ? pads : quint8(r.solid);
        zoom(view, all * r.scale, centre);
        paint(view, image);
        time_step(QString::fromLatin1(r.name), runs, [&] { paint(view, image); });
        // The same with everything painted, as after a zoom or a scroll.
        if (r.scale == 1 && r.solid < 0)
            time_step(
                QString::fromLatin1(r.name) + QStringLiteral("_whole"), runs, [&] { paint(view, image); },
                [&] { view->picture_cache.paint_all_next(); });
    }
    pcb_pad_via_filled = pads;
    view->ground_plane_sketch = 0;
    zoom(view, all, centre);
    // The window paints the view once it is shown as it is now.
    QCoreApplication::processEvents();
    paint(view, image);

    // One edit through the undo stack, as the window makes it, then the
    // repaint that follows; the undo and its repaint are not timed.
    object_data *track = nullptr;
    for (object_data *o : qAsConst(view->scene->object_list))
        if (!track && o->kind == kind_wire && !view->is_schematic)
            track = o;
    // The user looks at the board before the edit: the view's work while
    // it is left alone (its picture with the planes sketched) is done.
    const auto pause = [&] {
        while (view->picture_cache.sketched_pending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    if (track) {
        time_step(
            QStringLiteral("repaint_after_edit"), runs, [&] { paint(view, image); },
            [&] {
                pause();
                view->undo_stack.push(new change_wire_width(track, track->penwidth + 100));
            },
            [&] {
                view->undo_stack.undo();
                view->ground_plane_sketch = 0;
                paint(view, image);
            });
        // The same edit made at once after the hatched paint, before the
        // view could make its sketched picture: everything is painted.
        time_step(
            QStringLiteral("repaint_after_edit_no_pause"), runs, [&] { paint(view, image); },
            [&] { view->undo_stack.push(new change_wire_width(track, track->penwidth + 100)); },
            [&] {
                view->undo_stack.undo();
                view->ground_plane_sketch = 0;
                paint(view, image);
            });
        // The same edit once the planes are sketched (the first edit after a
        // fill sketches them, which repaints the whole board): the kept
        // picture paints only the track's part again. The undo and its
        // repaint, also a partial one, are not timed.
        view->ground_plane_sketch = 1;
        paint(view, image);
        time_step(
            QStringLiteral("repaint_after_edit_sketched"), runs, [&] { paint(view, image); },
            [&] { view->undo_stack.push(new change_wire_width(track, track->penwidth + 100)); },
            [&] {
                view->undo_stack.undo();
                paint(view, image);
            });
        view->ground_plane_sketch = 0;
    } else {
        print_note(QStringLiteral("no track on the board: no repaint after an edit"));
    }
    if (options.extra.contains(QStringLiteral("--million-tracks")))
        million_long_tracks(runs);
    print_peak_rss();
    return 0;
}
