/*
 * Runs the shared part of a benchmark: it reads the command line, prepares a hidden main window in
 * temporary folders, gets a project into it and prints timings. The options are parsed first, then
 * the platform is chosen, QApplication made and bench_window constructed, since the window needs
 * the application. project_file answers either the named project or a built-in board saved through
 * the window, and open_board loads that path and shows it at a fixed size. The board helpers write
 * straight into the global board_view, so they work only while a board is open. Results go to
 * standard output and are flushed line by line; errors go to standard error.
 */
#include "bench_support.h"

#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "dialogs/init_resources.h"
#include "outputs/drill_writer.h"
#include "outputs/gerber_writer.h"
#include "outputs/output_files.h"
#include "shell/app_state.h"
#include "shell/win_main.h"

// Under callgrind, ARDVIN_PROFILE_STEP=NAME collects the timed runs of that
// step alone; NAME,NAME,... collects each of those steps and writes each
// step's counts to a profile of its own, named after the step. Elsewhere
// the requests do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

// Unset gives an empty list, and empty parts are dropped: "read,,save" names two steps.
QStringList profiled_steps()
{
    return qEnvironmentVariable("ARDVIN_PROFILE_STEP").split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Never returns, and the parser relies on that: it goes on to use the value or next argument
// without another check. Exits with 0 for --help and 2 for an error.
[[noreturn]] void usage(const char *program, const QString &error)
{
    if (!error.isEmpty())
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(error));
    std::fprintf(stderr,
                 "usage: %s [--project FILE] [--runs N] [--write-built-in FILE]\n"
                 "  --project FILE  measure the project file (default: the built-in board)\n"
                 "  --runs N        timed runs of every step (default 5)\n"
                 "  --write-built-in FILE  write the built-in project to FILE and stop\n",
                 program);
    std::exit(error.isEmpty() ? 0 : 2);
}

}  // namespace

bench_options parse_bench_options(int argc, char **argv)
{
    bench_options options;
    for (int i = 1; i < argc; ++i) {
        QString arg = QString::fromLocal8Bit(argv[i]);
        QString value;
        const int equals = arg.indexOf(QLatin1Char('='));
        const bool ours = arg.startsWith(QLatin1String("--project")) || arg.startsWith(QLatin1String("--runs"))
                          || arg.startsWith(QLatin1String("--write-built-in"));
        // "--runs=3" is split into the name and "3". An argument of the benchmark's own, such as
        // "--only=open", is not split and reaches extra whole.
        if (ours && equals > 0) {
            value = arg.mid(equals + 1);
            arg = arg.left(equals);
        } else if (arg == QLatin1String("--project") || arg == QLatin1String("--runs")
                   || arg == QLatin1String("--write-built-in")) {
            if (i + 1 >= argc)
                usage(argv[0], arg + QStringLiteral(" needs a value"));
            value = QString::fromLocal8Bit(argv[++i]);
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            usage(argv[0], QString());
        } else if (arg == QLatin1String("--project")) {
            if (value.isEmpty() || !QFileInfo(value).isFile())
                usage(argv[0], QStringLiteral("no such file: ") + value);
            // Made absolute here because bench_window later changes the working folder, which
            // would break a relative path.
            options.project = QFileInfo(value).absoluteFilePath();
        } else if (arg == QLatin1String("--write-built-in")) {
            if (value.isEmpty())
                usage(argv[0], QStringLiteral("--write-built-in needs a file"));
            options.write_to = QFileInfo(value).absoluteFilePath();
        } else if (arg == QLatin1String("--runs")) {
            // Both "x" and "0" are refused, so time_step has at least one run to report.
            bool ok = false;
            options.runs = value.toInt(&ok);
            if (!ok || options.runs < 1)
                usage(argv[0], QStringLiteral("--runs takes a count of 1 or more"));
        } else {
            options.extra.append(arg);
        }
    }
    return options;
}

void print_step(const QString &name, const QVector<double> &ms)
{
    if (ms.isEmpty())
        return;
    // Sorts a copy; the caller keeps its times in the order of the runs.
    QVector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const int n = sorted.size();
    // An even count takes the mean of the middle two: 1, 2, 3, 10 gives 2.5. Five runs take the
    // third value.
    const double median = n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2;
    std::printf("step %s median_ms %.2f min_ms %.2f runs %d\n", qPrintable(name), median, sorted.first(), n);
    std::fflush(stdout);
}

// An empty before or after is skipped. Both run outside the clock and the profile, so a step can
// be prepared and reset without changing its figures.
QVector<double> time_step(const QString &name, int runs, const std::function<void()> &step,
                          const std::function<void()> &before, const std::function<void()> &after)
{
    QVector<double> ms;
    ms.reserve(runs);
    for (int run = 0; run < runs; ++run) {
        if (before)
            before();
        QElapsedTimer clock;
        // Looked up before the clock starts, so that reading the environment is not part of the
        // time.
        const bool profiled = profiled_steps().contains(name);
        if (profiled)
            CALLGRIND_TOGGLE_COLLECT;
        clock.start();
        step();
        // Nanoseconds to milliseconds: 2,500,000 becomes 2.5.
        ms.append(clock.nsecsElapsed() / 1e6);
        if (profiled)
            CALLGRIND_TOGGLE_COLLECT;
        if (after)
            after();
    }
    // With several steps named, each gets its own dump, and dumping resets the counters for the
    // next. A single step is left to the profile callgrind writes at exit.
    if (profiled_steps().size() > 1 && profiled_steps().contains(name))
        CALLGRIND_DUMP_STATS_AT(qPrintable(name));
    print_step(name, ms);
    return ms;
}

double peak_rss_mib()
{
    // For example, 204,800 KiB is answered as 200.0.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the maximum resident set in KiB.
    return usage.ru_maxrss / 1024.0;
}

void print_peak_rss()
{
    std::printf("peak_rss_mib %.1f\n", peak_rss_mib());
    std::fflush(stdout);
}

void print_note(const QString &text)
{
    std::printf("# %s\n", qPrintable(text));
    std::fflush(stdout);
}

void use_offscreen_platform_by_default()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bench_window::bench_window() : old_cwd(QDir::currentPath())
{
    // Must come before any QSettings object is made, as setPath does not affect existing ones. The
    // user's own settings stay untouched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    QDir::setCurrent(dir.path());
    init_resources();
    program_version = QStringLiteral("1.4.5");
    init_static_tables();
    const QString source = QStringLiteral(ARDVIN_SOURCE_DIR);
    symbol_library_dir = source + QStringLiteral("/Library/SDT");
    footprint_library_dir = source + QStringLiteral("/Library/PCB");
    vector_font_dir = source + QStringLiteral("/Internal_Vector_Font");
    main = std::make_unique<win_main>(nullptr);
    main_window = main.get();
    // The window is laid out and counts as visible to Qt, yet is not put on a screen.
    main->setAttribute(Qt::WA_DontShowOnScreen);
    main->show();
    // A modal box runs its own event loop, in which this timer still fires. As a child of the
    // window it is deleted along with it.
    box_watch = new QTimer(main.get());
    box_watch->setInterval(20);
    QObject::connect(box_watch, &QTimer::timeout, [this] { answer_boxes(); });
    box_watch->start();
    QCoreApplication::processEvents();
}

// Documents close while the window still exists, and the settings store goes after the window. The
// working folder is restored before the temporary folder, a member, is removed.
bench_window::~bench_window()
{
    close();
    main.reset();
    main_window = nullptr;
    delete settings_store;
    settings_store = nullptr;
    QDir::setCurrent(old_cwd);
}

// Handles one modal window per tick. One that stays up is met, and counted, again at the next
// tick.
void bench_window::answer_boxes()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    ++answered;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        std::fprintf(stderr, "box answered: %s\n", qPrintable(box->text()));
        if (QAbstractButton *escape = box->escapeButton()) {
            escape->click();
            return;
        }
    } else {
        std::fprintf(stderr, "window closed: %s\n", qPrintable(modal->windowTitle()));
    }
    // Also reached by a message box that has no escape button.
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

QString bench_window::temp_path(const QString &name) const
{
    return dir.filePath(name);
}

bool bench_window::open(const QString &path)
{
    return main->open_file(path);
}

void bench_window::close()
{
    if (main) {
        // Marked as saved first, so that closing raises no question about changes.
        main->mark_all_saved();
        close_all_documents();
    }
}

QString bench_window::write_project(const QString &name, const std::function<void()> &build)
{
    close();
    main->file_new_prj();
    if (!board_view)
        return QString();
    {
        // The inner block ends the guard before the project is saved and closed.
        const current_document_guard board(board_view, board_view->scene);
        build();
    }
    const QString path = temp_path(name);
    const bool written = main->save_to_file(path);
    close();
    return written ? path : QString();
}

QString bench_window::project_file(const bench_options &options, const QString &name,
                                   const std::function<void()> &build)
{
    // With --write-built-in the built-in board is written even if --project was given too.
    if (!options.project.isEmpty() && options.write_to.isEmpty())
        return options.project;
    const QString path = write_project(name, build);
    if (path.isEmpty()) {
        std::fprintf(stderr, "the built-in board could not be written\n");
        std::exit(1);
    }
    if (!options.write_to.isEmpty()) {
        // QFile::copy does not overwrite, so an older file has to go first.
        QFile::remove(options.write_to);
        const bool copied = QFile::copy(path, options.write_to);
        std::printf("%s %s\n", copied ? "written:" : "not written:", qPrintable(options.write_to));
        std::fflush(stdout);
        std::exit(copied ? 0 : 1);
    }
    return path;
}

myGraphicsView *bench_window::show_board(const QSize &viewport)
{
    myGraphicsView *board = board_view;
    if (!board)
        return nullptr;
    if (main->tab_widget) {
        const int index = main->tab_widget->indexOf(board);
        if (index >= 0)
            main->change_document(index);
    }
    // Without frame and scroll bars the viewport takes the view's whole area.
    board->setFrameShape(QFrame::NoFrame);
    board->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    board->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window grows by what the view lacks.
    for (int round = 0; round < 3 && board->viewport()->size() != viewport; ++round) {
        const QSize lack = viewport - board->viewport()->size();
        main->resize(main->size() + lack);
        QCoreApplication::processEvents();
    }
    return board;
}

myGraphicsView *bench_window::open_board(const QString &path)
{
    myGraphicsView *view = open(path) ? show_board() : nullptr;
    if (!view)
        std::fprintf(stderr, "cannot open a board in %s\n", qPrintable(path));
    return view;
}

node_data *board_node_at(qint32 x, qint32 y)
{
    auto *n = new node_data;
    n->point = QPoint(x, y);
    board_view->nodes.append(n);
    return n;
}

// The node and all fields are set before update_geometry, and the pad enters the scene last.
void add_board_pad(quint8 kind, qint32 x, qint32 y, qint32 w, qint32 h, quint8 shape, quint8 from, quint8 to)
{
    auto *pad = new object_data(kind);
    pad->node1 = board_node_at(x, y);
    pad->node1->owner = pad;
    pad->width = w;
    pad->height = h;
    pad->drill = w / 2;
    pad->shape = shape;
    pad->layer = from;
    pad->layerto = to;
    pad->update_geometry();
    board_view->scene->insert_object(pad);
}

void add_random_board_copper(QRandomGenerator &random, int tracks, int pads, int vias)
{
    auto coordinate = [&random](qint32 half) { return qint32(random.bounded(2 * half)) - half; };
    for (int i = 0; i < tracks; ++i) {
        const qint32 x = coordinate(800000), y = coordinate(450000);
        const bool horizontal = random.bounded(2) == 0;
        // From 2000 to 31999 units.
        const qint32 length = 2000 + qint32(random.bounded(30000));
        node_data *a = board_node_at(x, y);
        // A diagonal track goes half the length along both axes: 10000 gives an offset of (5000,
        // 5000).
        node_data *b = board_node_at(horizontal ? x + length : x + length / 2, horizontal ? y : y + length / 2);
        auto *track = new object_data(kind_wire);
        track->node1 = a;
        track->node2 = b;
        track->penwidth = 1500;
        track->layer = track->layerto = random.bounded(2) ? layer_copper_top : layer_copper_bottom;
        a->connected.append(track);
        b->connected.append(track);
        track->update_geometry();
        board_view->scene->insert_object(track);
    }
    // Shapes cycle through 0, 1 and 2. Every fourth pad, starting with the first, is on the top
    // side only; the others reach through to the bottom.
    for (int i = 0; i < pads; ++i)
        add_board_pad(kind_pad, coordinate(800000), coordinate(450000), 6000, 4000, quint8(i % 3), layer_copper_top,
                      i % 4 ? layer_copper_bottom : layer_copper_top);
    for (int i = 0; i < vias; ++i)
        add_board_pad(kind_via, coordinate(800000), coordinate(450000), 3000, 3000, 0, layer_copper_top,
                      layer_copper_bottom);
}

// Needs an open sheet as well as a board. The part and the footprint match by ident and idstamp;
// only the footprint is answered, still without pads.
myComponent *add_linked_footprint(const QString &ident, qint32 idstamp)
{
    auto *part = new myComponent;
    part->ident = ident;
    part->idstamp = idstamp;
    part->partcount = part->part = 1;
    sheet_views.first()->components.append(part);
    auto *fp = new myComponent;
    fp->ident = ident;
    fp->idstamp = idstamp;
    board_view->components.append(fp);
    return fp;
}

QList<output_file> bench_gerber_files(const QList<object_data *> &objects, const QString &folder, QString &error,
                                      const QHash<const object_data *, QVector<QPoint>> *plane_hatches)
{
    QList<output_file> files;
    gerber_options options;
    options.version = program_version;
    options.plane_hatches = plane_hatches;
    // Both end layers are included, and all files share the one error string.
    for (int layer = layer_board; layer <= layer_help; ++layer)
        files.append(
            {folder + QStringLiteral("/b_%1.gbr").arg(layer), gerber_layer_file(objects, layer, options, error)});
    return files;
}

QList<output_file> bench_drill_files(const QList<object_data *> &objects, const QString &folder, QString &error)
{
    QList<output_file> files;
    // A pair packs two layers into one number: 258 is layer 1 (258 / 256) to layer 2 (258 % 256),
    // and its file is b_258.drl.
    for (int pair : drill_layer_pairs(objects, false))
        files.append({folder + QStringLiteral("/b_%1.drl").arg(pair),
                      drill_file(objects, pair / 256, pair % 256, false, error)});
    return files;
}
