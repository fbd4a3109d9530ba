// Text in the stroke font: layout into dots and strokes, extents and width.

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/font/text_layout.h"
#include "design/font/vector_font.h"
#include "design/records/design_state.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/stored_limits.h"

// How far from its anchor a text is laid out and measured. The longest
// stored text in the tallest font stays inside; a longer one (only code
// makes them) is cut there, so that its points plus any stored coordinate,
// and the differences of two of them, stay within 32 bits.
static constexpr qint64 layout_reach = stored_coordinate_limit / 2;
// At most this many glyphs are laid out, so that a text without advance
// cannot fill the memory either.
static constexpr int layout_glyphs_max = 16 * stored_text_length_max;

static int saturated(qint64 v)
{
    return int(qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max())));
}

// The advance of width_sum glyph cells at scale s, bounded by the reach.
static qint64 advance_of(qint64 width_sum, double s)
{
    const double w = std::trunc(double(width_sum) * s);
    return qint64(qBound(-double(layout_reach), w, double(layout_reach)));
}

// The glyph of a character, "?" for one the font lacks; none when the font
// has no "?" either. An entry without ink and without width is no glyph,
// but a space (width, no ink) is.
static const char_symbol *glyph_of(ushort code)
{
    auto usable = [](QHash<qint32, char_symbol>::const_iterator it) {
        return it != vector_font.constEnd() && (it->width != 0 || !it->strokes.isEmpty() || !it->dots.isEmpty());
    };
    auto it = vector_font.constFind(qint32(code));
    if (usable(it))
        return &*it;
    it = vector_font.constFind(qint32('?'));
    if (usable(it))
        return &*it;
    return nullptr;
}

// Makes room for n more points at the end of v; the first of them.
static QPoint *grown(QVector<QPoint> &v, int n)
{
    const int size = v.size();
    v.resize(size + n);
    return v.data() + size;
}

namespace {
// Turns a glyph offset (x, y) and an advance w into the text's direction.
struct text_direction {
    int xx = 0, xy = 0, yx = 0, yy = 0;  // offset: (xx*X + xy*Y, yx*X + yy*Y)
    int ax = 0, ay = 0;                  // advance: (ax*W, ay*W)

    text_direction(quint8 position, bool schematic, bool mirrored)
    {
        const int m = mirrored ? -1 : 1;
        switch (position) {
        case pos_left:
            if (!schematic) {  // upside down
                xx = -m;
                yy = -1;
                ax = -m;
                break;
            }
            Q_FALLTHROUGH();
        case pos_right:
            xx = m;
            yy = 1;
            ax = m;
            break;
        case pos_bottom:
            if (!schematic) {  // a quarter turn right, read downward
                xy = -1;
                yx = m;
                ay = m;
                break;
            }
            Q_FALLTHROUGH();
        case pos_top:  // a quarter turn left, read upward
            xy = 1;
            yx = -m;
            ay = -m;
            break;
        default:
            break;
        }
    }
};
}  // namespace

// Walks the glyphs of a text laid out at (ax, ay) with the object's text
// height, italic, text position and mirror: visit(glyph, place) for each
// that near(glyph, x, y) accepts at its pen position (x, y), where
// place(gx, gy) is where the glyph's cell point (gx, gy) lands.
template <class Visit, class Near>
static void walk_glyphs(const object_data *o, const QString &text, qint32 ax, qint32 ay, Visit &&visit, Near &&near)
{
    const double s = o->textheight * 60.0;
    const bool schematic = current_view_data && current_view_data->is_schematic;
    const text_direction dir(o->textposition, schematic, o->textmirror != 0);
    const bool italic = o->italic;
    qint64 width_sum = 0;
    qint64 pen_x = ax;
    qint64 pen_y = ay;
    auto place = [&](qint8 gx, qint8 gy) {
        const qint64 y = qint64(std::trunc(gy * s));
        qint64 x = qint64(std::trunc(gx * s));
        if (italic)
            x -= y / 4;
        const qint64 dx = dir.xx * x + dir.xy * y;
        const qint64 dy = dir.yx * x + dir.yy * y;
        return QPoint(saturated(pen_x + dx), saturated(pen_y + dy));
    };
    int glyph_count = 0;
    for (const QChar c : text) {
        const char_symbol *glyph = glyph_of(c.unicode());
        if (!glyph)
            continue;
        if (++glyph_count > layout_glyphs_max)
            break;
        if (near(*glyph, pen_x, pen_y))
            visit(*glyph, place);
        width_sum += glyph->width;
        const qint64 w = advance_of(width_sum, s);
        // The rest of the text lies beyond the reach.
        if (w == layout_reach || w == -layout_reach)
            break;
        pen_x = qint64(ax) + dir.ax * w;
        pen_y = qint64(ay) + dir.ay * w;
    }
}

template <class Visit>
static void walk_glyphs(const object_data *o, const QString &text, qint32 ax, qint32 ay, Visit &&visit)
{
    walk_glyphs(o, text, ax, ay, visit, [](const char_symbol &, qint64, qint64) { return true; });
}

// How far, in cells, the ink of any glyph of the font lies from its pen at
// most, either way on either axis; measured again when the font changes.
static int font_reach_cells()
{
    static QHash<qint32, char_symbol> measured;
    static int reach = 0;
    if (!measured.isSharedWith(vector_font)) {
        measured = vector_font;
        reach = 0;
        auto take = [](int v) { reach = std::max(reach, std::abs(v)); };
        for (const char_symbol &glyph : qAsConst(measured)) {
            for (const char_point &d : glyph.dots) {
                take(d.x);
                take(d.y);
            }
            for (const char_line &l : glyph.strokes) {
                take(l.x1);
                take(l.y1);
                take(l.x2);
                take(l.y2);
            }
        }
    }
    return reach;
}

// Lays out the glyphs that a walk hands over.
template <class Walk>
static void layout_glyphs(QVector<QPoint> &points, QVector<QPoint> &segments, Walk &&walk)
{
    points.clear();
    segments.clear();
    walk([&](const char_symbol &glyph, const auto &place) {
        // Each glyph's points are written into room made for all of them at
        // once: a text is measured for every text record a file holds.
        if (const int dots = glyph.dots.size()) {
            QPoint *out = grown(points, dots);
            for (const char_point &d : glyph.dots)
                *out++ = place(d.x, d.y);
        }
        if (const int strokes = glyph.strokes.size()) {
            QPoint *out = grown(segments, 2 * strokes);
            for (const char_line &l : glyph.strokes) {
                *out++ = place(l.x1, l.y1);
                *out++ = place(l.x2, l.y2);
            }
        }
    });
}

void object_data::layout_text(const QString &text, qint32 ax, qint32 ay, QVector<QPoint> &points,
                              QVector<QPoint> &segments) const
{
    layout_glyphs(points, segments, [&](const auto &visit) { walk_glyphs(this, text, ax, ay, visit); });
}

// The glyphs of a text whose pen lies near enough to `within` for their
// ink to reach it, and that skip (when given) does not leave out.
static void layout_near(const object_data &o, const QString &text, qint32 ax, qint32 ay, QVector<QPoint> &points,
                        QVector<QPoint> &segments, const QRectF &within, const glyph_skip *skip)
{
    // A glyph's point lies at most this far from its pen on either axis:
    // its cells, the italic slant of a quarter of the height, the rounding.
    const double reach = (1.25 * font_reach_cells() + 1) * std::fabs(o.textheight * 60.0) + 2;
    const double left = within.left() - reach, right = within.right() + reach;
    const double top = within.top() - reach, bottom = within.bottom() + reach;
    const auto near = [&](const char_symbol &glyph, qint64 x, qint64 y) {
        return x >= left && x <= right && y >= top && y <= bottom && !(skip && (*skip)(glyph, x, y));
    };
    layout_glyphs(points, segments, [&](const auto &visit) { walk_glyphs(&o, text, ax, ay, visit, near); });
}

void object_data::layout_text_within(const QString &text, qint32 ax, qint32 ay, QVector<QPoint> &points,
                                     QVector<QPoint> &segments, const QRectF &within) const
{
    layout_near(*this, text, ax, ay, points, segments, within, nullptr);
}

void layout_text_within_skipping(const object_data &object, const QString &text, qint32 ax, qint32 ay,
                                 QVector<QPoint> &points, QVector<QPoint> &segments, const QRectF &within,
                                 const glyph_skip &skip)
{
    layout_near(object, text, ax, ay, points, segments, within, skip ? &skip : nullptr);
}

namespace {
// The least and greatest cell coordinates a glyph's dots and strokes use.
struct glyph_cells {
    qint8 x0 = 127, y0 = 127, x1 = -128, y1 = -128;
};
}  // namespace

static glyph_cells glyph_ink_cells(const char_symbol &glyph)
{
    glyph_cells c;
    auto cell = [&c](qint8 x, qint8 y) {
        c.x0 = std::min(c.x0, x);
        c.x1 = std::max(c.x1, x);
        c.y0 = std::min(c.y0, y);
        c.y1 = std::max(c.y1, y);
    };
    for (const char_point &d : glyph.dots)
        cell(d.x, d.y);
    for (const char_line &l : glyph.strokes) {
        cell(l.x1, l.y1);
        cell(l.x2, l.y2);
    }
    return c;
}

// The ink cells of a glyph, those of the font's glyphs found once for each
// font (a text is measured for every text record a file holds).
static glyph_cells ink_cells_of(const char_symbol &glyph)
{
    static QHash<qint32, char_symbol> measured;
    static QHash<const char_symbol *, glyph_cells> cells;
    if (!measured.isSharedWith(vector_font)) {
        measured = vector_font;
        cells.clear();
        for (auto it = measured.constBegin(); it != measured.constEnd(); ++it)
            cells.insert(&it.value(), glyph_ink_cells(it.value()));
    }
    const auto it = cells.constFind(&glyph);
    return it != cells.constEnd() ? *it : glyph_ink_cells(glyph);
}

QRect object_data::text_ink_box(const QString &text, qint32 ax, qint32 ay) const
{
    qint64 min_x = std::numeric_limits<qint64>::max(), min_y = min_x;
    qint64 max_x = std::numeric_limits<qint64>::min(), max_y = max_x;
    // A point's coordinates grow or fall with each cell coordinate alone
    // (the slant included), so a glyph's points lie within the places of
    // the corners of the cells its ink uses.
    walk_glyphs(this, text, ax, ay, [&](const char_symbol &glyph, const auto &place) {
        if (glyph.dots.isEmpty() && glyph.strokes.isEmpty())
            return;
        const glyph_cells c = ink_cells_of(glyph);
        for (const QPoint &p : {place(c.x0, c.y0), place(c.x1, c.y0), place(c.x0, c.y1), place(c.x1, c.y1)}) {
            min_x = std::min<qint64>(min_x, p.x());
            max_x = std::max<qint64>(max_x, p.x());
            min_y = std::min<qint64>(min_y, p.y());
            max_y = std::max<qint64>(max_y, p.y());
        }
    });
    if (min_x > max_x)
        return QRect();
    return QRect(QPoint(int(min_x), int(min_y)), QPoint(int(max_x), int(max_y)));
}

QRect object_data::text_extents(const QString &text) const
{
    int min_x = 10000;
    int min_y = 0;
    int max_x = 0;
    int max_y = 0;
    auto take = [&](const QPoint &p) {
        min_x = std::min(min_x, p.x());
        min_y = std::min(min_y, p.y());
        max_x = std::max(max_x, p.x());
        max_y = std::max(max_y, p.y());
    };
    if (italic) {
        // A slanted point's x depends on both cell coordinates.
        layout_text(text, 0, 0, text_points, text_segments);
        for (const QPoint &p : qAsConst(text_points))
            take(p);
        for (const QPoint &p : qAsConst(text_segments))
            take(p);
    } else {
        // Upright, a point's x depends on one cell coordinate only and its
        // y on the other, each without falling as the coordinate grows or
        // without rising: the glyph's two extreme corners of the cells it
        // uses give its extremes.
        walk_glyphs(this, text, 0, 0, [&](const char_symbol &glyph, const auto &place) {
            if (glyph.dots.isEmpty() && glyph.strokes.isEmpty())
                return;
            const glyph_cells c = ink_cells_of(glyph);
            take(place(c.x0, c.y0));
            take(place(c.x1, c.y1));
        });
    }
    return QRect(QPoint(min_x, min_y), QPoint(max_x, max_y));
}

qint32 object_data::text_width(const QString &text) const
{
    qint64 sum = 0;
    for (const QChar c : text) {
        if (const char_symbol *glyph = glyph_of(c.unicode()))
            sum += glyph->width;
    }
    return qint32(advance_of(sum, textheight * 60.0));
}
