/*
 * Turns a glyph drawn in Hershey units into the strokes and dots of the finished record. Shapes
 * are copied, moved, scaled and combined as doubles, and to_grid then fits them to the grid and
 * rounds them to cells. Marks and dot removal work on those cells, so they come after to_grid, and
 * finished comes last. A path of one cell means a dot at every stage after rounding. No state is
 * kept between calls; each function works on its arguments alone.
 */
#include "tools/stroke_font_grid.h"

#include "tools/stroke_font_converter.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace font_grid {

int round_cell(double v)
{
    // Ties round up; the tiny bias keeps exact ties from flipping with rounding noise.
    return int(std::floor(v + 0.5 + 1e-7));
}

shape from_hershey(const hershey_glyph &g)
{
    shape s;
    s.left = g.left;
    s.right = g.right;
    for (const QVector<QPoint> &p : g.paths) {
        QVector<QPointF> path;
        for (const QPoint &q : p)
            path.append(QPointF(q));
        s.paths.append(path);
    }
    return s;
}

// Each call adds one separate path and leaves the bounds alone; a single point makes a dot.
void add_path(shape &s, std::initializer_list<QPointF> points)
{
    s.paths.append(QVector<QPointF>(points));
}

shape translated(shape s, double dx, double dy)
{
    s.left += dx;
    s.right += dx;
    for (QVector<QPointF> &p : s.paths)
        for (QPointF &q : p)
            q += QPointF(dx, dy);
    return s;
}

// The bounds scale with the ink, so the side bearings keep their proportion. sx must be positive,
// or left would end up beyond right.
shape scaled(shape s, double sx, double sy, double ax, double ay)
{
    s.left = ax + (s.left - ax) * sx;
    s.right = ax + (s.right - ax) * sx;
    for (QVector<QPointF> &p : s.paths)
        for (QPointF &q : p)
            q = QPointF(ax + (q.x() - ax) * sx, ay + (q.y() - ay) * sy);
    return s;
}

// The bounds of the target stay as they are, so the added ink does not change its advance.
void append_paths(shape &to, const shape &from)
{
    to.paths += from.paths;
}

// Measures the points alone, not the left and right bounds. The shape needs at least one point,
// since otherwise the start values come back as an inverted rectangle.
QRectF ink_rect(const shape &s)
{
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (const QVector<QPointF> &p : s.paths)
        for (const QPointF &q : p) {
            x1 = std::min(x1, q.x());
            y1 = std::min(y1, q.y());
            x2 = std::max(x2, q.x());
            y2 = std::max(y2, q.y());
        }
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

// Yields steps + 1 points, the last falling back on the first to close the path. steps must be at
// least 1.
QVector<QPointF> circle(double cx, double cy, double r, int steps)
{
    QVector<QPointF> p;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        p.append(QPointF(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return p;
}

// Hershey draws the dots of ".", ":", "i" and the like as tiny closed
// paths; on the grid each becomes one dot, centred across and resting on
// the path's lowest point, so a full stop sits on the baseline.
static QVector<QPointF> as_dot(const QVector<QPointF> &path)
{
    if (path.size() < 2)
        return path;
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (const QPointF &q : path) {
        x1 = std::min(x1, q.x());
        y1 = std::min(y1, q.y());
        x2 = std::max(x2, q.x());
        y2 = std::max(y2, q.y());
    }
    // Any path within a 2 by 2 unit box counts as a dot, even an open one. A path over x 4 to 6
    // and y 7 to 9 becomes (5, 9), which lands on row 0.
    if (x2 - x1 > 2 || y2 - y1 > 2)
        return path;
    return {QPointF((x1 + x2) / 2, y2)};
}

grid_glyph to_grid(const shape &s, double vertical)
{
    QVector<QVector<QPointF>> paths;
    for (const QVector<QPointF> &p : s.paths)
        if (!p.isEmpty())
            paths.append(as_dot(p));

    double kx = cells_per_unit;
    double ky = cells_per_unit * vertical;
    // Starting from the left bound and the baseline keeps the differences below from going
    // negative, and a division happens only when its difference is above zero.
    double xmin = s.left, xmax = s.left, ymin = baseline, ymax = baseline;
    for (const QVector<QPointF> &p : paths)
        for (const QPointF &q : p) {
            xmin = std::min(xmin, q.x());
            xmax = std::max(xmax, q.x());
            ymin = std::min(ymin, q.y());
            ymax = std::max(ymax, q.y());
        }
    // Ink reaching y = -14 lies 23 units above the baseline, or 15.3 cells, so ky drops to 14 /
    // 23. The whole glyph shrinks, not just its top. The next check can only lower ky further, so
    // this limit still holds after it.
    if ((baseline - ymin) * ky > -top_row)
        ky = -top_row / (baseline - ymin);
    if ((ymax - baseline) * ky > bottom_row)
        ky = bottom_row / (ymax - baseline);
    const double origin = xmin;  // the left bound, or ink that lies further left
    if ((xmax - origin) * kx > last_column)
        kx = last_column / (xmax - origin);

    grid_glyph g;
    g.width = round_cell((s.right - origin) * kx);
    int right_column = 0;
    for (const QVector<QPointF> &p : paths) {
        QVector<QPoint> cells;
        for (const QPointF &q : p) {
            const QPoint c(round_cell((q.x() - origin) * kx), round_cell((q.y() - baseline) * ky));
            right_column = std::max(right_column, c.x());
            // Neighbouring points that round to the same cell are merged. A path that shrinks to
            // one cell this way is a dot from here on.
            if (cells.isEmpty() || cells.last() != c)
                cells.append(c);
        }
        g.paths.append(cells);
    }
    // Ink that stays inside the Hershey bounds keeps clear of the next glyph
    // after rounding too.
    if (xmax < s.right && right_column >= g.width)
        g.width = right_column + 1;
    g.width = std::max(1, std::min(20, g.width));
    return g;
}

static void add_cells(grid_glyph &g, std::initializer_list<QPoint> points)
{
    g.paths.append(QVector<QPoint>(points));
}

static int ink_left(const grid_glyph &g)
{
    int x = 1000;
    for (const QVector<QPoint> &p : g.paths)
        for (const QPoint &q : p)
            x = std::min(x, q.x());
    return x;
}

static int ink_right(const grid_glyph &g)
{
    int x = -1000;
    for (const QVector<QPoint> &p : g.paths)
        for (const QPoint &q : p)
            x = std::max(x, q.x());
    return x;
}

// A half column goes to the right: ink in columns 2 to 7 has its centre at 5.
int ink_centre(const grid_glyph &g)
{
    return round_cell((ink_left(g) + ink_right(g)) / 2.0);
}

grid_glyph without_dots(grid_glyph g)
{
    QVector<QVector<QPoint>> kept;
    for (const QVector<QPoint> &p : g.paths)
        if (p.size() > 1)
            kept.append(p);
    g.paths = kept;
    return g;
}

// Widens a glyph whose mark reaches further out than its letter so that
// one column stays free on either side of the mark.
static void make_room(grid_glyph &g, int letter_left, int letter_right)
{
    const int left = ink_left(g);
    // Ink starting at column -2 moves 3 columns right to start at column 1, and the advance grows
    // by the same 3.
    if (left < letter_left && left < 1) {
        for (QVector<QPoint> &p : g.paths)
            for (QPoint &q : p)
                q.rx() += 1 - left;
        g.width += 1 - left;
    }
    // Read after the shift, since the ink has moved. Ink ending in column 9 needs a width of 11:
    // ten columns and a free one.
    const int right = ink_right(g);
    if (right > letter_right)
        g.width = std::max(g.width, right + 2);
}

void add_mark(grid_glyph &g, mark_kind mark, bool capital, int c)
{
    // Taken before the mark is added, because make_room compares the letter alone with the letter
    // and its mark.
    const int letter_left = ink_left(g), letter_right = ink_right(g);
    const int t = top_row;
    // The lowest row of most upper marks, leaving one row free above a capital ending at row -10
    // or a small letter ending at row -9.
    const int b = capital ? -12 : -11;
    switch (mark) {
    case grave:
        add_cells(g, {{c - 1, t}, {c + 1, b}});
        break;
    case acute:
        add_cells(g, {{c + 1, t}, {c - 1, b}});
        break;
    case circumflex:
        add_cells(g, {{c - 3, b}, {c, t}, {c + 3, b}});
        break;
    case tilde:
        add_cells(g, {{c - 4, b}, {c - 3, t}, {c - 1, t}, {c + 1, b}, {c + 3, b}, {c + 4, t}});
        break;
    case diaeresis: {
        const int d = letter_right - letter_left >= 8 ? 3 : 2;
        // Two paths of one cell each, so they stay dots; without_dots would remove them if it ran
        // after this.
        add_cells(g, {{c - d, capital ? -13 : -12}});
        add_cells(g, {{c + d, capital ? -13 : -12}});
        break;
    }
    // These rows are the same for both cases, so a capital must be lowered by capital_ring_height
    // to keep row -10 free.
    case ring:
        add_cells(g, {{c - 1, -14},
                      {c + 1, -14},
                      {c + 2, -13},
                      {c + 2, -12},
                      {c + 1, -11},
                      {c - 1, -11},
                      {c - 2, -12},
                      {c - 2, -13},
                      {c - 1, -14}});
        break;
    case cedilla:
        add_cells(g, {{c, 0}, {c, 2}, {c + 2, 3}, {c + 2, 4}, {c, 5}, {c - 2, 5}});
        break;
    }
    make_room(g, letter_left, letter_right);
}

char_symbol finished(const grid_glyph &g, qint32 code)
{
    char_symbol out;
    out.code = code;
    out.width = static_cast<qint8>(g.width);
    // A stroke drawn backwards covers the same cells, so it counts as a repeat.
    auto same_stroke = [](const char_line &a, const char_line &b) {
        return a == b || (a.x1 == b.x2 && a.y1 == b.y2 && a.x2 == b.x1 && a.y2 == b.y1);
    };
    QVector<QPoint> ends;
    for (const QVector<QPoint> &p : g.paths) {
        if (p.size() < 2)
            continue;
        QVector<QPoint> run;
        for (const QPoint &q : p) {
            if (run.size() >= 2) {
                const QPoint a = run.at(run.size() - 2), m = run.last();
                const QPoint u = m - a, v = q - m;
                // A zero cross product means the same line and a positive dot product the same
                // direction: (0,0), (2,2), (5,5) becomes one stroke to (5,5). A path that doubles
                // back keeps its turning point, which would otherwise be lost.
                if (qint64(u.x()) * v.y() - qint64(u.y()) * v.x() == 0
                    && qint64(u.x()) * v.x() + qint64(u.y()) * v.y() > 0) {
                    run.last() = q;
                    continue;
                }
            }
            run.append(q);
        }
        for (int i = 1; i < run.size(); ++i) {
            char_line s;
            s.x1 = static_cast<qint8>(run.at(i - 1).x());
            s.y1 = static_cast<qint8>(run.at(i - 1).y());
            s.x2 = static_cast<qint8>(run.at(i).x());
            s.y2 = static_cast<qint8>(run.at(i).y());
            if (std::none_of(out.strokes.cbegin(), out.strokes.cend(),
                             [&](const char_line &o) { return same_stroke(o, s); })) {
                out.strokes.append(s);
                ends << run.at(i - 1) << run.at(i);
            }
        }
    }
    // Dots wait until all strokes are known, so that the order of the paths does not matter. Only
    // stroke ends are compared; a dot in the middle of a stroke is kept.
    for (const QVector<QPoint> &p : g.paths) {
        if (p.size() != 1 || ends.contains(p.first()))
            continue;
        char_point d;
        d.x = static_cast<qint8>(p.first().x());
        d.y = static_cast<qint8>(p.first().y());
        if (!out.dots.contains(d))
            out.dots.append(d);
    }
    return out;
}

}  // namespace font_grid
