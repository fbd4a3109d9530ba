// Print to PDF of a 16 x 9 inch board holding 20,000 tracks, 6,000 pads and
// 3,000 vias on an A4 page at 1200 dpi, at half size: what the print
// dialog's Ok does after the file question, from a new printer to the
// finished file (the scene's print rendering through the transformation).
//
// First figures (shared machine under load): 0.55 s all black, 0.44 s in
// colour, for a PDF of 1.4 MB.

#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "canvas/current_document.h"
#include "canvas/my_graphics_scene.h"
#include "canvas/my_graphics_view.h"
#include "design/node_data.h"
#include "design/object_data.h"
#include "design/program_state.h"
#include "design/settings_table.h"
#include "design/static_tables.h"
#include "design/working_settings.h"
#include "outputs/print_render.h"

class bench_print_pdf : public QObject {
    Q_OBJECT

    myGraphicsScene *scene = nullptr;
    myGraphicsView *view = nullptr;
    QTemporaryDir dir;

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
        for (int i = 0; i < 6000; ++i)
            add_pad(kind_pad, coordinate(800000), coordinate(450000), 6000, 4000, quint8(i % 3), layer_copper_top,
                    i % 4 ? layer_copper_bottom : layer_copper_top);
        for (int i = 0; i < 3000; ++i)
            add_pad(kind_via, coordinate(800000), coordinate(450000), 3000, 3000, 0, layer_copper_top,
                    layer_copper_bottom);
    }

    void cleanupTestCase()
    {
        set_current_document(nullptr, nullptr);
        delete view;
        delete scene;
    }

    void pdf_at_1200_dpi_data()
    {
        QTest::addColumn<char>("mode");
        QTest::newRow("all colours as black") << 'B';
        QTest::newRow("colour") << 'C';
    }

    void pdf_at_1200_dpi()
    {
        QFETCH(char, mode);
        const QString path = dir.filePath(QStringLiteral("board.pdf"));
        QBENCHMARK {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setFullPage(true);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Landscape);
            printer.setOutputFileName(path);
            printer.setResolution(1200);
            const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
            const QPoint centre(int((paper.left() + paper.right()) / 2), int((paper.top() + paper.bottom()) / 2));
            const double dots = 1200 / 100000.0;
            const QTransform matrix = print_matrix(centre, dots, dots, 0.5, objects_centre(*scene), false);
            QVERIFY(paint_on_printer(printer, matrix, mode, false));
        }
        qInfo("PDF size: %lld bytes", QFileInfo(path).size());
    }
};

QTEST_MAIN(bench_print_pdf)
#include "bench_print_pdf.moc"
