#include "canvas/paint/object_painter.h"

#include <QPaintEngine>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "canvas/paint/direct_pixels.h"
#include "design/font/char_symbol.h"
#include "design/font/text_layout.h"
#include "design/records/design_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"

namespace painter_detail {

int scaled(const QTransform &matrix, double length)
{
    return int(std::trunc(std::fabs(matrix.m11()) * length));
}

void use_pen(QPainter *painter, int width)
{
    default_pen.setWidth(width > 0 ? width : 0);
    default_pen.setStyle(Qt::SolidLine);
    painter->setPen(default_pen);
}

QPoint shift_of(const object_data *object)
{
    return object->moving ? drag_delta : QPoint(0, 0);
}

void draw_text(const object_data *object, const QString &text, const QPoint &anchor, QPainter *painter,
               const QTransform &matrix)
{
    line_batch batch(painter, false);
    batch_text(object, text, anchor, batch, matrix);
}

void batch_text(const object_data *object, const QString &text, const QPoint &anchor, line_batch &batch,
                const QTransform &matrix)
{
    int w = scaled(matrix, object->textheight * 60 * (object->bold ? 2.6 : 1.8));
    if (w <= 2)
        w = 0;
    const point_mapper mapper(matrix);
    const double m11 = std::fabs(matrix.m11());
    const bool plain = matrix.type() <= QTransform::TxScale && m11 > 0 && std::fabs(matrix.m22()) > 0;
    if (screen_shortcuts_off || !plain) {
        object->layout_text(text, anchor.x(), anchor.y(), text_points, text_segments);
        batch.use_width(w);
    } else if (m11 * std::abs(object->textheight) * 60 < tiny_text_cell) {
        // Too small to read: the box of its ink, in a one-pixel pen, row
        // by row or column by column, whichever are fewer.
        const QRect ink = object->text_ink_box(text, anchor.x(), anchor.y());
        if (ink.isNull())
            return;
        const QRect box = QRect(mapper.map(ink.topLeft()), mapper.map(ink.bottomRight())).normalized();
        batch.use_width(0);
        if (box.height() <= box.width()) {
            for (int y = box.top(); y <= box.bottom(); ++y)
                batch.add_line(QPoint(box.left(), y), QPoint(box.right(), y));
        } else {
            for (int x = box.left(); x <= box.right(); ++x)
                batch.add_line(QPoint(x, box.top()), QPoint(x, box.bottom()));
        }
        return;
    } else {
        // Only the glyphs that can reach the device: their strokes and dots
        // in this pen, rounded to whole pixels, reach this far. A glyph laid
        // out at the same place before in this pen's run adds no pixel (a
        // pile of texts at one place lays each of its glyphs out once).
        const double reach = (std::max(w, 1) / 2.0 + 4) / m11 + 1;
        const QRectF within = batch.scene_area(matrix).adjusted(-reach, -reach, reach, reach);
        batch.use_width(w);
        if (batch.remembers_glyphs()) {
            layout_text_within_skipping(*object, text, anchor.x(), anchor.y(), text_points, text_segments, within,
                                        [&](const char_symbol &glyph, qint64 pen_x, qint64 pen_y) {
                                            return batch.laid_out_before(object, glyph, pen_x, pen_y, matrix);
                                        });
        } else {
            object->layout_text_within(text, anchor.x(), anchor.y(), text_points, text_segments, within);
        }
    }
    for (const QPoint &p : qAsConst(text_points))
        batch.add_point(mapper.map(p));
    const int n = text_segments.size() & ~1;
    const QPoint *segments = text_segments.constData();
    for (int i = 0; i < n; i += 2)
        batch.add_line(mapper.map(segments[i]), mapper.map(segments[i + 1]));
}

void remember_text(const object_data *object, line_batch &batch, const QTransform &matrix)
{
    int w = scaled(matrix, object->textheight * 60 * (object->bold ? 2.6 : 1.8));
    if (w <= 2)
        w = 0;
    const double m11 = std::fabs(matrix.m11());
    const bool plain = matrix.type() <= QTransform::TxScale && m11 > 0 && std::fabs(matrix.m22()) > 0;
    if (screen_shortcuts_off || !plain || m11 * std::abs(object->textheight) * 60 < tiny_text_cell)
        return;
    const double reach = (std::max(w, 1) / 2.0 + 4) / m11 + 1;
    const QRectF within = batch.scene_area(matrix).adjusted(-reach, -reach, reach, reach);
    batch.use_width(w);
    if (!batch.remembers_glyphs())
        return;
    const QPoint anchor = object->text_anchor + shift_of(object);
    layout_text_within_skipping(*object, object->text, anchor.x(), anchor.y(), text_points, text_segments, within,
                                [&](const char_symbol &glyph, qint64 pen_x, qint64 pen_y) {
                                    batch.laid_out_before(object, glyph, pen_x, pen_y, matrix);
                                    return true;
                                });
}

namespace {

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

// Whether a coordinate lies within the reach where the engine's
// fixed-point lines and its rectangles agree.
constexpr bool within_line_reach(qint64 v)
{
    return v >= -(1 << 22) && v <= (1 << 22);
}

// Whether the line runs along an axis, within that reach.
bool along_an_axis(const QLine &l)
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

}  // namespace

// The glyphs laid out in a run, by a hash of their placing: a memory of
// fixed size, so that a glyph whose place was taken by others is laid out
// again. An entry of an earlier run holds an older run number.
struct line_batch::glyph_memory {
    struct placed_glyph {
        const char_symbol *glyph = nullptr;
        qint64 pen_x = 0, pen_y = 0;
        quint32 run = 0;
        qint8 height = 0;
        quint8 position = 0, mirror = 0, italic = 0, schematic = 0;
        bool same_placing(const placed_glyph &o) const
        {
            return glyph == o.glyph && pen_x == o.pen_x && pen_y == o.pen_y && height == o.height
                   && position == o.position && mirror == o.mirror && italic == o.italic && schematic == o.schematic;
        }
    };
    static constexpr int size = 1024;
    std::array<placed_glyph, size> placed{};
    quint32 run = 1;
    // The matrix the glyphs of this run were laid out through, once known.
    bool matrix_known = false;
    QTransform matrix;

    void forget()
    {
        ++run;
        matrix_known = false;
    }
    // Whether the glyph was remembered; if not, it is.
    bool seen(const placed_glyph &key)
    {
        // The glyph by its code, not its address, so that where glyphs meet
        // in the memory is the same in every run.
        quint64 h = quint64(quint32(key.glyph->code)) * 0x9e3779b97f4a7c15ULL;
        h ^= quint64(key.pen_x) * 0xc2b2ae3d27d4eb4fULL + quint64(key.pen_y) * 0x165667b19e3779f9ULL;
        h ^= quint64(quint8(key.height)) << 8 ^ quint64(key.position) << 16 ^ quint64(key.mirror) << 24
             ^ quint64(key.italic) << 32 ^ quint64(key.schematic) << 40;
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 32;
        // A few places from the hashed one on: the first that holds the
        // glyph, or is free in this run; when all are taken, the first.
        const int at = int(h & (size - 1));
        for (int probe = 0; probe < 8; ++probe) {
            placed_glyph &slot = placed[(at + probe) & (size - 1)];
            if (slot.run != run) {
                slot = key;
                slot.run = run;
                return false;
            }
            if (slot.same_placing(key))
                return true;
        }
        placed[at] = key;
        placed[at].run = run;
        return false;
    }
};

line_batch::line_batch(QPainter *painter, bool collect)
    : painter_(painter), area_(device_area(painter)), collect_(collect)
{
    set_width(-1);
}

void line_batch::set_width(int width)
{
    width_ = width;
    // The area grown as segment_reaches grows it for this width.
    const double reach = std::max(double(width), 1.0) / 2 + 2;
    left_ = area_.left() - reach, right_ = area_.right() + reach;
    top_ = area_.top() - reach, bottom_ = area_.bottom() + reach;
}

line_batch::~line_batch()
{
    flush();
}

void line_batch::use_width(int width)
{
    if (width < 0)
        width = 0;
    if (collecting_ && width == width_ && default_pen.color() == colour_)
        return;
    flush();
    use_pen(painter_, width);
    set_width(width);
    colour_ = default_pen.color();
    collecting_ = collect_ && (width <= 1 || colour_.alpha() == 255);
    // A copy of a line adds no pixel in an opaque colour set over what is
    // there, without blending at the edges.
    remembers_ = collecting_ && !screen_shortcuts_off && colour_.alpha() == 255
                 && painter_->compositionMode() == QPainter::CompositionMode_SourceOver
                 && !painter_->testRenderHint(QPainter::Antialiasing) && painter_->opacity() == 1.0
                 && painter_->pen().brush().style() == Qt::SolidPattern;
    // A new run forgets the glyphs of the ones before.
    if (glyphs_)
        glyphs_->forget();
    // What draw_lines would set straight into the image is set at once.
    direct_ = collecting_ && !screen_shortcuts_off && one_pixel_raster_lines(painter_)
                  ? direct_pixels::rect_filler(painter_, colour_)
                  : direct_pixels::rect_filler();
}

void line_batch::add_line(const QPoint &a, const QPoint &b)
{
    // Both ends inside the grown area: the segment reaches the device.
    const bool inside = a.x() >= left_ && a.x() <= right_ && b.x() >= left_ && b.x() <= right_ && a.y() >= top_
                        && a.y() <= bottom_ && b.y() >= top_ && b.y() <= bottom_;
    if (!inside && !segment_reaches(area_, a, b, width_))
        return;
    if (!collecting_) {
        painter_->drawLine(a, b);
        return;
    }
    if (direct_.ready() && set_directly(direct_, QLine(a, b)))
        return;
    if (lines_.size() + points_.size() >= batch_size_max)
        draw_collected();
    lines_.append(QLine(a, b));
}

const QRectF &line_batch::scene_area(const QTransform &matrix)
{
    if (!scene_area_known_ || matrix != scene_matrix_) {
        scene_matrix_ = matrix;
        scene_area_ = matrix.inverted().mapRect(area_);
        scene_area_known_ = true;
    }
    return scene_area_;
}

bool line_batch::laid_out_before(const object_data *object, const char_symbol &glyph, qint64 pen_x, qint64 pen_y,
                                 const QTransform &matrix)
{
    if (!remembers_glyphs())
        return false;
    if (!glyphs_)
        glyphs_ = std::make_unique<glyph_memory>();
    if (!glyphs_->matrix_known || matrix != glyphs_->matrix) {
        // Glyphs laid out through another matrix land elsewhere.
        glyphs_->forget();
        glyphs_->matrix_known = true;
        glyphs_->matrix = matrix;
    }
    glyph_memory::placed_glyph key;
    key.glyph = &glyph;
    key.pen_x = pen_x;
    key.pen_y = pen_y;
    key.height = object->textheight;
    key.position = object->textposition;
    key.mirror = object->textmirror;
    key.italic = object->italic;
    key.schematic = current_view_data && current_view_data->is_schematic;
    return glyphs_->seen(key);
}

void line_batch::add_point(const QPoint &p)
{
    if (!collecting_) {
        painter_->drawPoint(p);
        return;
    }
    if (lines_.size() + points_.size() >= batch_size_max)
        draw_collected();
    points_.append(p);
}

namespace {
// Sorts the lines and drops the copies.
void drop_copies(QVector<QLine> &lines)
{
    const auto line_order = [](const QLine &a, const QLine &b) {
        return std::make_tuple(a.x1(), a.y1(), a.x2(), a.y2()) < std::make_tuple(b.x1(), b.y1(), b.x2(), b.y2());
    };
    std::sort(lines.begin(), lines.end(), line_order);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
}
}  // namespace

void draw_lines_once(QPainter *painter, QVector<QLine> &lines)
{
    const QPen pen = painter->pen();
    if (!screen_shortcuts_off && pen.widthF() > 1 && pen.color().alpha() == 255
        && pen.brush().style() == Qt::SolidPattern && lines.size() > 1)
        drop_copies(lines);
    draw_lines(painter, lines.constData(), lines.size());
}

void line_batch::draw_collected()
{
    // A wide stroke costs far more than finding its copies: in one opaque
    // colour a copy adds no pixel (the lines and points of one batch cover
    // the same pixels in any order), so each is drawn once.
    if (width_ > 1 && colour_.alpha() == 255 && lines_.size() + points_.size() > 1) {
        drop_copies(lines_);
        const auto point_order = [](const QPoint &a, const QPoint &b) {
            return std::make_pair(a.x(), a.y()) < std::make_pair(b.x(), b.y());
        };
        std::sort(points_.begin(), points_.end(), point_order);
        points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    }
    if (!points_.isEmpty())
        painter_->drawPoints(points_.constData(), points_.size());
    draw_lines(painter_, lines_.constData(), lines_.size());
    // Kept allocated for the next run of the same pen.
    points_.resize(0);
    lines_.resize(0);
}

void line_batch::flush()
{
    draw_collected();
    collecting_ = false;
    direct_ = direct_pixels::rect_filler();
    set_width(-1);
}

bool screen_shortcuts_off = false;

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

using namespace painter_detail;

// A line one pixel off 45 degrees becomes an exact diagonal: the far end
// moves one pixel toward the near one.
static QPoint nudged(const QPoint &m1, QPoint m2)
{
    if (m1.x() == m2.x() || m1.y() == m2.y())
        return m2;
    // Device points of far ends can lie at the ends of the int range.
    const qint64 ax = std::abs(qint64(m1.x()) - m2.x());
    const qint64 ay = std::abs(qint64(m1.y()) - m2.y());
    if (ax - ay == 1)
        m2.rx() += m1.x() > m2.x() ? 1 : -1;
    else if (ay - ax == 1)
        m2.ry() += m1.y() > m2.y() ? 1 : -1;
    return m2;
}

// The points of an outline, shifted while moving: all of them, or in the
// edit-node tool only the vertex being dragged.
static QVector<QPoint> moved_points(const object_data *object)
{
    QVector<QPoint> points = object->points;
    if (!object->moving)
        return points;
    const view_data *view = current_view_data;
    if (view && view->tool == tool_edit_node) {
        if (view->hover_index >= 0 && view->hover_index < points.size())
            points[view->hover_index] += drag_delta;
    } else {
        for (QPoint &p : points)
            p += drag_delta;
    }
    return points;
}

static QPolygon mapped(const QVector<QPoint> &points, const QTransform &matrix)
{
    QPolygon polygon(points.size());
    for (int i = 0; i < points.size(); ++i)
        polygon[i] = matrix.map(points.at(i));
    return polygon;
}

// The pixel rectangle of an ellipse or rectangle object.
static QRect shape_box(const object_data *object, const QTransform &matrix)
{
    const QPoint corner = matrix.map(object->point1 + shift_of(object));
    const int w = scaled(matrix, object->width);
    const int h = scaled(matrix, object->height);
    int left = corner.x();
    if (matrix.m11() < 0)
        left = int(std::trunc(corner.x() - std::fabs(matrix.m11()) * object->width));
    return QRect(left, corner.y(), w, h);
}

static void batch_wire(const object_data *object, line_batch &batch, const QTransform &matrix)
{
    QPoint a = object->point1;
    QPoint b = object->point2;
    if (object->moving) {
        if (object->node1 && object->node1->moving)
            a += drag_delta;
        if (object->node2 && object->node2->moving)
            b += drag_delta;
    }
    batch.use_width(scaled(matrix, object->penwidth));
    const point_mapper mapper(matrix);
    const QPoint m1 = mapper.map(a);
    batch.add_line(m1, nudged(m1, mapper.map(b)));
}

static void paint_wire(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    line_batch batch(painter, false);
    batch_wire(object, batch, matrix);
}

static void paint_polyline(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    const int width = scaled(matrix, object->penwidth);
    use_pen(painter, width);
    const QVector<QPoint> points = moved_points(object);
    if (points.size() < 2)
        return;
    const QRectF area = device_area(painter);
    QPoint from = matrix.map(points.first());
    for (int i = 1; i < points.size(); ++i) {
        const QPoint to = matrix.map(points.at(i));
        draw_segment(painter, area, from, nudged(from, to), width);
        from = to;
    }
}

static void paint_ellipse_or_rectangle(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    use_pen(painter, scaled(matrix, object->penwidth));
    painter->setBrush(object->fillpolygon ? default_brush : QBrush(Qt::NoBrush));
    const QRect box = shape_box(object, matrix);
    if (object->kind == kind_ellipse)
        draw_ellipse(painter, box);
    else
        draw_rect(painter, box);
}

static void paint_polygon(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    if (object->fillpolygon) {
        use_pen(painter, 0);
        painter->setBrush(default_brush);
    } else {
        use_pen(painter, scaled(matrix, object->penwidth));
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawPolygon(mapped(moved_points(object), matrix));
}

static void paint_outline_segment(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    const view_data *view = current_view_data;
    const int count = object->points.size();
    if (!view || count < 2)
        return;
    const int i = view->hover_index;
    if (i < 0 || i >= count)
        return;
    const QPoint &from = object->points.at(i == 0 ? count - 1 : i - 1);
    const int width = scaled(matrix, object->penwidth);
    use_pen(painter, width);
    draw_segment(painter, device_area(painter), matrix.map(from), matrix.map(object->points.at(i)), width);
}

void paint_object(const object_data *object, QPainter *painter, const QTransform &matrix)
{
    switch (object->kind) {
    case kind_wire:
        paint_wire(object, painter, matrix);
        break;
    case kind_polyline:
        paint_polyline(object, painter, matrix);
        break;
    case kind_ellipse:
    case kind_rectangle:
        paint_ellipse_or_rectangle(object, painter, matrix);
        break;
    case kind_polygon:
        paint_polygon(object, painter, matrix);
        break;
    case kind_text:
    case kind_ident:
    case kind_value:
        draw_text(object, object->text, object->text_anchor + shift_of(object), painter, matrix);
        break;
    case kind_pin:
    case kind_partpin:
    case kind_pad:
    case kind_via:
    case kind_port:
    case kind_power:
    case kind_groundplane:
        paint_connection_object(object, painter, matrix);
        break;
    case kind_outline:
        paint_outline_segment(object, painter, matrix);
        break;
    default:
        break;
    }
}

bool paints_into_batch(const object_data *object)
{
    switch (object->kind) {
    case kind_wire:
    case kind_text:
    case kind_ident:
    case kind_value:
        return true;
    default:
        return false;
    }
}

void paint_object_into(const object_data *object, line_batch &batch, const QTransform &matrix)
{
    if (object->kind == kind_wire)
        batch_wire(object, batch, matrix);
    else if (paints_into_batch(object))
        batch_text(object, object->text, object->text_anchor + shift_of(object), batch, matrix);
}

void object_data::paint_outline(QPainter *painter, const QTransform &matrix)
{
    const quint8 saved = kind;
    kind = kind_outline;
    paint_object(this, painter, matrix);
    kind = saved;
}
