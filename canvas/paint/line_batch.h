#pragma once
// Lines and points of the object painter gathered by pen (see below).

#include <QColor>
#include <QLine>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <QVector>

#include <memory>

#include "canvas/paint/direct_pixels.h"

struct char_symbol;
struct object_data;

namespace painter_detail {
// Lines and points in default_pen, drawn one by one as they come or
// collected and drawn in one call per pen. Collecting changes no pixel: the
// raster engine draws each line and point of a one-pixel pen by itself
// either way, and the lines of a wider pen in one opaque colour cover the
// same pixels together as one after the other (a translucent wide pen is
// never collected). The painter's pen is left to the batch until flush().
// A batch that grows past batch_size_max lines and points is drawn and
// begun again in the same pen, so that thousands of long texts in one pen
// never gather in memory at once. Lines that draw_lines would set straight
// into the image are set as they come.
constexpr int batch_size_max = 1 << 16;
class line_batch {
public:
    line_batch(QPainter *painter, bool collect);
    ~line_batch();
    line_batch(const line_batch &) = delete;
    line_batch &operator=(const line_batch &) = delete;
    // default_pen in its current colour and the given width in pixels
    // for what follows.
    void use_width(int width);
    // A line left out when it cannot reach the device, as draw_segment.
    void add_line(const QPoint &a, const QPoint &b);
    void add_point(const QPoint &p);
    // Draws what was collected; the next use_width sets the pen again.
    void flush();
    // The part of the painter's coordinates that reaches its device.
    const QRectF &area() const { return area_; }
    // That part in scene units through the matrix, worked out once for
    // each matrix the batch meets.
    const QRectF &scene_area(const QTransform &matrix);
    // Whether the pen's run remembers the glyphs laid out in it (see
    // laid_out_before).
    bool remembers_glyphs() const { return remembers_ && collecting_ && glyphs_wanted_; }
    // Whether the texts that follow may lay glyphs on those of others, so
    // that the memory is worth its search; off at the start.
    void want_glyph_memory(bool wanted) { glyphs_wanted_ = wanted; }
    // Whether a glyph of the object's text, at a pen position, was laid out
    // before in this run of the pen through the same matrix, with the same
    // height, direction and slant (so that its lines are copies, which add
    // no pixel in one opaque colour); if not, it is remembered (and
    // whatever held its place in the memory forgotten). Always false where
    // copies may add pixels, and under the literal paint.
    bool laid_out_before(const object_data *object, const char_symbol &glyph, qint64 pen_x, qint64 pen_y,
                         const QTransform &matrix);

private:
    // Draws what was collected and keeps the pen.
    void draw_collected();
    QPainter *painter_;
    QRectF area_;
    bool scene_area_known_ = false;
    QTransform scene_matrix_;
    QRectF scene_area_;
    bool collect_;
    bool collecting_ = false;
    void set_width(int width);
    int width_ = -1;
    // The device area grown by the pen's reach.
    double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    QColor colour_;
    QVector<QLine> lines_;
    QVector<QPoint> points_;
    // Set while the pen's lines go straight into the image (see draw_lines).
    direct_pixels::rect_filler direct_;
    // Whether this run remembers the glyphs laid out in it, and the memory
    // of them, made when first asked.
    bool remembers_ = false;
    bool glyphs_wanted_ = false;
    struct glyph_memory;
    std::unique_ptr<glyph_memory> glyphs_;
};
}  // namespace painter_detail
