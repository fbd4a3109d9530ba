/*
 * Sets up a folder that should refuse writes, first by a read-only mount, else by permissions, and
 * then tries to create a file to learn whether it does. The destructor undoes whichever way was
 * taken before dir deletes the folder.
 */
#include "read_only_folder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

read_only_folder::read_only_folder()
{
    if (!dir.isValid())
        return;
    const QByteArray target = QFile::encodeName(dir.path());
    is_mounted = ::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_RDONLY, "size=64k") == 0;
    if (!is_mounted)
        ::chmod(target.constData(), 0555);
    // Whether a file can be made there after all.
    const QByteArray probe = QFile::encodeName(dir.filePath(QStringLiteral("probe")));
    // Root passes over permission bits, so the attempt decides valid(), not the success of the
    // steps above.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT, 0600);
    refuses_writes = fd < 0;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
    }
}

read_only_folder::~read_only_folder()
{
    const QByteArray target = QFile::encodeName(dir.path());
    if (is_mounted) {
        if (::umount(target.constData()) != 0)
            ::umount2(target.constData(), MNT_DETACH);
    } else {
        ::chmod(target.constData(), 0700);
    }
}

QStringList read_only_folder::entries() const
{
    // Hidden and system entries are listed too, so a leftover with a leading dot shows up.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
