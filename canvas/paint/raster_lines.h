#pragma once
// Which lines of a one-pixel pen the object painter sets straight into the
// image, where the raster engine's pixels for them are known.

#include <QLine>
#include <QVector>

#include <algorithm>

#include "canvas/paint/direct_pixels.h"

class QPainter;

namespace painter_detail {

// Whether the painter draws its pen's lines in the raster engine's
// pixel-by-pixel way, on device coordinates.
bool one_pixel_raster_lines(const QPainter *painter);

// Whether a coordinate lies within the reach where the engine's
// fixed-point lines and its rectangles agree.
constexpr bool within_line_reach(qint64 v)
{
    return v >= -(1 << 22) && v <= (1 << 22);
}

// Whether the line runs along an axis, within that reach.
inline bool along_an_axis(const QLine &l)
{
    return (l.x1() == l.x2() || l.y1() == l.y2()) && within_line_reach(l.x1()) && within_line_reach(l.y1())
           && within_line_reach(l.x2()) && within_line_reach(l.y2());
}

// A line of an opaque one-pixel pen set straight into the image where
// the raster engine's pixels for it are known: along an axis, or off the
// axes within the image. False when it is left to the painter.
Q_ALWAYS_INLINE bool set_directly(const direct_pixels::rect_filler &filler, const QLine &l)
{
    const int left = std::min(l.x1(), l.x2()), right = std::max(l.x1(), l.x2());
    const int top = std::min(l.y1(), l.y2()), bottom = std::max(l.y1(), l.y2());
    if (along_an_axis(l))
        filler.fill(left, top, right, bottom);
    else if (filler.inside(left, top, right, bottom))
        filler.slanted_line(l.x1(), l.y1(), l.x2(), l.y2());
    else
        return false;
    return true;
}

// Sorts the lines and drops the copies.
void drop_copies(QVector<QLine> &lines);

}  // namespace painter_detail
