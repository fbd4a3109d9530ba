#pragma once
// One cell of the table of bench_hostile_files: one kind at one size in one
// form taken through every step a user takes, in this process: File > Open
// until the window has painted, every tab made current and painted once,
// Save, the saved file opened again, Update Netlist, the insulation check,
// the Gerber and drill dialogs writing their files, the XML editor opening
// the saved file and saving it unedited, and the kind's own step where it
// has one that these do not take (the library browser, nodes added, the
// flood of Clean Up). Each step prints a line before it starts,
//   start <kind> x<scale> <form> <step>
// and one when it ends,
//   cell <kind> x<scale> <form> <step> <status> cpu_ms <c> wall_ms <w> peak_mib <m>
// and after the tabs, the slowest switch of them as the step tab_max; the
// status ok, refused (the step said no: a box, a refused file) or skipped
// (nothing to take it on: no board, nothing opened); peak_mib is the
// largest resident set during the step alone.

#include <QStringList>

namespace hostile {

struct kind;

enum class form {
    writer,  // the text as the program's writer makes it
    loose    // the same document re-indented, its values in single quotes
};

// Answers the process's exit status. With check_form the loose text is
// first compared with the writer's, document for document. The steps named
// in left_out are not taken and print no line (a step that hung before:
// the steps after it are measured all the same). With step_limit_s above 0,
// a step that takes more processor seconds than that ends the process.
int run_cell(const kind &k, int scale, form f, bool check_form, const QStringList &left_out = {}, int step_limit_s = 0);

}  // namespace hostile
