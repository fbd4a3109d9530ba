#include "hostile_chain.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTextEdit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/stored/stored_file.h"
#include "editors/win_xml_editor.h"
#include "hostile_form.h"
#include "hostile_kinds.h"
#include "hostile_measure.h"
#include "hostile_user_steps.h"
#include "shell/win_main.h"

// Under callgrind, ARDVIN_PROFILE_STEP=NAME collects that step alone, as in
// the other benchmarks.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace hostile {
namespace {

// The largest resident set since the last reset, in MiB; the reset makes
// the peak of the next step its own (Linux: clear_refs 5).
class step_peak {
public:
    void reset()
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        own = refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    }
    double mib() const
    {
        if (!own)
            return peak_rss_mib();
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return peak_rss_mib();
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
        return peak_rss_mib();
    }

private:
    bool own = false;
};

// Under `perf record -D -1 --control fifo:CTL,ACK`, ARDVIN_PERF_CONTROL=CTL,ACK
// lets the profiled step alone be sampled: the command is written to CTL and
// its answer awaited on ACK.
void perf_control(const char *command)
{
    const QStringList fifos = qEnvironmentVariable("ARDVIN_PERF_CONTROL").split(QLatin1Char(','));
    if (fifos.size() != 2)
        return;
    QFile control(fifos.at(0)), ack(fifos.at(1));
    if (!control.open(QIODevice::WriteOnly) || !ack.open(QIODevice::ReadOnly))
        return;
    control.write(QByteArray(command) + '\n');
    control.flush();
    ack.readLine(16);
}

class cell_steps {
public:
    cell_steps(const QString &cell, const QStringList &left_out, int step_limit_s)
        : cell(cell), left_out(left_out), step_limit_s(step_limit_s)
    {
    }

    // Runs the step once and prints its lines; a step left out is skipped
    // without a line.
    outcome run(const char *step, const std::function<outcome()> &body)
    {
        if (left_out.contains(QLatin1String(step)))
            return outcome::skipped;
        limit_processor_time();
        std::printf("start %s %s\n", qPrintable(cell), step);
        std::fflush(stdout);
        peak.reset();
        const bool profiled = qEnvironmentVariable("ARDVIN_PROFILE_STEP") == QLatin1String(step);
        if (profiled) {
            CALLGRIND_TOGGLE_COLLECT;
            perf_control("enable");
        }
        QElapsedTimer wall;
        wall.start();
        const double cpu_from = cpu_ms();
        const outcome result = body();
        const double cpu = cpu_ms() - cpu_from;
        const double wall_ms = wall.nsecsElapsed() / 1e6;
        if (profiled) {
            perf_control("disable");
            CALLGRIND_TOGGLE_COLLECT;
        }
        last_peak = peak.mib();
        print(step, result, cpu, wall_ms);
        return result;
    }
    // A line for a part of the step before, measured by the step itself,
    // with that step's peak.
    void print(const char *step, outcome result, double cpu, double wall_ms) const
    {
        static const char *const names[] = {"ok", "refused", "skipped"};
        std::printf("cell %s %s %s cpu_ms %.1f wall_ms %.1f peak_mib %.1f\n", qPrintable(cell), step,
                    names[int(result)], cpu, wall_ms, last_peak);
        std::fflush(stdout);
    }
    void skip(const char *step)
    {
        run(step, [] { return outcome::skipped; });
    }

private:
    // The processor time the next step may take, past which the system
    // ends the process (SIGXCPU): the step that started last is the one
    // that hung.
    void limit_processor_time() const
    {
        if (step_limit_s <= 0)
            return;
        rlimit limit{};
        if (getrlimit(RLIMIT_CPU, &limit) != 0)
            return;
        limit.rlim_cur = rlim_t(std::ceil(cpu_ms() / 1000)) + rlim_t(step_limit_s);
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max)
            limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_CPU, &limit);
    }

    QString cell;
    QStringList left_out;
    int step_limit_s;
    step_peak peak;
    double last_peak = 0;
};

}  // namespace

int run_cell(const kind &k, int scale, form f, bool check_form, const QStringList &left_out, int step_limit_s)
{
    bench_window bench;
    win_main *window = bench.window();
    const int count = k.base * scale;
    const QString cell = QStringLiteral("%1 x%2 %3")
                             .arg(QLatin1String(k.name))
                             .arg(scale)
                             .arg(f == form::writer ? QStringLiteral("writer") : QStringLiteral("loose"));
    const QString path = bench.temp_path(QStringLiteral("hostile.tvn"));
    QByteArray bytes;
    {
        QByteArray text = k.make(count);
        const qint64 text_size = text.size();
        // Only a text of markup has another form; other bytes stay as they are.
        if (f == form::loose && k.packed) {
            QByteArray loose = loose_form(text);
            QString why;
            if (check_form && !same_document(text, loose, why))
                fail(cell + QStringLiteral(": the loose form is another document: ") + why);
            text.swap(loose);
        }
        bytes = k.packed ? pack_stored_text(text) : text;
        print_note(QStringLiteral("%1: %2 %3, file of %4 bytes (%5 bytes of text, %6 in this form)")
                       .arg(cell)
                       .arg(count)
                       .arg(QLatin1String(k.what))
                       .arg(bytes.size())
                       .arg(text_size)
                       .arg(text.size()));
    }
    if (!write_bytes(path, bytes))
        fail(QStringLiteral("cannot write ") + path);
    // The generated text is not the program's: none of it stays in memory
    // but what the kind's own step needs.
    if (!has_own_step(k))
        bytes = QByteArray();

    cell_steps steps(cell, left_out, step_limit_s);
    const bool opened = steps.run("open", [&] {
        const bool ok = bench.open(path);
        QCoreApplication::processEvents();
        return said(ok);
    }) == outcome::ok;
    if (opened) {
        slowest_tab slowest;
        if (steps.run("tabs", [&] { return show_every_tab(window, cell, slowest); }) == outcome::ok)
            steps.print("tab_max", outcome::ok, slowest.cpu, slowest.wall);
    } else {
        steps.skip("tabs");
    }
    const QString saved = bench.temp_path(QStringLiteral("saved.tvn"));
    bool was_saved = false;
    if (opened)
        was_saved = steps.run("save", [&] { return said(window->save_to_file(saved)); }) == outcome::ok;
    else
        steps.skip("save");
    bool reopened = false;
    if (was_saved) {
        bench.close();
        reopened = steps.run("reopen", [&] {
            const bool ok = bench.open(saved);
            QCoreApplication::processEvents();
            return said(ok);
        }) == outcome::ok;
    } else {
        steps.skip("reopen");
    }
    // The board's steps on what was opened last.
    const bool on_board = (reopened || opened) && show_board_tab(window);
    if (on_board) {
        myGraphicsView *board = board_view;
        steps.run("netlist", [] {
            run_update_netlist();
            QCoreApplication::processEvents();
            return outcome::ok;
        });
        // Undone, so that the later steps take the board of the file.
        board->undo_stack.undo();
        board->undo_stack.clear();
        QCoreApplication::processEvents();
        steps.run("drc", [&] { return run_insulation_check(window); });
        steps.run("gerber", [&] { return write_gerber(window, bench.temp_path(QStringLiteral("gerber"))); });
        steps.run("drill", [&] { return write_drill(window, bench.temp_path(QStringLiteral("drill"))); });
    } else {
        for (const char *step : {"netlist", "drc", "gerber", "drill"})
            steps.skip(step);
    }
    // The XML editor on the saved file, or on the file itself where none was saved.
    std::unique_ptr<win_xml_editor> editor = make_xml_editor();
    const QString edited = was_saved ? saved : path;
    const bool in_editor = steps.run("xml_open", [&] {
        const bool ok = editor->open_path(edited, 1);
        QCoreApplication::processEvents();
        return said(ok);
    }) == outcome::ok;
    if (in_editor)
        steps.run("xml_save", [&] { return said(editor->file_save()); });
    else
        steps.skip("xml_save");
    editor->edit->document()->setModified(false);
    editor.reset();
    if (has_own_step(k))
        steps.run("own", [&] { return own_step(k, bench, bytes, count); });
    print_note(QStringLiteral("%1: boxes answered %2").arg(cell).arg(bench.boxes_answered()));
    print_peak_rss();
    return 0;
}

}  // namespace hostile
