#pragma once
// A folder on a disk that can be filled up, for the tests of writes that
// run out of space: a small tmpfs mounted on a temporary folder where the
// test may mount (it runs as root), unmounted when the object goes. Where
// mounting is refused, a plain temporary folder, and fill() puts a file-size
// limit in place instead (SIGXFSZ ignored), so that no file can grow past a
// few bytes until release().

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

class full_disk {
public:
    full_disk();
    ~full_disk();
    full_disk(const full_disk &) = delete;
    full_disk &operator=(const full_disk &) = delete;

    bool valid() const { return dir.isValid(); }
    bool mounted() const { return is_mounted; }
    QString path() const { return dir.path(); }
    QString file_path(const QString &name) const { return dir.filePath(name); }

    // Takes every byte still free on the tmpfs with a filler file, or arms
    // the file-size limit.
    void fill();
    // Frees the space again (or lifts the limit).
    void release();
    // What the system says when a write does not fit.
    QString reason() const;

private:
    QTemporaryDir dir;
    bool is_mounted = false;
    bool limited = false;
    rlimit saved_limit{};
    void (*saved_handler)(int) = nullptr;
};

// A file-size limit (RLIMIT_FSIZE) of the given bytes for the lifetime of
// the object. A write past it fails with "File too large" where SIGXFSZ is
// ignored, as the program ignores it; a process that has not ignored the
// signal is ended by it. The signal is left as the test set it.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t bytes);
    ~file_size_limit();
    file_size_limit(const file_size_limit &) = delete;
    file_size_limit &operator=(const file_size_limit &) = delete;
    bool valid() const { return limited; }
    // What the system says of a write past the limit.
    static QString reason();

private:
    rlimit saved{};
    bool limited = false;
};
