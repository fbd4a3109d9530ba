#pragma once
// The steps a user takes on a project, as the cells of bench_hostile_files
// take them: every tab shown, the board's tab made current, the insulation
// check, Gerber and Drill through their dialogs, the XML editor made, and
// the steps of the kinds whose own way the others do not take.

#include <QByteArray>
#include <QString>
#include <memory>

class bench_window;
class win_main;
class win_xml_editor;

namespace hostile {

struct kind;

enum class outcome {
    ok,       // done
    refused,  // the step said no: a box, a refused file
    skipped   // nothing to take it on
};

outcome said(bool ok);

// Every tab made current and painted, in turn; the slowest switch, its
// processor time and the time that passed, kept.
struct slowest_tab {
    int index = -1;
    double cpu = 0;
    double wall = 0;
};
outcome show_every_tab(win_main *window, const QString &cell, slowest_tab &slowest);

// The board made the current document, as its tab's click does; false
// where there is no board.
bool show_board_tab(win_main *window);

// The insulation check as its dialog runs it, at 0.2 mm in all three fields.
outcome run_insulation_check(win_main *window);
// The Gerber and Drill dialogs writing their files into the folder.
outcome write_gerber(win_main *window, const QString &folder);
outcome write_drill(win_main *window, const QString &folder);

// The XML editor shown off-screen, not modal.
std::unique_ptr<win_xml_editor> make_xml_editor();

// The kind's own step, where the steps above do not take it already: the
// library browser on a library holding the bytes (or count unreadable
// files), nodes added to the first sheet, the flood of Clean Up.
bool has_own_step(const kind &k);
outcome own_step(const kind &k, bench_window &bench, const QByteArray &bytes, int count);

}  // namespace hostile
