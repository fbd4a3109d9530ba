// Stored project files: opening one as File > Open does (read, component
// links, nets; the ratsnest follows in the first paint, see
// bench_canvas_repaint), the reader alone, the file's unpacking and the
// checks of its text before the parse, the read through the XML parser
// beside the read of the writer's own form, and Save with the compression it
// holds measured alone. The built-in project's board
// holds 20,000 tracks, 8,000 pads and 3,000 vias (in 2,000 footprints of four
// pads each).
//   --xml-out FILE         writes the XML text of the measured file to FILE
//                          (to compare the parse with xmllint --noout)
//   --only STEP            times that step alone (to count its instructions
//                          with perf stat on a busy machine)

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

#include "bench_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/canonical_line_scanner.h"
#include "design/stored/file_commit.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_text_check.h"
#include "design/stored/xml_sax_handler.h"
#include "shell/win_main.h"

namespace {

node_data *node_at(myGraphicsView *view, qint32 x, qint32 y)
{
    auto *n = new node_data;
    n->point = QPoint(x, y);
    view->nodes.append(n);
    return n;
}

void build_board(myGraphicsView *view, myGraphicsScene *scene)
{
    QRandomGenerator random(4711);
    auto coordinate = [&random](qint32 half) { return qint32(random.bounded(2 * half)) - half; };
    auto add = [&](object_data *o, myComponent *owner) {
        o->update_geometry();
        scene->object_list.append(o);
        if (owner)
            owner->add_object(o);
    };
    QList<node_data *> ends;
    for (int i = 0; i < 2000; ++i) {
        auto *c = new myComponent;
        c->idstamp = i + 1;
        c->alias = QStringLiteral("R");
        c->ident = QStringLiteral("R%1").arg(i + 1);
        c->value = QStringLiteral("10k");
        c->footprintlink = QStringLiteral("SMD/r0805.pff");
        const qint32 x = coordinate(800000), y = coordinate(450000);
        c->anchorpoint = QPoint(x, y);
        view->components.append(c);
        for (int p = 0; p < 4; ++p) {
            auto *pad = new object_data(kind_pad);
            pad->layer = layer_copper_top;
            pad->layerto = layer_copper_bottom;
            pad->node1 = node_at(view, x + p * 5000, y);
            pad->node1->owner = pad;
            pad->node1->net = i % 500;
            pad->number = p + 1;
            pad->width = pad->height = 5511;
            pad->drill = 3149;
            add(pad, c);
            ends.append(pad->node1);
        }
        auto *silk = new object_data(kind_rectangle);
        silk->layer = silk->layerto = layer_silk_top;
        silk->point1 = QPoint(x - 3000, y - 4000);
        silk->width = 21000;
        silk->height = 8000;
        silk->penwidth = 500;
        add(silk, c);
    }
    for (int i = 0; i < 3000; ++i) {
        auto *via = new object_data(kind_via);
        via->layer = layer_copper_top;
        via->layerto = layer_copper_bottom;
        via->node1 = node_at(view, coordinate(800000), coordinate(450000));
        via->node1->owner = via;
        via->width = via->height = 5511;
        via->drill = 3149;
        add(via, nullptr);
        ends.append(via->node1);
    }
    for (int i = 0; i < 20000; ++i) {
        node_data *a = ends.at(int(random.bounded(ends.size())));
        node_data *b = node_at(view, a->point.x() + coordinate(20000), a->point.y() + coordinate(20000));
        auto *track = new object_data(kind_wire);
        track->layer = track->layerto = random.bounded(2) ? layer_copper_top : layer_copper_bottom;
        track->node1 = a;
        track->node2 = b;
        track->penwidth = 1500;
        a->connected.append(track);
        b->connected.append(track);
        add(track, nullptr);
        ends.append(b);
    }
    std::stable_sort(scene->object_list.begin(), scene->object_list.end(),
                     [](const object_data *x, const object_data *y) { return x->layer > y->layer; });
}

QByteArray read_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

QString value_after(const QStringList &args, const QString &flag)
{
    const int at = args.indexOf(flag);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    // Paths are read before the window moves to its temporary working folder.
    const QString xml_out = value_after(options.extra, QStringLiteral("--xml-out"));
    const QString xml_target = xml_out.isEmpty() ? QString() : QFileInfo(xml_out).absoluteFilePath();
    const QString only = value_after(options.extra, QStringLiteral("--only"));
    auto time_step = [&only](const QString &name, int runs, const std::function<void()> &step,
                             const std::function<void()> &before = {}) {
        if (only.isEmpty() || only == name)
            ::time_step(name, runs, step, before);
    };
    bench_window bench;
    const QString path = bench.project_file(options, QStringLiteral("stored_files.tvn"),
                                            [] { build_board(board_view, board_view->scene); });
    const int runs = options.runs;
    bool ok = true;

    const QByteArray stored = read_bytes(path);
    QByteArray text;
    ok = unpack_stored_bytes(stored, text) && ok;
    if (!xml_target.isEmpty())
        ok = write_bytes(xml_target, text) && ok;
    time_step(QStringLiteral("unpack"), runs, [&] {
        QByteArray unpacked;
        ok = unpack_stored_bytes(read_bytes(path), unpacked) && ok;
    });
    time_step(QStringLiteral("text_checks"), runs, [&] {
        stored_text_refusal refusal;
        ok = check_stored_text(text, refusal) && ok;
    });
    time_step(
        QStringLiteral("read"), runs, [&] { ok = xml_sax_handler().parse_file(path, false) && ok; },
        [&] { bench.close(); });
    // The same read with every line through the XML parser, as a text that
    // is not in the writer's own form is read.
    time_step(
        QStringLiteral("read_xml_parser"), runs,
        [&] {
            xml_sax_handler reader;
            reader.canonical_reading = 0;
            ok = reader.parse_file(path, false) && ok;
        },
        [&] { bench.close(); });
    bool canonical = false;
    time_step(QStringLiteral("canonical_check"), runs,
              [&] { canonical = canonical_line_scanner::whole_text_canonical(text); });
    time_step(
        QStringLiteral("open"), runs, [&] { ok = bench.open(path) && ok; }, [&] { bench.close(); });
    // A step timed alone after open works on the opened project all the same.
    if (!only.isEmpty() && only != QLatin1String("open")) {
        bench.close();
        ok = bench.open(path) && ok;
    }
    const int objects = board_view ? board_view->scene->object_list.size() : 0;
    const QString saved = bench.temp_path(QStringLiteral("saved.tvn"));
    time_step(QStringLiteral("save"), runs, [&] { ok = bench.window()->save_to_file(saved) && ok; });
    // A save after a local edit: a node in the middle of the board's list
    // moved by one unit and back, turn about. The compression goes on from
    // the kept state before the first changed byte.
    int edits = 0;
    auto edit = [&] {
        if (board_view && !board_view->nodes.isEmpty())
            board_view->nodes.at(board_view->nodes.size() / 2)->point += QPoint(edits++ % 2 ? -1 : 1, 0);
    };
    // Timed alone, the step starts from a save of its own.
    if (!QFileInfo::exists(saved))
        ok = bench.window()->save_to_file(saved) && ok;
    QByteArray before_edit;
    if (QFileInfo::exists(saved))
        ok = unpack_stored_bytes(read_bytes(saved), before_edit) && ok;
    time_step(
        QStringLiteral("save_after_edit"), runs, [&] { ok = bench.window()->save_to_file(saved) && ok; }, edit);
    QByteArray after_edit;
    if (QFileInfo::exists(saved))
        ok = unpack_stored_bytes(read_bytes(saved), after_edit) && ok;
    const qint64 changed_at =
        std::mismatch(before_edit.cbegin(), before_edit.cend(), after_edit.cbegin(), after_edit.cend()).first
        - before_edit.cbegin();
    // The part of the save the stored format fixes: zlib at its default level.
    time_step(QStringLiteral("save_compression"), runs, [&] { ok = !compress_stored_text(text).isEmpty() && ok; });
    // The end of the save that keeps the old file safe (a temporary file,
    // flushed, synced to the disk and renamed over the old one), beside a
    // plain write of the same bytes.
    const QByteArray packed = pack_stored_text(text);
    const QString committed = bench.temp_path(QStringLiteral("committed.tvn"));
    time_step(QStringLiteral("save_commit"), runs, [&] {
        replacing_file file(committed);
        QString reason;
        ok = file.open(QIODevice::WriteOnly) && write_and_commit_file(file, packed, reason) && ok;
    });
    time_step(QStringLiteral("save_plain_write"), runs, [&] {
        QFile file(committed);
        ok = file.open(QIODevice::WriteOnly) && file.write(packed) == packed.size() && ok;
    });

    // Without its step the look at the text was not made: nothing is said.
    if (only.isEmpty() || only == QLatin1String("canonical_check"))
        print_note(canonical ? QStringLiteral("the text is in the writer's own form")
                             : QStringLiteral("the text is not in the writer's own form: read by the XML parser"));
    print_note(QStringLiteral("objects on the board: %1; XML text %2 bytes, stored file %3 bytes, saved %4 bytes")
                   .arg(objects)
                   .arg(text.size())
                   .arg(stored.size())
                   .arg(QFileInfo(saved).size()));
    print_note(QStringLiteral("the edit of save_after_edit changes the text from byte %1 (%2 %)")
                   .arg(changed_at)
                   .arg(before_edit.isEmpty() ? 0 : 100 * changed_at / before_edit.size()));
    print_peak_rss();
    if (!ok || bench.boxes_answered() > 0)
        std::fprintf(stderr, "a step failed\n");
    return ok ? 0 : 1;
}
