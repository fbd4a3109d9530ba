/*
 * Narrows the range of t along the segment side by side; the segment misses the box once the range
 * is empty.
 */
#include "support/segment_clip.h"

#include <algorithm>

bool segment_meets_box(const QPointF &a, const QPointF &b, double left, double top, double right, double bottom)
{
    // The part a + t (b - a), t in [0, 1], inside each of the four half-planes.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - left, right - a.x(), a.y() - top, bottom - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so it is wholly inside or wholly outside.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // From x -1 to 3 against left 0 and right 2, t runs from 0.25 to 0.75.
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}
