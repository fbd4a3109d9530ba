// The work behind the File menu: the save question asked before anything
// closes or replaces a modified file, reading and writing the open file, the
// save path, the window title, the anchor check of symbols and footprints,
// and the recent files.

#include "shell/win_main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTabWidget>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_connectivity.h"
#include "design/board/component_links.h"
#include "design/board/idstamp_sharing.h"
#include "design/board/ratsnest.h"
#include "design/notes/info_html.h"
#include "design/program/window_hooks.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"
#include "dialogs/file_dialogs.h"
#include "shell/app_state.h"
#include "shell/document_switch_deferral.h"
#include "shell/documents.h"
#include "shell/info_document.h"

namespace {

// Asks with "&Yes", "&No" and "&Cancel"; Enter means Yes. Escape and the
// close button mean Cancel: a key pressed to step back never throws edits
// away. Answers the button chosen: 'Y', 'N' or 'C'.
char ask_yes_no_cancel(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"), text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QObject::tr("&Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QObject::tr("&No"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QObject::tr("&Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return 'Y';
    if (box.clickedButton() == no)
        return 'N';
    return 'C';
}

void store_project_dir(const QString &chosen_file)
{
    project_dir = QDir::toNativeSeparators(QFileInfo(chosen_file).absolutePath());
    if (settings_store)
        settings_store->setValue(QStringLiteral("directory_prj"), project_dir);
}

}  // namespace

bool win_main::maybe_save()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    if (!isWindowModified())
        return true;
    const QString text =
        file_type == file_project
            ? tr("The project %1 has been modified. Do you want to save it now?").arg(current_file_name)
            : tr("The symbol %1 has been modified. Do you want to save it now?").arg(current_file_name);
    switch (ask_yes_no_cancel(this, text)) {
    case 'N':
        return true;
    case 'C':
        return false;
    default:
        break;
    }
    // Go on only when the file really was written: a failed or cancelled
    // save keeps the window and the changes.
    if (!untitled)
        return save_current_file();
    if (current_view)
        current_view->escape();
    const QString path = ask_save_path(file_type == file_project ? project_dir : current_file_path);
    return !path.isEmpty() && save_to_file(path);
}

QString win_main::ask_save_path(const QString &proposed_name)
{
    QString path;
    switch (file_type) {
    case file_project:
        path = save_project_dialog(this, proposed_name);
        if (!path.isEmpty())
            store_project_dir(path);
        break;
    case file_symbol:
        path = save_symbol_dialog(this, proposed_name);
        break;
    case file_footprint:
        path = save_footprint_dialog(this, proposed_name);
        break;
    default:
        break;
    }
    return path;
}

bool win_main::save_current_file()
{
    if (current_view)
        current_view->escape();
    if ((file_type == file_symbol || file_type == file_footprint) && !check_anchor_point())
        return false;
    return save_to_file(current_file_path);
}

bool win_main::save_to_file(const QString &path)
{
    if (file_type == file_none || path.isEmpty())
        return false;
    // The nodes dropped here go back when the file is not written, so that
    // the commands still on the undo stacks find them in their documents.
    QList<QList<node_data *>> nodes_before;
    QList<QSet<node_data *>> retired_before;
    const QList<myGraphicsView *> views = document_views;
    for (const myGraphicsView *view : views) {
        nodes_before.append(view->nodes);
        retired_before.append(view->retired_nodes);
    }
    remove_orphan_nodes_all();

    xml_writer writer;
    if (!writer.save_file(path, file_type, program_version)) {
        for (int i = 0; i < views.size(); ++i) {
            views[i]->nodes = nodes_before[i];
            views[i]->retired_nodes = retired_before[i];
        }
        return false;
    }

    current_file_path = path;
    current_file_name = QFileInfo(QDir::fromNativeSeparators(path)).fileName();
    untitled = false;
    act_file_save->setEnabled(true);
    set_file_title();
    update_recent_files(current_file_path);

    // A saved file has no history to undo.
    for (myGraphicsView *view : views)
        view->undo_stack.clear();
    for (info_document *info : qAsConst(text_documents))
        info->mark_stored();
    mark_all_saved();
    return true;
}

void win_main::remove_orphan_nodes_all()
{
    if (file_type == file_project) {
        const QList<myGraphicsView *> views = document_views;
        for (myGraphicsView *view : views)
            view->remove_orphan_nodes();
    } else if (current_view) {
        current_view->remove_orphan_nodes();
    }
}

bool win_main::check_anchor_point()
{
    if (!current_scene)
        return true;
    QRect united;
    for (const object_data *object : qAsConst(current_scene->object_list))
        united = united.united(object->drag_rect());
    if (current_scene->object_list.isEmpty() || united.contains(QPoint(0, 0), false))
        return true;
    return ask_yes_no_cancel(this, QStringLiteral("Anchor point is outside of the bounding rectangle including "
                                                  "all objects. Proceed anyway?"))
           == 'Y';
}

void win_main::update_recent_files(const QString &path)
{
    QStringList list{path};
    for (const QString &entry : qAsConst(recent_files)) {
        if (entry.isEmpty() || !QFileInfo::exists(entry))
            continue;
        const QFileInfo info(entry);
        bool listed = false;
        for (const QString &kept : qAsConst(list))
            listed = listed || QFileInfo(kept) == info;
        if (!listed)
            list.append(entry);
    }
    recent_files.clear();
    for (int i = 0; i < 4; ++i) {
        recent_files.append(i < list.size() ? QDir::toNativeSeparators(list[i]) : QString());
        if (settings_store)
            settings_store->setValue(QStringLiteral("recent_file_%1").arg(i + 1), recent_files[i]);
    }
    update_recent_file_actions();
}

void win_main::set_file_title()
{
    setWindowTitle(current_file_name + QStringLiteral("[*] - Ardvin"));
}

void win_main::start_untitled_file(const QString &name)
{
    current_file_name = name;
    current_file_path.clear();
    untitled = true;
    act_file_save->setEnabled(false);
    set_file_title();
}

bool win_main::open_file(const QString &path)
{
    close_all_documents();
    bool read;
    QList<simplified_note> simplified_notes;
    QList<idstamp_change> shared_idstamps;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QScopedValueRollback<bool> reading(reading_file, true);
        // One switch at the end of the read, not one per document.
        const document_switch_deferral one_switch(this);
        xml_sax_handler reader;
        read = reader.parse_file(QDir::fromNativeSeparators(path), false);
        simplified_notes = reader.simplified_notes;
    }
    // The deferred switch above has shown the documents: the wait ends here.
    QApplication::restoreOverrideCursor();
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
    current_file_name = QFileInfo(QDir::fromNativeSeparators(path)).fileName();
    set_file_title();
    untitled = false;
    act_file_save->setEnabled(true);
    update_recent_files(current_file_path);

    if (file_type == file_project) {
        if (tab_widget)
            tab_widget->setUpdatesEnabled(true);
        idstamp_counter = 0;
        for (const myGraphicsView *view : qAsConst(document_views))
            for (const myComponent *component : view->components)
                idstamp_counter = qMax(idstamp_counter, component->idstamp);
        shared_idstamps = separate_shared_idstamps(sheet_records(), board_record(), idstamp_counter);
        link_components_to_footprints();
        update_board_connectivity();
    } else {
        ratsnest_lines.clear();
        if (current_view)
            current_view->setUpdatesEnabled(true);
    }
    // What was read is what is stored.
    mark_all_saved();
    if (!simplified_notes.isEmpty())
        show_file_warning(tr("Ardvin"), simplified_notes_message(simplified_notes));
    if (!shared_idstamps.isEmpty())
        show_file_warning(tr("Ardvin"), idstamp_changes_message(shared_idstamps));
    return true;
}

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
