#include "design/stored/file_commit.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QObject>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The reason of the last failure of file; Qt leaves it empty when the
// system wrote part of a block without saying why.
QString failure_reason(const QFileDevice &file)
{
    const QString reason = file.errorString();
    if (file.error() == QFileDevice::NoError || reason.isEmpty())
        return QObject::tr("Not every byte could be written");
    return reason;
}

// Ends file after a failure: the temporary file of a replacing write is
// removed, any other file is closed.
void abandon(QFileDevice &file)
{
    if (auto *replacing = dynamic_cast<replacing_file *>(&file)) {
        replacing->cancel();
        return;
    }
    file.close();
}

int system_sync(int handle)
{
    return ::fsync(handle);
}

int system_rename(const char *from, const char *to)
{
    return std::rename(from, to);
}

int system_remove(const char *path)
{
    return ::unlink(path);
}

int system_open_folder(const char *path)
{
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

file_system_calls calls_in_use{system_sync, system_rename, system_remove, system_open_folder};

// Syncs handle, again when a signal cut the call short. False, with reason,
// when the system refuses.
bool sync_handle(int handle, QString &reason)
{
    int result;
    do
        result = file_calls().sync(handle);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    reason = qt_error_string(errno);
    return false;
}

}  // namespace

const file_system_calls &file_calls()
{
    return calls_in_use;
}

file_system_calls_scope::file_system_calls_scope(const file_system_calls &calls) : saved(calls_in_use)
{
    calls_in_use = calls;
}

file_system_calls_scope::~file_system_calls_scope()
{
    calls_in_use = saved;
}

bool sync_folder(const QString &folder, QString &reason)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        reason = qt_error_string(errno);
        return false;
    }
    QString refused;
    const bool synced = sync_handle(handle, refused);
    const int error = errno;
    ::close(handle);
    if (synced || error == EINVAL)
        return true;
    reason = refused;
    return false;
}

replacing_file::replacing_file(const QString &target, bool leftovers_removed)
    : final_path(target), leftovers_removed(leftovers_removed)
{
}

replacing_file::~replacing_file()
{
    cancel();
}

bool replacing_file::open(OpenMode mode)
{
    if (isOpen() || !temporary.isEmpty() || !(mode & QIODevice::WriteOnly)) {
        setErrorString(QObject::tr("The file can only be opened once, for writing"));
        return false;
    }
    final_path = followed_links(final_path);
    const QFileInfo existing(final_path);
    if (existing.exists() && !existing.isWritable()) {
        setErrorString(QObject::tr("Existing file %1 is not writable").arg(final_path));
        return false;
    }
    if (!leftovers_removed)
        remove_write_leftovers({final_path}, true);
    if (!create_temporary(mode))
        return false;
    if (existing.exists())
        setPermissions(existing.permissions());
    return true;
}

// Makes a new temporary file under a name no other write has, listed as
// open in this process and locked for as long as it is not renamed.
bool replacing_file::create_temporary(OpenMode mode)
{
    finished = false;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = claim_temporary_path(final_path);
        setFileName(path);
        // A new file only: never one that someone put there since.
        if (QFile::open(mode | QIODevice::NewOnly)) {
            temporary = path;
            // The lock lives on in a second handle of the same open file,
            // through the close, up to the rename.
            lock_handle = ::fcntl(handle(), F_DUPFD_CLOEXEC, 0);
            if (lock_handle >= 0)
                ::flock(lock_handle, LOCK_EX | LOCK_NB);
            return true;
        }
        release_temporary_path(path);
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink())
            return false;
    }
    return false;
}

bool replacing_file::commit(QString &reason)
{
    return finish(reason) && rename_over_target(reason);
}

bool replacing_file::finish(QString &reason)
{
    if (!isOpen() || temporary.isEmpty()) {
        reason = QObject::tr("The file is not open");
        return false;
    }
    if (!flush()) {
        reason = failure_reason(*this);
        cancel();
        return false;
    }
    if (!sync_handle(handle(), reason)) {
        cancel();
        return false;
    }
    QFile::close();
    if (error() != QFileDevice::NoError) {
        reason = failure_reason(*this);
        cancel();
        return false;
    }
    finished = true;
    return true;
}

bool replacing_file::rename_over_target(QString &reason)
{
    if (!finished || temporary.isEmpty()) {
        reason = QObject::tr("The file is not written");
        return false;
    }
    if (file_calls().rename(QFile::encodeName(temporary).constData(), QFile::encodeName(final_path).constData()) != 0) {
        reason = qt_error_string(errno);
        cancel();
        return false;
    }
    release_temporary();
    return true;
}

void replacing_file::cancel()
{
    if (isOpen())
        QFile::close();
    if (!temporary.isEmpty())
        file_calls().remove(QFile::encodeName(temporary).constData());
    release_temporary();
}

// Forgets the temporary file: unlocked, no longer listed as open.
void replacing_file::release_temporary()
{
    if (lock_handle >= 0)
        ::close(lock_handle);
    lock_handle = -1;
    if (!temporary.isEmpty())
        release_temporary_path(temporary);
    temporary.clear();
    finished = false;
}

bool writable_target(const QString &path, QString &reason)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return true;
    reason = info.isDir() ? QObject::tr("It is a folder, not a file")
                          : QObject::tr("It is not a regular file (a pipe, device or socket)");
    return false;
}

bool write_file_bytes(QFileDevice &file, const QByteArray &bytes, QString &reason)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // A full disk first takes part of a block and refuses the rest only
        // on the next write, with its reason.
        const qint64 written = file.write(data, left);
        if (written <= 0) {
            reason = failure_reason(file);
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool commit_file(QFileDevice &file, QString &reason)
{
    // As with a write, a flush may put out part of the buffer and fail with
    // a reason only when it is tried again.
    qint64 pending = file.bytesToWrite();
    while (!file.flush()) {
        const qint64 now = file.bytesToWrite();
        if (now <= 0 || now >= pending) {
            reason = failure_reason(file);
            abandon(file);
            return false;
        }
        pending = now;
    }
    if (auto *replacing = dynamic_cast<replacing_file *>(&file))
        return replacing->commit(reason);
    file.close();
    if (file.error() != QFileDevice::NoError) {
        reason = failure_reason(file);
        return false;
    }
    return true;
}

bool write_and_commit_file(QFileDevice &file, const QByteArray &bytes, QString &reason)
{
    if (!write_file_bytes(file, bytes, reason)) {
        abandon(file);
        return false;
    }
    return commit_file(file, reason);
}
