// The board painted as the window paints it, against the same board painted
// object by object and line by line: batching the lines of one pen and
// compositing only where a copper layer drew change no pixel, at "zoom all"
// and closer, in both pad modes, hatched and sketched, with a highlighted
// net and a selection.

#include <QtTest>

#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/object_data.h"
#include "shell_fixture.h"
#include "support/test_support.h"
#include "tools/library_maker/dense_board.h"
#include "tools/library_maker/library_files.h"

namespace {

QImage painted(myGraphicsView *view, bool literal)
{
    view->scene->paint_literal = literal;
    QImage image(view->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    view->render(&painter, QRectF(image.rect()), view->viewport()->rect());
    painter.end();
    view->scene->paint_literal = false;
    return image;
}

int colours_in(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y));
    }
    return seen.size();
}

// Restores the pad mode and the net highlight however the test ends.
struct paint_settings_guard {
    quint8 pads = pcb_pad_via_filled;
    quint8 highlight = net_highlight_on;
    ~paint_settings_guard()
    {
        pcb_pad_via_filled = pads;
        net_highlight_on = highlight;
    }
};

}  // namespace

class tst_dense_board_paint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepare_library_writing(); }
    void batched_paint_keeps_every_pixel_data();
    void batched_paint_keeps_every_pixel();
};

void tst_dense_board_paint::batched_paint_keeps_every_pixel_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("solid");
    QTest::addColumn<bool>("sketch");
    QTest::addColumn<bool>("marked");  // a highlighted net and a selection
    QTest::newRow("zoom all, outline pads, hatched") << 1.0 << false << false << false;
    QTest::newRow("zoom all, outline pads, sketched") << 1.0 << false << true << false;
    QTest::newRow("zoom all, solid pads") << 1.0 << true << false << false;
    QTest::newRow("zoom all, highlight and selection") << 1.0 << false << false << true;
    QTest::newRow("3x, outline pads") << 3.0 << false << false << true;
    QTest::newRow("10x, outline pads") << 10.0 << false << false << false;
    QTest::newRow("10x, solid pads, marked") << 10.0 << true << false << true;
    QTest::newRow("40x, outline pads, marked") << 40.0 << false << false << true;
    QTest::newRow("0.3x, solid pads") << 0.3 << true << true << false;
}

void tst_dense_board_paint::batched_paint_keeps_every_pixel()
{
    QFETCH(double, zoom);
    QFETCH(bool, solid);
    QFETCH(bool, sketch);
    QFETCH(bool, marked);
    shell_fixture shell;
    const QString path = shell.environment.path() + QStringLiteral("/dense.tvn");
    QString error;
    QVERIFY2(write_dense_board(source_dir() + QStringLiteral("/Library"), 3, 0.1, path, &error), qPrintable(error));
    QVERIFY(shell.window->open_file(path));
    QVERIFY(board_view);
    shell.window->tab_widget->setCurrentIndex(shell.window->tab_widget->indexOf(board_view));
    QCOMPARE(current_view, board_view);
    myGraphicsView *view = board_view;
    // The window grows until the view shows 900 x 600 pixels.
    const QSize viewport(900, 600);
    shell.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.window.get()));
    for (int round = 0; round < 3 && view->viewport()->size() != viewport; ++round) {
        shell.window->resize(shell.window->size() + viewport - view->viewport()->size());
        QCoreApplication::processEvents();
    }
    QVERIFY(view->viewport()->width() >= 600 && view->viewport()->height() >= 400);
    const paint_settings_guard settings;
    pcb_pad_via_filled = solid;
    view->ground_plane_sketch = sketch;
    net_highlight_on = marked;
    if (marked) {
        // Every third net lit, every seventh object selected: the batches
        // break at each change of colour.
        int i = 0;
        for (object_data *o : qAsConst(view->scene->object_list)) {
            o->highlight = o->net % 3 == 1;
            o->selected = i++ % 7 == 0;
        }
    }
    view->zoom_to_all();
    const double all = view->transform().m11();
    const QPointF centre = view->mapToScene(view->viewport()->rect().center());
    const double span = view->mapToScene(view->viewport()->rect()).boundingRect().width();
    for (const QPointF &shift : {QPointF(0, 0), QPointF(0.21, -0.17), QPointF(-0.33, 0.29)}) {
        view->setTransform(QTransform::fromScale(all * zoom, all * zoom));
        view->centerOn(centre + shift * (span / 2));
        const QImage reference = painted(view, true);
        const QImage batched = painted(view, false);
        QVERIFY(colours_in(reference) >= 4);
        QVERIFY2(batched == reference, qPrintable(first_difference(batched, reference)));
    }
}

QTEST_MAIN(tst_dense_board_paint)
#include "tst_dense_board_paint.moc"
