#include "design/stored/text_search.h"

#include <QtGlobal>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

const char *find_byte_pair(const char *p, const char *end, char c, char next)
{
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(c);
    const __m128i second = _mm_set1_epi8(next);
    while (end - p > 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
        const int found = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second)));
        if (found)
            return p + __builtin_ctz(unsigned(found));
        p += 16;
    }
#endif
    for (; end - p >= 2; ++p) {
        if (p[0] == c && p[1] == next)
            return p;
    }
    return end;
}

// The first byte from p to end that character data in an element does not
// simply pass: markup, a reference, or a "]" or ">" of a "]]>".
const char *find_content_mark(const char *p, const char *end)
{
#ifdef __SSE2__
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i bracket = _mm_set1_epi8(']');
    const __m128i gt = _mm_set1_epi8('>');
    while (end - p >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, lt), _mm_cmpeq_epi8(a, amp)),
                                           _mm_or_si128(_mm_cmpeq_epi8(a, bracket), _mm_cmpeq_epi8(a, gt)));
        const int found = _mm_movemask_epi8(marks);
        if (found)
            return p + __builtin_ctz(unsigned(found));
        p += 16;
    }
#endif
    while (p < end && *p != '<' && *p != '&' && *p != ']' && *p != '>')
        ++p;
    return p;
}

// The bytes of a reference from p, its "&", to its ";" when the parser
// surely takes it without a word: a predefined entity or a character
// reference to a character a text may hold, all in the bytes before end;
// otherwise 0.
int plain_reference_size(const char *p, const char *end)
{
    static const char *const entities[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"};
    const qptrdiff left = end - p;
    for (const char *e : entities) {
        const qptrdiff size = qptrdiff(std::strlen(e));
        if (left >= size && std::memcmp(p, e, size_t(size)) == 0)
            return int(size);
    }
    if (left < 4 || p[1] != '#')
        return 0;
    const bool hex = p[2] == 'x';
    const char *q = p + (hex ? 3 : 2);
    const char *const digits = q;
    quint32 code = 0;
    for (; q < end && q - digits < 7; ++q) {
        const char c = *q;
        quint32 digit;
        if (c >= '0' && c <= '9')
            digit = quint32(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = quint32(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = quint32(c - 'A' + 10);
        else
            break;
        code = code * (hex ? 16 : 10) + digit;
    }
    if (q == digits || q == end || *q != ';')
        return 0;
    const bool character = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
                           || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    return character ? int(q + 1 - p) : 0;
}
