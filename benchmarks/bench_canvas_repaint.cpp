// One full repaint of a 1920 x 1080 board view holding 20,000 tracks, 8,000
// pads and 3,000 vias, at "zoom all" and at ten times that scale, in both
// pad modes; and of a board of a million tracks that each cross the whole
// board, at "zoom all" and zoomed in until the tracks run for hundreds of
// thousands of pixels beyond the view. Its first paint builds the ratsnest
// too, as the first paint after opening a file does.
//
// Million-track board, one paint, before and after leaving out what cannot
// reach the view and building the copper groups only for a ratsnest line:
//   first paint, zoom all   never finished (40,000 such tracks: 143 s, 2 GB)
//                           -> 10.7 s
//   zoom all, outline/solid 11.4 s / 8.4 s -> unchanged (every track shows)
//   100x, solid             4.7 s -> 2.1 s
//   largest zoom, solid     3.2 s -> 1.6 s

#include <QRandomGenerator>
#include <QtTest>

#include "canvas/current_document.h"
#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"
#include "canvas/zoom_and_pan.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/settings_table.h"
#include "design/static_tables.h"
#include "design/working_settings.h"

class bench_canvas_repaint : public QObject {
    Q_OBJECT

    myGraphicsScene *scene = nullptr;
    myGraphicsView *view = nullptr;
    double zoom_all_scale = 0;
    // The million-track board, built by its first row.
    myGraphicsScene *long_scene = nullptr;
    myGraphicsView *long_view = nullptr;
    double long_zoom_all = 0;

    node_data *node_at(qint32 x, qint32 y)
    {
        auto *n = new node_data;
        n->point = QPoint(x, y);
        view->nodes.append(n);
        return n;
    }

    void add_pad(quint8 kind, qint32 x, qint32 y, qint32 w, qint32 h, quint8 shape, quint8 from, quint8 to)
    {
        auto *pad = new object_data(kind);
        pad->node1 = node_at(x, y);
        pad->node1->owner = pad;
        pad->width = w;
        pad->height = h;
        pad->drill = w / 2;
        pad->shape = shape;
        pad->layer = from;
        pad->layerto = to;
        pad->update_geometry();
        scene->insert_object(pad);
    }

    void repaint_at(myGraphicsView *v, double scale)
    {
        v->setTransform(QTransform::fromScale(scale, scale));
        v->centerOn(0, 0);
        QImage image(v->viewport()->size(), QImage::Format_RGB32);
        QBENCHMARK {
            QPainter painter(&image);
            v->render(&painter, QRectF(image.rect()), v->viewport()->rect());
        }
    }

    // A 1920 x 1080 view of its own board, made current.
    static myGraphicsView *board_view(myGraphicsScene *s)
    {
        auto *v = new myGraphicsView(s, nullptr, 0, QStringLiteral("Board"));
        set_current_document(v, s);
        v->setFrameShape(QFrame::NoFrame);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->resize(1920, 1080);
        v->show();
        QCoreApplication::processEvents();
        return v;
    }

private slots:
    void initTestCase()
    {
        init_static_tables();
        init_layer_and_colour_rows();
        reset_to_factory_values();
        apply_settings();
        file_type = file_project;
        scene = new myGraphicsScene;
        view = board_view(scene);
        // A board of 16 x 9 inches.
        QRandomGenerator random(12345);
        auto coordinate = [&random](qint32 half) { return qint32(random.bounded(2 * half)) - half; };
        for (int i = 0; i < 20000; ++i) {
            const qint32 x = coordinate(800000), y = coordinate(450000);
            const bool horizontal = random.bounded(2) == 0;
            const qint32 length = 2000 + qint32(random.bounded(30000));
            node_data *a = node_at(x, y);
            node_data *b = node_at(horizontal ? x + length : x + length / 2, horizontal ? y : y + length / 2);
            auto *track = new object_data(kind_wire);
            track->node1 = a;
            track->node2 = b;
            track->penwidth = 1500;
            track->layer = track->layerto = random.bounded(2) ? layer_copper_top : layer_copper_bottom;
            a->connected.append(track);
            b->connected.append(track);
            track->update_geometry();
            scene->insert_object(track);
        }
        for (int i = 0; i < 8000; ++i)
            add_pad(kind_pad, coordinate(800000), coordinate(450000), 6000, 4000, quint8(i % 3), layer_copper_top,
                    i % 4 ? layer_copper_bottom : layer_copper_top);
        for (int i = 0; i < 3000; ++i)
            add_pad(kind_via, coordinate(800000), coordinate(450000), 3000, 3000, 0, layer_copper_top,
                    layer_copper_bottom);
        view->zoom_to_all();
        zoom_all_scale = view->transform().m11();
    }

    void cleanupTestCase()
    {
        delete long_view;
        delete long_scene;
        delete view;
        delete scene;
    }

    void repaint_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("solid");
        QTest::newRow("zoom all, outline pads") << 1.0 << 0;
        QTest::newRow("zoom all, solid pads") << 1.0 << 1;
        QTest::newRow("10x, outline pads") << 10.0 << 0;
        QTest::newRow("10x, solid pads") << 10.0 << 1;
    }

    void repaint()
    {
        QFETCH(double, zoom);
        QFETCH(int, solid);
        pcb_pad_via_filled = quint8(solid);
        set_current_document(view, scene);
        repaint_at(view, zoom_all_scale * zoom);
    }

    // A million tracks between 1,000 nodes on the board's left edge and
    // 1,000 on its right one, every pair joined once: all of them cross
    // the middle of the view at every zoom.
    void million_long_tracks_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("solid");
        QTest::addColumn<bool>("first");
        QTest::newRow("first paint, zoom all, outline pads") << 1.0 << 0 << true;
        QTest::newRow("zoom all, outline pads") << 1.0 << 0 << false;
        QTest::newRow("zoom all, solid pads") << 1.0 << 1 << false;
        QTest::newRow("100x, solid pads") << 100.0 << 1 << false;
        QTest::newRow("largest zoom, outline pads") << 0.0 << 0 << false;
        QTest::newRow("largest zoom, solid pads") << 0.0 << 1 << false;
    }

    void million_long_tracks()
    {
        QFETCH(double, zoom);
        QFETCH(int, solid);
        QFETCH(bool, first);
        if (!long_scene) {
            long_scene = new myGraphicsScene;
            long_view = board_view(long_scene);
            QVector<node_data *> left, right;
            for (int i = 0; i < 1000; ++i) {
                for (QVector<node_data *> *side : {&left, &right}) {
                    auto *n = new node_data;
                    n->point = QPoint(side == &left ? -800000 : 800000, -450000 + i * 900);
                    long_view->nodes.append(n);
                    side->append(n);
                }
            }
            // The list holds the higher layer first; appending keeps that
            // order without insert_object's search.
            long_scene->object_list.reserve(1000000);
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
                    long_scene->object_list.append(track);
                }
            }
            long_view->zoom_to_all();
            long_zoom_all = long_view->transform().m11();
        }
        set_current_document(long_view, long_scene);
        pcb_pad_via_filled = quint8(solid);
        const double scale = zoom > 0 ? long_zoom_all * zoom : 1.0;
        if (first) {
            // As after opening the file: the ratsnest is built by the paint.
            long_view->ratsnest_stale = 1;
            long_view->setTransform(QTransform::fromScale(scale, scale));
            long_view->centerOn(0, 0);
            QImage image(long_view->viewport()->size(), QImage::Format_RGB32);
            QBENCHMARK_ONCE {
                QPainter painter(&image);
                long_view->render(&painter, QRectF(image.rect()), long_view->viewport()->rect());
            }
        } else {
            repaint_at(long_view, scale);
        }
        set_current_document(view, scene);
    }
};

QTEST_MAIN(bench_canvas_repaint)
#include "bench_canvas_repaint.moc"
