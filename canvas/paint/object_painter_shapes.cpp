// The object painter's rectangles and ellipses.

#include "canvas/paint/object_painter.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "canvas/paint/direct_pixels.h"
#include "canvas/paint/raster_lines.h"

namespace painter_detail {

void draw_rect(QPainter *painter, const QRect &box)
{
    const qint64 right = qint64(box.left()) + box.width(), bottom = qint64(box.top()) + box.height();
    if (!screen_shortcuts_off && box.width() > 0 && box.height() > 0 && within_line_reach(box.left())
        && within_line_reach(box.top()) && within_line_reach(right) && within_line_reach(bottom)
        && painter->brush().style() == Qt::NoBrush && one_pixel_raster_lines(painter)) {
        const direct_pixels::rect_filler filler(painter, painter->pen().color());
        const int l = box.left(), t = box.top(), r = int(right), b = int(bottom);
        // The outline of a one-pixel pen within the image: the border of the
        // pixels from the rectangle's top left to its bottom right corner
        // point. (Where the engine clips the outline it leaves out a corner.)
        if (filler.ready() && filler.inside(l, t, r, b)) {
            filler.fill(l, t, r, t);
            filler.fill(l, b, r, b);
            filler.fill(l, t + 1, l, b - 1);
            filler.fill(r, t + 1, r, b - 1);
            return;
        }
    }
    painter->drawRect(box);
}

namespace {
// The polygon clipped to a rectangle (Sutherland-Hodgman, one side at a time).
QPolygonF clipped_to(const QPolygonF &polygon, const QRectF &r)
{
    QPolygonF in = polygon;
    for (int side = 0; side < 4 && !in.isEmpty(); ++side) {
        auto inside = [&](const QPointF &p) {
            switch (side) {
            case 0:
                return p.x() >= r.left();
            case 1:
                return p.x() <= r.right();
            case 2:
                return p.y() >= r.top();
            default:
                return p.y() <= r.bottom();
            }
        };
        auto cut = [&](const QPointF &p, const QPointF &q) {
            const double edge = side == 0 ? r.left() : side == 1 ? r.right() : side == 2 ? r.top() : r.bottom();
            const double t = side < 2 ? (edge - p.x()) / (q.x() - p.x()) : (edge - p.y()) / (q.y() - p.y());
            return p + (q - p) * t;
        };
        QPolygonF out;
        for (int i = 0; i < in.size(); ++i) {
            const QPointF &p = in.at(i);
            const QPointF &q = in.at((i + 1) % in.size());
            if (inside(p)) {
                out << p;
                if (!inside(q))
                    out << cut(p, q);
            } else if (inside(q)) {
                out << cut(p, q);
            }
        }
        in = out;
    }
    return in;
}
}  // namespace

void draw_ellipse(QPainter *painter, const QRect &box)
{
    if (box.width() <= 32767 && box.height() <= 32767) {
        painter->drawEllipse(box);
        return;
    }
    const QPen pen = painter->pen();
    const bool stroke = pen.style() != Qt::NoPen;
    const bool fill = painter->brush().style() != Qt::NoBrush;
    const double reach = stroke ? std::max(pen.widthF(), 1.0) / 2 + 2 : 2;
    const QRectF area = device_area(painter).adjusted(-reach, -reach, reach, reach);
    const QRectF r(box);
    const double rx = r.width() / 2, ry = r.height() / 2;
    const QPointF c = r.center();
    if (!(rx > 0 && ry > 0) || !r.intersects(area))
        return;
    // The area in the ellipse's unit-circle coordinates.
    const double u0 = (area.left() - c.x()) / rx, u1 = (area.right() - c.x()) / rx;
    const double v0 = (area.top() - c.y()) / ry, v1 = (area.bottom() - c.y()) / ry;
    const double corners[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    bool all_inside = true;
    for (const auto &k : corners)
        all_inside = all_inside && k[0] * k[0] + k[1] * k[1] < 1;
    if (all_inside) {
        // The outline passes beyond the device on every side.
        if (fill)
            painter->fillRect(area, painter->brush());
        return;
    }
    // The angles the area spans as seen from the centre: all of them when
    // the centre lies inside it.
    double from = 0, to = 2 * M_PI;
    if (!(u0 <= 0 && u1 >= 0 && v0 <= 0 && v1 >= 0)) {
        const double middle = std::atan2((v0 + v1) / 2, (u0 + u1) / 2);
        double low = 0, high = 0;
        for (const auto &k : corners) {
            const double d = std::remainder(std::atan2(k[1], k[0]) - middle, 2 * M_PI);
            low = std::min(low, d);
            high = std::max(high, d);
        }
        from = middle + low;
        to = middle + high;
    }
    // Chords that stay within a fifth of a pixel of the curve.
    const double radius = std::max(rx, ry);
    const double step = std::min(M_PI / 64, 2 * std::acos(1 - 0.2 / radius));
    const int count = int(std::ceil((to - from) / step));
    QPolygonF arc;
    arc.reserve(count + 2);
    for (int i = 0; i <= count; ++i) {
        const double t = i == count ? to : from + i * step;
        arc << QPointF(c.x() + rx * std::cos(t), c.y() + ry * std::sin(t));
    }
    if (fill) {
        QPolygonF pie = arc;
        if (to - from < 2 * M_PI)
            pie << c;
        const QPolygonF inside = clipped_to(pie, area);
        if (inside.size() >= 3) {
            painter->setPen(Qt::NoPen);
            painter->drawPolygon(inside);
            painter->setPen(pen);
        }
    }
    if (stroke)
        painter->drawPolyline(arc);
}

}  // namespace painter_detail
