#include "read_only_folder.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

read_only_folder::read_only_folder()
{
    if (!dir.isValid())
        return;
    const QByteArray target = QFile::encodeName(dir.path());
    is_mounted = ::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_RDONLY, "size=64k") == 0;
    if (!is_mounted)
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(dir.filePath(QStringLiteral(".probe")));
    refuses_writes = !probe.open(QIODevice::WriteOnly);
    if (!refuses_writes)
        probe.remove();
}

read_only_folder::~read_only_folder()
{
    const QByteArray target = QFile::encodeName(dir.path());
    if (is_mounted && ::umount(target.constData()) != 0)
        ::umount2(target.constData(), MNT_DETACH);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList read_only_folder::entries() const
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
