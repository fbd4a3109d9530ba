#pragma once
// Pixels of a painter's image written straight into its memory, where the
// raster engine's result is known exactly: an image in RGB32 or
// ARGB32_Premultiplied, painted by the raster engine in device coordinates
// (no transform, no clip, no antialiasing, SourceOver at full opacity).
// There a rectangle filled in an opaque colour sets each of its pixels to
// the colour's pixel value, a line of a one-pixel pen sets the pixels its
// stroker steps through, and a layer image composed under Exclusion sets
// each pixel by the engine's arithmetic; all are done here without the
// engine's work per shape and per row. Where the painter is not so,
// nothing is written and the caller paints through the painter. The tests
// compare each with the painter's own result.

#include <QColor>
#include <QRect>
#include <QtGlobal>

#include <algorithm>

class QImage;
class QPainter;

namespace direct_pixels {

// The image the painter paints on, when its pixels may be written directly;
// otherwise null.
QImage *plain_image(QPainter *painter);

// Fills rectangles of one opaque colour on an image as the raster engine's
// solid fill does: the pixels of each rectangle within the image.
class rect_filler {
public:
    // Never ready.
    rect_filler() = default;
    // Ready when the painter's image may be written and the colour is
    // opaque.
    rect_filler(QPainter *painter, const QColor &colour);
    bool ready() const { return bits_ != nullptr; }
    // Whether the pixels from (left, top) to (right, bottom) all lie in the
    // image.
    bool inside(int left, int top, int right, int bottom) const
    {
        return left >= 0 && top >= 0 && right < width_ && bottom < height_;
    }
    // The pixels from (left, top) to (right, bottom), both included.
    Q_ALWAYS_INLINE void fill(int left, int top, int right, int bottom) const
    {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width_ - 1);
        bottom = std::min(bottom, height_ - 1);
        if (left > right || top > bottom)
            return;
        uchar *row = bits_ + qintptr(top) * stride_;
        if (left == right) {
            // A column, four rows at a time.
            row += qintptr(left) * 4;
            int y = top;
            for (; y + 3 <= bottom; y += 4, row += 4 * stride_) {
                *reinterpret_cast<quint32 *>(row) = pixel_;
                *reinterpret_cast<quint32 *>(row + stride_) = pixel_;
                *reinterpret_cast<quint32 *>(row + 2 * stride_) = pixel_;
                *reinterpret_cast<quint32 *>(row + 3 * stride_) = pixel_;
            }
            for (; y <= bottom; ++y, row += stride_)
                *reinterpret_cast<quint32 *>(row) = pixel_;
            return;
        }
        for (int y = top; y <= bottom; ++y, row += stride_) {
            quint32 *p = reinterpret_cast<quint32 *>(row);
            std::fill(p + left, p + right + 1, pixel_);
        }
    }

    // A line off the axes in a one-pixel pen with round or square caps,
    // both ends within the image: the pixels the engine's cosmetic stroker
    // sets for it, in its fixed-point steps (26.6 ends, 16.16 slope).
    void slanted_line(int x1, int y1, int x2, int y2) const;

private:
    uchar *bits_ = nullptr;
    qintptr stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    quint32 pixel_ = 0;
};

// Composes the box of the layer (ARGB32_Premultiplied, the box within both
// images) onto the painter's image under CompositionMode_Exclusion, as
// drawImage(box.topLeft(), layer, box) does, and clears the box of the
// layer. False, with nothing done, when the painter's image may not be
// written directly, and for a box of one pixel.
bool exclude_and_clear(QPainter *painter, QImage &layer, const QRect &box);
// Whether the composition may take eight pixels at a time where the
// processor can (on by default; the tests compare both ways).
extern bool use_avx2;

}  // namespace direct_pixels
