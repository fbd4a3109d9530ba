// Select All, Deselect All, Delete of everything and its undo and redo on
// the project's board, as the Edit menu's commands run them. The built-in
// board holds 20,000 tracks, 2,000 footprints of four pads and 3,000 vias.

#include <QApplication>
#include <QRandomGenerator>
#include <cstdio>

#include "bench_support.h"
#include "canvas/commands/delete_selection.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace {
// The constructor does all the work: it fills the scene and view of whatever board_view points to
// when the struct is made, so a board document must be open by then. The struct itself can be
// dropped at once, as the lists of the view and scene keep the records.
struct board {
    myGraphicsScene *scene = board_view->scene;
    myGraphicsView *view = board_view;
    // Nodes of pads and vias only, in the order made. Free track corners are left out, so runs
    // start and end on copper connectors.
    QList<node_data *> connection_points;

    explicit board(int tracks)
    {
        // The fixed seed gives the same board on every run, which keeps timings comparable.
        QRandomGenerator random(4242);
        // The upper bound of bounded() is excluded: coordinate(20000) answers -20000 to 19999.
        auto coordinate = [&random](qint32 half) { return qint32(random.bounded(2 * half)) - half; };
        const int footprints = tracks / 10;
        for (int f = 0; f < footprints; ++f) {
            auto *c = new myComponent;
            c->ident = QStringLiteral("R%1").arg(f + 1);
            c->anchorpoint = QPoint(coordinate(800000), coordinate(450000));
            for (int p = 0; p < 4; ++p)
                add_connector(c, kind_pad, c->anchorpoint + QPoint(p * 10000, 0), p % 2 ? 8 : 7);
            auto *silk = new object_data(kind_rectangle);
            silk->layer = silk->layerto = layer_silk_top;
            silk->point1 = c->anchorpoint - QPoint(5000, 5000);
            silk->width = 40000;
            silk->height = 10000;
            silk->penwidth = 500;
            c->add_object(silk);
            silk->update_geometry();
            scene->insert_object(silk);
            c->update_rect();
            view->components.append(c);
        }
        // Multiplied before the integer division: 20000 * 3 / 20 gives 3000.
        for (int v = 0; v < tracks * 3 / 20; ++v)
            add_connector(nullptr, kind_via, QPoint(coordinate(800000), coordinate(450000)), 7);
        // Tracks: runs from a pad or via through free corners.
        QList<object_data *> made;
        made.reserve(tracks);
        // Needs at least one pad or via to exist; too small a track count would leave the list
        // empty.
        node_data *from = connection_points.at(0);
        for (int t = 0; t < tracks; ++t) {
            node_data *to;
            // Tracks go in runs of four: t = 0, 1 and 2 each make a new corner, t = 3 ends on a
            // random connector, and t = 4 starts from another one. So 20,000 tracks add 15,000
            // nodes.
            if (t % 4 == 3) {
                to = connection_points.at(int(random.bounded(connection_points.size())));
            } else {
                to = new node_data;
                to->point = from->point + QPoint(coordinate(20000), coordinate(20000));
                view->nodes.append(to);
            }
            auto *track = new object_data(kind_wire);
            track->layer = track->layerto = quint8(7 + t % 2);
            track->penwidth = 1500;
            track->node1 = from;
            track->node2 = to;
            // The link is kept on both sides: the track names its nodes and each node lists the
            // track.
            from->connected.append(track);
            to->connected.append(track);
            track->update_geometry();
            made.append(track);
            from = t % 4 == 3 ? connection_points.at(int(random.bounded(connection_points.size()))) : to;
        }
        // Loading sorts the scene once by layer.
        QList<object_data *> &list = scene->object_list;
        // The tracks bypass insert_object and are sorted in together. The stable sort puts higher
        // layers first and keeps the order of insertion within a layer.
        list.append(made);
        std::stable_sort(list.begin(), list.end(),
                         [](const object_data *a, const object_data *b) { return a->layer > b->layer; });
    }
    // Makes a node and its pad or via, linked both ways. A null owner leaves the object outside
    // any footprint, as for vias.
    void add_connector(myComponent *owner, quint8 kind, QPoint at, quint8 layer)
    {
        auto *n = new node_data;
        n->point = at;
        view->nodes.append(n);
        auto *o = new object_data(kind);
        o->layer = layer;
        o->layerto = kind == kind_via ? quint8(layer_copper_bottom) : layer;
        o->width = o->height = 5511;
        o->drill = 3149;
        o->node1 = n;
        n->owner = o;
        if (owner)
            owner->add_object(o);
        o->update_geometry();
        scene->insert_object(o);
        connection_points.append(n);
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    // Qt picks its platform while QApplication is constructed, so this must come first.
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    bench_window bench;
    const QString path = bench.project_file(options, QStringLiteral("select_delete_undo.tvn"), [] { board b(20000); });
    if (!bench.open_board(path))
        return 1;
    myGraphicsView *view = board_view;
    // Lives to the end of main, so that every step runs with this board as the current document.
    const current_document_guard board(view, view->scene);
    const int runs = options.runs;
    // Counted before the first step, as the reference for restored().
    const int objects = view->scene->object_list.size();
    const int nodes = view->nodes.size();
    bool ok = true;
    // The macro makes the deletion one entry, so a single undo() takes it back. push() also runs
    // the command at once.
    auto remove = [view] {
        view->undo_stack.beginMacro(QStringLiteral("Delete"));
        view->undo_stack.push(new delete_selection);
        view->undo_stack.endMacro();
    };
    // Compares counts only. Once ok is false it stays false.
    auto restored = [&] { ok = ok && view->scene->object_list.size() == objects && view->nodes.size() == nodes; };

    time_step(
        QStringLiteral("select_all"), runs, [view] { view->select_all(); }, {}, [view] { view->deselect_all(); });
    time_step(
        QStringLiteral("deselect_all"), runs, [view] { view->deselect_all(); }, [view] { view->select_all(); });
    // The untimed undo brings the objects back, so each run deletes a full board again.
    time_step(
        QStringLiteral("delete_all"), runs, remove, [view] { view->select_all(); },
        [&] {
            ok = ok && view->scene->object_list.isEmpty();
            view->undo_stack.undo();
            view->deselect_all();
        });
    // Each run's push drops the command undone in the run before, so the stack does not grow with
    // the runs.
    time_step(
        QStringLiteral("undo_delete"), runs, [view] { view->undo_stack.undo(); },
        [&] {
            view->select_all();
            remove();
        },
        [&] {
            restored();
            view->deselect_all();
        });
    // The preparation leaves an undone deletion on the stack for redo() to run; the undo
    // afterwards refills the board.
    time_step(
        QStringLiteral("redo_delete"), runs, [view] { view->undo_stack.redo(); },
        [&] {
            view->select_all();
            remove();
            view->undo_stack.undo();
            view->deselect_all();
        },
        [view] {
            view->undo_stack.undo();
            view->deselect_all();
        });
    time_step(
        QStringLiteral("select_all_delete_undo"), runs,
        [&] {
            view->select_all();
            remove();
            view->undo_stack.undo();
        },
        {},
        [&] {
            restored();
            view->deselect_all();
        });
    view->undo_stack.clear();
    print_note(QStringLiteral("%1 objects, %2 nodes").arg(objects).arg(nodes));
    print_peak_rss();
    if (!ok)
        std::fprintf(stderr, "delete or undo did not give the board back\n");
    return ok ? 0 : 1;
}
