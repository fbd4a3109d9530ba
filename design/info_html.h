#pragma once
// The rich text of an Info document as a stored file holds it. HTML read
// from a file may name images, style sheets and backgrounds by local path or
// network share; none of them is ever loaded: every resource it names is
// entered as empty into the editor's document before the text is set, so
// the names survive the next save but nothing outside the file is read.
// Embedded "data:" resources are decoded as usual.

#include <QString>

class QFont;
class QTextEdit;

// The font of an Info document's editor: its text's default font.
QFont info_document_font();

// The HTML is bounded first (design/html_nesting.h, the limits in
// design/stored_limits.h), and a block longer than a block may be is then
// cut into several at blanks (design/text_block_split.h), every character
// kept: a note within the limits loads as the text document loads it.
void set_info_html(QTextEdit *editor, const QString &html);
// The text an Info editor given the HTML by set_info_html hands back for
// saving: how a document kept as a plain record, with no editor, holds its
// text, so that both write the same bytes.
QString stored_info_html(const QString &html);
