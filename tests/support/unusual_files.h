#pragma once
// Files of the kinds a reader must refuse before it opens or reads them,
// made in a folder the test owns.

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
