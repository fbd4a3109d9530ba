#include "outputs/output_files.h"

#include <cerrno>
#include <memory>
#include <vector>

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>

#include "design/stored/file_commit.h"
#include "outputs/set_aside_file.h"

namespace {

using pending_files = std::vector<std::unique_ptr<replacing_file>>;
using aside_files = std::vector<std::unique_ptr<set_aside_file>>;

output_run_result &failed_at(output_run_result &run, const QString &path, bool folder = false)
{
    run.result = output_run_result::not_written;
    run.path = path;
    run.path_is_folder = folder;
    return run;
}

// Opens the temporary file of every file and writes and syncs its bytes.
bool write_temporaries(const QList<output_file> &files, pending_files &pending, output_run_result &run)
{
    for (const output_file &file : files) {
        // What killed writes left is taken away once for the run.
        auto save = std::make_unique<replacing_file>(file.path, true);
        if (!save->open(QIODevice::WriteOnly | QIODevice::Text)) {
            run.reason = save->errorString();
            failed_at(run, file.path);
            return false;
        }
        if (!write_file_bytes(*save, file.bytes, run.reason) || !save->finish(run.reason)) {
            failed_at(run, file.path);
            return false;
        }
        pending.push_back(std::move(save));
    }
    return true;
}

// Syncs every folder; false, with the folder and its reason in run, at the
// first that fails.
bool sync_folders(const QSet<QString> &folders, output_run_result &run, QString &failed)
{
    for (const QString &folder : folders) {
        if (!sync_folder(folder, run.reason)) {
            failed = folder;
            return false;
        }
    }
    return true;
}

// After a failed step: the new files already in place (the first placed of
// pending) are taken away, then every old file is brought back to its
// name, so that a cut here too leaves names missing, never an old file
// beside a new one; the folders are synced as far as they can be. What
// cannot be undone is named in run.
void undo_run(const pending_files &pending, size_t placed, const std::vector<bool> &had_old, aside_files &aside,
              output_run_result &run)
{
    QSet<QString> folders;
    for (size_t i = 0; i < placed; ++i) {
        const QString target = pending[i]->target();
        folders.insert(QFileInfo(target).absolutePath());
        // A new file that stays where an old one comes back is replaced by
        // the old one's rename.
        if (file_calls().remove(QFile::encodeName(target).constData()) != 0 && errno != ENOENT && !had_old[i])
            run.left_in_place.append(target);
    }
    QString reason;
    for (const auto &old : aside) {
        if (!old->is_aside())
            continue;
        folders.insert(QFileInfo(old->path()).absolutePath());
        if (!old->bring_back(reason))
            run.kept_aside.append({old->path(), old->aside_path()});
    }
    QString folder;
    output_run_result ignored;
    sync_folders(folders, ignored, folder);
}

// One file and nothing else to remove: its rename replaces the old file at
// once, so it is never missing.
output_run_result replace_one(const QString &path, replacing_file &file, output_run_result &run)
{
    if (!file.rename_over_target(run.reason))
        return failed_at(run, path);
    const QString folder = QFileInfo(file.target()).absolutePath();
    if (!sync_folder(folder, run.reason)) {
        run.result = output_run_result::not_synced;
        run.path = folder;
        run.path_is_folder = true;
    }
    return run;
}

// The old files of the targets and the removed files (there, and no
// target) are moved aside, the folders synced, the new files renamed into
// place, the folders synced; then the old files go. A failure before the
// new files are all in place undoes the run.
output_run_result replace_set(const QList<output_file> &files, pending_files &pending, const QStringList &removed,
                              output_run_result &run)
{
    aside_files aside;
    std::vector<bool> had_old(pending.size(), false);
    for (size_t i = 0; i < pending.size(); ++i) {
        if (QFileInfo::exists(pending[i]->target())) {
            aside.push_back(std::make_unique<set_aside_file>(pending[i]->target()));
            had_old[i] = true;
        }
    }
    for (const QString &path : removed)
        aside.push_back(std::make_unique<set_aside_file>(path));
    QSet<QString> folders;
    for (const auto &old : aside) {
        if (!old->move_aside(run.reason)) {
            undo_run(pending, 0, had_old, aside, run);
            return failed_at(run, old->path());
        }
        folders.insert(QFileInfo(old->path()).absolutePath());
    }
    // The old files are out of the way on the disk before the first new
    // one comes in: no cut leaves an old one beside a new one.
    QString folder;
    if (!sync_folders(folders, run, folder)) {
        undo_run(pending, 0, had_old, aside, run);
        return failed_at(run, folder, true);
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        if (!pending[i]->rename_over_target(run.reason)) {
            undo_run(pending, i, had_old, aside, run);
            return failed_at(run, files.at(int(i)).path);
        }
        folders.insert(QFileInfo(pending[i]->target()).absolutePath());
    }
    if (!sync_folders(folders, run, folder)) {
        run.result = output_run_result::not_synced;
        run.path = folder;
        run.path_is_folder = true;
    }
    for (const auto &old : aside)
        old->remove();
    return run;
}

}  // namespace

output_run_result write_output_files(const QList<output_file> &files, const QStringList &removed)
{
    output_run_result run;
    QStringList names;
    for (const output_file &file : files)
        names.append(file.path);
    run.files = names;
    // Every target is checked before any is opened.
    for (const output_file &file : files) {
        if (!writable_target(file.path, run.reason))
            return failed_at(run, file.path);
    }
    names.append(removed);
    remove_write_leftovers(names);
    pending_files pending;
    pending.reserve(size_t(files.size()));
    if (!write_temporaries(files, pending, run))
        return run;
    // The removed files that are there and are no target.
    QSet<QString> targets;
    for (const auto &file : pending)
        targets.insert(QFileInfo(file->target()).absoluteFilePath());
    QStringList others;
    for (const QString &path : removed) {
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !targets.contains(info.absoluteFilePath())) {
            targets.insert(info.absoluteFilePath());
            others.append(path);
        }
    }
    if (pending.size() == 1 && others.isEmpty())
        return replace_one(files.first().path, *pending.front(), run);
    return replace_set(files, pending, others, run);
}

QString output_run_message(const output_run_result &run)
{
    QString text;
    if (run.result == output_run_result::not_synced && run.files.isEmpty()) {
        text = QCoreApplication::translate("output_files",
                                           "The old files are deleted, but their folder %1 could not be synced to "
                                           "the disk:\n%2\nThey may come back if the system stops before it has "
                                           "written the folder.")
                   .arg(run.path, run.reason);
    } else if (run.result == output_run_result::not_synced) {
        text = run.files.size() == 1
                   ? QCoreApplication::translate(
                         "output_files", "The file %1 is written, but its folder could not be synced to the disk:\n%2\n"
                                         "The file may be lost if the system stops before it has written the folder.")
                         .arg(run.files.first(), run.reason)
                   : QCoreApplication::translate(
                         "output_files",
                         "The files are written, but their folder %1 could not be synced to the disk:\n%2\n"
                         "They may be lost if the system stops before it has written the folder.")
                         .arg(run.path, run.reason);
    } else if (run.path_is_folder) {
        text = QCoreApplication::translate("output_files",
                                           "Nothing was written: the folder %1 could not be synced to the disk:\n%2")
                   .arg(run.path, run.reason);
    } else {
        text = cannot_write_text(run.path, run.reason);
    }
    for (const auto &kept : run.kept_aside)
        text += QCoreApplication::translate("output_files",
                                            "\nThe earlier file %1 could not be brought back: it is kept as %2.")
                    .arg(kept.first, kept.second);
    for (const QString &path : run.left_in_place)
        text += QCoreApplication::translate("output_files", "\nThe new file %1 could not be taken away.").arg(path);
    return text;
}

QString cannot_write_text(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("output_files", "Cannot write file %1:\n%2").arg(path, reason);
}

wait_cursor_scope::wait_cursor_scope()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

wait_cursor_scope::~wait_cursor_scope()
{
    QApplication::restoreOverrideCursor();
}

QToolButton *add_output_folder_rows(QGridLayout *box, int row, QWidget *parent, const QString &folder, QLineEdit *&edit)
{
    box->addWidget(new QLabel(QObject::tr("Enter Directory Path:"), parent), row, 0);
    auto *folder_row = new QHBoxLayout;
    folder_row->addSpacing(30);
    edit = new QLineEdit(folder, parent);
    edit->setObjectName(QStringLiteral("folder_edit"));
    folder_row->addWidget(edit);
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(QStringLiteral(":/Resources/folder.png")));
    button->setAutoRaise(true);
    button->setObjectName(QStringLiteral("folder_button"));
    folder_row->addWidget(button);
    box->addLayout(folder_row, row + 1, 0);
    return button;
}
