#pragma once
// The end of every write of a file: what Qt still holds in its write buffer
// is flushed and checked before the file is committed, because a flush
// that fails (a full disk) must not let a cut or empty file be renamed over
// the old one.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "design/stored/write_temporaries.h"

class QFileDevice;

// Whether path may be written: true for a name that does not exist yet (or
// a dangling link) and for a regular file or a link to one. A folder, pipe,
// device or socket is refused, with reason, before anything opens it:
// opening a pipe for writing waits for a reader for good, and a device can
// neither be replaced by a renamed file nor be trusted to take every byte.
bool writable_target(const QString &path, QString &reason);

// The system calls that put the bytes of a write on the disk and in place,
// each answering 0, or -1 with errno set, as the system's own do. Tests put
// doubles in their place to fail one step or to look at the folder between
// two, as a write killed there would leave it.
struct file_system_calls {
    int (*sync)(int handle);
    int (*rename)(const char *from, const char *to);
    int (*remove)(const char *path);
    // Opens a folder to read its names: a handle, or -1.
    int (*open_folder)(const char *path);
};

// The calls every write makes: the system's own unless a scope stands.
const file_system_calls &file_calls();

// Puts calls in place of the system's for the lifetime of the object.
class file_system_calls_scope {
public:
    explicit file_system_calls_scope(const file_system_calls &calls);
    ~file_system_calls_scope();
    file_system_calls_scope(const file_system_calls_scope &) = delete;
    file_system_calls_scope &operator=(const file_system_calls_scope &) = delete;

private:
    file_system_calls saved;
};

// Syncs the entries of folder (a rename or removal in it) to the disk.
// False, with reason in the system's words, when the system refuses; a
// file system that cannot sync a folder at all is no reason to refuse.
bool sync_folder(const QString &folder, QString &reason);

// A file that replaces its target as a whole: open() makes a temporary file
// of its own beside the target, the bytes go there, and commit() renames it
// over the target. What killed writes of the target left is removed by
// open(): a temporary file whose process is gone and that no one holds
// locked (a write holds its temporary file locked until it is renamed). A
// link is followed to the file it names, and a file that is replaced keeps
// its permissions. Until it is committed the target stays as it was; an
// uncommitted temporary file is removed by cancel() and by the destructor.
class replacing_file : public QFile {
public:
    // leftovers_removed: remove_write_leftovers has been run for target,
    // so that open() need not read its folder again.
    explicit replacing_file(const QString &target, bool leftovers_removed = false);
    ~replacing_file() override;
    replacing_file(const replacing_file &) = delete;
    replacing_file &operator=(const replacing_file &) = delete;

    // Write modes only; the temporary file is always a new one.
    bool open(OpenMode mode) override;
    // finish(), then rename_over_target().
    bool commit(QString &reason);
    // Flushes, syncs and closes the temporary file, which stays until it is
    // renamed. False, with reason in the system's words, when a step fails
    // (a sync that fails too); the temporary file is then removed.
    bool finish(QString &reason);
    // Renames the finished temporary file over the target. False, with
    // reason, when the system refuses; the temporary file is then removed
    // and the target is as it was.
    bool rename_over_target(QString &reason);
    // Closes and removes the temporary file.
    void cancel();

    // The file that is replaced: the target with its links followed (once
    // the file is open).
    QString target() const { return final_path; }

private:
    bool create_temporary(OpenMode mode);
    void release_temporary();

    QString final_path;
    QString temporary;
    int lock_handle = -1;
    bool finished = false;
    bool leftovers_removed = false;
};

// Writes all of bytes to file (open for writing), a short write being
// continued until the system refuses it. False, with reason in the system's
// words ("No space left on device"), when not every byte went out.
bool write_file_bytes(QFileDevice &file, const QByteArray &bytes, QString &reason);

// Flushes file and, when every byte has reached it, commits a
// replacing_file (renaming it over the old file) or closes any other file.
// On a failure a replacing_file is cancelled, so the old file stays as it
// was, and reason says why in the system's words. The file is closed either
// way.
bool commit_file(QFileDevice &file, QString &reason);

// write_file_bytes, then commit_file; a failed write cancels a
// replacing_file and closes any other file.
bool write_and_commit_file(QFileDevice &file, const QByteArray &bytes, QString &reason);
