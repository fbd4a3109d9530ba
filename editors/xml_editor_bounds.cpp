#include "editors/xml_editor_bounds.h"

#include <QObject>
#include <QVector>

#include <algorithm>

#include "editors/saved_text_bytes.h"

namespace xml_editor_bounds {

QString text_too_long(qint64 size)
{
    return QObject::tr("its text of %1 bytes is longer than %2 bytes").arg(size).arg(text_size);
}

QString too_large(const QByteArray &text)
{
    if (text.size() > text_size)
        return text_too_long(text.size());
    const auto *bytes = reinterpret_cast<const uchar *>(text.constData());
    const int size = text.size();
    // The lines as the text edit makes them (the last one, after the final
    // line end, included), each with its line end; the last view_lines of
    // them in a ring.
    QVector<int> ring(view_lines, 0);
    qint64 in_view = 0;
    int lines = 0;
    int start = 0;
    for (int i = 0; i <= size;) {
        const int end = i < size ? text_edit_line_end(bytes, size, i) : 0;
        if (i < size && end == 0) {
            ++i;
            continue;
        }
        const int length = i - start;
        if (length > line_size)
            return QObject::tr("line %1 of %2 bytes is longer than %3 bytes").arg(lines + 1).arg(length).arg(line_size);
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
        int &slot = ring[lines % view_lines];
        in_view += with_end - slot;
        slot = with_end;
        if (in_view > view_size)
            return QObject::tr("its %1 lines from line %2 hold %3 bytes, more than %4 bytes")
                .arg(view_lines)
                .arg(std::max(1, lines - view_lines + 1))
                .arg(in_view)
                .arg(view_size);
        if (i == size)
            break;
        i += end;
        start = i;
    }
    return QString();
}

}  // namespace xml_editor_bounds
