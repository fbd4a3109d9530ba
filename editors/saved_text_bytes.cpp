#include "editors/saved_text_bytes.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QVector>

#include <algorithm>

#include "editors/text_from_utf8.h"

int text_edit_line_end(const uchar *bytes, int size, int i)
{
    switch (bytes[i]) {
    case '\n':
        return 1;
    case '\r':
        return i + 1 < size && bytes[i + 1] == '\n' ? 2 : 1;
    case 0xE2:  // U+2029, the paragraph separator
        return i + 2 < size && bytes[i + 1] == 0x80 && bytes[i + 2] == 0xA9 ? 3 : 0;
    case 0xEF:  // U+FDD0 and U+FDD1, the frame markers
        return i + 2 < size && bytes[i + 1] == 0xB7 && (bytes[i + 2] == 0x90 || bytes[i + 2] == 0x91) ? 3 : 0;
    default:
        return 0;
    }
}

namespace {

// One line of the opened bytes: its characters from start to end, its line
// end from end to next (empty for the last line).
struct opened_line {
    int start;
    int end;
    int next;
};

QVector<opened_line> split_lines(const QByteArray &text)
{
    QVector<opened_line> lines;
    const auto *bytes = reinterpret_cast<const uchar *>(text.constData());
    const int size = text.size();
    int start = 0;
    for (int i = 0; i < size;) {
        const int end = text_edit_line_end(bytes, size, i);
        if (end == 0) {
            ++i;
            continue;
        }
        lines.append({start, i, i + end});
        i += end;
        start = i;
    }
    lines.append({start, size, size});
    return lines;
}

// Whether the line of the opened bytes reads as text.
bool same_line(const QByteArray &opened, const opened_line &line, const QString &text)
{
    const int length = line.end - line.start;
    const auto *bytes = reinterpret_cast<const uchar *>(opened.constData()) + line.start;
    if (length == text.size()) {
        int i = 0;
        const QChar *chars = text.constData();
        while (i < length && bytes[i] < 0x80 && bytes[i] == chars[i].unicode())
            ++i;
        if (i == length)
            return true;
        if (bytes[i] < 0x80)
            return false;
    }
    if (length < text.size())
        return false;  // no byte gives more than one character
    return text_from_utf8(QByteArray::fromRawData(opened.constData() + line.start, length)) == text;
}

QByteArray bytes_of(const QByteArray &opened, int from, int to)
{
    return QByteArray::fromRawData(opened.constData() + from, to - from);
}

}  // namespace

QByteArray usual_line_end(const QByteArray &text)
{
    const auto *bytes = reinterpret_cast<const uchar *>(text.constData());
    const int size = text.size();
    int feeds = 0, pairs = 0, returns = 0;
    for (int i = 0; i < size; ++i) {
        if (bytes[i] == '\n') {
            ++feeds;
        } else if (bytes[i] == '\r') {
            if (i + 1 < size && bytes[i + 1] == '\n') {
                ++pairs;
                ++i;
            } else {
                ++returns;
            }
        }
    }
    if (pairs > feeds && pairs >= returns)
        return QByteArrayLiteral("\r\n");
    if (returns > feeds && returns > pairs)
        return QByteArrayLiteral("\r");
    return QByteArrayLiteral("\n");
}

QByteArray saved_text_bytes(const QByteArray &opened, const QTextDocument &document)
{
    const QVector<opened_line> lines = split_lines(opened);
    const int blocks = document.blockCount();
    const int count = lines.size();
    // The lines left as they were at the start, then at the end (never the
    // same line twice).
    int before = 0;
    for (QTextBlock block = document.begin(); block.isValid() && before < count; block = block.next()) {
        if (!same_line(opened, lines[before], block.text()))
            break;
        ++before;
    }
    int after = 0;
    for (QTextBlock block = document.lastBlock(); block.isValid() && before + after < std::min(count, blocks);
         block = block.previous()) {
        if (!same_line(opened, lines[count - 1 - after], block.text()))
            break;
        ++after;
    }
    if (before == count && blocks == count)
        return opened;

    const QByteArray usual = usual_line_end(opened);
    QByteArray out;
    out.reserve(opened.size() + 64);
    // The lines left at the start, each with its line end but the last,
    // whose line end is written only when a line follows it.
    if (before > 0)
        out += bytes_of(opened, 0, lines[before - 1].end);
    const int changed = blocks - before - after;
    const bool follows = changed > 0 || after > 0;
    if (before > 0 && follows) {
        // The last line of the opened text has no line end to keep.
        const opened_line &last = lines[before - 1];
        out += last.next > last.end ? bytes_of(opened, last.end, last.next) : usual;
    }
    QTextBlock block = document.findBlockByNumber(before);
    for (int i = 0; i < changed; ++i, block = block.next()) {
        out += block.text().toUtf8();
        if (i + 1 < changed) {
            out += usual;
        } else if (after > 0) {
            // The line end before the first line left at the end, where
            // the opened text has one that is not already written.
            const int first_after = count - after;
            if (first_after > before)
                out += bytes_of(opened, lines[first_after - 1].end, lines[first_after - 1].next);
            else if (before > 0)
                out += bytes_of(opened, lines[before - 1].end, lines[before - 1].next);
            else
                out += usual;
        }
    }
    if (after > 0)
        out += bytes_of(opened, lines[count - after].start, opened.size());
    return out;
}
