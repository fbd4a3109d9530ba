#pragma once
// The rich text of an Info document as a stored file holds it. HTML read
// from a file may name images, style sheets and backgrounds by local path or
// network share; none of them is ever loaded: every resource it names is
// entered as empty into the editor's document before the text is set, so
// the names survive the next save but nothing outside the file is read.
// Embedded "data:" resources are decoded as usual.

#include <QString>

class QTextEdit;

void set_info_html(QTextEdit *editor, const QString &html);
