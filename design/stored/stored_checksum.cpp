#include "design/stored/stored_checksum.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr quint32 adler_base = 65521;
// The most bytes after which neither sum can pass 32 bits when both start
// below adler_base (zlib's NMAX); a multiple of 16.
constexpr qint64 adler_run = 5552;

}  // namespace

quint32 stored_adler32(quint32 adler, const uchar *data, qint64 size)
{
    quint32 a = adler & 0xFFFF;
    quint32 b = adler >> 16;
    while (size > 0) {
        qint64 run = size < adler_run ? size : adler_run;
        size -= run;
#ifdef __SSE2__
        // A block of n sixteen-byte pieces adds to b n * 16 * a, sixteen
        // times the bytes of every piece before each piece, and each piece's
        // bytes weighted 16 down to 1; to a the sum of its bytes.
        const qint64 pieces = run / 16;
        if (pieces > 0) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i weights_low = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
            const __m128i weights_high = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
            __m128i sum = zero;       // the bytes so far, two 64-bit lanes
            __m128i before = zero;    // the bytes before each piece, summed
            __m128i weighted = zero;  // the weighted bytes, four 32-bit lanes
            for (qint64 i = 0; i < pieces; ++i) {
                const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data));
                data += 16;
                before = _mm_add_epi32(before, sum);
                sum = _mm_add_epi32(sum, _mm_sad_epu8(piece, zero));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(piece, zero), weights_low));
                weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(piece, zero), weights_high));
            }
            alignas(16) quint32 lanes[12];
            _mm_store_si128(reinterpret_cast<__m128i *>(lanes), sum);
            _mm_store_si128(reinterpret_cast<__m128i *>(lanes + 4), before);
            _mm_store_si128(reinterpret_cast<__m128i *>(lanes + 8), weighted);
            const quint64 bytes = quint64(lanes[0]) + lanes[2];
            const quint64 earlier = quint64(lanes[4]) + lanes[6];
            const quint64 weights = quint64(lanes[8]) + lanes[9] + lanes[10] + lanes[11];
            b = quint32((b + quint64(pieces) * 16 * a + 16 * earlier + weights) % adler_base);
            a = quint32((a + bytes) % adler_base);
            run -= pieces * 16;
        }
#endif
        for (; run > 0; --run) {
            a += *data++;
            b += a;
        }
        a %= adler_base;
        b %= adler_base;
    }
    return b << 16 | a;
}
