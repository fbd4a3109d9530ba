#include "design/stored/xml_line_feed.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QObject>

#include "design/stored/value_codecs.h"
#include "design/stored/xml_feed_filter.h"

QT_WARNING_DISABLE_DEPRECATED

namespace {

// True when bytes of a value hold nothing the parser could stop at or that
// could end the value: no markup, reference or quote, no control character
// but a tab, a carriage return or a line feed.
bool plain_value_bytes(const std::string &bytes)
{
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (c == '<' || c == '&' || c == '"' || c == '\'' || (u < 0x20 && c != '\t' && c != '\r' && c != '\n'))
            return false;
    }
    return true;
}

}  // namespace

QString nesting_too_deep_message()
{
    return QObject::tr("Elements nested deeper than %1 levels.").arg(xml_feed_depth_max);
}

void feed_xml_lines(QXmlSimpleReader &reader, QXmlInputSource &input, const QByteArray &text, int &line,
                    QString &current_line, const quint8 &stopped, bool finish, int piece_max)
{
    input.setData(QString());
    reader.parse(&input, true);
    xml_feed_filter filter;
    // What the parser is given of a line; its storage is kept from line to
    // line.
    std::string kept;
    // Lines of a value waiting for the line after them.
    std::string pending;
    // A piece starts at a character's first byte: a character of four bytes
    // fits in any piece.
    piece_max = std::max(piece_max, 4);
    // The parser takes nothing more once it has stopped at an error or at
    // the end of the text.
    bool parsing = true;
    const int size = text.size();
    int start = 0;
    while (start < size && !stopped && parsing) {
        // Before the root's end an empty line is nothing to the parser, and
        // nor are blanks in an element's character data: a text of millions
        // of such lines is counted through.
        if (!filter.after_root() && !filter.in_value()) {
            const char *const from = text.constData() + start;
            const char *p = filter.pass_blank_lines(from, text.constData() + size, line);
            if (p > from) {
                start = int(p - text.constData());
                continue;
            }
        }
        // QByteArray::indexOf walks a byte at a time; memchr does not.
        const char *const feed =
            static_cast<const char *>(std::memchr(text.constData() + start, '\n', size_t(size - start)));
        const int end = feed ? int(feed - text.constData()) : size;
        // A NUL byte ends the line early; it is looked for within the line only.
        const char *nul = static_cast<const char *>(std::memchr(text.constData() + start, '\0', size_t(end - start)));
        const int stop = nul ? int(nul - text.constData()) : end;
        const bool line_empty = stop == start;
        const bool text_start = start == 0;
        const bool began_in_value = filter.in_value();
        ++line;
        kept.clear();
        filter.feed(text.constData() + start, text.constData() + stop, kept);
        if (end < size && filter.in_kept_value())
            filter.value_line_feed(kept);
        start = end + 1;
        // Lines wholly inside a value that hold nothing the parser could
        // stop at reach it together, with the first line after them that is
        // not one: a value of millions of lines is not handed a line at a
        // time.
        if (began_in_value && filter.in_value() && end < size && pending.size() + kept.size() <= size_t(piece_max)
            && plain_value_bytes(kept)) {
            pending += kept;
            continue;
        }
        if (!pending.empty()) {
            kept.insert(0, pending);
            pending.clear();
        }
        // A line the filter leaves empty is nothing to the parser, and nor
        // is an empty line but after the root's end, where the parser takes
        // it for the end of the text.
        if (kept.empty() && !(line_empty && filter.after_root()) && !filter.too_deep())
            continue;
        // A long line is handed in pieces, so that no more than a piece of
        // it is held as UTF-16 at a time.
        const int kept_size = int(kept.size());
        int at = 0;
        if (kept_size > 0 || !filter.too_deep()) {
            do {
                int piece = std::min(kept_size - at, piece_max);
                while (at + piece < kept_size && (uchar(kept[size_t(at + piece)]) & 0xC0) == 0x80)
                    --piece;
                // Every character as stored, but for a byte-order mark that
                // starts the text: the encoding's, as a decoding of the whole
                // text takes it.
                const char *const bytes = kept.data() + at;
                current_line = text_start && at == 0 ? QString::fromUtf8(bytes, piece) : utf8_text(bytes, piece);
                input.setData(current_line);
                parsing = reader.parseContinue();
                at += piece;
            } while (at < kept_size && !stopped && parsing);
        }
        // Nothing deeper reaches the parser: the handlers are told why the
        // text ends here, as of an error the parser found.
        if (filter.too_deep()) {
            if (!stopped && parsing && reader.errorHandler())
                reader.errorHandler()->fatalError(QXmlParseException(nesting_too_deep_message()));
            return;
        }
    }
    // The end of the text: a document that is not complete is refused by the
    // parser (an unclosed element, no root at all).
    if (finish && !stopped && parsing)
        reader.parseContinue();
}
