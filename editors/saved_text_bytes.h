#pragma once
// The bytes the XML editor writes for its text. The text edit ends a line
// at a line feed, a carriage return, a carriage return and line feed, or a
// paragraph or frame separator, and gives back a line feed for each of
// them; it keeps no trace of which one a line ended with. The bytes saved
// are therefore built from the bytes the text was opened from: the lines
// before the first changed line and after the last one keep their bytes
// and their line ends exactly (invalid bytes and byte order marks
// included), and the lines between them are written as the text edit holds
// them, each ended as most lines of the opened text end (a line feed, a
// carriage return and line feed, or a carriage return; a line feed when the
// text has none).

#include <QByteArray>
#include <QtGlobal>

class QTextDocument;

QByteArray saved_text_bytes(const QByteArray &opened, const QTextDocument &document);

// The length of the line end that starts at i of bytes (size of them), 0
// when none does: the line ends the text edit takes when a text is set.
int text_edit_line_end(const uchar *bytes, int size, int i);

// The line end most lines of bytes end with: "\n", "\r\n" or "\r".
QByteArray usual_line_end(const QByteArray &bytes);
