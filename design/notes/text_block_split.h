#pragma once
// Long paragraphs of a text document cut into blocks of a bounded length.
// The text document lays out a block as one piece, in time that grows
// faster than its length, and only whole blocks lazily: a document of one
// paragraph of megabytes is laid out whole, and again at every change of
// width, before its first lines show. Cut into blocks, it is laid out as
// far as it is shown and the rest a piece at a time.

#include <QVector>

class QTextCursor;
class QTextDocument;

// Cuts every block longer than length_max characters into blocks of at
// most length_max, each cut after a blank (a space or a tab) where the
// block's last half has one, else at the length (never within a surrogate
// pair). Every character stays, with its format; only block separators
// are added. The pieces after the first continue the paragraph: no top
// margin, no first-line indent, no page break before, and a list item's
// pieces stand at its indent without a bullet of their own; the pieces
// before the last have no bottom margin. Nothing is recorded for undo,
// the modified state stays and the document sends no signal for it.
// Answers the number of blocks added; 0, and nothing changed, when no
// block is longer than length_max. When piece_starts is given, a cursor at
// the start of every piece after a block's first is appended to it, so that
// the cuts can be found again after later edits.
int split_long_blocks(QTextDocument *document, int length_max, QVector<QTextCursor> *piece_starts = nullptr);
