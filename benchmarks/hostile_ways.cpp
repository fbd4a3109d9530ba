/*
 * Runs one kind at one scale in a fresh bench window and prints its timings, a summary and the
 * peak memory. The content is made once, packed if the kind asks for it, and for most ways written
 * to a file; the switch then chooses what is timed and what is done before and after each run,
 * outside the processor time. Some ways open the file inside the timed step, others have it open
 * beforehand. A refusal by the program is a result, carried in ok to the summary, while a failed
 * preparation ends the process through fail.
 */
#include "hostile_ways.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <memory>

#include "bench_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/program/program_state.h"
#include "design/records/object_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_limits.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_add_component.h"
#include "editors/win_xml_editor.h"
#include "hostile_kinds.h"
#include "hostile_measure.h"
#include "shell/win_main.h"

namespace hostile {
namespace {

// Expects the project to be open already. The board steps are left out where there is no board,
// but the save is timed either way. The edits add a via and can leave a node moved, so they follow
// the check, the outputs and the netlist, and the save writes the board with these changes.
void time_after_open(bench_window &bench, const QString &step, int runs, bool &ok)
{
    if (myGraphicsView *board = board_view) {
        const current_document_guard on_board(board, board->scene);
        // 0.2 mm for all three clearances.
        const qint32 clearance = qRound(0.2 * 100000 / 25.4);
        // Connectivity is updated inside the step, so the figure covers it together with the
        // check.
        time_cpu_step(step + QStringLiteral("_check"), runs, [clearance] {
            const working_clearance_scope clearances(clearance, clearance, clearance);
            update_board_connectivity();
            insulation_check_all();
        });
        const QString folder = bench.temp_path(QStringLiteral("outputs"));
        QDir().mkpath(folder);
        QString error;
        qint64 bytes = 0;
        time_cpu_step(step + QStringLiteral("_gerber"), runs, [&] {
            // Reset in each run, so that the note gives the bytes of one run and not their sum.
            bytes = 0;
            for (const output_file &f : bench_gerber_files(board->scene->object_list, folder, error)
                                            + bench_drill_files(board->scene->object_list, folder, error))
                bytes += f.bytes.size();
        });
        print_note(QStringLiteral("%1: Gerber and drill files of %2 bytes").arg(step).arg(bytes));
        // The error text is shared by all runs; one left in it turns the result to refused.
        ok = error.isEmpty() && ok;
        time_netlist(step + QStringLiteral("_netlist"), runs, board);
        time_edits(step, runs, board);
    }
    const QString saved = bench.temp_path(QStringLiteral("saved.tvn"));
    // The save stands left of the &&, so each run really saves, even after an earlier refusal.
    time_cpu_step(step + QStringLiteral("_save"), runs, [&] { ok = bench.window()->save_to_file(saved) && ok; });
}

// Writes the file, opens it and shows its board; fails the run where it
// cannot.
myGraphicsView *open_board(bench_window &bench, const QString &path, const QByteArray &bytes, bool &ok)
{
    if (!write_bytes(path, bytes))
        fail(QStringLiteral("cannot write ") + path);
    // The board is shown only if the file was opened. As fail does not return, a caller that gets
    // the view back also has ok true.
    ok = bench.open(path) && bench.show_board();
    QCoreApplication::processEvents();
    if (!ok)
        fail(QStringLiteral("the board did not open"));
    return board_view;
}

// One size of one kind, in this process.
}  // namespace

int run_way_child(const kind &k, int scale, int runs, bool after_open)
{
    bench_window bench;
    // A base of 100 at scale 4 gives 400; what is counted, files or items in one file, depends on
    // the kind.
    const int count = k.base * scale;
    const QByteArray content = k.make(count);
    const QByteArray bytes = k.packed ? pack_stored_text(content) : content;
    const QString step = QStringLiteral("%1_x%2").arg(QLatin1String(k.name)).arg(scale);
    QString path = bench.temp_path(QStringLiteral("hostile.tvn"));
    bool ok = true;
    // The stored file opened before a timed run and shown, and closed after.
    const auto open_shown = [&] {
        // Opens first and then joins the result, so one refused opening keeps ok false for the
        // rest of the runs.
        ok = bench.open(path) && ok;
        QCoreApplication::processEvents();
    };
    const auto close_all = [&] { bench.close(); };
    // Insert Component on a sheet lists the symbols with their devices.
    const auto time_browser = [&] {
        // One new project serves all runs. The browser is built and destroyed inside the step, so
        // both count, and ok keeps the answer of the last run.
        bench.window()->file_new_prj();
        time_cpu_step(step, runs, [&] {
            win_add_component browser(bench.window(), standard_dialog_flags(), 0);
            ok = browser.symbol_mode != 0;
        });
    };
    switch (k.how) {
    case way::open: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        // The close is handed over as the step before a run, not after it: each opening starts
        // without a project, and that of the last run is still open at the end.
        time_cpu_step(
            step, runs,
            [&] {
                ok = bench.open(path);
                QCoreApplication::processEvents();
            },
            [&] { bench.close(); });
        // Goes on only if the last timed opening was accepted.
        if (after_open && ok) {
            ok = bench.open(path);
            QCoreApplication::processEvents();
            if (ok)
                time_after_open(bench, step, runs, ok);
        }
        break;
    }
    case way::tabs: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        // The processor time of a switch too: on a busy machine the time
        // that passes says little of one switch.
        double slowest = 0;
        double slowest_cpu = 0;
        // The step's own figure covers the opening and all the switches together. The project is
        // closed after each run, so the next run opens it afresh and meets its tabs for the first
        // time again.
        time_cpu_step(
            step, runs,
            [&] {
                ok = bench.open(path);
                QCoreApplication::processEvents();
                QTabWidget *tabs = bench.window()->tab_widget;
                // Starts at index 1, so the first tab is never switched to; with four tabs, three
                // switches are measured. A refused file has none.
                for (int i = 1; ok && tabs && i < tabs->count(); ++i) {
                    QElapsedTimer one;
                    one.start();
                    const double cpu_before = cpu_ms();
                    tabs->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    // The maximum is kept over all tabs and all runs, for each clock by itself, so
                    // the two may come from different switches.
                    slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
                    slowest_cpu = std::max(slowest_cpu, cpu_ms() - cpu_before);
                }
            },
            [&] {}, [&] { bench.close(); });
        print_note(QStringLiteral("%1 x%2: slowest first switch to a tab %3 ms (processor %4 ms)")
                       .arg(QLatin1String(k.name))
                       .arg(scale)
                       .arg(slowest, 0, 'f', 1)
                       .arg(slowest_cpu, 0, 'f', 1));
        break;
    }
    case way::close:
    case way::reopen: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        // Both ways start from an opened project. For close the timed part is closing it, and the
        // close afterwards finds it already closed; for reopen the file is opened again while the
        // project is still there.
        time_cpu_step(
            step, runs,
            [&] {
                if (k.how == way::close)
                    bench.close();
                else
                    open_shown();
                QCoreApplication::processEvents();
            },
            open_shown, close_all);
        break;
    }
    case way::netlist: {
        // Opened once, ahead of the timing; time_netlist undoes each run, so all runs start from
        // the same board.
        myGraphicsView *board = open_board(bench, path, bytes, ok);
        const current_document_guard on_board(board, board->scene);
        time_netlist(step, runs, board);
        break;
    }
    case way::flood_in_list: {
        myGraphicsView *board = open_board(bench, path, bytes, ok);
        const current_document_guard on_board(board, board->scene);
        const QList<object_data *> objects = board->scene->object_list;
        time_cpu_step(step, runs, [&objects] {
            // The reset belongs to the timed step, so each run floods from nothing. Taking the
            // first object needs a list that is not empty, so the kind's content must bring at
            // least one.
            for (object_data *o : objects)
                o->group = -1;
            objects.first()->group = 10;
            flood_group_in_list(objects, objects.first());
        });
        break;
    }
    case way::browse: {
        const QString library = bench.temp_path(QStringLiteral("SDT"));
        QDir().mkpath(library);
        // The path now points into the library folder. This file is not opened as a project; the
        // browser comes upon it through symbol_library_dir, which must be set before time_browser
        // builds one.
        path = library + QStringLiteral("/large.ssf");
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        symbol_library_dir = library;
        time_browser();
        break;
    }
    case way::switch_to_last: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        time_cpu_step(
            step, runs,
            [&] {
                // Fetched in each run, after the project was opened anew. With three tabs the
                // index is 2, and the repaint draws that tab within the step and does not leave it
                // to a later event.
                QTabWidget *tabs = bench.window()->tab_widget;
                tabs->setCurrentIndex(tabs->count() - 1);
                tabs->currentWidget()->repaint();
                QCoreApplication::processEvents();
            },
            open_shown, close_all);
        break;
    }
    case way::add_nodes: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        // The view is read when the step runs, not when the lambda is made, because each run opens
        // the file again and the current view with it.
        time_cpu_step(
            step, runs, [&] { add_thousand_nodes(current_view); }, open_shown, close_all);
        break;
    }
    case way::browse_unreadable: {
        const QString library = bench.temp_path(QStringLiteral("SDT"));
        QDir().mkpath(library);
        // Sparse files too large to be symbol files: the reader cannot open them.
        for (int i = 0; i < count; ++i) {
            QFile large(library + QStringLiteral("/large%1.ssf").arg(i));
            if (!large.open(QIODevice::WriteOnly) || !large.resize(stored_file_size_limit() + 1))
                fail(QStringLiteral("cannot make a large file in ") + library);
        }
        symbol_library_dir = library;
        time_browser();
        break;
    }
    case way::xml_edit: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        // Lives outside the three lambdas, which pass it on: made before a run, used by the step,
        // destroyed after. Building the window thus stays out of the processor time, and no run
        // inherits the text of the one before.
        std::unique_ptr<win_xml_editor> editor;
        time_cpu_step(
            step, runs,
            [&] {
                ok = editor->open_path(path, 1);
                QCoreApplication::processEvents();
            },
            [&] {
                editor = std::make_unique<win_xml_editor>(nullptr, standard_dialog_flags());
                editor->resize(1200, 900);
                // Not modal here: the box watch closes any modal window.
                editor->setModal(false);
                editor->setAttribute(Qt::WA_DontShowOnScreen);
                editor->show();
                QCoreApplication::processEvents();
            },
            [&] {
                // The mark is cleared first, so that the editor goes away without unsaved changes.
                editor->edit->document()->setModified(false);
                editor.reset();
            });
        break;
    }
    }
    // The two sizes differ only for packed kinds; otherwise the file holds the content as it is.
    print_note(QStringLiteral("%1 x%2: %3 %4, file of %5 bytes (%6 bytes of text); %7, boxes answered %8")
                   .arg(QLatin1String(k.name))
                   .arg(scale)
                   .arg(count)
                   .arg(QLatin1String(k.what))
                   .arg(bytes.size())
                   .arg(content.size())
                   .arg(ok ? QStringLiteral("read") : QStringLiteral("refused"))
                   .arg(bench.boxes_answered()));
    print_peak_rss();
    // A refused file ends with 0 as well; a run that could not be prepared has already left
    // through fail with status 2.
    return 0;
}

}  // namespace hostile
