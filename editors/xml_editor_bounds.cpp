#include "editors/xml_editor_bounds.h"

#include <QChar>
#include <QObject>
#include <QVector>

#include <algorithm>

#include "editors/saved_text_bytes.h"
#include "editors/xml_editor_weight.h"

namespace xml_editor_bounds {

QString text_too_long(qint64 size)
{
    return QObject::tr("its text of %1 bytes is longer than %2 bytes").arg(size).arg(text_size);
}

namespace {

// The character that starts at i of bytes (size of them) and its length in
// bytes; a byte that starts no character of UTF-8 is one replacement
// character, as the text edit shows it.
char32_t decoded(const uchar *bytes, int size, int i, int *length)
{
    const uchar lead = bytes[i];
    int count = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
        count = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        count = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        count = 3;
        c = lead & 0x07;
    }
    if (count == 0 || i + count >= size) {
        *length = 1;
        return QChar::ReplacementCharacter;
    }
    for (int k = 1; k <= count; ++k) {
        const uchar next = bytes[i + k];
        if ((next & 0xC0) != 0x80) {
            *length = 1;
            return QChar::ReplacementCharacter;
        }
        c = (c << 6) | (next & 0x3F);
    }
    *length = count + 1;
    return c > 0x10FFFF || (c >= 0xD800 && c < 0xE000) ? char32_t(QChar::ReplacementCharacter) : c;
}

QString weighs_more()
{
    return QObject::tr("combining marks, tabs, line separators and changes of script or writing direction weigh more "
                       "than other characters");
}

}  // namespace

QString too_large(const QByteArray &text)
{
    if (text.size() > text_size)
        return text_too_long(text.size());
    const auto *bytes = reinterpret_cast<const uchar *>(text.constData());
    const int size = text.size();
    // The lines as the text edit makes them (the last one, after the final
    // line end, included), each with its line end and its weight; the last
    // view_lines of them in rings.
    QVector<qint64> ring(view_lines, 0);
    QVector<qint64> weights(view_lines, 0);
    qint64 in_view = 0;
    qint64 weight_in_view = 0;
    int lines = 0;
    int start = 0;
    xml_editor_weight weigher;
    qint64 extra = 0;
    // The weight of the lines before this one beyond their bytes: the whole
    // text's weight is bounded as its bytes are, so that laying all of it
    // out costs no more than a text of plain characters at the bound.
    qint64 extra_before = 0;
    for (int i = 0; i <= size;) {
        // Bytes of plain text (no tab and no line end among them) end no
        // line and add no weight.
        if (weigher.plain()) {
            while (i < size && bytes[i] > '\r' && bytes[i] < 0x80)
                ++i;
        }
        const int end = i < size ? text_edit_line_end(bytes, size, i) : 0;
        if (i < size && end == 0) {
            const uchar byte = bytes[i];
            if (byte < 0x80) {
                if (byte == '\t' || !weigher.plain())
                    extra += weigher.extra(byte);
                ++i;
            } else {
                int length = 1;
                extra += weigher.extra(decoded(bytes, size, i, &length));
                i += length;
            }
            continue;
        }
        const int length = i - start;
        const qint64 weight = length + extra;
        if (length > line_size)
            return QObject::tr("line %1 of %2 bytes is longer than %3 bytes").arg(lines + 1).arg(length).arg(line_size);
        if (weight > line_size)
            return QObject::tr("line %1 of %2 bytes lays out as slowly as %3 bytes of plain text, more than %4 bytes "
                               "(%5)")
                .arg(lines + 1)
                .arg(length)
                .arg(weight)
                .arg(line_size)
                .arg(weighs_more());
        ++lines;
        if (lines > line_count) {
            // The words name all of its lines: one more after each line end.
            qint64 all = lines;
            for (i += end, all += end > 0; i < size;) {
                const int next = text_edit_line_end(bytes, size, i);
                all += next > 0;
                i += std::max(1, next);
            }
            return QObject::tr("its text of %1 lines has more than %2 lines").arg(all).arg(line_count);
        }
        const int with_end = length + end;
        qint64 &slot = ring[lines % view_lines];
        in_view += with_end - slot;
        slot = with_end;
        qint64 &weight_slot = weights[lines % view_lines];
        weight_in_view += weight + end - weight_slot;
        weight_slot = weight + end;
        if (in_view > view_size)
            return QObject::tr("its %1 lines from line %2 hold %3 bytes, more than %4 bytes")
                .arg(view_lines)
                .arg(std::max(1, lines - view_lines + 1))
                .arg(in_view)
                .arg(view_size);
        if (weight_in_view > view_size)
            return QObject::tr("its %1 lines from line %2 hold %3 bytes that lay out as slowly as %4 bytes of plain "
                               "text, more than %5 bytes (%6)")
                .arg(view_lines)
                .arg(std::max(1, lines - view_lines + 1))
                .arg(in_view)
                .arg(weight_in_view)
                .arg(view_size)
                .arg(weighs_more());
        extra_before += extra;
        if (size + extra_before > text_size)
            return QObject::tr("its text of %1 bytes lays out as slowly as more than %2 bytes of plain text (%3)")
                .arg(size)
                .arg(text_size)
                .arg(weighs_more());
        if (i == size)
            break;
        i += end;
        start = i;
        weigher.new_line();
        extra = 0;
    }
    return QString();
}

}  // namespace xml_editor_bounds
