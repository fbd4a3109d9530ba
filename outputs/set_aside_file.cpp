/*
 * Parks a file under a claimed temporary name by renaming it, then renames it back or deletes it.
 * The aside flag decides which calls act and which return at once. The claimed name outlives both
 * endings: the destructor or the next move_aside releases it.
 */
#include "outputs/set_aside_file.h"

#include <QFile>
#include <QObject>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "design/stored/file_commit.h"

set_aside_file::set_aside_file(const QString &path) : original(path) {}

set_aside_file::~set_aside_file()
{
    unlock();
    if (!aside && !parked.isEmpty())
        release_temporary_path(parked);
}

bool set_aside_file::move_aside(QString &reason)
{
    if (aside)
        return true;
    // A name no file stands under: a rename would replace it.
    bool free = false;
    for (int attempt = 0; attempt < 16 && !free; ++attempt) {
        if (!parked.isEmpty())
            release_temporary_path(parked);
        parked = claim_temporary_path(original);
        struct stat status;
        // lstat sees a dangling link as a taken name, and an error other than ENOENT counts as
        // taken too.
        free = ::lstat(QFile::encodeName(parked).constData(), &status) != 0 && errno == ENOENT;
    }
    if (!free) {
        reason = QObject::tr("No free temporary name beside the file");
        return false;
    }
    if (file_calls().rename(QFile::encodeName(original).constData(), QFile::encodeName(parked).constData()) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    aside = true;
    // Held locked, as a write holds its temporary file, so that a write on
    // another machine sharing the folder leaves it alone (a link cannot be).
    lock_handle = ::open(QFile::encodeName(parked).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // The rename is already done, so a failed open or lock does not change the result.
    if (lock_handle >= 0)
        ::flock(lock_handle, LOCK_EX | LOCK_NB);
    return true;
}

bool set_aside_file::bring_back(QString &reason)
{
    if (!aside)
        return true;
    if (file_calls().rename(QFile::encodeName(parked).constData(), QFile::encodeName(original).constData()) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    aside = false;
    // Only after the rename has succeeded: a file that stays aside stays locked.
    unlock();
    return true;
}

void set_aside_file::remove()
{
    if (!aside)
        return;
    unlock();
    file_calls().remove(QFile::encodeName(parked).constData());
    aside = false;
}

void set_aside_file::unlock()
{
    if (lock_handle >= 0)
        ::close(lock_handle);
    // The destructor unlocks again after bring_back or remove; a stale number could by then belong
    // to another open file.
    lock_handle = -1;
}
