// The object painter's stroke-font texts.

#include "canvas/paint/object_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "design/font/char_symbol.h"
#include "design/font/text_layout.h"
#include "design/records/design_state.h"
#include "design/records/object_data.h"

namespace painter_detail {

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

}  // namespace painter_detail
