// Opening a stored project, symbol or footprint file, from the open
// dialogs or the recent files.

#include "shell/win_main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTabWidget>

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "design/board_connectivity.h"
#include "design/component_links.h"
#include "design/design_state.h"
#include "design/my_component.h"
#include "design/ratsnest.h"
#include "design/xml_sax_handler.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "shell/file_dialogs.h"

// Replaces whatever is open with the file at path and returns whether it could be read. The open
// documents are closed at once without a question, so callers must have passed maybe_save first.
// Path, title and recent files are set only after a good read, and marking all as saved comes
// last, so changes made by the steps after reading do not count as unsaved.
bool win_main::open_file(const QString &path)
{
    close_all_documents();
    bool read;
    {
        // The block ends the reader's life before the steps below work on what it has read.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        xml_sax_handler reader;
        read = reader.parse_file(QDir::fromNativeSeparators(path), false);
        QApplication::restoreOverrideCursor();
    }
    if (!read) {
        // The reader has told why and closed what it had opened.
        if (file_type != file_none)
            close_all_documents();
        current_file_path.clear();
        current_file_name.clear();
        untitled = false;
        return false;
    }

    remove_orphan_nodes_all();
    current_file_path = QDir::toNativeSeparators(path);
    // fileName() cuts at the last "/", so native separators are turned into that first.
    current_file_name = QFileInfo(QDir::fromNativeSeparators(path)).fileName();
    set_file_title();
    untitled = false;
    act_file_save->setEnabled(true);
    update_recent_files(current_file_path);

    if (file_type == file_project) {
        if (tab_widget)
            tab_widget->setUpdatesEnabled(true);
        // Ends at the highest stamp in use: components stamped 3, 9 and 5 leave 9, and a project
        // without components leaves 0.
        idstamp_counter = 0;
        for (const myGraphicsView *view : qAsConst(document_views))
            for (const myComponent *component : view->components)
                idstamp_counter = qMax(idstamp_counter, component->idstamp);
        link_components_to_footprints();
        update_board_connectivity();
    } else {
        ratsnest_lines.clear();
        if (current_view)
            current_view->setUpdatesEnabled(true);
    }
    // What was read is what is stored.
    mark_all_saved();
    return true;
}

void win_main::file_open_prj()
{
    // Asked before the dialog, so refusing here leaves the open documents untouched.
    if (!maybe_save())
        return;
    const QString path = open_project_dialog(this);
    if (path.isEmpty())
        return;
    open_file(path);
    // Stored under the key that read_preferences reads at start, so the folder is known again in
    // the next run.
    project_dir = QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(path)).absolutePath());
    settings_store->setValue(QStringLiteral("directory_prj"), project_dir);
}

void win_main::file_open_examples()
{
    if (!maybe_save())
        return;
    const QString path = open_project_dialog_in_projects(this);
    if (path.isEmpty())
        return;
    open_file(path);
    project_dir = QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(path)).absolutePath());
    settings_store->setValue(QStringLiteral("directory_prj"), project_dir);
}

void win_main::file_open_ssf()
{
    if (!maybe_save())
        return;
    const QString path = open_symbol_dialog(this);
    if (!path.isEmpty())
        open_file(path);
}

void win_main::file_open_pff()
{
    if (!maybe_save())
        return;
    const QString path = open_footprint_dialog(this);
    if (!path.isEmpty())
        open_file(path);
}

void win_main::file_recent_1()
{
    open_recent(0);
}
void win_main::file_recent_2()
{
    open_recent(1);
}
void win_main::file_recent_3()
{
    open_recent(2);
}
void win_main::file_recent_4()
{
    open_recent(3);
}

// The index counts from 0, so file_recent_1 passes 0. A file that cannot be read does not move up
// the list, since open_file returns before updating it.
void win_main::open_recent(int index)
{
    // An empty entry is not offered in the File menu.
    if (index < 0 || index >= recent_files.size() || recent_files[index].isEmpty())
        return;
    // The entry chosen, taken before the save question: saving an untitled
    // file puts that file first in the list.
    const QString path = recent_files.value(index);
    if (!maybe_save())
        return;
    open_file(path);
}
