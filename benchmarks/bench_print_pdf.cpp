// Print to PDF of the project's board on an A4 page at 1200 dpi, at half
// size: what the print dialog's Ok does after the file question, from a new
// printer to the finished file (the scene's print rendering through the
// transformation), in colour and with all colours as black. The built-in
// board holds 20,000 tracks, 6,000 pads and 3,000 vias on 16 x 9 inches.

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QRandomGenerator>

#include "bench_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "outputs/print_render.h"

namespace {

void build_board()
{
    QRandomGenerator random(12345);
    add_random_board_copper(random, 20000, 6000, 3000);
}

bool print_pdf(const QString &path, char mode)
{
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
    const QTransform matrix = print_matrix(centre, dots, dots, 0.5, objects_centre(*current_scene), false);
    return paint_on_printer(printer, matrix, mode, false);
}

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    bench_window bench;
    const QString path = bench.project_file(options, QStringLiteral("print_pdf.tvn"), build_board);
    if (!bench.open_board(path))
        return 1;
    const current_document_guard board(board_view, board_view->scene);
    const QString pdf = bench.temp_path(QStringLiteral("board.pdf"));
    bool ok = true;
    time_step(QStringLiteral("pdf_colour"), options.runs, [&] { ok = print_pdf(pdf, 'C') && ok; });
    const qint64 colour_bytes = QFileInfo(pdf).size();
    time_step(QStringLiteral("pdf_all_black"), options.runs, [&] { ok = print_pdf(pdf, 'B') && ok; });
    print_note(QStringLiteral("%1 objects, PDF in colour %2 bytes, all black %3 bytes")
                   .arg(board_view->scene->object_list.size())
                   .arg(colour_bytes)
                   .arg(QFileInfo(pdf).size()));
    print_peak_rss();
    return ok ? 0 : 1;
}
