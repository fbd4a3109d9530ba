#include "design/file_commit.h"

#include <QCryptographicHash>
#include <QFileDevice>
#include <QFileInfo>
#include <QObject>

#include <cerrno>

#include <cstdio>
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

// The characters of the target's name that the temporary name begins with:
// enough to tell whose it is, few enough that the name stays short in any
// encoding (at most three bytes a character in UTF-8).
constexpr int temporary_head_length = 32;

// The file a link names, through links to links; the path as it is when it
// is no link, or when the links go round.
QString followed_links(const QString &path)
{
    QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    for (int depth = 0; depth < 128; ++depth) {
        info.setFile(info.symLinkTarget());
        if (!info.isSymLink())
            return info.filePath();
    }
    return path;
}

// Renames from over to, replacing to at once. False, with reason, when the
// system refuses.
bool rename_over(const QString &from, const QString &to, QString &reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    reason = qt_error_string(errno);
    return false;
}

// Puts what the system holds of the file on the disk, as far as it can;
// a file system that cannot is no reason to refuse the write.
void sync_to_disk(int handle)
{
    ::fsync(handle);
}

}  // namespace

QString temporary_file_path(const QString &target)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    int head = qMin(name.size(), temporary_head_length);
    if (head > 0 && head < name.size() && name.at(head - 1).isHighSurrogate())
        --head;
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString file =
        QLatin1Char('.') + name.left(head) + QLatin1Char('.') + QString::fromLatin1(digest) + QStringLiteral(".tmp");
    return info.path() + QLatin1Char('/') + file;
}

replacing_file::replacing_file(const QString &target) : final_path(target) {}

replacing_file::~replacing_file()
{
    cancel();
}

bool replacing_file::open(OpenMode mode)
{
    if (isOpen() || !(mode & QIODevice::WriteOnly)) {
        setErrorString(QObject::tr("The file can only be opened once, for writing"));
        return false;
    }
    final_path = followed_links(final_path);
    const QFileInfo existing(final_path);
    if (existing.exists() && !existing.isWritable()) {
        setErrorString(QObject::tr("Existing file %1 is not writable").arg(final_path));
        return false;
    }
    temporary = temporary_file_path(final_path);
    // What a write that was killed before its rename left; only a file (or
    // a link, which is removed itself) is taken away.
    const QFileInfo left(temporary);
    if (left.isSymLink() || left.isFile())
        QFile::remove(temporary);
    setFileName(temporary);
    // A new file only: never one that someone put there since.
    if (!QFile::open(mode | QIODevice::NewOnly)) {
        temporary.clear();
        return false;
    }
    if (existing.exists())
        setPermissions(existing.permissions());
    return true;
}

bool replacing_file::commit(QString &reason)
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
    sync_to_disk(handle());
    QFile::close();
    if (error() != QFileDevice::NoError) {
        reason = failure_reason(*this);
        cancel();
        return false;
    }
    if (!rename_over(temporary, final_path, reason)) {
        cancel();
        return false;
    }
    temporary.clear();
    return true;
}

void replacing_file::cancel()
{
    if (isOpen())
        QFile::close();
    if (!temporary.isEmpty())
        QFile::remove(temporary);
    temporary.clear();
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
