#pragma once
// The text of a stored file as the XML editor shows it: the UTF-16 text
// QString::fromUtf8 gives of its bytes, but for a byte order mark at their
// start, which QString::fromUtf8 drops and this keeps; made in one buffer
// asked for as large pages. A text of tens of megabytes is otherwise written
// into some tens of thousands of fresh pages one fault at a time, which took
// longer than decoding it.

#include <QByteArray>
#include <QString>

QString text_from_utf8(const QByteArray &bytes);
