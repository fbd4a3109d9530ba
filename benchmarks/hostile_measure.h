#pragma once
// What the measurements of bench_hostile_files share: the processor time,
// a timed step with its processor time beside, the end of a run that cannot
// go on, the file written, and the board steps timed by the kinds' own
// ways (Update Netlist, edits).

#include <QByteArray>
#include <QString>
#include <functional>

class myGraphicsView;

namespace hostile {

// The processor time this process has taken, in milliseconds.
double cpu_ms();

// Times a step as time_step does, and notes the processor time of its runs
// beside: on a busy machine the time that passes says little of a step
// pinned to one core.
void time_cpu_step(const QString &name, int runs, const std::function<void()> &step,
                   const std::function<void()> &before = {}, const std::function<void()> &after = {});

// Prints the text on standard error and ends the process with status 2.
[[noreturn]] void fail(const QString &text);

bool write_bytes(const QString &path, const QByteArray &bytes);

// 1,000 free nodes added to the sheet in one undo macro, as a tool adds
// them.
void add_thousand_nodes(myGraphicsView *sheet);

// Update Netlist on the current board, its report not shown.
void run_update_netlist();
// Update Netlist on the board, undone after each run.
void time_netlist(const QString &step, int runs, myGraphicsView *board);
// Edits of the board: its last object on a node moved (_edit), and a via
// added far from all else, then moved (_edit_apart).
void time_edits(const QString &step, int runs, myGraphicsView *board);

}  // namespace hostile
