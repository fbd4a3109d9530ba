#include "canvas/paint/line_batch.h"

#include <algorithm>
#include <array>
#include <utility>

#include "canvas/paint/object_painter.h"
#include "canvas/paint/raster_lines.h"
#include "design/font/char_symbol.h"
#include "design/records/design_state.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"

namespace painter_detail {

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

}  // namespace painter_detail
