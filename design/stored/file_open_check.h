#pragma once
// Opening a file for reading only when it is safe to read it whole: a
// regular file (or a symbolic link to one) of no more bytes than its kind
// can need. A folder, pipe, device or socket is refused before it is opened,
// as opening a pipe for reading waits for a writer for good and a device
// such as /dev/zero never ends.

#include <QString>

class QFile;

// Opens file (its name set) read-only. False, with the file closed and
// reason saying why, when the name is not a regular file, when the file is
// larger than size_limit bytes, or when the open fails (then in the
// system's words, such as "No such file or directory").
bool open_regular_file(QFile &file, qint64 size_limit, QString &reason);
