/*
 * Puts the live watch object between the program's file system calls and the system. The doubles
 * are plain functions that can carry no state, so they reach the object through one file-level
 * pointer, which the constructor sets and the destructor clears; only one watch can be in use at a
 * time. Each double hands step its name, its path and a closure with the real call.
 */
#include "file_steps.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

file_step_watch *watching = nullptr;

int watched_sync(int handle)
{
    return watching->step(QStringLiteral("sync"), QString(), [handle] { return ::fsync(handle); });
}

int watched_rename(const char *from, const char *to)
{
    return watching->step(QStringLiteral("rename"), QFile::decodeName(from),
                          [from, to] { return std::rename(from, to); });
}

int watched_remove(const char *path)
{
    return watching->step(QStringLiteral("remove"), QFile::decodeName(path), [path] { return ::unlink(path); });
}

int watched_open_folder(const char *path)
{
    return watching->step(QStringLiteral("open folder"), QFile::decodeName(path),
                          [path] { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
}

}  // namespace

file_step_watch::file_step_watch()
    : scope(file_system_calls{watched_sync, watched_rename, watched_remove, watched_open_folder})
{
    watching = this;
}

file_step_watch::~file_step_watch()
{
    watching = nullptr;
}

void file_step_watch::fail(const QString &call, int number, int error)
{
    failures.append({call, number, error});
}

int file_step_watch::count(const QString &call) const
{
    return int(calls.count(call));
}

int file_step_watch::step(const QString &call, const QString &path, const std::function<int()> &real)
{
    // Recorded before the hook runs, so number includes this call and a hook that asks count()
    // sees it.
    calls.append(call);
    const int number = count(call);
    if (before)
        before(call, path);
    for (const failure &f : qAsConst(failures)) {
        if (f.call == call && (f.number == 0 || f.number == number)) {
            // Set after the hook, whose own calls could change errno. With fail("sync", 2, EIO),
            // the first sync goes through and the second gives -1.
            errno = f.error;
            return -1;
        }
    }
    return real();
}
