#pragma once
// Text layout in the stroke font beside object_data's own: the layout of
// what a painter has not laid out yet.

#include <QPoint>
#include <QRectF>
#include <QString>
#include <QVector>

#include <functional>

struct char_symbol;
struct object_data;

// Whether a glyph at its pen position is left out of a layout.
using glyph_skip = std::function<bool(const char_symbol &glyph, qint64 pen_x, qint64 pen_y)>;

// As object_data::layout_text_within, leaving out also the glyphs that
// skip leaves out. The points of the glyphs laid out are those layout_text
// gives them.
void layout_text_within_skipping(const object_data &object, const QString &text, qint32 ax, qint32 ay,
                                 QVector<QPoint> &points, QVector<QPoint> &segments, const QRectF &within,
                                 const glyph_skip &skip);
