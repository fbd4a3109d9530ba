// The manufacturing files of the project's board: every Gerber layer (Board
// to Help) and the drill files, as text and written to a temporary folder,
// as the Gerber and drill dialogs make them. The built-in board holds 20,000
// tracks, 6,000 pads of every shape, 3,000 vias and four hatched ground
// planes; the Gerber layers also with the planes only sketched, filled for
// the board as it stands; the files written also into a folder that holds
// 10,000 other files. Apart from the board, the top copper layer of filled
// polygons whose outlines cross themselves many times, which the writer cuts
// into regions that do not.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/ground_plane_fill.h"
#include "design/program/program_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "outputs/drill_writer.h"
#include "outputs/gerber_writer.h"
#include "outputs/output_files.h"

namespace {

// The files beside the outputs in gerber_and_drill_crowded_folder.
constexpr int crowded_folder_files = 10000;

struct board {
    view_data &view = *board_view;
    scene_data &scene = *board_view->scene;

    node_data *node(const QPoint &p)
    {
        auto *n = new node_data;
        n->point = p;
        view.nodes.append(n);
        return n;
    }

    board()
    {
        QRandomGenerator random(2718);
        // A 6 x 4 inch board.
        auto at = [&random] { return QPoint(qint32(random.bounded(600000)), qint32(random.bounded(400000))); };
        for (int i = 0; i < 20000; ++i) {
            auto *o = new object_data(kind_wire);
            o->node1 = node(at());
            o->node2 = node(o->node1->point + QPoint(qint32(random.bounded(20000)), qint32(random.bounded(20000))));
            o->point1 = o->node1->point;
            o->point2 = o->node2->point;
            o->node1->connected.append(o);
            o->node2->connected.append(o);
            o->penwidth = 800 + 200 * random.bounded(6);
            o->layer = o->layerto = i % 2 ? layer_copper_top : layer_copper_bottom;
            scene.object_list.append(o);
        }
        for (int i = 0; i < 9000; ++i) {
            const bool via = i >= 6000;
            auto *o = new object_data(via ? kind_via : kind_pad);
            o->node1 = node(at());
            o->node1->owner = o;
            o->shape = via ? quint8(pad_round) : quint8(i % 3);
            o->width = 5000 + 1000 * random.bounded(4);
            o->height = via || i % 4 ? o->width : o->width / 2;  // some ovals
            o->drill = 2500 + 500 * random.bounded(3);
            const bool smd = !via && i % 5 == 0;
            o->layer = layer_copper_top;
            o->layerto = smd ? layer_copper_top : layer_copper_bottom;
            scene.object_list.append(o);
        }
        // Four planes over the board, hatched every 1000 units in runs of
        // 30,000 (as the clearance cuts them).
        for (int p = 0; p < 4; ++p) {
            auto *o = new object_data(kind_groundplane);
            o->layer = o->layerto = p < 2 ? layer_copper_top : layer_copper_bottom;
            o->width = 1000;
            o->shape = quint8(p % 3);
            o->points = {QPoint(0, 0), QPoint(600000, 0), QPoint(600000, 400000), QPoint(0, 400000)};
            for (int y = 0; y < 400000; y += 1000)
                for (int x = 0; x < 600000; x += 32000)
                    o->lines << QPoint(x, y) << QPoint(x + 30000, y);
            for (int x = 0; x < 600000; x += 1000)
                for (int y = 0; y < 400000; y += 32000)
                    o->lines << QPoint(x, y) << QPoint(x, y + 30000);
            scene.object_list.append(o);
        }
        // Silk and board outline.
        for (int layer : {int(layer_board), int(layer_silk_top), int(layer_silk_bottom)}) {
            auto *o = new object_data(kind_rectangle);
            o->point1 = QPoint(0, 0);
            o->width = 600000;
            o->height = 400000;
            o->penwidth = 500;
            o->layer = o->layerto = quint8(layer);
            scene.object_list.append(o);
        }
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    bench_window bench;
    const QString path = bench.project_file(options, QStringLiteral("gerber_output.tvn"), [] { board b; });
    if (!bench.open_board(path))
        return 1;
    const current_document_guard board(board_view, board_view->scene);
    const QList<object_data *> &objects = board_view->scene->object_list;
    const QString folder = bench.temp_path(QStringLiteral("outputs"));
    QDir().mkpath(folder);
    const int runs = options.runs;
    QString error;
    qint64 bytes = 0;
    bool ok = true;
    time_step(QStringLiteral("gerber_layers_text"), runs, [&] { bench_gerber_files(objects, folder, error); });
    // The planes only sketched: the files take them filled for the board
    // as it stands.
    QList<object_data *> planes;
    for (object_data *o : objects) {
        if (o->kind == kind_groundplane)
            planes.append(o);
    }
    QList<view_data *> sheets;
    for (myGraphicsView *sheet : qAsConst(sheet_views))
        sheets.append(sheet);
    time_step(QStringLiteral("gerber_layers_sketched_planes"), runs, [&] {
        QVector<QVector<QPoint>> filled;
        ok = ground_plane_hatches_as_it_stands(sheets, planes, filled) && ok;
        QHash<const object_data *, QVector<QPoint>> hatches;
        for (int i = 0; i < filled.size(); ++i)
            hatches.insert(planes.at(i), filled.at(i));
        bench_gerber_files(objects, folder, error, &hatches);
    });
    time_step(QStringLiteral("drill_files_text"), runs, [&] { bench_drill_files(objects, folder, error); });
    time_step(QStringLiteral("gerber_and_drill"), runs, [&] {
        QList<output_file> files = bench_gerber_files(objects, folder, error);
        files.append(bench_drill_files(objects, folder, error));
        ok = write_output_files(files).ok() && ok;
        bytes = 0;
        for (const output_file &f : qAsConst(files))
            bytes += f.bytes.size();
    });
    // The same into a folder that already holds many files of other kinds.
    const QString crowded = bench.temp_path(QStringLiteral("crowded"));
    QDir().mkpath(crowded);
    for (int i = 0; i < crowded_folder_files; ++i) {
        QFile other(crowded + QStringLiteral("/part_%1.dat").arg(i, 5, 10, QLatin1Char('0')));
        ok = other.open(QIODevice::WriteOnly) && ok;
    }
    time_step(QStringLiteral("gerber_and_drill_crowded_folder"), runs, [&] {
        QList<output_file> files = bench_gerber_files(objects, crowded, error);
        files.append(bench_drill_files(objects, crowded, error));
        ok = write_output_files(files).ok() && ok;
    });
    // Ten filled polygons of 150 corners at random over two inches: each
    // crosses itself some 2,500 times.
    std::vector<std::unique_ptr<object_data>> crossing;
    QList<object_data *> crossing_list;
    QRandomGenerator random(48);
    for (int i = 0; i < 10; ++i) {
        auto o = std::make_unique<object_data>(kind_polygon);
        for (int k = 0; k < 150; ++k)
            o->points.append(QPoint(10000 + qint32(random.bounded(200000)), 10000 + qint32(random.bounded(200000))));
        o->fillpolygon = 1;
        o->penwidth = 1000;
        o->layer = o->layerto = layer_copper_top;
        crossing_list.append(o.get());
        crossing.push_back(std::move(o));
    }
    time_step(QStringLiteral("gerber_crossing_polygons"), runs, [&] {
        gerber_options crossing_options;
        crossing_options.version = program_version;
        gerber_layer_file(crossing_list, layer_copper_top, crossing_options, error);
    });
    print_note(QStringLiteral("%1 objects, %2 KiB of files").arg(objects.size()).arg(bytes / 1024));
    print_peak_rss();
    if (!ok || !error.isEmpty())
        std::fprintf(stderr, "failed: %s\n", qPrintable(error));
    return ok && error.isEmpty() ? 0 : 1;
}
