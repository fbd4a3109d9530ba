/*
 * Measures processor time and supplies the board steps that the benchmark's cells share. A timed
 * body goes through time_step, and time_cpu_step puts a reading of the process clock on either
 * side of it, then prints the median, the least and the first figure. The netlist and edit timings
 * get a board as argument, but update_netlist and add_board_pad take none, so the caller has to
 * make that board the current document first.
 */
#include "hostile_measure.h"

#include <QCoreApplication>
#include <QFile>
#include <QPoint>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench_support.h"
#include "canvas/commands/add_node.h"
#include "canvas/edits/update_netlist.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_connectivity.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

namespace hostile {
namespace {

// The report of Update Netlist, not shown.
struct quiet_report : netlist_report_sink {
    void add_message(const QString &, char) override {}
};

// A move of a node by ten units, aside on one run and back on the next,
// and the nets and groups found after it, as the program finds them after
// an edit.
void time_move(const QString &step, int runs, node_data *moved)
{
    // Brought up to date once ahead of the timing, so that the first run does not pay for changes
    // left by earlier steps.
    update_board_connectivity();
    number_copper_groups();
    int direction = 10;
    // The direction is captured by reference, so its sign carries over from call to call: +10,
    // -10, +10. An even number of calls leaves the node where it was, an odd number ten units
    // aside.
    time_step(step, runs, [moved, &direction] {
        moved->point.rx() += direction;
        direction = -direction;
        if (moved->owner)
            moved->owner->update_geometry();
        for (object_data *track : qAsConst(moved->connected))
            track->update_geometry();
        update_board_connectivity();
        number_copper_groups();
    });
}

}  // namespace

double cpu_ms()
{
    // This clock adds up the time of all threads of the process and stands still while they wait.
    // 2 s and 500,000,000 ns give 2500 ms.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void time_cpu_step(const QString &name, int runs, const std::function<void()> &step,
                   const std::function<void()> &before, const std::function<void()> &after)
{
    QVector<double> cpu;
    cpu.reserve(runs);
    // Only the step lies between the two readings; before and after go to time_step and stay out
    // of the processor figures.
    time_step(
        name, runs,
        [&] {
            const double from = cpu_ms();
            step();
            cpu.append(cpu_ms() - from);
        },
        before, after);
    // With no run made there is no first or middle element to read.
    if (cpu.isEmpty())
        return;
    // The first run apart: it alone takes its memory from the system, as
    // the first open in a session does.
    const double first = cpu.first();
    // Sorting loses the order of the runs, so the first is taken out above. The median is the
    // element at size / 2: index 2 for five runs, and also for four, the upper of the middle two.
    std::sort(cpu.begin(), cpu.end());
    print_note(QStringLiteral("%1 processor median_ms %2 min_ms %3 first_ms %4")
                   .arg(name)
                   .arg(cpu.at(cpu.size() / 2), 0, 'f', 1)
                   .arg(cpu.first(), 0, 'f', 1)
                   .arg(first, 0, 'f', 1));
}

[[noreturn]] void fail(const QString &text)
{
    std::fprintf(stderr, "bench_hostile_files: %s\n", qPrintable(text));
    std::exit(2);
}

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // The flush brings a failed write to light here, where it can still be answered; the
    // destructor of QFile could not report it.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

void add_thousand_nodes(myGraphicsView *sheet)
{
    // The macro makes the 1,000 pushes one entry on the undo stack, while each push still runs its
    // command's redo at once.
    sheet->undo_stack.beginMacro(QStringLiteral("Add"));
    for (int i = 0; i < 1000; ++i) {
        auto *node = new node_data;
        node->point = QPoint(i * 1000, -1000);
        sheet->undo_stack.push(new add_node(node));
    }
    sheet->undo_stack.endMacro();
}

void run_update_netlist()
{
    quiet_report report;
    update_netlist(report, QStringLiteral("Update Netlist"));
}

void time_netlist(const QString &step, int runs, myGraphicsView *board)
{
    // The undo puts the board back, so that each run has the same changes to make, and the clear
    // deletes the undone command. A single undo is enough only as long as the update leaves one
    // entry on the stack.
    time_cpu_step(step, runs, run_update_netlist, {}, [board] {
        board->undo_stack.undo();
        board->undo_stack.clear();
    });
}

void time_edits(const QString &step, int runs, myGraphicsView *board)
{
    node_data *last = nullptr;
    // Searched from the end of the list, passing over objects without a node1.
    for (int i = board->scene->object_list.size() - 1; i >= 0 && !last; --i)
        last = board->scene->object_list.at(i)->node1;
    if (!last)
        return;
    time_move(step + QStringLiteral("_edit"), runs, last);
    const QPoint apart(3000000, 3000000);
    // The new via is found again by its point, so no other via may lie on a node at exactly this
    // place.
    add_board_pad(kind_via, apart.x(), apart.y(), 2000, 2000, pad_round, layer_copper_top, layer_copper_bottom);
    for (object_data *o : qAsConst(board->scene->object_list)) {
        if (o->kind == kind_via && o->node1 && o->node1->point == apart) {
            time_move(step + QStringLiteral("_edit_apart"), runs, o->node1);
            break;
        }
    }
}

}  // namespace hostile
