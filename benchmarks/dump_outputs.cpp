// The files a user gets from a project, for comparing two builds: each
// project given is opened as File > Open opens it, saved again, and the
// Gerber files of every layer of its board and its drill files are written
// as their writers make them (a board whose planes are only sketched filled
// first, as the Gerber dialog fills it), all into a folder of the project's name under
// OUTDIR (the saved file also as its XML text, saved.xml). Two builds' folders are then compared with diff -r.
//   dump_outputs OUTDIR FILE...
// A file that is not read gets a folder holding only "not-read"; a sketched
// board the Gerber dialog writes nothing of (its pads' nets differ from the
// netlist) gets "planes-not-filled" and no Gerber files.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "bench_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/static_tables.h"
#include "design/stored/stored_file.h"
#include "outputs/gerber_writer.h"
#include "outputs/win_gerber.h"
#include "shell/win_main.h"

namespace {

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void dump_project(bench_window &bench, const QString &path, const QString &out)
{
    QDir().mkpath(out);
    if (!bench.open(path)) {
        write_bytes(out + QStringLiteral("/not-read"), QByteArray());
        std::fprintf(stderr, "%s: not read\n", qPrintable(path));
        return;
    }
    const QString saved = out + QStringLiteral("/saved.tvn");
    if (!bench.window()->save_to_file(saved))
        std::fprintf(stderr, "%s: not saved\n", qPrintable(path));
    // The saved text as XML, for a readable difference.
    QFile file(saved);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly) && unpack_stored_bytes(file.readAll(), text))
        write_bytes(out + QStringLiteral("/saved.xml"), text);
    if (board_view) {
        const current_document_guard board(board_view, board_view->scene);
        const QList<object_data *> &objects = board_view->scene->object_list;
        QString error;
        // Sketched planes are filled first, as the Gerber dialog fills
        // them; a board it would write nothing of gets no Gerber files.
        QList<int> layers;
        for (int layer = layer_board; layer <= layer_help; ++layer)
            layers.append(layer);
        QHash<const object_data *, QVector<QPoint>> hatches;
        QStringList without_copper;
        QList<output_file> files;
        if (win_gerber::sketched_plane_hatches(layers, gerber_options(), hatches, without_copper))
            files = bench_gerber_files(objects, out, error, &hatches);
        else
            write_bytes(out + QStringLiteral("/planes-not-filled"), QByteArray());
        files += bench_drill_files(objects, out, error);
        for (const output_file &f : files)
            write_bytes(f.path, f.bytes);
        if (!error.isEmpty())
            write_bytes(out + QStringLiteral("/error"), error.toUtf8());
    }
    bench.close();
}

}  // namespace

int main(int argc, char *argv[])
{
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: dump_outputs OUTDIR FILE...\n");
        return 2;
    }
    // The paths as given, before the window's working folder is its own.
    const QString outdir = QFileInfo(args.first()).absoluteFilePath();
    QStringList files;
    for (const QString &f : args.mid(1))
        files.append(QFileInfo(f).absoluteFilePath());
    bench_window bench;
    for (const QString &f : files)
        dump_project(bench, f, outdir + QLatin1Char('/') + QFileInfo(f).completeBaseName());
    return 0;
}
