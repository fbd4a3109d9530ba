/*
 * Classifies a row's points with few polygon tests: it collects the x values where edges and
 * corners meet the row, sorts them, and walks them in step with the points. The step must not be
 * negative, since the walk only moves forward.
 */
#include "design/plane_fill_outline.h"

#include <QPolygon>
#include <algorithm>
#include <vector>

void outline_row(const QPolygon &outline, qint64 y, qint64 from, qint64 step, int count, quint8 *out)
{
    const auto inside = [&](qint64 x) {
        return outline.containsPoint(QPoint(int(x), int(y)), Qt::OddEvenFill) ? quint8(1) : quint8(2);
    };
    std::vector<double> crossings;
    const int n = outline.size();
    for (int i = 0; i < n; ++i) {
        const QPoint &a = outline.at(i);
        const QPoint &b = outline.at((i + 1) % n);
        if (a.y() == y)
            crossings.push_back(a.x());
        if (a.y() != b.y() && std::min(a.y(), b.y()) <= y && y <= std::max(a.y(), b.y()))
            crossings.push_back(a.x()
                                + double(qint64(b.x()) - a.x()) * double(y - a.y()) / double(qint64(b.y()) - a.y()));
    }
    std::sort(crossings.begin(), crossings.end());
    constexpr double near = 2;
    // Points with the same count of crossings lying more than `near` before
    // them have no crossing between them.
    size_t passed = 0;
    // Equals no count of crossings, so the first point away from a crossing asks the outline.
    size_t known_for = size_t(-1);
    quint8 known = 0;
    for (int k = 0; k < count; ++k) {
        const qint64 x = from + k * step;
        while (passed < crossings.size() && crossings[passed] < double(x) - near)
            ++passed;
        if (passed < crossings.size() && crossings[passed] <= double(x) + near) {
            out[k] = inside(x);
            continue;
        }
        // For a square from x 0 to 100 crossed at mid-height, with points every 10 from -10, the
        // outline is asked at -10, 0, 10 and 100; 20 to 90 reuse the answer for 10.
        if (known_for != passed) {
            known = inside(x);
            known_for = passed;
        }
        out[k] = known;
    }
}
