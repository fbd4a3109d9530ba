#include "design/stored/file_commit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The temporary files of the writes now open in this process: a name with
// this process's id and not listed here is what an earlier process of the
// same id left.
QMutex open_temporaries_lock;
QSet<QString> &open_temporaries()
{
    static QSet<QString> paths;
    return paths;
}

// A temporary file's path as the list of open ones holds it, however the
// target was spelled.
QString listed_path(const QString &path)
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Lists path as open in this process, or no longer.
void list_as_open(const QString &path, bool open)
{
    QMutexLocker hold(&open_temporaries_lock);
    if (open)
        open_temporaries().insert(listed_path(path));
    else
        open_temporaries().remove(listed_path(path));
}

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

// ".<first characters>.<digest>.", the start of every temporary name of a
// target named name.
QString temporary_name_start(const QString &name)
{
    // A write of several files needs the start of each name three times
    // (its leftovers, its temporary file, the old file moved aside): the
    // starts made last are kept.
    static QMutex known_lock;
    static QHash<QString, QString> known;
    {
        QMutexLocker hold(&known_lock);
        const auto found = known.constFind(name);
        if (found != known.constEnd())
            return found.value();
    }
    int head = qMin(name.size(), temporary_head_length);
    if (head > 0 && head < name.size() && name.at(head - 1).isHighSurrogate())
        --head;
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString start =
        QLatin1Char('.') + name.left(head) + QLatin1Char('.') + QString::fromLatin1(digest) + QLatin1Char('.');
    QMutexLocker hold(&known_lock);
    if (known.size() >= 256)
        known.clear();
    known.insert(name, start);
    return start;
}

// Whether the write that made the temporary file path (by the process
// owner) has gone: its process is no more, or, when it is this process,
// the write is not open.
bool owner_gone(const QString &path, qint64 owner)
{
    if (owner == qint64(::getpid())) {
        QMutexLocker hold(&open_temporaries_lock);
        return !open_temporaries().contains(listed_path(path));
    }
    return ::kill(pid_t(owner), 0) != 0 && errno == ESRCH;
}

// Removes path when no one holds it locked: a write on another machine
// that shares the folder holds its temporary file so. A link is removed
// itself; anything else that is not a file stays.
void remove_unlocked(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int handle = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        if (errno == ELOOP)
            file_calls().remove(name.constData());
        return;
    }
    struct stat status;
    if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && ::flock(handle, LOCK_EX | LOCK_NB) == 0)
        file_calls().remove(name.constData());
    ::close(handle);
}

// The start of the temporary name name (up to the point before the id of
// the process that made it), the part temporary_name_start gives; empty
// for a name that is no temporary one.
QString temporary_name_head(const QString &name)
{
    if (name.size() < 8 || name.at(0) != QLatin1Char('.') || !name.endsWith(QLatin1String(".tmp")))
        return QString();
    const int own = name.lastIndexOf(QLatin1Char('.'), name.size() - 5);
    return own > 0 ? name.left(own + 1) : QString();
}

// Calls look(name, type) for every name that begins with a point in the
// folder open as handle (the handle is closed), type being the entry's
// d_type. Only the system's own listing is read: a folder of thousands of
// files is passed over at a few instructions a name (on Linux straight from
// getdents64, with no call per name).
template <typename look_at>
void read_hidden_names(int handle, const look_at &look)
{
#if defined(Q_OS_LINUX)
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t got = ::getdents64(handle, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            if (entry->d_name[0] == '.')
                look(entry->d_name, entry->d_type);
        }
    }
    ::close(handle);
#else
    DIR *entries = ::fdopendir(handle);
    if (!entries) {
        ::close(handle);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        if (entry->d_name[0] == '.')
            look(entry->d_name, entry->d_type);
    }
    ::closedir(entries);
#endif
}

// Removes what killed writes of the targets (links followed) left beside
// them, and nothing of a write that still runs; each folder read once.
void remove_leftovers(const QStringList &targets)
{
    // Folder, then the start of the temporary names of each target in it.
    QHash<QString, QHash<QString, QString>> folders;
    for (const QString &target : targets) {
        const QFileInfo info(target);
        folders[info.path()].insert(temporary_name_start(info.fileName()), target);
    }
    for (auto folder = folders.constBegin(); folder != folders.constEnd(); ++folder) {
        const int handle = file_calls().open_folder(QFile::encodeName(folder.key()).constData());
        if (handle < 0)
            continue;
        const QHash<QString, QString> &starts = folder.value();
        read_hidden_names(handle, [&](const char *raw, unsigned char type) {
            const size_t length = std::strlen(raw);
            if (length < 8 || std::strcmp(raw + length - 4, ".tmp") != 0 || type == DT_DIR)
                return;
            const QString name = QFile::decodeName(raw);
            const auto target = starts.constFind(temporary_name_head(name));
            qint64 owner = 0;
            if (target == starts.constEnd() || !temporary_file_owner(target.value(), name, owner))
                return;
            const QString path = folder.key() + QLatin1Char('/') + name;
            // A folder, or a link to one, under such a name is none of ours.
            struct stat status;
            if ((type == DT_LNK || type == DT_UNKNOWN) && ::stat(QFile::encodeName(path).constData(), &status) == 0
                && S_ISDIR(status.st_mode))
                return;
            if (owner_gone(path, owner))
                remove_unlocked(path);
        });
    }
}

}  // namespace

void remove_write_leftovers(const QStringList &targets)
{
    QStringList followed;
    followed.reserve(targets.size());
    for (const QString &target : targets)
        followed.append(followed_links(target));
    remove_leftovers(followed);
}

QString claim_temporary_path(const QString &target)
{
    const QString path = temporary_file_path(target, qint64(::getpid()), QRandomGenerator::system()->generate());
    list_as_open(path, true);
    return path;
}

void release_temporary_path(const QString &path)
{
    list_as_open(path, false);
}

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

QString temporary_file_path(const QString &target, qint64 owner, quint32 unique)
{
    const QFileInfo info(target);
    return info.path() + QLatin1Char('/') + temporary_name_start(info.fileName()) + QString::number(owner)
           + QLatin1Char('-') + QStringLiteral("%1").arg(unique, 8, 16, QLatin1Char('0')) + QStringLiteral(".tmp");
}

bool temporary_file_owner(const QString &target, const QString &name, qint64 &owner)
{
    const QString start = temporary_name_start(QFileInfo(target).fileName());
    if (!name.startsWith(start) || !name.endsWith(QLatin1String(".tmp")))
        return false;
    static const QRegularExpression own_part(QStringLiteral("^([1-9][0-9]{0,9})-[0-9a-f]{8}$"));
    const QRegularExpressionMatch match = own_part.match(name.mid(start.size(), name.size() - start.size() - 4));
    if (!match.hasMatch())
        return false;
    bool number = false;
    owner = match.captured(1).toLongLong(&number);
    return number && owner <= std::numeric_limits<pid_t>::max();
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
        remove_leftovers({final_path});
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
        list_as_open(path, false);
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
        list_as_open(temporary, false);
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
