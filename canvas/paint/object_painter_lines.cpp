// The object painter's lines: drawn on the device, set straight into the
// image where they can be, and left out where they cannot reach it.

#include "canvas/paint/object_painter.h"

#include <QPaintEngine>

#include <algorithm>
#include <tuple>

#include "canvas/paint/direct_pixels.h"
#include "canvas/paint/raster_lines.h"

namespace painter_detail {

bool screen_shortcuts_off = false;

// Whether the painter draws its pen's lines in the raster engine's
// pixel-by-pixel way, on device coordinates.
bool one_pixel_raster_lines(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    const QPen pen = painter->pen();
    return engine && engine->type() == QPaintEngine::Raster && (pen.widthF() == 0 || pen.widthF() == 1)
           && pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern
           && (pen.capStyle() == Qt::RoundCap || pen.capStyle() == Qt::SquareCap)
           && !painter->testRenderHint(QPainter::Antialiasing)
           && painter->compositionMode() == QPainter::CompositionMode_SourceOver
           && painter->deviceTransform().type() == QTransform::TxNone && painter->opacity() == 1.0;
}

void drop_copies(QVector<QLine> &lines)
{
    const auto line_order = [](const QLine &a, const QLine &b) {
        return std::make_tuple(a.x1(), a.y1(), a.x2(), a.y2()) < std::make_tuple(b.x1(), b.y1(), b.x2(), b.y2());
    };
    std::sort(lines.begin(), lines.end(), line_order);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
}

void draw_lines_once(QPainter *painter, QVector<QLine> &lines)
{
    const QPen pen = painter->pen();
    if (!screen_shortcuts_off && pen.widthF() > 1 && pen.color().alpha() == 255
        && pen.brush().style() == Qt::SolidPattern && lines.size() > 1)
        drop_copies(lines);
    draw_lines(painter, lines.constData(), lines.size());
}

void draw_lines(QPainter *painter, const QLine *lines, int count)
{
    if (count <= 0)
        return;
    if (screen_shortcuts_off || !one_pixel_raster_lines(painter)) {
        painter->drawLines(lines, count);
        return;
    }
    // Each line of such a pen is drawn by itself, in one colour: in which
    // order they come changes no pixel.
    QVector<QLine> others;
    const direct_pixels::rect_filler filler(painter, painter->pen().color());
    if (filler.ready()) {
        for (int i = 0; i < count; ++i) {
            if (!set_directly(filler, lines[i]))
                others.append(lines[i]);
        }
        if (!others.isEmpty())
            painter->drawLines(others.constData(), others.size());
        return;
    }
    QVector<QRect> rects;
    for (int i = 0; i < count; ++i) {
        const QLine &l = lines[i];
        if (along_an_axis(l)) {
            const int left = std::min(l.x1(), l.x2()), top = std::min(l.y1(), l.y2());
            rects.append(QRect(left, top, std::max(l.x1(), l.x2()) - left + 1, std::max(l.y1(), l.y2()) - top + 1));
        } else {
            others.append(l);
        }
    }
    if (!rects.isEmpty()) {
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        painter->setPen(Qt::NoPen);
        painter->setBrush(pen.color());
        painter->drawRects(rects.constData(), rects.size());
        painter->setBrush(brush);
        painter->setPen(pen);
    }
    if (!others.isEmpty())
        painter->drawLines(others.constData(), others.size());
}

QRectF device_area(const QPainter *painter)
{
    const QPaintDevice *device = painter->device();
    if (!device)
        return QRectF(-1e12, -1e12, 2e12, 2e12);
    const QRectF pixels(0, 0, device->width(), device->height());
    QTransform to_device;
    if (painter->worldMatrixEnabled())
        to_device = painter->worldTransform();
    if (painter->viewTransformEnabled() && painter->window() != painter->viewport()) {
        const QRect w = painter->window();
        const QRect v = painter->viewport();
        if (w.width() == 0 || w.height() == 0)
            return QRectF(-1e12, -1e12, 2e12, 2e12);
        to_device *= QTransform::fromTranslate(-w.x(), -w.y())
                     * QTransform::fromScale(double(v.width()) / w.width(), double(v.height()) / w.height())
                     * QTransform::fromTranslate(v.x(), v.y());
    }
    if (to_device.isIdentity())
        return pixels;
    bool invertible = false;
    const QTransform back = to_device.inverted(&invertible);
    return invertible ? back.mapRect(pixels) : QRectF(-1e12, -1e12, 2e12, 2e12);
}

bool segment_reaches(const QRectF &area, const QPointF &a, const QPointF &b, double width)
{
    // Round caps reach half the width past the ends; two pixels more cover
    // the rasterizer's rounding.
    const double reach = std::max(width, 1.0) / 2 + 2;
    const double left = area.left() - reach, right = area.right() + reach;
    const double top = area.top() - reach, bottom = area.bottom() + reach;
    // Both ends inside: the whole segment is (the test below finds t0 = 0
    // and t1 = 1 then).
    if (a.x() >= left && a.x() <= right && b.x() >= left && b.x() <= right && a.y() >= top && a.y() <= bottom
        && b.y() >= top && b.y() <= bottom)
        return true;
    // Liang-Barsky: the part of the segment a + t (b - a), t in [0, 1],
    // inside the grown area.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - left, right - a.x(), a.y() - top, bottom - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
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

void draw_segment(QPainter *painter, const QRectF &area, const QPoint &a, const QPoint &b, int width)
{
    if (segment_reaches(area, a, b, width))
        painter->drawLine(a, b);
}

}  // namespace painter_detail
