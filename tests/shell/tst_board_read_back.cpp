// A board opened in the window as the program keeps it: a pad or via whose
// file holds its layers from the bottom to the top takes part in the
// insulation check, the nets and groups, the ratsnest, the plane fill, the
// paint, the hit test and the Gerber and drill files exactly as one stored
// from the top to the bottom; a footprint moved to the bottom side, saved
// and opened again, is the footprint it was, on the screen and in the
// Gerber files; an ident and a value mirrored or not, on either side, are
// too, and gerbv draws their silk alike.

#include <QtTest>

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <algorithm>

#include "canvas/view/current_document.h"
#include "canvas/view/hit_list.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/ground_plane_fill.h"
#include "design/board/ratsnest.h"
#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/value_codecs.h"
#include "outputs/drill_writer.h"
#include "outputs/gerber_writer.h"
#include "shell_fixture.h"
#include "support/gerbv_picture.h"

namespace {

const char header[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                      "<ardvinproject version=\"1.4.5\">\n  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n";
// The sheet holds the schematic side of footprint 1, whose pads then keep
// the nets the file gives them.
const char footer[] =
    "  </document>\n"
    "  <document name=\"Schematic 1\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" "
    "title=\"\" docnum=\"\" rev=\"\" date=\"\">\n"
    "    <symbol idstamp=\"1\" partcount=\"1\" part=\"1\" alias=\"J\" name=\"J1\" value=\"\" pinnumbervisible=\"Y\" "
    "pinnamevisible=\"Y\" ungatedpins=\"\" footprintlink=\"\" anchorpoint=\"0,0\">\n"
    "    </symbol>\n"
    "  </document>\n"
    "</ardvinproject>\n";

void write_stored(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pack_stored_text(text));
}

QString point(qint32 x, qint32 y)
{
    return QStringLiteral("%1,%2").arg(x).arg(y);
}

// What may be met next to the pad or via that is stored either way.
enum neighbour { top_track, bottom_track, top_plane, bottom_plane };

// Net 1 runs from pad 1 over a top track into the via and from there over
// a bottom track into pad 2; pad 3 is of net 2. The through pad 2 or the
// via is stored from the bottom to the top when asked. The neighbour lies
// over that pad or via: a track of net 2 from pad 3 across it, or a plane
// of the given net around it and pad 3.
QByteArray board_text(bool pad_stored, bool upward, neighbour next, int plane_net)
{
    const QString down = QStringLiteral("layerfrom=\"CopperTop\" layerto=\"CopperBottom\"");
    const QString up = QStringLiteral("layerfrom=\"CopperBottom\" layerto=\"CopperTop\"");
    const QString via_layers = upward && !pad_stored ? up : down;
    const QString pad2_layers = upward && pad_stored ? up : down;
    const qint32 x = pad_stored ? 60000 : 30000;  // where the one stored either way stands
    const bool plane = next == top_plane || next == bottom_plane;
    QStringList lines{
        "    <node index=\"0\" point=\"0,0\" />",
        "    <node index=\"1\" point=\"30000,0\" />",
        "    <node index=\"2\" point=\"60000,0\" />",
        "    <node index=\"3\" point=\"" + point(x, plane ? 9000 : 30000) + "\" />",
        "    <node index=\"4\" point=\"" + point(x, -30000) + "\" />",
        "    <wire layer=\"CopperTop\" node1=\"0\" node2=\"1\" penwidth=\"1500\" />",
        "    <via " + via_layers + " node1=\"1\" net=\"1\" width=\"5511\" drill=\"3149\" />",
        "    <wire layer=\"CopperBottom\" node1=\"1\" node2=\"2\" penwidth=\"1500\" />",
    };
    if (next == top_track || next == bottom_track) {
        lines << QStringLiteral("    <wire layer=\"%1\" node1=\"3\" node2=\"4\" penwidth=\"1500\" />")
                     .arg(next == top_track ? "CopperTop" : "CopperBottom");
    } else {
        const qint32 l = x - 15000, r = x + 15000;
        lines << QStringLiteral("    <groundplane layer=\"%1\" points=\"%2,-15000,%3,-15000,%3,15000,%2,15000\" "
                                "net=\"N%4\" spacing=\"1000\" grid=\"2500\" style=\"0\" />")
                     .arg(next == top_plane ? "CopperTop" : "CopperBottom")
                     .arg(l)
                     .arg(r)
                     .arg(plane_net);
    }
    lines << "    <footprint  idstamp=\"1\" alias=\"J\" name=\"J1\" value=\"\" footprintlink=\"\" anchorpoint=\"0,0\">"
          << "      <pad " + down
                 + " node1=\"0\" number=\"1\" net=\"1\" shape=\"E\" width=\"6000\" height=\"6000\" "
                   "drill=\"3149\" />"
          << "      <pad " + pad2_layers
                 + " node1=\"2\" number=\"2\" net=\"1\" shape=\"R\" width=\"6000\" "
                   "height=\"6000\" drill=\"3149\" />"
          << "      <pad " + down
                 + " node1=\"3\" number=\"3\" net=\"2\" shape=\"E\" width=\"6000\" height=\"6000\" "
                   "drill=\"3149\" />"
          << "    </footprint>";
    return header + lines.join('\n').toUtf8() + '\n' + footer;
}

// An object by what it is and where its copper stands, so that the two
// readings can be compared object by object.
QString object_key(const object_data *o)
{
    QString key = object_kind_name(o->kind);
    if (o->node1)
        key += QLatin1Char(' ') + point(o->node1->point.x(), o->node1->point.y());
    if (o->node2)
        key += QLatin1Char('-') + point(o->node2->point.x(), o->node2->point.y());
    return key;
}

QImage painted(myGraphicsView *view, bool solid)
{
    const quint8 saved = pcb_pad_via_filled;
    pcb_pad_via_filled = solid ? 1 : 0;
    QImage image(view->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    view->render(&painter, QRectF(image.rect()), view->viewport()->rect());
    painter.end();
    pcb_pad_via_filled = saved;
    return image;
}

// Everything the board's computations and outputs make of the open board.
struct board_outcome {
    QStringList facts;  // per object: net, group, mark; the ratsnest; the hatch; the hits
    QList<QByteArray> gerber;
    QList<QImage> images;
};

board_outcome outcome_of(win_main *w, const QString &path, qint32 x, int plane_net)
{
    board_outcome out;
    if (!w->open_file(path)) {
        out.facts << QStringLiteral("not opened");
        return out;
    }
    myGraphicsView *view = board_view;
    const QList<object_data *> &objects = view->scene->object_list;
    compute_board_connectivity();
    for (object_data *o : objects) {
        if (o->kind == kind_groundplane) {
            ground_plane_fill(o, plane_net);
            out.facts << QStringLiteral("hatch %1").arg(points_to_text(o->lines));
        }
    }
    insulation_check_all();
    rebuild_ratsnest();
    for (const object_data *o : objects) {
        out.facts << QStringLiteral("%1 net %2 group %3 mark %4")
                         .arg(object_key(o))
                         .arg(o->net)
                         .arg(o->group)
                         .arg(o->highlight);
    }
    for (const ratsnest_line &line : qAsConst(ratsnest_lines))
        out.facts << QStringLiteral("ratsnest net %1 %2 to %3")
                         .arg(line.net)
                         .arg(point(line.a->point.x(), line.a->point.y()))
                         .arg(point(line.b->point.x(), line.b->point.y()));
    view->collect_hits_at(x, 0);
    for (const object_data *o : qAsConst(hit_objects))
        out.facts << QStringLiteral("hit %1").arg(object_key(o));
    for (const myComponent *c : qAsConst(hit_components))
        out.facts << QStringLiteral("hit %1").arg(c->ident);
    for (quint8 layer : {layer_copper_top, layer_copper_bottom}) {
        view->active_layer = layer;
        out.facts << QStringLiteral("net at the point on %1: %2").arg(layer).arg(view->net_at_point(x, 0));
    }
    view->deselect_all();
    for (int layer : {layer_mask_top, layer_copper_top, layer_copper_bottom, layer_mask_bottom}) {
        QString error;
        out.gerber << gerber_layer_file(objects, layer, gerber_options(), error);
        if (!error.isEmpty())
            out.facts << error;
    }
    for (int pair : drill_layer_pairs(objects, false)) {
        QString error;
        out.gerber << drill_pair_name(pair / 256, pair % 256).toUtf8() + '\n'
                          + drill_file(objects, pair / 256, pair % 256, false, error) + error.toUtf8();
    }
    view->zoom_to_all();
    out.images << painted(view, true) << painted(view, false);
    return out;
}

// A footprint on the top side: pads on top copper and through, a silk
// outline, its ident and value and a silk text.
QByteArray footprint_text()
{
    return header
           + QByteArray("    <node index=\"0\" point=\"-10000,2000\" />\n"
                        "    <node index=\"1\" point=\"10000,2000\" />\n"
                        "    <footprint  idstamp=\"-1\" alias=\"R\" name=\"R12\" value=\"4k7 1%\" "
                        "footprintlink=\"\" anchorpoint=\"3000,1000\">\n"
                        "      <pad layerfrom=\"CopperTop\" layerto=\"CopperTop\" node1=\"0\" number=\"1\" net=\"0\" "
                        "shape=\"R\" width=\"6000\" height=\"4000\" drill=\"0\" />\n"
                        "      <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"1\" number=\"2\" "
                        "net=\"0\" shape=\"E\" width=\"6000\" height=\"6000\" drill=\"3149\" />\n"
                        "      <polyline layer=\"SilkTop\" points=\"-15000,-5000,15000,-5000,15000,8000\" "
                        "penwidth=\"500\" />\n"
                        "      <ident layer=\"SilkTop\" point1=\"-12000,-9000\" height=\"12\" bold=\"Y\" italic=\"N\" "
                        "textposition=\"R\" />\n"
                        "      <value layer=\"SilkTop\" point1=\"-12000,12000\" textposition=\"T\" />\n"
                        "      <text layer=\"SilkTop\" point1=\"2000,-1000\" text=\"+\" height=\"10\" bold=\"N\" "
                        "italic=\"N\" textposition=\"R\" textmirror=\"N\" />\n"
                        "    </footprint>\n")
           + footer;
}

// The footprint's objects as the screen and the outputs take them.
QStringList footprint_records(const myComponent *part)
{
    QStringList records;
    for (const object_data *o : part->objects) {
        records << QStringLiteral("%1 layers %2-%3 at %4 mirror %5 position %6 height %7 bold %8 points %9")
                       .arg(object_key(o))
                       .arg(o->layer)
                       .arg(o->layerto)
                       .arg(point(o->point1.x(), o->point1.y()))
                       .arg(o->textmirror)
                       .arg(o->textposition)
                       .arg(o->textheight)
                       .arg(o->bold)
                       .arg(points_to_text(o->points));
    }
    return records;
}

struct footprint_seen {
    QStringList records;
    QList<QByteArray> gerber;
    QImage image;
};

footprint_seen footprint_as_shown()
{
    footprint_seen seen;
    myGraphicsView *view = board_view;
    if (!view || view->components.size() != 1)
        return seen;
    view->deselect_all();
    seen.records = footprint_records(view->components.first());
    for (int layer = layer_paste_top; layer <= layer_paste_bottom; ++layer) {
        QString error;
        seen.gerber << gerber_layer_file(view->scene->object_list, layer, gerber_options(), error) + error.toUtf8();
    }
    view->zoom_to_all();
    seen.image = painted(view, true);
    return seen;
}

// gerbv's picture of a Gerber file over the footprint's area, white on
// black; a null image when gerbv fails or complains.
QImage gerbv_picture(const QString &gerber, const QString &png)
{
    const gerbv_result r = gerbv_render(gerber, png, QRect(-40000, -40000, 80000, 80000), 200);
    return r.ran && r.complaint.isEmpty() ? r.image : QImage();
}

}  // namespace

class tst_board_read_back : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copper_stored_bottom_to_top_data();
    void copper_stored_bottom_to_top();
    void footprint_on_the_bottom_saved_and_opened();
    void idents_and_values_keep_their_mirror();

private:
    std::unique_ptr<shell_fixture> shell;
    win_main *w = nullptr;
};

void tst_board_read_back::init()
{
    shell = std::make_unique<shell_fixture>();
    w = shell->window.get();
    w->resize(900, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_board_read_back::cleanup()
{
    shell.reset();
    w = nullptr;
}

void tst_board_read_back::copper_stored_bottom_to_top_data()
{
    QTest::addColumn<bool>("pad_stored");  // else the via
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("plane_net");
    for (bool pad : {false, true}) {
        const char *what = pad ? "pad" : "via";
        QTest::addRow("%s, top track of another net", what) << pad << int(top_track) << 0;
        QTest::addRow("%s, bottom track of another net", what) << pad << int(bottom_track) << 0;
        QTest::addRow("%s, top plane of its net", what) << pad << int(top_plane) << 1;
        QTest::addRow("%s, top plane of another net", what) << pad << int(top_plane) << 2;
        QTest::addRow("%s, bottom plane of its net", what) << pad << int(bottom_plane) << 1;
        QTest::addRow("%s, bottom plane of another net", what) << pad << int(bottom_plane) << 2;
    }
}

void tst_board_read_back::copper_stored_bottom_to_top()
{
    QFETCH(bool, pad_stored);
    QFETCH(int, next);
    QFETCH(int, plane_net);
    const qint32 x = pad_stored ? 60000 : 30000;
    board_outcome seen[2];
    for (bool upward : {false, true}) {
        const QString path = shell->environment.path() + (upward ? "/upward.tvn" : "/downward.tvn");
        write_stored(path, board_text(pad_stored, upward, neighbour(next), plane_net));
        seen[upward] = outcome_of(w, path, x, plane_net);
    }
    board_outcome &down = seen[0], &up = seen[1];
    std::sort(down.facts.begin(), down.facts.end());
    std::sort(up.facts.begin(), up.facts.end());
    // Net 1 is routed whole, over both layers.
    QVERIFY2(!down.facts.join('\n').contains(QLatin1String("ratsnest")), qPrintable(down.facts.join('\n')));
    QCOMPARE(up.facts, down.facts);
    QCOMPARE(up.gerber.size(), down.gerber.size());
    for (int i = 0; i < down.gerber.size(); ++i)
        QVERIFY2(up.gerber.at(i) == down.gerber.at(i),
                 qPrintable(first_difference(up.gerber.at(i), down.gerber.at(i))));
    QCOMPARE(up.images.size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(up.images.at(i) == down.images.at(i),
                 qPrintable(first_difference(up.images.at(i), down.images.at(i))));
}

void tst_board_read_back::footprint_on_the_bottom_saved_and_opened()
{
    const QString path = shell->environment.path() + QStringLiteral("/flipped.tvn");
    write_stored(path, footprint_text());
    QVERIFY(w->open_file(path));
    myGraphicsView *view = board_view;
    QVERIFY(view);
    QCOMPARE(view->components.size(), 1);
    const footprint_seen first = footprint_as_shown();
    myComponent *part = view->components.first();
    part->set_selected(1);
    w->change_selection();
    QVERIFY(trigger_enabled(w->act_edit_change_side));
    const footprint_seen flipped = footprint_as_shown();
    // Ident and value on the bottom silk, mirrored there.
    for (const object_data *o : part->objects) {
        if (o->kind == kind_ident || o->kind == kind_value) {
            QCOMPARE(o->layer, quint8(layer_silk_bottom));
            QCOMPARE(o->textmirror, quint8(1));
        }
    }

    // Saved and opened, then turned back to the top side, saved and opened.
    for (const footprint_seen *expected : {&flipped, &first}) {
        QVERIFY(w->save_to_file(path));
        QVERIFY(w->open_file(path));
        const footprint_seen opened = footprint_as_shown();
        QCOMPARE(opened.records, expected->records);
        QCOMPARE(opened.gerber.size(), expected->gerber.size());
        for (int i = 0; i < expected->gerber.size(); ++i)
            QVERIFY2(opened.gerber.at(i) == expected->gerber.at(i),
                     qPrintable(first_difference(opened.gerber.at(i), expected->gerber.at(i))));
        QVERIFY2(opened.image == expected->image, qPrintable(first_difference(opened.image, expected->image)));
        board_view->components.first()->set_selected(1);
        w->change_selection();
        QVERIFY(trigger_enabled(w->act_edit_change_side));
    }
}

// The four ways an ident and a value can stand (top or bottom silk,
// mirrored or not) are the same after a save and an open: records, screen,
// Gerber files, and gerbv's picture of the silk, which differs between the
// mirrored and the unmirrored texts of one side.
void tst_board_read_back::idents_and_values_keep_their_mirror()
{
    const bool with_gerbv = !QStandardPaths::findExecutable(QStringLiteral("gerbv")).isEmpty();
    QTemporaryDir pictures;
    // The texts drawn in the program's own stroke font.
    const QScopedValueRollback<QHash<qint32, char_symbol>> font(vector_font);
    const QScopedValueRollback<QString> font_dir(vector_font_dir,
                                                 source_dir() + QStringLiteral("/Internal_Vector_Font"));
    load_vector_font();
    for (const quint8 layer : {quint8(layer_silk_top), quint8(layer_silk_bottom)}) {
        QImage silk[2];
        for (const quint8 mirror : {quint8(0), quint8(1)}) {
            const QString label = QStringLiteral("layer %1, mirror %2").arg(layer).arg(mirror);
            const QString path = shell->environment.path() + QStringLiteral("/mirror.tvn");
            QByteArray text = footprint_text();
            const QByteArray key = layer_table[layer].key.toLatin1();
            text.replace("<ident layer=\"SilkTop\"", "<ident layer=\"" + key + '"');
            text.replace("<value layer=\"SilkTop\"", "<value layer=\"" + key + '"');
            write_stored(path, text);
            QVERIFY(w->open_file(path));
            QCOMPARE(board_view->components.size(), 1);
            int texts = 0;
            for (object_data *o : board_view->components.first()->objects) {
                if (o->kind == kind_ident || o->kind == kind_value) {
                    QCOMPARE(o->layer, layer);
                    o->textmirror = mirror;
                    o->update_geometry();
                    ++texts;
                }
            }
            QCOMPARE(texts, 2);
            const footprint_seen before = footprint_as_shown();
            QVERIFY(w->save_to_file(path));
            QVERIFY(w->open_file(path));
            const footprint_seen opened = footprint_as_shown();
            QVERIFY2(opened.records == before.records, qPrintable(label));
            QCOMPARE(opened.gerber.size(), before.gerber.size());
            for (int i = 0; i < before.gerber.size(); ++i)
                QVERIFY2(opened.gerber.at(i) == before.gerber.at(i),
                         qPrintable(label + ": " + first_difference(opened.gerber.at(i), before.gerber.at(i))));
            QVERIFY2(opened.image == before.image, qPrintable(label));
            if (!with_gerbv)
                continue;
            const QByteArray &written = opened.gerber.at(layer - layer_paste_top);
            QVERIFY2(written.contains("D01"), written.constData());
            const QString gerber = pictures.filePath(QStringLiteral("silk_%1_%2.gbr").arg(layer).arg(mirror));
            QFile file(gerber);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(written), qint64(written.size()));
            file.close();
            silk[mirror] = gerbv_picture(gerber, gerber + QStringLiteral(".png"));
            QVERIFY2(!silk[mirror].isNull(), qPrintable(label));
        }
        if (with_gerbv)
            QVERIFY2(silk[0] != silk[1], qPrintable(QStringLiteral("layer %1").arg(layer)));
    }
    if (!with_gerbv)
        QSKIP("gerbv is not installed: its pictures of the silk were not made");
}

QTEST_MAIN(tst_board_read_back)
#include "tst_board_read_back.moc"
