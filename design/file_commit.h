#pragma once
// The end of every write of a file: what Qt still holds in its write buffer
// is flushed and checked before the file is committed, because a flush
// that fails (a full disk) must not let a cut or empty file be renamed over
// the old one.

#include <QByteArray>
#include <QFile>
#include <QString>

class QFileDevice;

// Whether path may be written: true for a name that does not exist yet (or
// a dangling link) and for a regular file or a link to one. A folder, pipe,
// device or socket is refused, with reason, before anything opens it:
// opening a pipe for writing waits for a reader for good, and a device can
// neither be replaced by a renamed file nor be trusted to take every byte.
bool writable_target(const QString &path, QString &reason);

// The name under which the bytes of a write of target wait beside it until
// they replace it: in the same folder, hidden, and short whatever the
// target's name is (its first characters, a digest of the whole name and
// ".tmp"), so that every name the system accepts can be written over. The
// same target always gets the same name, so that a write finds what an
// earlier one left when it was killed before its rename.
QString temporary_file_path(const QString &target);

// A file that replaces its target as a whole: open() makes the temporary
// file of the target (removing one an earlier write left), the bytes go
// there, and commit() renames it over the target. A link is followed to the
// file it names, and a file that is replaced keeps its permissions. Until
// it is committed the target stays as it was; an uncommitted temporary file
// is removed by cancel() and by the destructor.
class replacing_file : public QFile {
public:
    explicit replacing_file(const QString &target);
    ~replacing_file() override;
    replacing_file(const replacing_file &) = delete;
    replacing_file &operator=(const replacing_file &) = delete;

    // Write modes only; the temporary file is always a new one.
    bool open(OpenMode mode) override;
    // Flushes, syncs and closes the temporary file and renames it over the
    // target. False, with reason in the system's words, when any step
    // fails; the temporary file is then removed and the target is as it
    // was.
    bool commit(QString &reason);
    // Closes and removes the temporary file.
    void cancel();

    // The file that is replaced: the target with its links followed.
    QString target() const { return final_path; }

private:
    QString final_path;
    QString temporary;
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
