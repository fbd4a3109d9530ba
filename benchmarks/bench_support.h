#pragma once
// What every benchmark shares: its command line (--project FILE, --runs N),
// the timing of its steps with one line each,
//   step <name> median_ms <x> min_ms <y> runs <n>
// and the closing line "peak_rss_mib <z>"; and the main window built
// off-screen in a temporary settings store and working folder, into which a
// project is opened exactly as File > Open does. A benchmark's built-in board
// is built in a new project of that window, written through the project's
// writer to a temporary file and opened from there like any other file.

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <memory>

#include "outputs/output_files.h"

class QRandomGenerator;
struct object_data;
class myComponent;
struct node_data;

class QTimer;
class myGraphicsView;
class win_main;

struct bench_options {
    QString project;    // empty: the benchmark's built-in board
    QString write_to;   // --write-built-in FILE: the built-in project is written there
    int runs = 5;       // timed runs of every step
    QStringList extra;  // the arguments the benchmark reads itself
};

// Reads --project FILE, --runs N and --write-built-in FILE (also with "=");
// the other arguments are left in extra. Prints the usage and exits on a bad
// value or --help.
bench_options parse_bench_options(int argc, char **argv);

// Times step once per run, before and after (untimed) around each run,
// prints the step's line and answers the times in milliseconds.
QVector<double> time_step(const QString &name, int runs, const std::function<void()> &step,
                          const std::function<void()> &before = {}, const std::function<void()> &after = {});
// The line of a step timed by its caller.
void print_step(const QString &name, const QVector<double> &ms);
// The largest resident set of the process so far, in MiB, and its line
// "peak_rss_mib <z>".
double peak_rss_mib();
void print_peak_rss();
// A line of information about the board measured, "# " in front.
void print_note(const QString &text);

// Built-in boards: a node of the open board at (x, y), and a pad or via on
// its own new node, the drill half its width, put into the board's scene.
node_data *board_node_at(qint32 x, qint32 y);
void add_board_pad(quint8 kind, qint32 x, qint32 y, qint32 w, qint32 h, quint8 shape, quint8 from, quint8 to);

// Random straight tracks (1500 wide, on either copper side), then pads
// (shapes and sides by turns) and vias, on 16 x 9 inches about (0, 0).
void add_random_board_copper(QRandomGenerator &random, int tracks, int pads, int vias);
// A footprint on the board with its component on the first sheet, both
// named ident with the idstamp, so that its pads keep their nets.
myComponent *add_linked_footprint(const QString &ident, qint32 idstamp);

// The texts of the Gerber files of every layer of a board, and of its drill
// files, named as in folder (not written).
QList<output_file> bench_gerber_files(const QList<object_data *> &objects, const QString &folder, QString &error,
                                      const QHash<const object_data *, QVector<QPoint>> *plane_hatches = nullptr);
QList<output_file> bench_drill_files(const QList<object_data *> &objects, const QString &folder, QString &error);

// Fills QT_QPA_PLATFORM with offscreen unless the caller chose a platform;
// call before the QApplication is made.
void use_offscreen_platform_by_default();

// The main window off-screen in temporary settings and working folders, with
// the source tree's stroke font and part libraries. A modal box that comes
// up while it lives (a failed read or write, a clearance question) is
// printed to standard error and answered with its escape button, so that a
// benchmark never waits for a user.
class bench_window {
public:
    bench_window();
    ~bench_window();
    bench_window(const bench_window &) = delete;
    bench_window &operator=(const bench_window &) = delete;

    win_main *window() const { return main.get(); }
    // A path in the temporary folder.
    QString temp_path(const QString &name) const;
    // The boxes answered so far.
    int boxes_answered() const { return answered; }

    // Opens the file as File > Open does (read, component links, nets); the
    // board's ratsnest is built by its first paint. False when it was not read.
    bool open(const QString &path);
    // Closes the open file without a question.
    void close();
    // A new project (sheet, board, Info), build called with the board as the
    // current document, written to a temporary file through the window's save;
    // the file is closed again and its path answered (empty on failure).
    QString write_project(const QString &name, const std::function<void()> &build);
    // The file the options name, or the built-in board written by build.
    // With write_to set the built-in project is copied there and the
    // program ends.
    QString project_file(const bench_options &options, const QString &name, const std::function<void()> &build);

    // The project's board, shown in the window's tab and current; its
    // viewport resized to the size. None when the project has no board.
    myGraphicsView *show_board(const QSize &viewport = QSize(1920, 1080));
    // Opens the file and shows its board; none, with a line on standard
    // error, when the file was not read or holds no board.
    myGraphicsView *open_board(const QString &path);

private:
    void answer_boxes();

    QTemporaryDir dir;
    QString old_cwd;
    std::unique_ptr<win_main> main;
    QTimer *box_watch = nullptr;
    int answered = 0;
};
