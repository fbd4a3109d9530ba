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

namespace {

using pending_files = std::vector<std::unique_ptr<replacing_file>>;

// Opens the temporary file of every file and writes and syncs its bytes.
bool write_temporaries(const QList<output_file> &files, pending_files &pending, QString &failed_path, QString &reason)
{
    for (const output_file &file : files) {
        auto save = std::make_unique<replacing_file>(file.path);
        failed_path = file.path;
        if (!save->open(QIODevice::WriteOnly | QIODevice::Text)) {
            reason = save->errorString();
            return false;
        }
        if (!write_file_bytes(*save, file.bytes, reason) || !save->finish(reason))
            return false;
        pending.push_back(std::move(save));
    }
    return true;
}

// Whether path names one of the files that are written.
bool is_written(const QString &path, const pending_files &pending)
{
    const QFileInfo info(path);
    for (const auto &file : pending) {
        if (info == QFileInfo(file->target()))
            return true;
    }
    return false;
}

// Removes the old files of the set (a name that is gone already is no
// failure) and syncs their folders, so that none of them can come back
// beside a new file.
bool remove_old_files(const QStringList &old, QString &failed_path, QString &reason)
{
    QSet<QString> folders;
    for (const QString &path : old) {
        failed_path = path;
        if (file_calls().remove(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
            reason = qt_error_string(errno);
            return false;
        }
        folders.insert(QFileInfo(path).absolutePath());
    }
    for (const QString &folder : qAsConst(folders)) {
        failed_path = folder;
        if (!sync_folder(folder, reason))
            return false;
    }
    return true;
}

// Renames every temporary file over its target and syncs the folders.
bool put_in_place(const QList<output_file> &files, pending_files &pending, QString &failed_path, QString &reason)
{
    QSet<QString> folders;
    for (size_t i = 0; i < pending.size(); ++i) {
        failed_path = files.at(int(i)).path;
        if (!pending[i]->rename_over_target(reason))
            return false;
        folders.insert(QFileInfo(pending[i]->target()).absolutePath());
    }
    for (const QString &folder : qAsConst(folders)) {
        failed_path = folder;
        if (!sync_folder(folder, reason))
            return false;
    }
    return true;
}

}  // namespace

bool write_output_files(const QList<output_file> &files, QString &failed_path, QString &reason,
                        const QStringList &previous)
{
    // Every target is checked before any is opened.
    for (const output_file &file : files) {
        failed_path = file.path;
        if (!writable_target(file.path, reason))
            return false;
    }
    pending_files pending;
    pending.reserve(size_t(files.size()));
    if (!write_temporaries(files, pending, failed_path, reason))
        return false;
    // The old files go before the first rename: a run cut short among the
    // renames leaves files missing, never an old one beside a new one. A
    // single file needs no such step, its rename replaces the old at once.
    QStringList old;
    for (const QString &path : previous) {
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !is_written(path, pending))
            old.append(path);
    }
    if (pending.size() > 1) {
        for (const auto &file : pending) {
            if (QFileInfo::exists(file->target()))
                old.append(file->target());
        }
    }
    if (!remove_old_files(old, failed_path, reason) || !put_in_place(files, pending, failed_path, reason))
        return false;
    failed_path.clear();
    reason.clear();
    return true;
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
