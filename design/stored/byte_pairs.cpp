/*
 * Finds two adjacent bytes by comparing sixteen start positions at once, then finishes one by one.
 */
#include "design/stored/byte_pairs.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

const char *find_byte_pair(const char *p, const char *end, char c, char next)
{
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(c);
    const __m128i second = _mm_set1_epi8(next);
    // The load at p + 1 reads through p[16], so seventeen bytes must remain.
    while (end - p > 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
        const int found = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second)));
        if (found)
            return p + __builtin_ctz(unsigned(found));
        p += 16;
    }
#endif
    // At most sixteen bytes remain after the SSE2 loop; fewer than two cannot match.
    for (; end - p >= 2; ++p) {
        if (p[0] == c && p[1] == next)
            return p;
    }
    return end;
}
