#include "design/stored/write_temporaries.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "design/stored/file_commit.h"

namespace {

// The characters of the target's name that the temporary name begins with:
// enough to tell whose it is, few enough that the name stays short in any
// encoding (at most three bytes a character in UTF-8).
constexpr int temporary_head_length = 32;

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

void remove_write_leftovers(const QStringList &targets, bool links_followed)
{
    if (links_followed) {
        remove_leftovers(targets);
        return;
    }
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
