#pragma once
// The end of every write of a file: what Qt still holds in its write buffer
// is flushed and checked before the file is committed, because
// QSaveFile::commit() flushes on its own but does not notice when that flush
// fails (a full disk), and would then rename a cut or empty file over the
// old one.

#include <QByteArray>
#include <QString>

class QFileDevice;

// Whether path may be written: true for a name that does not exist yet (or
// a dangling link) and for a regular file or a link to one. A folder, pipe,
// device or socket is refused, with reason, before anything opens it:
// opening a pipe for writing waits for a reader for good, and a device can
// neither be replaced by a renamed file nor be trusted to take every byte.
bool writable_target(const QString &path, QString &reason);

// Writes all of bytes to file (open for writing), a short write being
// continued until the system refuses it. False, with reason in the system's
// words ("No space left on device"), when not every byte went out.
bool write_file_bytes(QFileDevice &file, const QByteArray &bytes, QString &reason);

// Flushes file and, when every byte has reached it, commits a QSaveFile
// (renaming it over the old file) or closes any other file. On a failure a
// QSaveFile is discarded, so the old file stays as it was, and reason says
// why in the system's words. The file is closed either way.
bool commit_file(QFileDevice &file, QString &reason);

// write_file_bytes, then commit_file; a failed write discards a QSaveFile
// and closes any other file.
bool write_and_commit_file(QFileDevice &file, const QByteArray &bytes, QString &reason);
