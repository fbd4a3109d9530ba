#include "design/stored/xml_line_feed.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "design/stored/xml_feed_filter.h"

QT_WARNING_DISABLE_DEPRECATED

void feed_xml_lines(QXmlSimpleReader &reader, QXmlInputSource &input, const QByteArray &text, int &line,
                    QString &current_line, const quint8 &stopped, bool finish, int piece_max)
{
    input.setData(QString());
    reader.parse(&input, true);
    xml_feed_filter filter;
    // What the parser is given of a line; its storage is kept from line to
    // line.
    std::string kept;
    // A piece starts at a character's first byte: a character of four bytes
    // fits in any piece.
    piece_max = std::max(piece_max, 4);
    int start = 0;
    while (start < text.size() && !stopped) {
        int end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        // A NUL byte ends the line early; it is looked for within the line only.
        const char *nul = static_cast<const char *>(std::memchr(text.constData() + start, '\0', size_t(end - start)));
        const int stop = nul ? int(nul - text.constData()) : end;
        ++line;
        kept.clear();
        filter.feed(text.constData() + start, text.constData() + stop, kept);
        if (end < text.size() && filter.in_value())
            kept += '\n';
        // The parser takes an empty line after the root for the end of the
        // text, and a line it is given in part for a line: a line left empty
        // by the filter is handed as a blank, which stands for what the
        // filter left out wherever it leaves anything out.
        if (kept.empty() && stop > start)
            kept += ' ';
        // A long line is handed in pieces, so that no more than a piece of
        // it is held as UTF-16 at a time.
        const int size = int(kept.size());
        int at = 0;
        do {
            int piece = std::min(size - at, piece_max);
            while (at + piece < size && (uchar(kept[size_t(at + piece)]) & 0xC0) == 0x80)
                --piece;
            current_line = QString::fromUtf8(kept.data() + at, piece);
            input.setData(current_line);
            reader.parseContinue();
            at += piece;
        } while (at < size && !stopped);
        start = end + 1;
    }
    // The end of the text: a document that is not complete is refused by the
    // parser (an unclosed element, no root at all).
    if (finish && !stopped)
        reader.parseContinue();
}
