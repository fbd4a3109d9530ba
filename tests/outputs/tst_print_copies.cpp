// Prints draw every object as it comes: piles of copies (texts, filled
// polygons, pads) and texts too small to read are drawn in full on paper
// and in PDF files, where the screen leaves out what adds no pixel to it.
// A viewer that smooths edges shows a pile darker than one copy, so a PDF
// that held one copy would show the pile lighter.

#include <QtTest>

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include "canvas/view/canvas_state.h"
#include "canvas_fixture.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "outputs/print_render.h"
#include "pdf_probe.h"
#include "support/call_recorder.h"
#include "support/test_support.h"

namespace {

constexpr qint32 inch = 100000;

// A board with, on the top silk, a pile of copies of one text and a pile
// of copies of one filled polygon, and on the top copper a pile of copies
// of one pad; each pile at a place of its own.
struct pile_board {
    test_document document{false, file_project, QStringLiteral("Board 1")};
    explicit pile_board(int texts, int polygons, int pads, int text_height = 40)
    {
        for (int i = 0; i < texts; ++i) {
            auto *t = new object_data(kind_text);
            t->layer = t->layerto = layer_silk_top;
            t->point1 = QPoint(-inch / 2, -inch / 4);
            t->textheight = qint8(text_height);
            t->textposition = pos_right;
            t->text = QStringLiteral("A?A ?A?");
            t->update_geometry();
            document.add(t);
        }
        for (int i = 0; i < polygons; ++i) {
            auto *p = new object_data(kind_polygon);
            p->layer = p->layerto = layer_silk_top;
            p->fillpolygon = 1;
            p->penwidth = 1000;
            p->points = {QPoint(-inch / 2, inch / 8), QPoint(inch / 3, inch / 5), QPoint(-inch / 10, inch / 2)};
            p->update_geometry();
            document.add(p);
        }
        for (int i = 0; i < pads; ++i) {
            node_data *n = document.add_node(inch / 2, -inch / 3);
            document.add_pad(n, inch / 8, inch / 12, inch / 30, layer_copper_top, layer_copper_top, pad_round)
                ->update_geometry();
        }
        for (quint8 layer : {quint8(layer_silk_top), quint8(layer_copper_top)})
            document.view->layer_flags[layer].printable = 1;
        document.scene->build_layer_index();
    }
};

// The board printed through a matrix of the given scale (pixels per unit),
// centred on the device; the reference paints literally.
void print_board(pile_board &board, QPainter &painter, double scale, bool literal)
{
    const QPoint centre(painter.device()->width() / 2, painter.device()->height() / 2);
    board.document.scene->paint_literal = literal;
    board.document.scene->render_print(&painter, print_matrix(centre, scale, scale, 1.0, QPointF(0, 0), false));
    board.document.scene->paint_literal = false;
}

// A PDF page of the board at 1200 dots per inch, in black; its bytes.
QByteArray pdf_of(pile_board &board, const QString &path, bool literal)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(1200);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    board.document.scene->paint_literal = literal;
    const bool printed =
        paint_on_printer(printer, print_matrix(paper.center(), 0.012, 0.012, 1.0, QPointF(0, 0), false), 'B', false);
    board.document.scene->paint_literal = false;
    if (!printed)
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How much darker than white the page is, over all its pixels.
qint64 ink(const QImage &gray)
{
    qint64 sum = 0;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            sum += 255 - line[x];
    }
    return sum;
}

}  // namespace

class tst_print_copies : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        init_canvas_globals();
        install_test_font();
    }
    void every_copy_is_drawn();
    void pdf_holds_every_copy();
    void printed_image_equals_the_literal_paint();
};

// The calls a print makes grow with the copies: n copies of a text draw n
// times its strokes and dots, two filled polygons two polygons, a pile of
// pads every pad and every hole.
void tst_print_copies::every_copy_is_drawn()
{
    auto counted = [](int texts, int polygons, int pads) {
        pile_board board(texts, polygons, pads);
        call_recorder device(4000, 1200);
        QPainter painter(&device);
        print_board(board, painter, 0.012, false);
        painter.end();
        return std::array<int, 4>{device.lines(), device.points(), device.polygons, device.ellipses};
    };
    const std::array<int, 4> none = counted(0, 0, 0);
    const std::array<int, 4> one = counted(1, 1, 1);
    const std::array<int, 4> piles = counted(20, 2, 5);
    QCOMPARE(none, (std::array<int, 4>{0, 0, 0, 0}));
    // One text draws strokes and dots; copies of it as many again each.
    QVERIFY(one[0] > 0 && one[1] > 0);
    QCOMPARE(piles[0], 20 * one[0]);
    QCOMPARE(piles[1], 20 * one[1]);
    // The pads are round: each copy one ellipse of pad and one of its hole.
    const std::array<int, 4> pad = counted(0, 0, 1);
    const std::array<int, 4> polygon = counted(0, 1, 0);
    QVERIFY(pad[3] >= 1);
    QVERIFY(polygon[2] >= 1);
    QCOMPARE(piles[2], 2 * polygon[2] + 5 * pad[2]);
    QCOMPARE(piles[3], 2 * polygon[3] + 5 * pad[3]);
}

// The PDF of the piles is the PDF of the literal paint, byte count and
// pixels as poppler renders them (smoothing the edges); and a pile shows
// darker than one copy, as the edges of each copy add to those below.
void tst_print_copies::pdf_holds_every_copy()
{
    if (!poppler_installed())
        QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");
    test_environment environment;
    pile_board piles(20, 2, 3);
    const QString printed_path = environment.path() + QStringLiteral("/piles.pdf");
    const QString literal_path = environment.path() + QStringLiteral("/literal.pdf");
    const QByteArray printed = pdf_of(piles, printed_path, false);
    const QByteArray literal = pdf_of(piles, literal_path, true);
    QVERIFY(!printed.isEmpty());
    QCOMPARE(printed.size(), literal.size());
    const QImage printed_page = render_pdf_page(printed_path, 150);
    const QImage literal_page = render_pdf_page(literal_path, 150);
    QVERIFY(!printed_page.isNull());
    QVERIFY(printed_page == literal_page);

    pile_board single(1, 1, 1);
    const QString single_path = environment.path() + QStringLiteral("/single.pdf");
    const QByteArray one = pdf_of(single, single_path, false);
    QVERIFY(!one.isEmpty());
    const QImage single_page = render_pdf_page(single_path, 150);
    QVERIFY(ink(printed_page) > ink(single_page));
}

// On an image the print paints what the literal paint paints, pixel for
// pixel, with smoothing asked for: the piles, and a text whose glyph cells
// are far smaller than a pixel (drawn stroke by stroke, not as the box of
// its ink).
void tst_print_copies::printed_image_equals_the_literal_paint()
{
    struct scale_case {
        double pixels_per_unit;
        int text_height;
    };
    for (const scale_case c : {scale_case{0.003, 40}, scale_case{0.0004, 2}, scale_case{0.001, 2}}) {
        pile_board board(20, 2, 3, c.text_height);
        auto painted = [&](bool literal) {
            QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            print_board(board, painter, c.pixels_per_unit, literal);
            return image;
        };
        const QImage printed = painted(false);
        QVERIFY(printed != QImage(printed.size(), printed.format()));
        QVERIFY2(printed == painted(true), qPrintable(QString::number(c.pixels_per_unit)));
    }
}

QTEST_MAIN(tst_print_copies)
#include "tst_print_copies.moc"
