// The manufacturing files of a large board: every Gerber layer (Board to
// Help) and the drill files of a board of 20,000 tracks, 6,000 pads of every
// shape, 3,000 vias and four hatched ground planes, as text and written to
// a temporary folder. Each figure is the best of three rounds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/static_tables.h"
#include "design/view_data.h"
#include "outputs/drill_writer.h"
#include "outputs/gerber_writer.h"
#include "outputs/output_files.h"

namespace {

struct board {
    view_data view{0, QStringLiteral("Board")};
    scene_data scene;

    node_data *node(const QPoint &p)
    {
        auto *n = new node_data;
        n->point = p;
        view.nodes.append(n);
        return n;
    }

    board()
    {
        set_current_data(&view, &scene);
        QRandomGenerator random(2718);
        // A 6 x 4 inch board.
        auto at = [&random] { return QPoint(qint32(random.bounded(600000)), qint32(random.bounded(400000))); };
        for (int i = 0; i < 20000; ++i) {
            auto *o = new object_data(kind_wire);
            o->node1 = node(at());
            o->node2 = node(o->node1->point + QPoint(qint32(random.bounded(20000)), qint32(random.bounded(20000))));
            o->point1 = o->node1->point;
            o->point2 = o->node2->point;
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
    ~board() { set_current_data(nullptr, nullptr); }
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    init_static_tables();
    init_layer_and_colour_rows();
    board b;
    const QList<object_data *> &objects = b.scene.object_list;
    QTemporaryDir folder;
    qint64 best_text = -1, best_total = -1;
    qint64 bytes = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        QList<output_file> files;
        QString error;
        gerber_options options;
        options.version = QStringLiteral("bench");
        for (int layer = layer_board; layer <= layer_help; ++layer)
            files.append({folder.filePath(QStringLiteral("b_%1.gbr").arg(layer)),
                          gerber_layer_file(objects, layer, options, error)});
        for (int pair : drill_layer_pairs(objects, false))
            files.append({folder.filePath(QStringLiteral("b_%1.drl").arg(pair)),
                          drill_file(objects, pair / 256, pair % 256, false, error)});
        const qint64 text = clock.nsecsElapsed();
        QString failed, reason;
        if (!write_output_files(files, failed, reason) || !error.isEmpty()) {
            QTextStream(stderr) << "failed: " << failed << " " << reason << error << "\n";
            return 1;
        }
        const qint64 total = clock.nsecsElapsed();
        best_text = best_text < 0 ? text : std::min(best_text, text);
        best_total = best_total < 0 ? total : std::min(best_total, total);
        bytes = 0;
        for (const output_file &f : files)
            bytes += f.bytes.size();
    }
    QTextStream(stdout) << "Gerber layers and drill files: text " << best_text / 1e6 << " ms, with the writes "
                        << best_total / 1e6 << " ms, " << bytes / 1024 << " KiB\n";
    return 0;
}
