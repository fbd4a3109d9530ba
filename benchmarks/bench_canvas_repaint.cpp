// One full repaint of a 1920 x 1080 board view holding 20,000 tracks, 8,000
// pads and 3,000 vias, at "zoom all" and at ten times that scale, in both
// pad modes.

#include <QRandomGenerator>
#include <QtTest>

#include "canvas/current_document.h"
#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"
#include "canvas/zoom_and_pan.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/settings_table.h"
#include "design/static_tables.h"
#include "design/working_settings.h"
#include "shell/app_state.h"

class bench_canvas_repaint : public QObject {
    Q_OBJECT

    myGraphicsScene *scene = nullptr;
    myGraphicsView *view = nullptr;
    double zoom_all_scale = 0;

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

    void repaint_at(double scale)
    {
        view->setTransform(QTransform::fromScale(scale, scale));
        view->centerOn(0, 0);
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        QBENCHMARK {
            QPainter painter(&image);
            view->render(&painter, QRectF(image.rect()), view->viewport()->rect());
        }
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
        view = new myGraphicsView(scene, nullptr, 0, QStringLiteral("Board"));
        set_current_document(view, scene);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->resize(1920, 1080);
        view->show();
        QCoreApplication::processEvents();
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
        repaint_at(zoom_all_scale * zoom);
    }
};

QTEST_MAIN(bench_canvas_repaint)
#include "bench_canvas_repaint.moc"
