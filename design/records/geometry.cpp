/*
 * Turns, mirrors, normalises and rounds coordinates, forming integer sums in 64 bits and wrapping
 * them to 32, while results reckoned in doubles are saturated.
 */
#include "design/records/geometry.h"

#include <cmath>
#include <cstdlib>

// Plain 32-bit arithmetic, wrapping like the machine does, without the
// undefined behaviour of signed overflow.
static qint32 wrap(qint64 v)
{
    return static_cast<qint32>(static_cast<quint32>(v));
}

QPoint rotate_point_90(qint32 x, qint32 y, qint32 cx, qint32 cy, quint8 direction)
{
    // With y growing downward, (10, 0) turned about (0, 0) gives (0, 10): right becomes down,
    // which is clockwise on screen.
    if (direction)
        return QPoint(wrap(qint64(cx) + cy - y), wrap(qint64(x) - cx + cy));
    return QPoint(wrap(qint64(y) + cx - cy), wrap(qint64(cx) + cy - x));
}

QPoint mirror_point(qint32 x, qint32 y, qint32 ax, qint32 ay, quint8 axis)
{
    if (axis)
        return QPoint(wrap(2 * qint64(ax) - x), y);
    return QPoint(x, wrap(2 * qint64(ay) - y));
}

QRect rect_from_corners(qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    const qint32 left = std::min(x1, x2);
    const qint32 top = std::min(y1, y2);
    // Corners spanning the whole 32-bit range differ by 4294967295, which wraps to a width of -1.
    const qint32 width = wrap(std::llabs(qint64(x2) - x1));
    const qint32 height = wrap(std::llabs(qint64(y2) - y1));
    return QRect(left, top, width, height);
}

qint32 saturate_to_int(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<qint32>(std::trunc(value));
}

qint32 round_to_int(double value)
{
    if (value >= 0)
        return saturate_to_int(value + 0.05);
    // NaN fails the comparison above and lands here, where saturate_to_int makes it 0.
    return saturate_to_int(-std::trunc(0.05 - value));
}
