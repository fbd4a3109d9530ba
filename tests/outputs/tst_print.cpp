// Print and PDF: the fit factor and the drawing-to-printer transformation,
// the colours a black print borrows, the PDF the print dialog writes as
// the poppler tools read it (page size, and the sheet where the canvas
// paints it), and a PDF that cannot be written whole: on a full disk, past
// the file-size limit, onto a pipe or a socket.

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "canvas/view/canvas_state.h"
#include "canvas_fixture.h"
#include "design/records/geometry.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "modal_script.h"
#include "outputs/print_render.h"
#include "outputs/printers.h"
#include "outputs/win_print.h"
#include "pdf_probe.h"
#include "shell/app_main.h"
#include "support/full_disk.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"
#include "support/unusual_files.h"

namespace {

// Board lengths are integers, 100000 to the inch. A millimetre is 3937.008 of them, cut to 3937,
// so a page of 297 mm is 1169289 units and comes out two units short of the true length.
constexpr qint32 inch = 100000;
constexpr qint32 mm = 3937;

// Copies the colours of both tables by value and in table order, so that comparing two such lists
// shows an entry that a print changed and did not put back.
QList<QColor> all_colours()
{
    QList<QColor> colours;
    for (const layer_row &row : layer_table)
        colours.append(row.colour);
    for (const colour_row &row : colour_items)
        colours.append(row.colour);
    return colours;
}

// The index in paper_formats is also used as the index in the format combo of the page setup, so
// the two must keep the same order. An unknown name gives -1, which the caller has to check.
int format_index(const QString &name)
{
    for (int i = 0; i < paper_formats.size(); ++i)
        if (paper_formats.at(i).name == name)
            return i;
    return -1;
}

// A board of one 2-inch track along the x axis (pen 30 thou) and two round
// marker pads of 0.1 inch half an inch right of its middle, above and
// below it: the drawing's centre is the track's middle, the origin.
struct board_fixture {
    test_document document{false, file_project, QStringLiteral("Board 1")};
    // The track runs from (-100000, 0) to (100000, 0) and the pads sit at (50000, -50000) and
    // (50000, 50000). With both pads right of the middle, a mirrored print differs from a plain
    // one. They lie within the length of the track and evenly about it, which keeps the centre at
    // the origin. The layer index is built last, once the objects have their geometry.
    board_fixture()
    {
        node_data *a = document.add_node(-inch, 0);
        node_data *b = document.add_node(inch, 0);
        document.add_wire(a, b, 3000, layer_copper_top)->update_geometry();
        for (qint32 y : {-inch / 2, inch / 2}) {
            node_data *m = document.add_node(inch / 2, y);
            document.add_pad(m, inch / 10, inch / 10, 0, layer_copper_top, layer_copper_top)->update_geometry();
        }
        document.scene->build_layer_index();
    }
};

// The leftmost and rightmost dark pixel of the rows y - 1 to y + 1, -1 when
// there is none.
QPair<int, int> dark_span(const QImage &gray, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < gray.width(); ++x) {
        // The darkest of three rows is taken, so a track that lands one pixel higher or lower is
        // still found. The caller must keep y at least one row away from the top and bottom of the
        // image.
        const int darkest =
            std::min({qGray(gray.pixel(x, y - 1)), qGray(gray.pixel(x, y)), qGray(gray.pixel(x, y + 1))});
        // Edge pixels are blends of ink and paper; one counts as dark only when it is nearer to
        // black than to white.
        if (darkest < 128) {
            if (first < 0)
                first = x;
            // Moves on with each dark pixel, so the result spans from the first to the last one
            // and does not tell whether there are gaps between them.
            last = x;
        }
    }
    return {first, last};
}

// A file that is missing or cannot be opened gives the same empty array as an empty file; a test
// that must tell them apart checks for existence as well.
QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are listed so that a temporary file left under a dot name shows up, and system
// entries because pipes and sockets are left out of a plain listing.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Ok of the PDF print dialog with path typed into the file dialog, the
// question to replace an existing file answered Yes and the box that may
// follow answered OK. Answers the boxes met after the file dialog, and
// whether the dialog closed.
QList<modal_script::seen_window> print_pdf_to(win_print &dialog, const QString &path, bool &closed)
{
    // Looked up before the print, which may create the file itself. The link test is needed as
    // well, since exists() follows a link and is false when its target is missing.
    const bool exists = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    QSignalSpy finished(&dialog, &QDialog::finished);
    modal_script script;
    // The answers are queued before accept(), which does not return until its modal windows are
    // closed. Their order is the order in which the windows come up: file dialog, question,
    // message.
    script.file(path);
    if (exists)
        script.button(QStringLiteral("Yes"));
    // A print that succeeds shows no such box and leaves this answer unused, so the caller judges
    // the outcome by the returned list and by closed.
    script.button(QStringLiteral("OK"));
    dialog.accept();
    closed = finished.count() > 0;
    QList<modal_script::seen_window> boxes = script.seen;
    // The first window seen is the file dialog, and for an existing path the next is the question.
    // A failed print over an old file sees three windows and returns one; a successful print
    // returns an empty list.
    boxes.removeFirst();
    if (exists && !boxes.isEmpty())
        boxes.removeFirst();
    return boxes;
}

// A whole PDF as the printer writes it.
bool whole_pdf(const QByteArray &bytes)
{
    // The end marker is the last thing written in a PDF, so a file cut short lacks it. The bytes
    // are trimmed because a line end may follow the marker.
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

}  // namespace

// Qt Test runs these slots in the order of their declaration, with init() before each data row and
// each "_data" slot supplying the rows of the test it is named after. The tests share the colour
// tables and the PDF printer of the program, so a test that prints also checks that the colours
// are back, and init() resets the paper.
class tst_print : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fit_factor_data();
    void fit_factor();
    void matrix_maps_centre_scale_and_mirror();
    void black_colours_come_back();
    void board_pdf_shows_the_board_at_scale_data();
    void board_pdf_shows_the_board_at_scale();
    void pdf_page_setup_chooses_the_page_size();
    void failed_pdf_write_reports_the_error();
    void pdf_that_does_not_fit_keeps_the_old_file_data();
    void pdf_that_does_not_fit_keeps_the_old_file();
    void pdf_onto_what_is_no_regular_file_data();
    void pdf_onto_what_is_no_regular_file();
    void sheet_pdf_is_fitted_and_landscape();
};

void tst_print::initTestCase()
{
    init_canvas_globals();
}

// The page setup test switches the shared PDF printer to Letter, while others expect A4. Setting
// the paper before each test keeps their results independent of the order in which they run.
void tst_print::init()
{
    init_canvas_globals();
    pdf_printer()->setPageSize(QPageSize(QPageSize::A4));
    pdf_printer()->setPageOrientation(QPageLayout::Portrait);
}

void tst_print::fit_factor_data()
{
    QTest::addColumn<double>("page_width");
    QTest::addColumn<double>("page_height");
    QTest::addColumn<QSizeF>("paper_inches");
    QTest::addColumn<int>("percent");
    const QSizeF a4_landscape(297 / 25.4, 210 / 25.4);
    const QSizeF a4_portrait(210 / 25.4, 297 / 25.4);
    QTest::newRow("A4 on A4") << 297.0 * mm << 210.0 * mm << a4_landscape << 100;
    // The paper stands upright and the page lies flat, yet 100 percent is expected: the fit
    // compares them as if the paper had been turned to suit the page.
    QTest::newRow("A4 on A4 turned") << 297.0 * mm << 210.0 * mm << a4_portrait << 100;
    QTest::newRow("A3 on A4") << 420.0 * mm << 297.0 * mm << a4_landscape << 70;
    // The shorter side of the paper decides: 210 mm over 500 mm is 0.42.
    QTest::newRow("own square page") << 500.0 * mm << 500.0 * mm << a4_portrait << 42;
    // A page without a usable size has nothing to fit, and the factor falls back to 100 percent
    // instead of a division by zero or a negative scale.
    QTest::newRow("page without width") << 0.0 << 210.0 * mm << a4_portrait << 100;
    QTest::newRow("negative page") << -297.0 * mm << -210.0 * mm << a4_portrait << 100;
}

void tst_print::fit_factor()
{
    QFETCH(double, page_width);
    QFETCH(double, page_height);
    QFETCH(QSizeF, paper_inches);
    QFETCH(int, percent);
    // The factor is the same at every resolution.
    for (int dpi : {300, 1200}) {
        // The paper is passed in whole dots: 297 mm at 300 dpi is 3507.87 dots and goes in as
        // 3507. The slight loss must not change the expected percentage.
        const double s = fit_scale(page_width, page_height, dpi, dpi, std::floor(paper_inches.width() * dpi),
                                   std::floor(paper_inches.height() * dpi));
        QVERIFY(std::isfinite(s));
        QCOMPARE(round_to_int(s * 100), percent);
    }
}

void tst_print::matrix_maps_centre_scale_and_mirror()
{
    // Printer dots for one board unit at 1200 dpi, which is 0.012.
    const double dots = 1200.0 / inch;
    // This is the point on which the centre of the drawing lands, not the size of the paper. A4 at
    // 1200 dpi has about 9921 by 14031 dots, and its middle is here.
    const QPoint paper(4960, 7016);
    const QPointF centre(20000, -30000);
    const QTransform plain = print_matrix(paper, dots, dots, 2.0, centre, false);
    QCOMPARE(plain.map(centre), QPointF(paper));
    // One inch is 100000 units, times 0.012 dots, times the scale of 2: 2400 dots on both axes.
    QCOMPARE(plain.map(centre + QPointF(inch, inch)), QPointF(paper) + QPointF(2400, 2400));
    const QTransform mirrored = print_matrix(paper, dots, dots, 0.5, centre, true);
    // At half size an inch is 600 dots. Mirroring turns the sign of x alone; y keeps its
    // direction.
    QCOMPARE(mirrored.map(centre + QPointF(inch, inch)), QPointF(paper) + QPointF(-600, 600));

    board_fixture f;
    QCOMPARE(objects_centre(*f.document.scene), QPoint(0, 0));
    test_document empty(false);
    // A scene without objects has no extent to take the middle of and gives the origin.
    QCOMPARE(objects_centre(*empty.scene), QPoint(0, 0));
}

void tst_print::black_colours_come_back()
{
    const QList<QColor> before = all_colours();
    {
        // The colours are borrowed for the life of this object, so the block must end before they
        // are compared with the earlier ones.
        black_print_colours_scope black;
        for (const layer_row &row : layer_table)
            QCOMPARE(row.colour, QColor(Qt::black));
        // The background is the exception among the black colours: it stands for the paper.
        QCOMPARE(colour_items[colour_pcb_background].colour, QColor(Qt::white));
        QCOMPARE(colour_items[colour_via].colour, QColor(Qt::black));
    }
    QCOMPARE(all_colours(), before);

    // A print that cannot begin puts them back as well.
    board_fixture f;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A folder that does not exist makes the painter fail to begin, which takes paint_on_printer()
    // through its early way out.
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
    QVERIFY(!paint_on_printer(printer, QTransform(), print_black, false));
    QCOMPARE(all_colours(), before);
}

void tst_print::board_pdf_shows_the_board_at_scale_data()
{
    QTest::addColumn<QString>("scale_radio");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<qint32>("x_offset");
    // Half the track is one inch on the board, so this column is also the scale factor, and the
    // test uses it as such for the pen and the pads.
    QTest::addColumn<double>("track_half");    // inches on paper
    QTest::addColumn<double>("track_middle");  // inches right of the paper centre
    QTest::addColumn<double>("marker_x");      // inches right of the paper centre
    QTest::newRow("1:1") << "1:1 - Real size" << false << 0 << 1.0 << 0.0 << 0.5;
    QTest::newRow("2:1") << "2:1 - Double size" << false << 0 << 2.0 << 0.0 << 1.0;
    QTest::newRow("1:2") << "1:2 - Half size" << false << 0 << 0.5 << 0.0 << 0.25;
    // Mirrored about the point 10 mm left of the drawing's centre.
    QTest::newRow("mirror, x offset 10 mm")
        << "1:1 - Real size" << true << 10 * mm << 1.0 << -10 / 25.4 << -0.5 - 10 / 25.4;
}

// Prints through the real dialog and measures the result in pixels. At 100 dpi an inch of paper is
// 100 pixels, so at 1:1 the track is 200 pixels long without its ends and each pad is 10 pixels
// wide.
void tst_print::board_pdf_shows_the_board_at_scale()
{
    if (!poppler_installed())
        QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");
    QFETCH(QString, scale_radio);
    QFETCH(bool, mirror);
    QFETCH(qint32, x_offset);
    QFETCH(double, track_half);
    QFETCH(double, track_middle);
    QFETCH(double, marker_x);
    test_environment environment;
    board_fixture f;
    const QList<QColor> before = all_colours();
    win_print dialog(nullptr, Qt::Dialog, true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print to PDF"));
    QVERIFY(dialog.layer_table);
    QCOMPARE(dialog.destination_format_label->text(), QStringLiteral("Destination format: A4"));
    // The scale is picked by the text of its button, so the data rows must spell the labels
    // exactly as the dialog does.
    for (QRadioButton *radio : dialog.findChildren<QRadioButton *>())
        if (radio->text() == scale_radio)
            radio->setChecked(true);
    dialog.mirror_check->setChecked(mirror);
    // In the mirrored row the offset is 39370 units and the point at x = -39370 lands on the
    // paper's centre. The track's middle then falls at -(0 + 39370), 0.394 inch left of it, and
    // the pads at -(50000 + 39370), 0.894 inch left.
    dialog.x_offset->set_value(x_offset);
    const QString path = environment.path() + QStringLiteral("/board.pdf");
    // The path is queued first, as accept() opens the file dialog and waits for it.
    modal_script script;
    script.file(path);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.accept();
    QVERIFY(script.done());
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(all_colours(), before);

    const pdf_info info = read_pdf_info(path);
    QVERIFY(info.read);
    QCOMPARE(info.pages, 1);
    QCOMPARE(info.page_size, QStringLiteral("595 x 842 pts (A4)"));
    const int dpi = 100;
    const QImage page = render_pdf_page(path, dpi);
    QVERIFY(!page.isNull());
    const QPointF centre(page.width() / 2.0, page.height() / 2.0);
    // The track: one dark run along the centre row, 3 px wide, with round
    // ends of half its pen.
    const QPair<int, int> span = dark_span(page, qRound(centre.y()));
    // Half of the 30 thou pen is 0.015 inch: 1.5 pixels at 1:1 and 3 pixels at 2:1.
    const double cap = 0.015 * dpi * track_half;
    // At 1:1 the left end is expected 101.5 pixels left of the centre. Three pixels of tolerance
    // cover the rounding of the page size and the soft edges.
    QVERIFY2(qAbs(span.first - (centre.x() + (track_middle - track_half) * dpi - cap)) <= 3,
             qPrintable(QString::number(span.first)));
    QVERIFY2(qAbs(span.second - (centre.x() + (track_middle + track_half) * dpi + cap)) <= 3,
             qPrintable(QString::number(span.second)));
    // The marker pads, and white paper where the mirror image would be and
    // above and below them.
    const double pad = 0.1 * dpi * track_half;  // scaled like the track
    // The upper pad; the lower one is reached further down by moving its box by dpi * track_half,
    // 100 pixels at 1:1, from 50 above the centre row to 50 below.
    const QPointF marker(centre.x() + marker_x * dpi, centre.y() - 0.5 * dpi * track_half);
    const QRectF marker_box(marker - QPointF(pad / 2, pad / 2), QSizeF(pad, pad));
    // The box is drawn in by a pixel on each side, so that ink merely touching its edge does not
    // count.
    QVERIFY(dark_pixels(page, marker_box.adjusted(1, 1, -1, -1).toRect()) > 0);
    // Reflects the box about the track's middle. At 1:1 the pad is 50 pixels right of it, so the
    // box moves 100 pixels left, to where a wrongly mirrored print would have put the pad.
    const QRectF mirrored_box = marker_box.translated(2 * (centre.x() + track_middle * dpi - marker.x()), 0);
    QCOMPARE(dark_pixels(page, mirrored_box.toRect()), 0);
    QVERIFY(dark_pixels(page, marker_box.translated(0, dpi * track_half).adjusted(1, 1, -1, -1).toRect()) > 0);
    QCOMPARE(dark_pixels(page, mirrored_box.translated(0, dpi * track_half).toRect()), 0);
    // At 1:1 this is 60 pixels, while the pads end 55 from the centre row; the gap keeps soft
    // edges out of the areas that must be white.
    const double reach = 0.5 * dpi * track_half + pad;
    QCOMPARE(dark_pixels(page, QRect(0, 0, page.width(), qRound(centre.y() - reach))), 0);
    QCOMPARE(dark_pixels(page, QRect(0, qRound(centre.y() + reach) + 1, page.width(), page.height())), 0);
    // The strip between the track and the lower pads. At 1:1 it starts 4 pixels below the centre
    // row, clear of the track, and is 39 high, ending 2 pixels before the pads at 45.
    QCOMPARE(
        dark_pixels(page, QRect(0, qRound(centre.y() + 4), page.width(), qRound(0.5 * dpi * track_half - pad / 2 - 6))),
        0);
}

void tst_print::pdf_page_setup_chooses_the_page_size()
{
    if (!poppler_installed())
        QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");
    test_environment environment;
    board_fixture f;
    win_print dialog(nullptr, Qt::Dialog, true);
    // The unit of the offset fields follows the paper: it is 0 with A4 and must be 1 once Letter
    // is chosen.
    QCOMPARE(dialog.x_offset->unit, quint8(0));
    const int letter = format_index(QStringLiteral("Letter"));
    QVERIFY(letter >= 0);
    modal_script script;
    // Runs while the setup window is open and the click below is still waiting for it.
    script.step([letter](QWidget *modal) {
        auto *setup = qobject_cast<win_pdf_print_dialog *>(modal);
        // A window other than the expected one is closed, since the click would otherwise not
        // return. The format checks after the click then fail the test.
        if (!setup || !setup->page_format) {
            modal->close();
            return;
        }
        QCOMPARE(setup->windowTitle(), QStringLiteral("PDF Page Setup"));
        setup->page_format->format_combo->setCurrentIndex(letter);
        // QComboBox emits activated() only for a choice made by the user, not for
        // setCurrentIndex(), so the signal is sent by hand to let the window take the choice.
        emit setup->page_format->format_combo->activated(letter);
        setup->accept();
    });
    QTest::mouseClick(dialog.setup_button, Qt::LeftButton);
    QVERIFY(script.done());
    QCOMPARE(dialog.destination_format_label->text(), QStringLiteral("Destination format: Letter"));
    QCOMPARE(dialog.x_offset->unit, quint8(1));  // inch

    // A landscape board on the letter page.
    dialog.landscape_radio->setChecked(true);
    const QString path = environment.path() + QStringLiteral("/letter.pdf");
    modal_script file_script;
    file_script.file(path);
    dialog.accept();
    QVERIFY(file_script.done());
    const pdf_info info = read_pdf_info(path);
    QVERIFY(info.read);
    // Letter is 8.5 by 11 inches, at 72 points to the inch 612 by 792; lying flat, the wider side
    // comes first.
    QCOMPARE(info.page_size, QStringLiteral("792 x 612 pts (letter)"));
    const QImage page = render_pdf_page(path, 50);
    // 11 by 8.5 inches at 50 dpi.
    QCOMPARE(page.size(), QSize(550, 425));
    // The track's middle is printed on the middle of the page. At this resolution the track is
    // only 1.5 pixels thick, hence a box six rows high around it.
    QVERIFY(dark_pixels(page, QRect(page.width() / 2 - 10, page.height() / 2 - 3, 20, 6)) > 0);
}

void tst_print::failed_pdf_write_reports_the_error()
{
    read_only_folder folder;
    if (!folder.valid())
        QSKIP("no folder here refuses writes");
    board_fixture f;
    const QList<QColor> before = all_colours();
    win_print dialog(nullptr, Qt::Dialog, true);
    QSignalSpy finished(&dialog, &QDialog::finished);
    modal_script script;
    script.file(folder.file_path(QStringLiteral("board.pdf"))).button(QStringLiteral("OK"));
    dialog.accept();
    QVERIFY(script.done());
    // The file dialog and the error box; no question to overwrite comes between them, as the file
    // does not exist.
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(script.seen.at(1).title, QStringLiteral("Ardvin"));
    QCOMPARE(script.seen.at(1).text, QStringLiteral("Cannot write file %1:\nRead-only file system.")
                                         .arg(folder.file_path(QStringLiteral("board.pdf"))));
    QCOMPARE(finished.count(), 0);  // the dialog stays open
    // No partly written or temporary file may stay behind either.
    QVERIFY(folder.entries().isEmpty());
    QCOMPARE(all_colours(), before);
}

void tst_print::pdf_that_does_not_fit_keeps_the_old_file_data()
{
    QTest::addColumn<bool>("size_limit");  // else a full disk
    QTest::addColumn<bool>("old_file");
    QTest::newRow("full disk, new file") << false << false;
    QTest::newRow("full disk, over a PDF") << false << true;
    QTest::newRow("size limit, new file") << true << false;
    QTest::newRow("size limit, over a PDF") << true << true;
}

void tst_print::pdf_that_does_not_fit_keeps_the_old_file()
{
    QFETCH(bool, size_limit);
    QFETCH(bool, old_file);
    // The program's own start-up step: past the limit a write fails instead
    // of the signal ending the test.
    ignore_file_size_signal();
    test_environment environment;
    full_disk disk;
    QVERIFY(disk.valid());
    const QString path = disk.file_path(QStringLiteral("board.pdf"));
    const QByteArray old = "%PDF-1.4\nthe old print\n%%EOF\n";
    if (old_file) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    }
    // Taken after the old file is in place, so the same comparison serves the rows with and
    // without one.
    const QStringList before = entries(disk.path());
    board_fixture f;
    win_print dialog(nullptr, Qt::Dialog, true);

    QList<modal_script::seen_window> boxes;
    bool closed = true;
    QString reason;
    if (size_limit) {
        // Far less than this print needs, so the write fails partway. The limit is held by an
        // object of this block, so that the later print runs without it.
        file_size_limit limit(1000);
        QVERIFY(limit.valid());
        boxes = print_pdf_to(dialog, path, closed);
        reason = file_size_limit::reason();
    } else {
        // The disk is filled only around the print and released right after it, because the second
        // print needs the room.
        disk.fill();
        boxes = print_pdf_to(dialog, path, closed);
        disk.release();
        reason = disk.reason();
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("Ardvin"));
    QCOMPARE(boxes.at(0).text, QStringLiteral("Cannot write file %1:\n%2.").arg(path, reason));
    QVERIFY(!closed);
    // Missing and empty files look alike here; the next check tells them apart.
    QCOMPARE(file_bytes(path), old_file ? old : QByteArray());
    QCOMPARE(QFileInfo::exists(path), old_file);
    QCOMPARE(entries(disk.path()), before);

    // With room again the same print replaces the file with a whole PDF.
    QVERIFY(print_pdf_to(dialog, path, closed).isEmpty());
    // The dialog is the one whose first print failed: it stayed open and can be accepted again.
    QVERIFY(closed);
    QVERIFY(whole_pdf(file_bytes(path)));
    // The new print took the name of the old file, with no temporary file beside it.
    QCOMPARE(entries(disk.path()), QStringList{"board.pdf"});
}

void tst_print::pdf_onto_what_is_no_regular_file_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to a fifo") << "link to fifo";
    QTest::newRow("socket") << "socket";
}

void tst_print::pdf_onto_what_is_no_regular_file()
{
    QFETCH(QString, kind);
    test_environment environment;
    QTemporaryDir dir;
    special_target target;
    QVERIFY(target.make(kind, dir.path(), QStringLiteral("board.pdf")));
    // Recorded before the print to show later that the pipe, link or socket was not swapped for a
    // regular file of the same name.
    const QString before = file_identity(target.path());
    const QStringList names = entries(dir.path());
    board_fixture f;
    win_print dialog(nullptr, Qt::Dialog, true);
    bool closed = true;
    const QList<modal_script::seen_window> boxes = print_pdf_to(dialog, target.path(), closed);
    // The target exists, so the question to replace it was answered Yes and left out of this list;
    // the refusal comes in spite of that answer.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("Ardvin"));
    QCOMPARE(boxes.at(0).text, QStringLiteral("Cannot write file %1:\nIt is not a regular file (a pipe, device or "
                                              "socket).")
                                   .arg(target.path()));
    QVERIFY(!closed);
    // No byte reached the reading end, so the target was not used as an output before it was
    // refused.
    QCOMPARE(target.arrived(), QByteArray());
    QCOMPARE(file_identity(target.path()), before);
    QCOMPARE(entries(dir.path()), names);
}

void tst_print::sheet_pdf_is_fitted_and_landscape()
{
    if (!poppler_installed())
        QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");
    test_environment environment;
    test_document sheet(true, file_project, QStringLiteral("Sheet 1"));
    // The sheet lies flat while init() left the printer upright; the landscape page size found
    // below shows that the dialog turned the paper to suit the sheet.
    sheet.view->page_width = 297 * mm;
    sheet.view->page_height = 210 * mm;
    win_print dialog(nullptr, Qt::Dialog, true);
    // A sheet has no copper layers to choose from, so the table that the board dialog shows is
    // absent.
    QVERIFY(!dialog.layer_table);
    QCOMPARE(dialog.page_format_label->text(), QStringLiteral("Original format: A4"));
    // The paper counts in whole dots and can come out slightly smaller than the sheet, so the fit
    // may fall just below 1 and be shown as 99%.
    QVERIFY2(dialog.fit_label->text() == QStringLiteral("100%") || dialog.fit_label->text() == QStringLiteral("99%"),
             qPrintable(dialog.fit_label->text()));
    const QString path = environment.path() + QStringLiteral("/sheet.pdf");
    modal_script script;
    script.file(path);
    dialog.accept();
    QVERIFY(script.done());
    const pdf_info info = read_pdf_info(path);
    QCOMPARE(info.page_size, QStringLiteral("842 x 595 pts (A4)"));
    // The page frame is drawn around the fitted page: dark pixels near the
    // paper's edges, white paper in the middle of the empty sheet.
    const QImage page = render_pdf_page(path, 50);
    QVERIFY(!page.isNull());
    // The top 40 rows are 0.8 inch at 50 dpi, room enough for the frame with its margin.
    QVERIFY(dark_pixels(page, QRect(0, 0, page.width(), 40)) > 0);
    // Two inches square around the middle, well inside the frame.
    QCOMPARE(dark_pixels(page, QRect(page.width() / 2 - 50, page.height() / 2 - 50, 100, 100)), 0);
}

// Supplies main() with an application object, which the dialogs need. The moc file is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_print)
#include "tst_print.moc"
