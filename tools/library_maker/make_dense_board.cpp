// make_dense_board [--seed N] [--scale S] [--ground-by-planes] [--library FOLDER] --out FILE
// Writes the generated dense board project for the seed (default 1) to
// FILE, at the scale (default 1, about 2000 footprints), from the starter
// library (default: the source tree's Library/), and prints what it drew
// and how long it took. With --ground-by-planes the ground net is left to
// its planes: no lanes, drops or spines, its pads in many copper groups.

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>

#include "tools/library_maker/dense_board.h"
#include "tools/library_maker/library_files.h"

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a generated dense board project."));
    parser.addHelpOption();
    const QCommandLineOption seed_option(QStringLiteral("seed"), QStringLiteral("The seed (default 1)."),
                                         QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption scale_option(QStringLiteral("scale"),
                                          QStringLiteral("The size against the full board, 0.01 to 20 (default 1)."),
                                          QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption library_option(QStringLiteral("library"),
                                            QStringLiteral("The starter library folder (holding SDT and PCB)."),
                                            QStringLiteral("FOLDER"), QStringLiteral(ARDVIN_LIBRARY_DIR));
    const QCommandLineOption out_option(QStringLiteral("out"), QStringLiteral("The project file to write."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption planes_option(
        QStringLiteral("ground-by-planes"),
        QStringLiteral("Leave the ground net to its planes: no ground lanes, drops or spines."));
    parser.addOptions({seed_option, scale_option, planes_option, library_option, out_option});
    parser.process(app);
    QTextStream err(stderr);
    bool seed_ok = false, scale_ok = false;
    const quint32 seed = parser.value(seed_option).toUInt(&seed_ok);
    const double scale = parser.value(scale_option).toDouble(&scale_ok);
    if (!parser.isSet(out_option) || !seed_ok || !scale_ok || !parser.positionalArguments().isEmpty()) {
        err << "usage: make_dense_board [--seed N] [--scale S] [--ground-by-planes] [--library FOLDER] --out FILE\n";
        return 2;
    }
    prepare_library_writing();
    QString error;
    dense_board_figures f;
    QElapsedTimer timer;
    timer.start();
    const dense_ground ground = parser.isSet(planes_option) ? dense_ground::by_planes : dense_ground::routed;
    if (!write_dense_board(parser.value(library_option), seed, scale, parser.value(out_option), &error, &f, ground)) {
        err << "make_dense_board: " << error << '\n';
        return 1;
    }
    QTextStream out(stdout);
    out << parser.value(out_option) << ": seed " << seed << ", scale " << scale << ", " << f.footprints
        << " footprints, " << f.pads << " pads, " << f.tracks << " tracks, " << f.vias << " vias, " << f.nets
        << " nets (ground " << f.ground_pads << " pads), " << f.sheets << " sheets, " << f.channels << " channels of "
        << f.lanes << " lanes, " << f.planes << " planes, " << QString::number(f.width_mm, 'f', 1) << " x "
        << QString::number(f.height_mm, 'f', 1) << " mm, written in " << timer.elapsed() << " ms\n";
    return 0;
}
