#include "design/stored/file_open_check.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

bool open_regular_file(QFile &file, qint64 size_limit, QString &reason)
{
    // A name that does not exist (or a dangling link) goes on to the open,
    // which says why in the system's words.
    const QFileInfo info(file.fileName());
    if (info.exists() && !info.isFile()) {
        reason = info.isDir() ? QObject::tr("It is a folder, not a file")
                              : QObject::tr("It is not a regular file (a pipe, device or socket)");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    // What was opened, not what the name pointed to a moment before.
    if (file.isSequential()) {
        file.close();
        reason = QObject::tr("It is not a regular file (a pipe, device or socket)");
        return false;
    }
    const qint64 size = file.size();
    if (size > size_limit) {
        file.close();
        reason = QObject::tr("The file is too large (%1 bytes, at most %2)").arg(size).arg(size_limit);
        return false;
    }
    return true;
}
