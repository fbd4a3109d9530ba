#pragma once
// A kind's own step: one size of one kind reaching the program the way the
// kind names (File > Open, a close, the library browser, the XML editor, a
// tab switch, nodes added, Update Netlist, the flood of Clean Up), timed in
// runs, in this process.

namespace hostile {

struct kind;

// With after_open, a kind opened from File > Open is opened once more and
// the steps on what it opened are timed too (check, Gerber and drill,
// Update Netlist, edits, save). Answers the process's exit status.
int run_way_child(const kind &k, int scale, int runs, bool after_open);

}  // namespace hostile
