/*
 * Takes single steps of a user on the open project and answers each with an outcome; only the tab
 * switches are timed here. The steps work through program-wide state such as board_view,
 * current_view, the insulation values and symbol_library_dir, which they set or check before going
 * on. Dialogs are built on the stack, filled in and accepted by a direct call, with the event
 * queue worked off afterwards. The own steps prepare their own library or make their own document
 * current through a guard.
 */
#include "hostile_user_steps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

#include "bench_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance_state.h"
#include "design/program/program_state.h"
#include "design/records/object_data.h"
#include "design/stored/stored_file.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_add_component.h"
#include "dialogs/win_drc.h"
#include "editors/win_xml_editor.h"
#include "hostile_kinds.h"
#include "hostile_measure.h"
#include "outputs/win_drill.h"
#include "outputs/win_gerber.h"
#include "shell/win_main.h"

namespace hostile {
namespace {

// The files a dialog wrote into an empty folder.
int files_in(const QString &folder)
{
    // Counts files directly in the folder, not those in subfolders; a folder that does not exist
    // gives 0.
    return QDir(folder).entryList(QDir::Files).size();
}

}  // namespace

outcome said(bool ok)
{
    return ok ? outcome::ok : outcome::refused;
}

outcome show_every_tab(win_main *window, const QString &cell, slowest_tab &slowest)
{
    QTabWidget *tabs = window->tab_widget;
    if (!tabs || tabs->count() == 0)
        return outcome::skipped;
    for (int i = 0; i < tabs->count(); ++i) {
        QElapsedTimer wall;
        wall.start();
        // Both clocks cover the switch, the immediate repaint and the events that follow, so
        // painting counts towards the tab that caused it.
        const double from = cpu_ms();
        tabs->setCurrentIndex(i);
        if (QWidget *shown = tabs->currentWidget())
            shown->repaint();
        QCoreApplication::processEvents();
        // The processor time decides, so the wall time kept is that of the same tab and not always
        // the longest. The caller's value is only replaced by a greater one, so one slowest_tab
        // can be carried through several calls.
        if (cpu_ms() - from > slowest.cpu)
            slowest = {i, cpu_ms() - from, wall.nsecsElapsed() / 1e6};
    }
    print_note(QStringLiteral("%1: %2 tabs, the slowest %3").arg(cell).arg(tabs->count()).arg(slowest.index));
    return outcome::ok;
}

bool show_board_tab(win_main *window)
{
    if (!board_view || !window->tab_widget)
        return false;
    // The answer is -1 when the board's view is not among the tabs.
    const int index = window->tab_widget->indexOf(board_view);
    if (index < 0)
        return false;
    window->tab_widget->setCurrentIndex(index);
    QCoreApplication::processEvents();
    // Checked and not assumed: setting the index that is already current sends no change signal,
    // so current_view may still be another view.
    return current_view == board_view;
}

outcome write_gerber(win_main *window, const QString &folder)
{
    QDir().mkpath(folder);
    win_gerber dialog(window, standard_dialog_flags(), 0);
    dialog.folder_edit->setText(folder);
    dialog.accept();
    QCoreApplication::processEvents();
    // An accepted dialog alone is not enough, there must be a file too. Files already in the
    // folder would count as well, so it has to be empty on entry.
    return said(dialog.result() == QDialog::Accepted && files_in(folder) > 0);
}

outcome write_drill(win_main *window, const QString &folder)
{
    QDir().mkpath(folder);
    win_drill dialog(window, standard_dialog_flags());
    dialog.folder_edit->setText(folder);
    dialog.accept();
    QCoreApplication::processEvents();
    // Here the dialog's result alone decides; the files are not counted.
    return said(dialog.result() == QDialog::Accepted);
}

outcome run_insulation_check(win_main *window)
{
    // With 100,000 units to the inch, 0.2 mm is 787.4 units, rounded to 787.
    const qint32 clearance = qRound(0.2 * 100000 / 25.4);
    // Set before the dialog is built, and not put back here afterwards, so later steps find these
    // values.
    insulation_line_line = insulation_line_via = insulation_via_via = clearance;
    win_drc dialog(window, standard_dialog_flags(), 1);
    dialog.accept();
    QCoreApplication::processEvents();
    return outcome::ok;
}

std::unique_ptr<win_xml_editor> make_xml_editor()
{
    // Without a parent, the returned pointer is the editor's only owner.
    auto editor = std::make_unique<win_xml_editor>(nullptr, standard_dialog_flags());
    editor->resize(1200, 900);
    // Not modal here: the box watch closes any modal window.
    editor->setModal(false);
    // Set before show, so that the editor is laid out as a visible window but never appears on the
    // screen.
    editor->setAttribute(Qt::WA_DontShowOnScreen);
    editor->show();
    QCoreApplication::processEvents();
    return editor;
}

// Has to name the same ways as own_step handles: there, whatever is neither a browse nor add_nodes
// falls through to the flood.
bool has_own_step(const kind &k)
{
    return k.how == way::browse || k.how == way::browse_unreadable || k.how == way::add_nodes
           || k.how == way::flood_in_list;
}

outcome own_step(const kind &k, bench_window &bench, const QByteArray &bytes, int count)
{
    if (k.how == way::browse || k.how == way::browse_unreadable) {
        const QString library = bench.temp_path(QStringLiteral("SDT"));
        QDir().mkpath(library);
        if (k.how == way::browse) {
            // The file closes at the end of this block, so its bytes are written out before the
            // browser looks for them.
            QFile file(library + QStringLiteral("/large.ssf"));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                fail(QStringLiteral("cannot write in ") + library);
        } else {
            // Sparse files too large to be symbol files: the reader cannot open them.
            for (int i = 0; i < count; ++i) {
                // One byte above the limit is enough; resize sets the length without writing that
                // much data.
                QFile large(library + QStringLiteral("/large%1.ssf").arg(i));
                if (!large.open(QIODevice::WriteOnly) || !large.resize(stored_file_size_limit() + 1))
                    fail(QStringLiteral("cannot make a large file in ") + library);
            }
        }
        // Set before the browser is built, because its constructor is all that runs before
        // symbol_mode is read. The open project is closed and a new one made, so the browser does
        // not work on the project of the steps before.
        symbol_library_dir = library;
        bench.close();
        bench.window()->file_new_prj();
        win_add_component browser(bench.window(), standard_dialog_flags(), 0);
        return said(browser.symbol_mode != 0);
    }
    if (k.how == way::add_nodes) {
        if (sheet_views.isEmpty())
            return outcome::skipped;
        myGraphicsView *sheet = sheet_views.first();
        // Keeps the sheet the current document until the return, as the commands pushed act on the
        // current view and scene.
        const current_document_guard on_sheet(sheet, sheet->scene);
        add_thousand_nodes(sheet);
        return outcome::ok;
    }
    if (!board_view || board_view->scene->object_list.isEmpty())
        return outcome::skipped;
    const current_document_guard on_board(board_view, board_view->scene);
    const QList<object_data *> objects = board_view->scene->object_list;
    // Old group numbers are wiped first, so that after the flood a 10 can only come from the first
    // object.
    for (object_data *o : objects)
        o->group = -1;
    objects.first()->group = 10;
    flood_group_in_list(objects, objects.first());
    return outcome::ok;
}

}  // namespace hostile
