#include "design/file_commit.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>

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

// Ends file after a failure: the temporary file of a save is removed (a
// cancelled save's commit only does that), any other file is closed. The
// reason is taken first, as cancelWriting() replaces it with its own.
void abandon(QFileDevice &file)
{
    if (auto *save = qobject_cast<QSaveFile *>(&file)) {
        save->cancelWriting();
        save->commit();
        return;
    }
    file.close();
}

}  // namespace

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
    if (auto *save = qobject_cast<QSaveFile *>(&file)) {
        if (!save->commit()) {
            reason = failure_reason(file);
            return false;
        }
        return true;
    }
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
