/*
 * Cuts overlong paragraphs of a text document into shorter blocks, in two passes. The first only
 * notes where such blocks begin, so a document without any is left before its state is touched.
 * The second works out each block's cuts from its text and splits it there, going backwards over
 * the blocks and within each, because every inserted separator shifts the positions after it by
 * one.
 */
#include "design/notes/text_block_split.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVector>

namespace {

bool is_blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Where the pieces after the first of a block of this text begin.
QVector<int> cuts_of(const QString &text, int length_max)
{
    QVector<int> cuts;
    int from = 0;
    while (text.size() - from > length_max) {
        // With length_max 10, a last blank at index 7 gives a cut at 8, so the blank ends its
        // piece; with blanks only at index 4 or before, the scan stops at 5 and the cut stays at
        // 10.
        int cut = from + length_max;
        int at = cut;
        while (at > from + length_max / 2 && !is_blank(text.at(at - 1)))
            --at;
        if (at > from + length_max / 2)
            cut = at;
        else if (text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate())
            --cut;
        cuts.append(cut);
        from = cut;
    }
    return cuts;
}

}  // namespace

int split_long_blocks(QTextDocument *document, int length_max, QVector<QTextCursor> *piece_starts)
{
    // A cut may step back by one to keep a surrogate pair whole; with a length of 1 it would land
    // on its piece's own start and the loop in cuts_of would not end.
    if (length_max < 2)
        return 0;
    QVector<int> starts;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (b.length() - 1 > length_max)
            starts.append(b.position());
    }
    if (starts.isEmpty())
        return 0;

    const QSignalBlocker quiet(document);
    const bool undo = document->isUndoRedoEnabled();
    const bool modified = document->isModified();
    document->setUndoRedoEnabled(false);
    int added = 0;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // From the last block back, so that the positions of those before hold.
    for (int i = starts.size() - 1; i >= 0; --i) {
        const QTextBlock block = document->findBlock(starts.at(i));
        const QVector<int> cuts = cuts_of(block.text(), length_max);
        QTextBlockFormat first = block.blockFormat();
        QTextBlockFormat rest = first;
        rest.setTopMargin(0);
        rest.setTextIndent(0);
        rest.setPageBreakPolicy(first.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
        if (const QTextList *list = block.textList()) {
            // Index -1 takes the piece out of the list and so out of the list's indent, which is
            // therefore added to the block's own.
            rest.setObjectIndex(-1);
            rest.setIndent(first.indent() + list->format().indent());
        }
        QTextBlockFormat middle = rest;
        middle.setBottomMargin(0);
        middle.setPageBreakPolicy(rest.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);
        // Each cut splits off the piece after it; the last piece keeps the
        // block's end, the ones before it run on into the next.
        for (int c = cuts.size() - 1; c >= 0; --c) {
            cursor.setPosition(starts.at(i) + cuts.at(c));
            cursor.insertBlock(c == cuts.size() - 1 ? rest : middle, cursor.charFormat());
            // The cursors are appended from the document's end towards its start, not in reading
            // order.
            if (piece_starts)
                piece_starts->append(cursor);
        }
        first.setBottomMargin(0);
        first.setPageBreakPolicy(first.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);
        cursor.setPosition(starts.at(i));
        cursor.setBlockFormat(first);
        added += cuts.size();
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
    document->setModified(modified);
    return added;
}
