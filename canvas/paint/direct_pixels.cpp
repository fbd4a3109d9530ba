#include "canvas/paint/direct_pixels.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstdlib>
#include <utility>

namespace direct_pixels {

bool use_avx2 = true;

QImage *plain_image(QPainter *painter)
{
    if (!painter || !painter->isActive())
        return nullptr;
    QPaintDevice *device = painter->device();
    QPaintEngine *engine = painter->paintEngine();
    if (!device || device->devType() != QInternal::Image || !engine || engine->type() != QPaintEngine::Raster
        || engine->paintDevice() != device || !engine->systemClip().isEmpty())
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || !image->isDetached())
        return nullptr;
    if (painter->hasClipping() || painter->deviceTransform().type() != QTransform::TxNone
        || painter->testRenderHint(QPainter::Antialiasing)
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0)
        return nullptr;
    return image;
}

namespace {

// The pixel the raster engine fills an opaque colour with, in the format:
// asked of the engine once for each colour and format.
quint32 pixel_of(const QColor &colour, QImage::Format format)
{
    static QColor last_colour;
    static QImage::Format last_format = QImage::Format_Invalid;
    static quint32 last_pixel = 0;
    if (format != last_format || colour != last_colour) {
        QImage one(1, 1, format);
        one.fill(0u);
        {
            QPainter p(&one);
            p.fillRect(QRect(0, 0, 1, 1), colour);
        }
        last_pixel = reinterpret_cast<const quint32 *>(one.constBits())[0];
        last_colour = colour;
        last_format = format;
    }
    return last_pixel;
}

// The raster engine's Exclusion of a premultiplied source pixel onto a
// destination pixel: each colour channel a + b - 2ab / 256, rounded down;
// the alpha 255 - (255 - sa)(255 - da) / 256, rounded down.
inline quint32 excluded(quint32 d, quint32 s)
{
    const auto op = [](int a, int b) { return a + b - ((2 * a * b) >> 8); };
    const int da = qAlpha(d), sa = qAlpha(s);
    const int r = op(qRed(d), qRed(s));
    const int g = op(qGreen(d), qGreen(s));
    const int b = op(qBlue(d), qBlue(s));
    const int a = 255 - (((255 - sa) * (255 - da)) >> 8);
    return qRgba(r, g, b, a);
}

#ifdef __SSE2__
// The same for the four channels of two pixels in 16-bit lanes: ab is at
// most 65025, and 2ab / 256 is ab >> 7.
inline __m128i excluded_lanes(__m128i d, __m128i s)
{
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alpha_lanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i q = _mm_srli_epi16(_mm_mullo_epi16(d, s), 7);
    const __m128i colour = _mm_sub_epi16(_mm_add_epi16(d, s), q);
    const __m128i rest = _mm_mullo_epi16(_mm_sub_epi16(full, s), _mm_sub_epi16(full, d));
    const __m128i alpha = _mm_sub_epi16(full, _mm_srli_epi16(rest, 8));
    return _mm_or_si128(_mm_andnot_si128(alpha_lanes, colour), _mm_and_si128(alpha_lanes, alpha));
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define ARDVIN_AVX2_ROWS 1
// The same as excluded_lanes for four pixels in each half of the register.
__attribute__((target("avx2"))) inline __m256i excluded_lanes_avx2(__m256i d, __m256i s)
{
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i alpha_lanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i q = _mm256_srli_epi16(_mm256_mullo_epi16(d, s), 7);
    const __m256i colour = _mm256_sub_epi16(_mm256_add_epi16(d, s), q);
    const __m256i rest = _mm256_mullo_epi16(_mm256_sub_epi16(full, s), _mm256_sub_epi16(full, d));
    const __m256i alpha = _mm256_sub_epi16(full, _mm256_srli_epi16(rest, 8));
    return _mm256_or_si256(_mm256_andnot_si256(alpha_lanes, colour), _mm256_and_si256(alpha_lanes, alpha));
}

// Eight pixels at a time, as many as fit; the number done. (The unpacking
// and packing both work within each half, so the pixels keep their order.)
__attribute__((target("avx2"))) int exclude_row_avx2(quint32 *target, quint32 *source, int count)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha_mask = _mm256_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(source + x));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(target + x));
        const __m256i kept = _mm256_and_si256(_mm256_cmpeq_epi32(s, zero),
                                              _mm256_cmpeq_epi32(_mm256_and_si256(d, alpha_mask), alpha_mask));
        if (_mm256_movemask_epi8(kept) == -1)
            continue;
        const __m256i low = excluded_lanes_avx2(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero));
        const __m256i high = excluded_lanes_avx2(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(target + x), _mm256_packus_epi16(low, high));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(source + x), zero);
    }
    return x;
}

bool has_avx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// One row: the target's pixels composed with the source's, the source's
// cleared.
void exclude_row(quint32 *target, quint32 *source, int count)
{
    int x = 0;
#ifdef ARDVIN_AVX2_ROWS
    if (use_avx2 && has_avx2())
        x = exclude_row_avx2(target, source, count);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha_mask = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(target + x));
        // Clear pixels over opaque ones leave them as they are.
        const __m128i kept =
            _mm_and_si128(_mm_cmpeq_epi32(s, zero), _mm_cmpeq_epi32(_mm_and_si128(d, alpha_mask), alpha_mask));
        if (_mm_movemask_epi8(kept) == 0xffff)
            continue;
        const __m128i low = excluded_lanes(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i high = excluded_lanes(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(target + x), _mm_packus_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(source + x), zero);
    }
#endif
    for (; x < count; ++x) {
        const quint32 s = source[x];
        const quint32 d = target[x];
        if (s == 0 && qAlpha(d) == 255)
            continue;
        target[x] = excluded(d, s);
        source[x] = 0;
    }
}

}  // namespace

rect_filler::rect_filler(QPainter *painter, const QColor &colour)
{
    QImage *image = colour.alpha() == 255 ? plain_image(painter) : nullptr;
    if (!image)
        return;
    pixel_ = pixel_of(colour, image->format());
    bits_ = image->bits();
    stride_ = image->bytesPerLine();
    width_ = image->width();
    height_ = image->height();
}

void rect_filler::slanted_line(int x1, int y1, int x2, int y2) const
{
    // In 26.6 fixed point, each end half a pixel further along the line for
    // the caps; the pixels from the first whole step to the last, one per
    // column (or row) of the longer direction.
    int a1 = x1 * 64, b1 = y1 * 64, a2 = x2 * 64, b2 = y2 * 64;
    const bool steep = std::abs(a2 - a1) < std::abs(b2 - b1);
    if (steep) {
        std::swap(a1, b1);
        std::swap(a2, b2);
    }
    if (a1 == a2)
        return;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const int step = int(qint64(b2 - b1) * 65536 / (a2 - a1));
    int b = b1 * 1024 - (step >> 1);
    a1 -= 32;
    a2 += 32;
    int a = (a1 + 32) >> 6;
    const int end = (a2 + 32) >> 6;
    const int round = step > 0 ? 32 : 0;
    if (a == end)
        return;
    b += ((a * 64) + round - a1) * step >> 6;
    const int across = steep ? width_ : height_;
    const int along = steep ? height_ : width_;
    for (; a < end; ++a, b += step) {
        const int c = b >> 16;
        if (unsigned(a) >= unsigned(along) || unsigned(c) >= unsigned(across))
            continue;
        const int x = steep ? c : a, y = steep ? a : c;
        reinterpret_cast<quint32 *>(bits_ + qintptr(y) * stride_)[x] = pixel_;
    }
}

bool exclude_and_clear(QPainter *painter, QImage &layer, const QRect &box)
{
    QImage *image = plain_image(painter);
    if (image && box.isEmpty())
        return true;
    // The engine draws a single pixel of an image as a fill in its colour,
    // which rounds otherwise: it is left to the engine.
    if (!image || box.size() == QSize(1, 1) || image == &layer || layer.format() != QImage::Format_ARGB32_Premultiplied
        || !layer.rect().contains(box) || !image->rect().contains(box))
        return false;
    const int left = box.left(), right = box.right();
    uchar *source_row = layer.bits() + qintptr(box.top()) * layer.bytesPerLine();
    uchar *target_row = image->bits() + qintptr(box.top()) * image->bytesPerLine();
    for (int y = box.top(); y <= box.bottom();
         ++y, source_row += layer.bytesPerLine(), target_row += image->bytesPerLine()) {
        exclude_row(reinterpret_cast<quint32 *>(target_row) + left, reinterpret_cast<quint32 *>(source_row) + left,
                    right - left + 1);
    }
    return true;
}

}  // namespace direct_pixels
