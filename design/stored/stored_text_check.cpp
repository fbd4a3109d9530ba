#include "design/stored/stored_text_check.h"

#include <QObject>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The line of the byte at offset, counted as the reader counts them.
int line_of(const QByteArray &text, int offset)
{
    return 1 + int(std::count(text.constBegin(), text.constBegin() + offset, '\n'));
}

void refuse(const QByteArray &text, int offset, const QString &message, stored_text_refusal &refusal)
{
    refusal.line = line_of(text, offset);
    refusal.message = message;
}

bool continuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

QString code_text(uint code)
{
    return QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

bool check_stored_text(const QByteArray &text, stored_text_refusal &refusal)
{
    return !find_entity_declaration(text, refusal) && !find_forbidden_character(text, refusal);
}

bool find_entity_declaration(const QByteArray &text, stored_text_refusal &refusal)
{
    // Both begin "<!"; a stored text holds few "!", so those are looked for.
    static const char doctype[] = "<!DOCTYPE";
    static const char entity[] = "<!ENTITY";
    const int doctype_size = int(sizeof doctype) - 1;
    const int entity_size = int(sizeof entity) - 1;
    const char *const begin = text.constData();
    const int size = text.size();
    auto at_word = [&](int at, const char *word, int word_size) {
        return at >= 0 && size - at >= word_size && std::memcmp(begin + at, word, size_t(word_size)) == 0;
    };
    int first_entity = -1;
    for (const char *mark = static_cast<const char *>(std::memchr(begin, '!', size_t(size))); mark;
         mark = static_cast<const char *>(std::memchr(mark + 1, '!', size_t(size - (mark + 1 - begin))))) {
        const int at = int(mark - begin) - 1;
        if (first_entity < 0 && at_word(at, entity, entity_size))
            first_entity = at;
        if (!at_word(at, doctype, doctype_size))
            continue;
        // Up to the end of the declaration; a quoted system or public name
        // may hold either character.
        char quote = 0;
        for (int i = at + doctype_size; i < size; ++i) {
            const char c = begin[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            } else if (c == '[') {
                refuse(text, i, QObject::tr("The DOCTYPE has an internal subset; an Ardvin file declares no entities."),
                       refusal);
                return true;
            }
        }
    }
    if (first_entity >= 0) {
        refuse(text, first_entity, QObject::tr("Entity declaration; an Ardvin file declares no entities."), refusal);
        return true;
    }
    return false;
}

bool find_forbidden_character(const QByteArray &text, stored_text_refusal &refusal)
{
    // Qt's decoder would put U+FFFD in place of a bad sequence without saying
    // where, so the bytes are walked here by the rules of UTF-8.
    const auto *bytes = reinterpret_cast<const uchar *>(text.constData());
    const int size = text.size();
    int i = 0;
    while (i < size) {
#ifdef __SSE2__
        // Thirty-two bytes at a time while they are all ASCII and none is NUL.
        while (size - i >= 32) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i + 16));
            const __m128i zero = _mm_setzero_si128();
            const __m128i nul = _mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(b, zero));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), nul)) != 0)
                break;
            i += 32;
        }
#endif
        // Eight bytes at a time while they are all ASCII and none is NUL
        // (no high bit, and no byte that subtracting one borrows from).
        while (size - i >= 8) {
            quint64 word;
            std::memcpy(&word, bytes + i, sizeof word);
            const quint64 high = 0x8080808080808080ull;
            if ((word & high) != 0 || ((word - 0x0101010101010101ull) & high) != 0)
                break;
            i += 8;
        }
        if (i == size)
            break;
        const uchar lead = bytes[i];
        if (lead >= 0x01 && lead < 0x80) {
            ++i;
            continue;
        }
        if (lead == 0) {
            refuse(text, i, QObject::tr("Character U+0000 (NUL) is not allowed."), refusal);
            return true;
        }
        // The length of the sequence and the range of its second byte, which
        // keeps out overlong forms, surrogates and codes beyond U+10FFFF.
        int length = 0;
        uchar low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        bool whole = length > 0 && i + length <= size;
        for (int k = 1; whole && k < length; ++k)
            whole = continuation(bytes[i + k]);
        if (whole && lead == 0xED && bytes[i + 1] >= 0xA0) {
            const uint code = 0xD000u | uint(bytes[i + 1] & 0x3F) << 6 | uint(bytes[i + 2] & 0x3F);
            refuse(text, i, QObject::tr("Character %1 (a surrogate half) is not allowed.").arg(code_text(code)),
                   refusal);
            return true;
        }
        if (!whole || bytes[i + 1] < low || bytes[i + 1] > high) {
            const QString byte = QStringLiteral("%1").arg(uint(lead), 2, 16, QLatin1Char('0')).toUpper();
            refuse(text, i, QObject::tr("Invalid UTF-8 (byte 0x%1).").arg(byte), refusal);
            return true;
        }
        if (lead == 0xEF && bytes[i + 1] == 0xBF && (bytes[i + 2] == 0xBE || bytes[i + 2] == 0xBF)) {
            const uint code = bytes[i + 2] == 0xBE ? 0xFFFEu : 0xFFFFu;
            refuse(text, i, QObject::tr("Character %1 is not allowed.").arg(code_text(code)), refusal);
            return true;
        }
        i += length;
    }
    return false;
}
