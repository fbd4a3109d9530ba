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
