#pragma once
// The size of the text a stored file holds, found without holding the
// text: the XML editor refuses a text too large to show before it reads the
// file whole (a file of a few hundred kilobytes can hold 200 MiB of text).

#include <QString>

// The length of the text in the stored file at path when the file would be
// read (a regular file within the stored file's limits, a right header and
// a whole stream) and both its block's claim and its text are longer than
// limit bytes; otherwise -1, and the file's own read decides (and reports).
qint64 stored_text_size_over(const QString &path, qint64 limit);
