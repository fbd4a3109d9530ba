// Select All, Deselect All, Delete of everything and its undo and redo on
// a board of 20,000 tracks, 2,000 footprints of four pads and 3,000 vias,
// and on a quarter and a half of it, to show how the times grow with the
// board. Each figure is the best of three rounds.

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

#include "canvas/commands/delete_selection.h"
#include "canvas/current_document.h"
#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"
#include "design/my_component.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/settings_table.h"
#include "design/static_tables.h"
#include "design/working_settings.h"

namespace {
struct board {
    myGraphicsScene *scene = new myGraphicsScene;
    myGraphicsView *view = nullptr;
    QList<node_data *> connection_points;

    explicit board(int tracks)
    {
        view = new myGraphicsView(scene, nullptr, 0, QStringLiteral("Board"));
        set_current_document(view, scene);
        QRandomGenerator random(4242);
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
        for (int v = 0; v < tracks * 3 / 20; ++v)
            add_connector(nullptr, kind_via, QPoint(coordinate(800000), coordinate(450000)), 7);
        // Tracks: runs from a pad or via through free corners.
        QList<object_data *> made;
        made.reserve(tracks);
        node_data *from = connection_points.at(0);
        for (int t = 0; t < tracks; ++t) {
            node_data *to;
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
            from->connected.append(track);
            to->connected.append(track);
            track->update_geometry();
            made.append(track);
            from = t % 4 == 3 ? connection_points.at(int(random.bounded(connection_points.size()))) : to;
        }
        // Loading sorts the scene once by layer.
        QList<object_data *> &list = scene->object_list;
        list.append(made);
        std::stable_sort(list.begin(), list.end(),
                         [](const object_data *a, const object_data *b) { return a->layer > b->layer; });
    }
    ~board()
    {
        delete view;
        delete scene;
    }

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

double best_ms(const QVector<double> &runs)
{
    return *std::min_element(runs.begin(), runs.end());
}
}  // namespace

class bench_select_delete_undo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        init_static_tables();
        init_layer_and_colour_rows();
        reset_to_factory_values();
        apply_settings();
        file_type = file_project;
    }

    void select_delete_undo_data()
    {
        QTest::addColumn<int>("tracks");
        QTest::newRow("5000 tracks") << 5000;
        QTest::newRow("10000 tracks") << 10000;
        QTest::newRow("20000 tracks") << 20000;
    }

    void select_delete_undo()
    {
        QFETCH(int, tracks);
        board b(tracks);
        myGraphicsView *view = b.view;
        const int objects = b.scene->object_list.size();
        const int nodes = view->nodes.size();
        QVector<double> select, deselect, remove, undo, redo;
        QElapsedTimer clock;
        for (int round = 0; round < 3; ++round) {
            clock.start();
            view->select_all();
            select << clock.nsecsElapsed() / 1e6;
            clock.start();
            view->deselect_all();
            deselect << clock.nsecsElapsed() / 1e6;
            view->select_all();
            clock.start();
            view->undo_stack.beginMacro(QStringLiteral("Delete"));
            view->undo_stack.push(new delete_selection);
            view->undo_stack.endMacro();
            remove << clock.nsecsElapsed() / 1e6;
            QVERIFY(b.scene->object_list.isEmpty());
            QVERIFY(view->nodes.isEmpty());
            clock.start();
            view->undo_stack.undo();
            undo << clock.nsecsElapsed() / 1e6;
            QCOMPARE(b.scene->object_list.size(), objects);
            QCOMPARE(view->nodes.size(), nodes);
            view->deselect_all();
            clock.start();
            view->undo_stack.redo();
            redo << clock.nsecsElapsed() / 1e6;
            view->undo_stack.undo();
            view->deselect_all();
            view->undo_stack.clear();
        }
        qInfo("%d tracks (%d objects, %d nodes): select all %.1f ms, deselect all %.1f ms, delete %.1f ms, "
              "undo %.1f ms, redo %.1f ms",
              tracks, objects, nodes, best_ms(select), best_ms(deselect), best_ms(remove), best_ms(undo),
              best_ms(redo));
    }
};

QTEST_MAIN(bench_select_delete_undo)
#include "bench_select_delete_undo.moc"
