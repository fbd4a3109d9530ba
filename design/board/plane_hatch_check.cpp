// The hatch's segments along each line of the hatch (rows, then columns,
// which are rows of the outline turned over its diagonal) are met with the
// outline's edges by sweeping the lines in order: each line that holds a
// segment takes the edges whose height reaches it. On a line, the outline
// holds the points between pairs of its crossings just above the line, the
// points between pairs just below it, and the points of edges along it:
// together every point of the closed area on the line.

#include "design/board/plane_hatch_check.h"

#include <QPoint>
#include <QPolygon>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A point this near an end of the outline's stretch on a line counts as on
// it: the crossings are worked out in doubles, to far less than this on the
// coordinate range, and so little outside an outline no copper shows.
constexpr double hatch_slack = 1.0 / 1024;

// A segment along a line of the pass: the line, and its ends along it.
struct hatch_run {
    qint32 line, from, to;
};

// An outline edge with its ends in the pass's frame (along, across).
struct outline_edge {
    double a1, c1, a2, c2;
    qint32 low, high;  // the lines it reaches
};

class hatch_line_sweep {
public:
    hatch_line_sweep(const QPolygon &outline, bool turned)
    {
        const int n = outline.size();
        edges_.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            QPoint p = outline.at(i), q = outline.at((i + 1) % n);
            if (turned) {
                p = QPoint(p.y(), p.x());
                q = QPoint(q.y(), q.x());
            }
            edges_.push_back({double(p.x()), double(p.y()), double(q.x()), double(q.y()), std::min(p.y(), q.y()),
                              std::max(p.y(), q.y())});
        }
        std::sort(edges_.begin(), edges_.end(),
                  [](const outline_edge &l, const outline_edge &r) { return l.low < r.low; });
    }

    // Whether every run lies within the outline; the runs by line.
    bool within(const std::vector<hatch_run> &runs)
    {
        for (size_t r = 0; r < runs.size();) {
            const qint32 line = runs[r].line;
            take_line(line);
            for (; r < runs.size() && runs[r].line == line; ++r) {
                if (!covered(runs[r]))
                    return false;
            }
        }
        return true;
    }

private:
    std::vector<outline_edge> edges_;  // by low
    size_t next_ = 0;
    std::vector<size_t> active_;
    std::vector<double> above_, below_;
    std::vector<std::pair<double, double>> spans_;  // merged, in order

    void take_line(qint32 line)
    {
        while (next_ < edges_.size() && edges_[next_].low <= line)
            active_.push_back(next_++);
        active_.erase(std::remove_if(active_.begin(), active_.end(), [&](size_t i) { return edges_[i].high < line; }),
                      active_.end());
        above_.clear();
        below_.clear();
        spans_.clear();
        for (const size_t i : active_) {
            const outline_edge &e = edges_[i];
            if (e.low == e.high) {
                spans_.push_back(std::minmax(e.a1, e.a2));
                continue;
            }
            const double at = e.a1 + (e.a2 - e.a1) * ((double(line) - e.c1) / (e.c2 - e.c1));
            if (line < e.high)
                above_.push_back(at);
            if (line > e.low)
                below_.push_back(at);
        }
        add_pairs(above_);
        add_pairs(below_);
        std::sort(spans_.begin(), spans_.end());
        size_t kept = 0;
        for (const auto &span : spans_) {
            if (kept > 0 && span.first <= spans_[kept - 1].second + 2 * hatch_slack)
                spans_[kept - 1].second = std::max(spans_[kept - 1].second, span.second);
            else
                spans_[kept++] = span;
        }
        spans_.resize(kept);
    }

    void add_pairs(std::vector<double> &crossings)
    {
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            spans_.emplace_back(crossings[i], crossings[i + 1]);
    }

    bool covered(const hatch_run &r) const
    {
        // The last span that starts at or before the run's start.
        auto it =
            std::upper_bound(spans_.begin(), spans_.end(), double(r.from),
                             [](double v, const std::pair<double, double> &s) { return v + hatch_slack < s.first; });
        if (it == spans_.begin())
            return false;
        --it;
        return double(r.from) >= it->first - hatch_slack && double(r.to) <= it->second + hatch_slack;
    }
};

bool hatch_runs_within(const QPolygon &outline, bool turned, std::vector<hatch_run> &runs)
{
    if (runs.empty())
        return true;
    std::sort(runs.begin(), runs.end(), [](const hatch_run &l, const hatch_run &r) { return l.line < r.line; });
    return hatch_line_sweep(outline, turned).within(runs);
}

}  // namespace

bool hatch_within_outline(const QPolygon &outline, const QVector<QPoint> &lines)
{
    if (lines.isEmpty())
        return true;
    if (outline.size() < 3)
        return false;
    std::vector<hatch_run> rows, columns;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const QPoint &p = lines.at(i), &q = lines.at(i + 1);
        if (p.y() == q.y())
            rows.push_back({p.y(), std::min(p.x(), q.x()), std::max(p.x(), q.x())});
        else if (p.x() == q.x())
            columns.push_back({p.x(), std::min(p.y(), q.y()), std::max(p.y(), q.y())});
        else
            return false;
    }
    return hatch_runs_within(outline, false, rows) && hatch_runs_within(outline, true, columns);
}
