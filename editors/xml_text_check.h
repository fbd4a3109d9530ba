#pragma once
// The check of an edited stored text before it is written: the text is
// read by the program's own file reader, as the main window would read the
// saved file, into scratch records, so that what the reader would refuse is
// found with the reader's own words and the line. Nothing of the open file,
// the program state or the window changes.

#include <QByteArray>
#include <QString>

// True when the reader would take the text up; otherwise message holds the
// box text the reader would show for file_name. A text that cannot be
// handed to the reader (no scratch file can be written) is not refused.
bool check_xml_text(const QString &text, const QString &file_name, QString &message);
// The same for the UTF-8 bytes of a text, as they would be written; packed
// is set to the stored file's bytes of the text, which the check reads.
bool check_xml_bytes(const QByteArray &bytes, const QString &file_name, QString &message, QByteArray &packed);
