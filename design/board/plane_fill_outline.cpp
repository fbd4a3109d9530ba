#include "design/board/plane_fill_outline.h"

#include <QPolygon>
#include <algorithm>

plane_outline_rows::plane_outline_rows(const QPolygon &outline)
{
    const int n = outline.size();
    edges_.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QPoint &a = outline.at(i);
        const QPoint &b = outline.at((i + 1) % n);
        // Rows never count an edge along them (nor one of no length).
        if (a.y() == b.y())
            continue;
        if (a.y() < b.y())
            edges_.push_back({a.x(), a.y(), b.x(), b.y()});
        else
            edges_.push_back({b.x(), b.y(), a.x(), a.y()});
    }
    std::stable_sort(edges_.begin(), edges_.end(), [](const edge &l, const edge &r) { return l.y1 < r.y1; });
}

void plane_outline_rows::row(qint64 y, qint64 from, qint64 step, int count, quint8 *out)
{
    // The point containsPoint is given.
    const qint32 py = qint32(y);
    if (!started_ || py < last_y_) {
        next_ = 0;
        active_.clear();
    }
    started_ = true;
    last_y_ = py;
    while (next_ < edges_.size() && edges_[next_].y1 <= py)
        active_.push_back(next_++);
    // An edge counts for the rows from its lower end up to, not at, its upper end.
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](size_t i) { return edges_[i].y2 <= py; }),
                  active_.end());
    crossings_.clear();
    for (const size_t i : active_) {
        // In floating point and in this order, as containsPoint works it out.
        const edge &e = edges_[i];
        const double x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
        crossings_.push_back(x1 + ((x2 - x1) / (y2 - y1)) * (double(py) - y1));
    }
    std::sort(crossings_.begin(), crossings_.end());
    // The edges whose crossing lies left of or at the point.
    size_t left = 0;
    for (int k = 0; k < count; ++k) {
        const double px = qint32(from + k * step);
        while (left < crossings_.size() && crossings_[left] <= px)
            ++left;
        out[k] = left % 2 ? quint8(1) : quint8(2);
    }
}

void outline_row(const QPolygon &outline, qint64 y, qint64 from, qint64 step, int count, quint8 *out)
{
    plane_outline_rows(outline).row(y, from, step, count, out);
}
