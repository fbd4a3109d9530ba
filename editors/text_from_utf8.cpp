#include "editors/text_from_utf8.h"

#include <algorithm>
#include <cstring>

#include "design/program/large_pages.h"

QString text_from_utf8(const QByteArray &bytes)
{
    // No more UTF-16 units than bytes: a four-byte sequence gives two, an
    // invalid byte at most one replacement character.
    const int size = bytes.size();
    QString text(size, Qt::Uninitialized);
    advise_large_pages(text.data(), qint64(size) * qint64(sizeof(QChar)));
    auto *out = reinterpret_cast<ushort *>(text.data());
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    // Pieces of about this many bytes, each ended between two ASCII bytes,
    // where the decoding of what follows does not depend on what came
    // before: a piece of ASCII alone is widened, any other decoded.
    constexpr int piece = 64 * 1024;
    int at = 0;
    int written = 0;
    while (at < size) {
        int stop = std::min(size, at + piece);
        while (stop < size && (in[stop - 1] >= 0x80 || in[stop] >= 0x80))
            ++stop;
        uchar high = 0;
        for (int i = at; i < stop; ++i)
            high |= in[i];
        if (high < 0x80) {
            for (int i = at; i < stop; ++i)
                out[written++] = in[i];
        } else {
            // QString::fromUtf8 drops a byte order mark that begins what it
            // decodes: the text keeps it, as it keeps every other character.
            int from = at;
            while (stop - from >= 3 && in[from] == 0xEF && in[from + 1] == 0xBB && in[from + 2] == 0xBF) {
                out[written++] = 0xFEFF;
                from += 3;
            }
            const QString part = QString::fromUtf8(bytes.constData() + from, stop - from);
            std::memcpy(out + written, part.constData(), size_t(part.size()) * sizeof(QChar));
            written += part.size();
        }
        at = stop;
    }
    text.resize(written);
    return text;
}
