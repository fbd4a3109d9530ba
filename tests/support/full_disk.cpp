/*
 * Makes writes run out of room in one of two ways, picked once by whether the constructor could
 * mount a tmpfs. On the mount, fill() writes a filler file until nothing more fits and release()
 * deletes it. Without it, fill() lowers the process's file-size limit and release() puts it back,
 * so this way touches writes outside the folder too. file_size_limit does the latter alone, for
 * one scope.
 */
#include "full_disk.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char filler_name[] = ".filler";

}  // namespace

full_disk::full_disk()
{
    if (!dir.isValid())
        return;
    // 256 KiB: room for the files a test puts there before it fills the rest.
    const QByteArray target = QFile::encodeName(dir.path());
    is_mounted = ::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
}

full_disk::~full_disk()
{
    // A limit left in place would outlast the object. The unmount comes here because dir deletes
    // its folder only after this body.
    release();
    if (is_mounted) {
        const QByteArray target = QFile::encodeName(dir.path());
        // A file still open there makes the plain unmount fail as busy; the lazy one detaches the
        // folder anyway.
        if (::umount(target.constData()) != 0)
            ::umount2(target.constData(), MNT_DETACH);
    }
}

void full_disk::fill()
{
    if (is_mounted) {
        const QByteArray filler = QFile::encodeName(dir.filePath(QLatin1String(filler_name)));
        // Appending lets a second fill() go on at the filler's end, taking space freed since the
        // first.
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return;
        static const char block[4096] = {};
        // Whole blocks first, then single bytes for the last part of a page.
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
        return;
    }
    // A second pass would save the small limit as the one to restore.
    if (limited)
        return;
    getrlimit(RLIMIT_FSIZE, &saved_limit);
    rlimit small = saved_limit;
    // Only the soft limit drops; the hard one stays, so the process may raise it again without
    // privileges.
    small.rlim_cur = 8;
    saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

void full_disk::release()
{
    if (is_mounted) {
        QFile::remove(dir.filePath(QLatin1String(filler_name)));
        return;
    }
    if (!limited)
        return;
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    std::signal(SIGXFSZ, saved_handler);
    limited = false;
}

QString full_disk::reason() const
{
    return QString::fromLocal8Bit(std::strerror(is_mounted ? ENOSPC : EFBIG));
}

file_size_limit::file_size_limit(rlim_t bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return;
    rlimit small = saved;
    small.rlim_cur = bytes;
    limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

file_size_limit::~file_size_limit()
{
    if (limited)
        setrlimit(RLIMIT_FSIZE, &saved);
}

QString file_size_limit::reason()
{
    return QString::fromLocal8Bit(std::strerror(EFBIG));
}
