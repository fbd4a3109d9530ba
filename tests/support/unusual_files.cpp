/*
 * Creates pipes, sockets, links, folders and sparse files by a kind name, and keeps open what they
 * need to stay usable. special_target is the way in for writer tests: it has make_special_file
 * build the thing, holds the socket, and opens a reader on a pipe so that bytes written to it can
 * be seen. file_identity compares a name before and after a write, and gone_process_id supplies an
 * id for names of leftover files.
 */
#include "unusual_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

bool make_fifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool make_sparse_file(const QString &path, qint64 size)
{
    QFile file(path);
    // Growing the empty file writes no data, which leaves a hole of the full size.
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

bound_socket::bound_socket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The name needs room for its closing zero, which the cleared address supplies: a field of 108
    // bytes takes at most 107. A longer path leaves the object invalid.
    if (name.size() >= int(sizeof address.sun_path))
        return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0)) {
        ::close(fd);
        // Keeps valid() false and the destructor from closing the descriptor again.
        fd = -1;
    }
}

bound_socket::~bound_socket()
{
    // Closing does not remove the socket's name from the disk; that is left to whoever owns the
    // folder.
    if (fd >= 0)
        ::close(fd);
}

bool make_special_file(const QString &kind, const QString &path, std::unique_ptr<bound_socket> &holder)
{
    // A socket from an earlier call is closed first, whatever kind is built now.
    holder.reset();
    if (kind == QLatin1String("fifo"))
        return make_fifo(path);
    // The pipe itself is made beside the link, so "x" points to "x.pipe".
    if (kind == QLatin1String("link to fifo"))
        return make_fifo(path + QStringLiteral(".pipe")) && QFile::link(path + QStringLiteral(".pipe"), path);
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("socket")) {
        holder = std::make_unique<bound_socket>(path);
        return holder->valid();
    }
    // "sparse:4096" is cut after its seven characters of prefix, giving 4096 bytes.
    if (kind.startsWith(QLatin1String("sparse:")))
        return make_sparse_file(path, kind.mid(7).toLongLong());
    return false;
}

pipe_reader::pipe_reader(const QString &path)
{
    // Without O_NONBLOCK this open would wait for a writer.
    fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
}

pipe_reader::~pipe_reader()
{
    if (fd >= 0)
        ::close(fd);
}

QByteArray pipe_reader::arrived()
{
    QByteArray bytes;
    char block[4096];
    ssize_t got;
    // Ends at 0 when no writer has the pipe open and at -1 when one has but nothing is waiting, so
    // it does not block.
    while (fd >= 0 && (got = ::read(fd, block, sizeof block)) > 0)
        bytes.append(block, int(got));
    return bytes;
}

bool special_target::make(const QString &kind, const QString &folder, const QString &name)
{
    // A device is only looked up, not created, and folder and name are unused.
    if (kind.startsWith(QLatin1String("/dev/"))) {
        target = kind;
        return QFileInfo::exists(kind);
    }
    target = folder + QLatin1Char('/') + name;
    if (!make_special_file(kind, target, socket))
        return false;
    if (kind == QLatin1String("fifo") || kind == QLatin1String("link to fifo")) {
        // The reader goes to the pipe behind the link.
        const QString pipe = kind == QLatin1String("fifo") ? target : target + QStringLiteral(".pipe");
        reader = std::make_unique<pipe_reader>(pipe);
        return reader->valid();
    }
    return true;
}

QString file_identity(const QString &path)
{
    struct stat info;
    // A file replaced by a rename normally shows another inode, so comparing the texts reveals a
    // write that changed no type.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 %2 %3").arg(info.st_mode & S_IFMT).arg(info.st_rdev).arg(info.st_ino);
}

qint64 gone_process_id()
{
    QFile bound(QStringLiteral("/proc/sys/kernel/pid_max"));
    bool number = false;
    // "4194304" and its line end give 4194304; a file that cannot be opened or parsed leaves
    // number false and leads to the fallback.
    const qint64 id = bound.open(QIODevice::ReadOnly) ? bound.readAll().trimmed().toLongLong(&number) : 0;
    // Without the bound, the largest id a 32-bit pid can hold: Linux's
    // bound lies far below it.
    return number && id > 0 ? id : 2147483647;
}
