#pragma once
// Files of the kinds a reader or writer must refuse before it opens them,
// made in a folder the test owns.

#include <QByteArray>
#include <QString>

#include <memory>

// A named pipe without a writer: opening it for reading would wait for good.
bool make_fifo(const QString &path);
// A sparse file of size bytes, which takes no room on the disk.
bool make_sparse_file(const QString &path, qint64 size);

// A Unix socket bound to path for the lifetime of the object.
class bound_socket {
public:
    explicit bound_socket(const QString &path);
    ~bound_socket();
    bound_socket(const bound_socket &) = delete;
    bound_socket &operator=(const bound_socket &) = delete;
    bool valid() const { return fd >= 0; }

private:
    int fd = -1;
};

// Builds the thing named kind at path and answers true; the kinds are
// "fifo", "link to fifo", "socket", "folder" and "sparse:<size>". The
// socket lives as long as holder.
bool make_special_file(const QString &kind, const QString &path, std::unique_ptr<bound_socket> &holder);

// The read end of the named pipe at path, opened without waiting. While it
// is open, a writer's open of the pipe and a short write go through at once
// instead of waiting for a reader for good: a test of a writer that must not
// touch the pipe fails, instead of hanging, when it does, and sees what came.
class pipe_reader {
public:
    explicit pipe_reader(const QString &path);
    ~pipe_reader();
    pipe_reader(const pipe_reader &) = delete;
    pipe_reader &operator=(const pipe_reader &) = delete;
    bool valid() const { return fd >= 0; }
    // What has been written into the pipe since the last call.
    QByteArray arrived();

private:
    int fd = -1;
};

// A write target that is not a regular file, for the tests of writers that
// must refuse it: what make_special_file builds, named name in a folder, or
// a device given by its path ("/dev/full"). A pipe gets its read end opened
// (see pipe_reader).
class special_target {
public:
    // False when this system cannot have such a thing.
    bool make(const QString &kind, const QString &folder, const QString &name = QStringLiteral("target"));
    QString path() const { return target; }
    // What came through the pipe; nothing for the other kinds.
    QByteArray arrived() { return reader ? reader->arrived() : QByteArray(); }

private:
    QString target;
    std::unique_ptr<bound_socket> socket;
    std::unique_ptr<pipe_reader> reader;
};

// What a name is on the disk, a link not followed: its type, device and
// inode, or "nothing".
QString file_identity(const QString &path);

// The id of a process that cannot be running: the system's bound on process
// ids, which no process gets. A temporary file named with it is what a
// killed write left.
qint64 gone_process_id();
