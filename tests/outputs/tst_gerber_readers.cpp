// The files the output dialogs write, read by gerbv, a reader this program
// did not write: a board with every object kind on every layer loads with
// nothing on gerbv's error output, gerbv's picture of each copper layer
// matches the canvas's own painting of that layer at the same scale (the
// texts, which the screen paints with a wider pen, at the width the
// clearance check measures them), a track that passes the check beside a
// text stays apart from it, and the drill files hold the board's holes and
// drill sizes, and a ground plane's hatch keeps its copper inside the
// plane's outline. Skipped where gerbv is not installed.

#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QtMath>

#include "canvas/canvas_fixture.h"
#include "canvas/view/current_document.h"
#include "design/board/clearance.h"
#include "design/board/ground_plane_fill.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "dialogs/dialog_common.h"
#include "dialogs/init_resources.h"
#include "outputs/gerber_writer.h"
#include "outputs/win_drill.h"
#include "outputs/win_gerber.h"
#include "support/gerbv_picture.h"
#include "support/test_support.h"

namespace {

// The area the pictures cover, in internal units and in inches.
constexpr int board_width = 200000;
constexpr int board_height = 150000;
constexpr int dpi = 500;

object_data *shape(test_document &doc, quint8 kind, int layer, const QPoint &corner, int w, int h, double pen,
                   bool filled)
{
    auto *o = new object_data(kind);
    o->point1 = corner;
    o->width = w;
    o->height = h;
    o->penwidth = pen;
    o->fillpolygon = filled ? 1 : 0;
    o->layer = o->layerto = quint8(layer);
    return doc.add(o);
}

object_data *outline(test_document &doc, quint8 kind, int layer, const QVector<QPoint> &points, double pen, bool filled)
{
    auto *o = new object_data(kind);
    o->points = points;
    o->penwidth = pen;
    o->fillpolygon = filled ? 1 : 0;
    o->layer = o->layerto = quint8(layer);
    return doc.add(o);
}

object_data *text(test_document &doc, quint8 kind, int layer, const QString &s, const QPoint &anchor, int height,
                  bool bold = false)
{
    auto *o = new object_data(kind);
    o->text = s;
    o->textheight = qint8(height);
    o->bold = bold ? 1 : 0;
    o->point1 = anchor;
    o->textposition = kind == kind_ident ? pos_bottom : pos_right;
    o->layer = o->layerto = quint8(layer);
    return doc.add(o);
}

// Every kind the Gerber files take, on every board layer; pads of each
// shape, through and on one side, and vias. A pad stored with its layers
// reversed only when asked: the canvas does not paint those on copper.
// Without texts and idents when asked.
void build_board(test_document &doc, bool with_reversed, bool with_texts = true)
{
    for (int layer = layer_board; layer <= layer_help; ++layer) {
        const int k = layer - layer_board;
        doc.add_wire(doc.add_node(10000, 10000 + k * 300), doc.add_node(60000, 20000), 1500, quint8(layer));
        outline(doc, kind_polyline, layer, {QPoint(10000, 30000), QPoint(30000, 40000), QPoint(50000, 30000)}, 1000,
                false);
        shape(doc, kind_ellipse, layer, QPoint(70000, 10000), 30000, 20000, 800, false);
        shape(doc, kind_ellipse, layer, QPoint(110000, 10000), 20000, 30000, 800, true);
        shape(doc, kind_rectangle, layer, QPoint(150000, 10000), 30000, 20000, 1000, false);
        shape(doc, kind_rectangle, layer, QPoint(150000, 40000), 20000, 15000, 600, true);
        outline(doc, kind_polygon, layer, {QPoint(10000, 60000), QPoint(40000, 60000), QPoint(25000, 85000)}, 0, true);
        outline(doc, kind_polygon, layer, {QPoint(50000, 60000), QPoint(80000, 65000), QPoint(60000, 90000)}, 1200,
                false);
        if (with_texts) {
            text(doc, kind_text, layer, QStringLiteral("A?A"), QPoint(90000, 80000), 12);
            text(doc, kind_text, layer, QStringLiteral("?A"), QPoint(90000, 95000), 10, true);
            text(doc, kind_ident, layer, QStringLiteral("AA"), QPoint(130000, 80000), 10);
        }
        auto *plane = new object_data(kind_groundplane);
        plane->layer = plane->layerto = quint8(layer);
        plane->width = 2000;
        plane->penwidth = 1000;
        plane->shape = quint8(k % 3);
        plane->points = {QPoint(100000, 100000), QPoint(190000, 100000), QPoint(190000, 140000),
                         QPoint(100000, 140000)};
        for (int y = 102000; y < 140000; y += 4000)
            plane->lines << QPoint(102000, y) << QPoint(188000, y);
        for (int x = 102000; x < 190000; x += 4000)
            plane->lines << QPoint(x, 102000) << QPoint(x, 138000);
        doc.add(plane);
    }
    // The board outline.
    shape(doc, kind_rectangle, layer_board, QPoint(2000, 2000), 196000, 146000, 500, false);
    const struct {
        quint8 kind, shape, from, to;
        int w, h, drill;
    } pads[] = {
        {kind_pad, pad_round, layer_copper_top, layer_copper_bottom, 6000, 6000, 3000},
        {kind_pad, pad_round, layer_copper_top, layer_copper_bottom, 8000, 4000, 2500},
        {kind_pad, pad_rectangle, layer_copper_top, layer_copper_bottom, 7000, 5000, 3000},
        {kind_pad, pad_rounded_rectangle, layer_copper_top, layer_copper_bottom, 9000, 4000, 2000},
        {kind_pad, pad_rounded_rectangle, layer_copper_top, layer_copper_top, 4000, 9000, 0},
        {kind_pad, pad_round, layer_copper_top, layer_copper_top, 5000, 5000, 0},
        {kind_pad, pad_round, layer_copper_bottom, layer_copper_bottom, 4000, 7000, 0},
        {kind_pad, pad_rectangle, layer_copper_bottom, layer_copper_bottom, 5000, 3000, 0},
        {kind_via, pad_round, layer_copper_top, layer_copper_bottom, 5000, 5000, 2500},
        {kind_via, pad_round, layer_copper_top, layer_copper_bottom, 4000, 4000, 2000},
        {kind_pad, pad_rectangle, layer_copper_bottom, layer_copper_top, 6000, 6000, 3500},
    };
    int x = 12000;
    for (const auto &p : pads) {
        if (p.from > p.to && !with_reversed)
            continue;
        doc.add_pad(doc.add_node(x, 115000), p.w, p.h, p.drill, p.from, p.to, p.shape, p.kind);
        x += 12000;
    }
    // The cached rectangles and text anchors the painters rely on.
    for (object_data *o : doc.scene->object_list)
        o->update_geometry();
}

struct run_result {
    int code = -1;
    QByteArray out, err;
};

run_result run_gerbv(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("gerbv"), arguments);
    run_result r;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

// gerbv's picture of a file, white on black, over an area of the drawing
// (internal units, y down) at a resolution: by default the board area.
QImage gerbv_picture(const QString &file, const QString &png,
                     const QRect &area = QRect(0, 0, board_width, board_height), int resolution = dpi)
{
    const gerbv_result r = gerbv_render(file, png, area, resolution);
    if (!r.ran || !r.complaint.isEmpty())
        qWarning("gerbv: %s", qPrintable(r.complaint));
    return r.image;
}

// The canvas's painting of one layer at the same scale, ink on black.
QImage canvas_picture(test_document &doc, int layer)
{
    const double s = double(dpi) / 100000.0;
    const QTransform matrix(s, 0, 0, s, 0, 0);
    QImage image(int(board_width * s), int(board_height * s), QImage::Format_RGB32);
    image.fill(Qt::black);
    const quint8 saved = pcb_pad_via_filled;
    pcb_pad_via_filled = 1;
    const QColor saved_colour = layer_table[layer].colour;
    layer_table[layer].colour = Qt::white;
    doc.scene->build_layer_index();
    const QRectF everything(-1e7, -1e7, 2e7, 2e7);
    doc.view->node_paint_area = everything;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    doc.scene->paint_layer(&painter, matrix, everything, false, layer);
    painter.end();
    doc.view->node_paint_area = QRectF();
    layer_table[layer].colour = saved_colour;
    pcb_pad_via_filled = saved;
    return image;
}

// The texts and idents of the layer over a picture, at the copper width
// the clearance check measures: 84 x height, 108 x height when bold.
void paint_checked_texts(QImage &image, const test_document &doc, int layer)
{
    const double s = double(dpi) / 100000.0;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(s, s);
    for (const object_data *o : doc.scene->object_list) {
        if ((o->kind != kind_text && o->kind != kind_ident) || o->layer != layer)
            continue;
        const double width = o->textheight * (o->bold ? 108.0 : 84.0);
        QVector<QPoint> dots, strokes;
        o->layout_text(o->text, o->text_anchor.x(), o->text_anchor.y(), dots, strokes);
        painter.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i + 1 < strokes.size(); i += 2)
            painter.drawLine(strokes.at(i), strokes.at(i + 1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (const QPoint &p : qAsConst(dots))
            painter.drawEllipse(QPointF(p), width / 2, width / 2);
    }
}

bool ink(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) > 127;
}

// Ink in one picture with no ink of the other within reach pixels.
int unmatched(const QImage &a, const QImage &b, int reach)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!ink(a, x, y))
                continue;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.width() && v < b.height() && ink(b, u, v);
                }
            n += found ? 0 : 1;
        }
    }
    return n;
}

int ink_count(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += ink(image, x, y) ? 1 : 0;
    return n;
}

// Writes every Gerber layer, the board-and-drills file and the drill files
// through the dialogs into the folder.
void write_all(const QString &folder)
{
    for (int layer = 0; layer < layer_count; ++layer)
        current_view->layer_flags[layer].gerber_output = 1;
    current_view->ground_plane_sketch = 0;
    win_gerber gerber(nullptr, standard_dialog_flags(), 0);
    gerber.folder_edit->setText(folder);
    gerber.name_edit->setText(QStringLiteral("fix"));
    gerber.accept();
    QCOMPARE(gerber.result(), int(QDialog::Accepted));
    win_gerber both(nullptr, standard_dialog_flags(), 1);
    both.folder_edit->setText(folder);
    both.name_edit->setText(QStringLiteral("fix_board_and_drills"));
    both.accept();
    QCOMPARE(both.result(), int(QDialog::Accepted));
    win_drill drill(nullptr, standard_dialog_flags());
    drill.folder_edit->setText(folder);
    drill.root_edit->setText(QStringLiteral("fix"));
    drill.accept();
    QCOMPARE(drill.result(), int(QDialog::Accepted));
}

}  // namespace

class tst_gerber_readers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void every_file_loads_silently();
    void copper_pictures_match_the_canvas();
    void track_passing_beside_a_text_stays_apart();
    void paste_files_hold_the_pads_of_their_side();
    void drill_files_hold_the_boards_holes();
    void plane_copper_stays_inside_its_outline_data();
    void plane_copper_stays_inside_its_outline();
};

void tst_gerber_readers::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gerbv")).isEmpty())
        QSKIP("gerbv is not installed");
    init_resources();
    program_version = QStringLiteral("1.4.5");
}

void tst_gerber_readers::init()
{
    init_canvas_globals();
    install_test_font();
    current_file_path = QString();
}

void tst_gerber_readers::every_file_loads_silently()
{
    test_document doc(false);
    build_board(doc, true);
    QTemporaryDir folder;
    write_all(folder.path());
    const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 10 + 1 + 2);
    for (const QString &name : files) {
        const QString png = folder.filePath(name + QStringLiteral(".png"));
        const run_result r = run_gerbv({QStringLiteral("-x"), QStringLiteral("png"), QStringLiteral("-D"),
                                        QStringLiteral("100"), QStringLiteral("-o"), png, folder.filePath(name)});
        QVERIFY2(r.code == 0, qPrintable(name));
        QVERIFY2(r.err.isEmpty(), qPrintable(name + QStringLiteral(": ") + QString::fromLocal8Bit(r.err)));
        QVERIFY2(!QImage(png).isNull(), qPrintable(name));
    }
}

void tst_gerber_readers::copper_pictures_match_the_canvas()
{
    test_document doc(false);
    build_board(doc, false);
    QTemporaryDir folder;
    write_all(folder.path());
    // The canvas paints the same board without its texts; they are painted
    // at their checked width over it.
    test_document bare(false);
    build_board(bare, false, false);
    bare.view->ground_plane_sketch = 0;
    for (int layer : {int(layer_copper_top), int(layer_copper_bottom)}) {
        const QString name = QStringLiteral("fix_") + layer_table[layer].key;
        const QImage reader = gerbv_picture(folder.filePath(name + QStringLiteral(".gbr")),
                                            folder.filePath(name + QStringLiteral(".png")));
        set_current_document(bare.view, bare.scene);
        QImage canvas = canvas_picture(bare, layer);
        set_current_document(doc.view, doc.scene);
        paint_checked_texts(canvas, doc, layer);
        QCOMPARE(reader.size(), canvas.size());
        const int total = ink_count(canvas);
        QVERIFY(total > 20000);
        // Edges may fall one pixel either way (rounding of sizes and pixel
        // centres, no anti-aliasing on either side): ink counts as matched
        // when the other picture has ink within one pixel, and at most one
        // ink pixel in a thousand may stay unmatched.
        const int missing = unmatched(canvas, reader, 1);
        const int extra = unmatched(reader, canvas, 1);
        qInfo("%s: %d ink pixels, %d only on the canvas, %d only in gerbv", qPrintable(name), total, missing, extra);
        QVERIFY2(missing * 1000 <= total, qPrintable(QStringLiteral("%1 ink pixels missing").arg(missing)));
        QVERIFY2(extra * 1000 <= total, qPrintable(QStringLiteral("%1 pixels of extra ink").arg(extra)));
    }
}

// A track that passes the check 1 mil beside a text's stroke: gerbv's
// picture of the copper, 20 internal units a pixel, shows dark between them.
void tst_gerber_readers::track_passing_beside_a_text_stays_apart()
{
    test_document doc(false);
    object_data *label = text(doc, kind_text, layer_copper_top, QStringLiteral("?"), QPoint(10000, 10000), 10);
    label->update_geometry();
    QVector<QPoint> dots, strokes;
    label->layout_text(label->text, label->text_anchor.x(), label->text_anchor.y(), dots, strokes);
    QCOMPARE(strokes.size(), 2);
    const qint32 y = strokes.at(0).y();
    QCOMPARE(strokes.at(1).y(), y);
    const qint32 middle = (strokes.at(0).x() + strokes.at(1).x()) / 2;
    // The track just passes: 100 of clearance, 420 of half stroke and 500 of
    // half track, and one more.
    const qint32 track_y = y - 1021;
    object_data *track = doc.add_wire(doc.add_node(middle - 5000, track_y), doc.add_node(middle + 5000, track_y), 1000,
                                      layer_copper_top);
    {
        const working_clearance_scope scope(100, 100, 100);
        QVERIFY(insulation_check_pair(label, track));
        track->point1.ry() += 1;
        track->point2.ry() += 1;
        QVERIFY(!insulation_check_pair(label, track));
        track->point1.ry() -= 1;
        track->point2.ry() -= 1;
    }
    gerber_options options;
    QString error;
    const QByteArray content = gerber_layer_file(doc.scene->object_list, layer_copper_top, options, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("close.gbr")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
    file.close();
    // 0.06 inch around the middle of the stroke, the track at its top.
    const int resolution = 5000;
    const QRect area(middle - 3000, track_y - 1000, 6000, 6000);
    const QImage picture =
        gerbv_picture(file.fileName(), folder.filePath(QStringLiteral("close.png")), area, resolution);
    QCOMPARE(picture.size(), QSize(300, 300));
    const int column = (middle - area.left()) / 20;
    const int track_row = (track_y - area.top()) / 20;
    const int stroke_row = (y - area.top()) / 20;
    QVERIFY(ink(picture, column, track_row));
    QVERIFY(ink(picture, column, stroke_row));
    int dark = 0;
    for (int row = track_row; row <= stroke_row; ++row)
        dark += ink(picture, column, row) ? 0 : 1;
    // 100 units of gap are five pixels; the fifth may be lost to rounding.
    QVERIFY2(dark >= 4, qPrintable(QStringLiteral("%1 dark pixels between track and text").arg(dark)));
}

// A stencil is cut from the paste files: gerbv shows each pad that sits on
// one copper layer alone in the paste file of its side, and nothing of the
// through pads and vias.
void tst_gerber_readers::paste_files_hold_the_pads_of_their_side()
{
    test_document doc(false);
    const struct {
        quint8 kind, shape, from, to;
        QPoint at;
    } pads[] = {
        {kind_pad, pad_rectangle, layer_copper_top, layer_copper_top, QPoint(20000, 30000)},
        {kind_pad, pad_round, layer_copper_top, layer_copper_top, QPoint(50000, 30000)},
        {kind_pad, pad_rounded_rectangle, layer_copper_bottom, layer_copper_bottom, QPoint(80000, 30000)},
        {kind_pad, pad_rectangle, layer_copper_bottom, layer_copper_bottom, QPoint(110000, 30000)},
        {kind_pad, pad_round, layer_copper_top, layer_copper_bottom, QPoint(20000, 90000)},
        {kind_pad, pad_rectangle, layer_copper_bottom, layer_copper_top, QPoint(50000, 90000)},
        {kind_via, pad_round, layer_copper_top, layer_copper_bottom, QPoint(80000, 90000)},
    };
    const int size = 8000;
    for (const auto &p : pads)
        doc.add_pad(doc.add_node(p.at.x(), p.at.y()), size, size, p.kind == kind_pad && p.from == p.to ? 0 : 3000,
                    p.from, p.to, p.shape, p.kind);
    for (object_data *o : doc.scene->object_list)
        o->update_geometry();
    QTemporaryDir folder;
    write_all(folder.path());
    for (int side : {int(layer_copper_top), int(layer_copper_bottom)}) {
        const QString name =
            QStringLiteral("fix_") + layer_table[side == layer_copper_top ? layer_paste_top : layer_paste_bottom].key;
        const QImage picture = gerbv_picture(folder.filePath(name + QStringLiteral(".gbr")),
                                             folder.filePath(name + QStringLiteral(".png")));
        QCOMPARE(picture.size(), QSize(board_width * dpi / 100000, board_height * dpi / 100000));
        int expected = 0;
        for (const auto &p : pads) {
            const bool pasted = p.kind == kind_pad && p.from == side && p.to == side;
            const QPoint centre = p.at * dpi / 100000;
            QVERIFY2(ink(picture, centre.x(), centre.y()) == pasted,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(name).arg(p.at.x()).arg(p.at.y())));
            if (pasted)
                expected += p.shape == pad_rectangle ? 40 * 40 : int(M_PI * 20 * 20);
        }
        // Nothing but the pads: about their area in ink.
        const int total = ink_count(picture);
        QVERIFY2(std::abs(total - expected) * 10 < expected,
                 qPrintable(QStringLiteral("%1: %2 ink pixels for %3").arg(name).arg(total).arg(expected)));
    }
}

void tst_gerber_readers::drill_files_hold_the_boards_holes()
{
    test_document doc(false);
    build_board(doc, true);
    QTemporaryDir folder;
    write_all(folder.path());
    // The board's holes per layer pair, and their drill sizes in mils.
    QMap<QString, int> holes;
    QMap<QString, QSet<int>> sizes;
    for (const object_data *o : doc.scene->object_list) {
        if ((o->kind == kind_pad || o->kind == kind_via) && o->layer != o->layerto) {
            const QString file = o->layer < o->layerto ? QStringLiteral("fix_from_Top_to_Bottom.drl")
                                                       : QStringLiteral("fix_from_Bottom_to_Top.drl");
            ++holes[file];
            sizes[file].insert(o->drill / 100);
        }
    }
    QCOMPARE(holes.size(), 2);
    for (auto it = holes.cbegin(); it != holes.cend(); ++it) {
        const QString exported = folder.filePath(it.key() + QStringLiteral(".gerbv"));
        const run_result r = run_gerbv(
            {QStringLiteral("-x"), QStringLiteral("drill"), QStringLiteral("-o"), exported, folder.filePath(it.key())});
        QVERIFY2(r.code == 0 && r.err.isEmpty(), r.err.constData());
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        int count = 0;
        QSet<int> tools;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.startsWith('X'))
                ++count;
            const int c = l.indexOf('C');
            if (l.startsWith('T') && c > 0)
                tools.insert(int(std::lround(l.mid(c + 1).toDouble() * 1000)));
        }
        QCOMPARE(count, it.value());
        QCOMPARE(tools, sizes.value(it.key()));
    }
}

void tst_gerber_readers::plane_copper_stays_inside_its_outline_data()
{
    QTest::addColumn<QVector<QPoint>>("outline");
    QTest::addColumn<int>("style");
    // A board outline on the grid lines at the left and top, 0.025 mm past
    // them at the right and bottom; and an outline that is not a rectangle,
    // with slanted edges and a notch.
    const QVector<QPoint> outlines[] = {
        {{10000, 10000}, {50100, 10000}, {50100, 35100}, {10000, 35100}},
        {{10000, 10000}, {50000, 12000}, {42000, 23700}, {50000, 36000}, {12000, 33000}},
    };
    const char *names[] = {"rectangle", "notched"};
    const char *styles[] = {"full", "medium", "thin"};
    for (int o = 0; o < 2; ++o)
        for (int style = plane_full; style <= plane_thin; ++style)
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(names[o]), QLatin1String(styles[style]))))
                << outlines[o] << style;
}

// The fab gets the plane's copper inside the polygon the user drew: gerbv
// shows no plane copper beyond any edge of the outline, and copper along
// every edge inside it.
void tst_gerber_readers::plane_copper_stays_inside_its_outline()
{
    QFETCH(QVector<QPoint>, outline);
    QFETCH(int, style);
    const qint32 grid = 2500;
    test_document doc(false);
    auto *plane = new object_data(kind_groundplane);
    plane->layer = plane->layerto = layer_copper_top;
    plane->points = outline;
    plane->width = grid;
    plane->penwidth = 500;
    plane->shape = quint8(style);
    doc.add(plane);
    object_data *anchor =
        doc.add_pad(doc.add_node(30000, 22500), 1000, 1000, 0, layer_copper_top, layer_copper_top, pad_round);
    anchor->net = 1;
    for (object_data *o : doc.scene->object_list)
        o->update_geometry();
    ground_plane_fill(plane, 1);
    QVERIFY(plane->lines.size() > 20);

    gerber_options options;
    QString error;
    const QByteArray content = gerber_layer_file({plane}, layer_copper_top, options, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("plane.gbr")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
    file.close();
    // 25 units a pixel, 0.05 inch around the outline.
    const int resolution = 4000;
    const double unit = 100000.0 / resolution;
    const QRect area = QPolygon(outline).boundingRect().adjusted(-5000, -5000, 5000, 5000);
    const QImage picture =
        gerbv_picture(file.fileName(), folder.filePath(QStringLiteral("plane.png")), area, resolution);
    QVERIFY(!picture.isNull());

    // Each inked pixel by the edge nearest its centre: beyond the outline
    // by more than the pixel and the file's 10 units of resolution, or
    // inside within a grid step and a half of the edge.
    const QPolygonF polygon{QPolygon(outline)};
    const int n = outline.size();
    QVector<int> beyond(n), along(n);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!ink(picture, x, y))
                continue;
            const QPointF c(area.left() + (x + 0.5) * unit, area.top() + (y + 0.5) * unit);
            int nearest = 0;
            double distance = 1e18;
            for (int i = 0; i < n; ++i) {
                const QPointF a = outline.at(i), b = outline.at((i + 1) % n);
                const QPointF ab = b - a;
                const double t = qBound(0.0, QPointF::dotProduct(c - a, ab) / QPointF::dotProduct(ab, ab), 1.0);
                const QPointF d = c - (a + t * ab);
                const double length = std::sqrt(QPointF::dotProduct(d, d));
                if (length < distance) {
                    distance = length;
                    nearest = i;
                }
            }
            if (!polygon.containsPoint(c, Qt::OddEvenFill))
                beyond[nearest] += distance > unit + 10 ? 1 : 0;
            else if (distance < 1.5 * grid)
                ++along[nearest];
        }
    }
    QStringList faults;
    for (int i = 0; i < n; ++i) {
        if (beyond.at(i) > 0 || along.at(i) <= 100)
            faults << QStringLiteral("edge %1 from %2,%3: %4 pixels of copper beyond it, %5 along it")
                          .arg(i)
                          .arg(outline.at(i).x())
                          .arg(outline.at(i).y())
                          .arg(beyond.at(i))
                          .arg(along.at(i));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(tst_gerber_readers)
#include "tst_gerber_readers.moc"
