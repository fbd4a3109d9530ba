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
#include <cmath>
#include <limits>
#include <memory>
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
    qint32 a1, c1, a2, c2;
    qint32 low, high;  // the lines it reaches
};

// The lines a sweep is asked for lie from first to last.
struct hatch_lines {
    qint32 first = std::numeric_limits<qint32>::min(), last = std::numeric_limits<qint32>::max();
};

class hatch_line_sweep {
public:
    // The edges that reach a line from first to last.
    hatch_line_sweep(const QPolygon &outline, bool turned, const hatch_lines &lines)
    {
        const int n = outline.size();
        edges_.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            QPoint p = outline.at(i), q = outline.at((i + 1) % n);
            if (turned) {
                p = QPoint(p.y(), p.x());
                q = QPoint(q.y(), q.x());
            }
            const qint32 low = std::min(p.y(), q.y()), high = std::max(p.y(), q.y());
            if (high >= lines.first && low <= lines.last)
                edges_.push_back({p.x(), p.y(), q.x(), q.y(), low, high});
        }
        std::sort(edges_.begin(), edges_.end(),
                  [](const outline_edge &l, const outline_edge &r) { return l.low < r.low; });
    }

    // Back to before the first line.
    void restart()
    {
        next_ = 0;
        active_.clear();
        started_ = false;
        hint_ = 0;
    }

    // Moves the sweep to the line; false for a line before the current one,
    // which a sweep cannot go back to.
    bool reach(qint32 line)
    {
        if (line == line_ && started_)
            return true;
        if (started_ && line < line_)
            return false;
        // While every edge the line meets stands across it, upright, and no
        // edge starts or ends, the outline holds the same stretches.
        if (!started_ || line >= same_until_)
            take_line(line);
        started_ = true;
        line_ = line;
        return true;
    }

    bool one_span() const { return bounds_.size() == 1; }

    // Whether the stretch of the current line from from to to lies within
    // the outline.
    bool covered(qint32 from, qint32 to)
    {
        // Most stretches lie in the span of the one before.
        if (hint_ < bounds_.size() && from >= bounds_[hint_].first && to <= bounds_[hint_].second)
            return true;
        // The last span that starts at or before the stretch's start.
        auto it = std::upper_bound(bounds_.begin(), bounds_.end(), qint64(from),
                                   [](qint64 v, const std::pair<qint64, qint64> &b) { return v < b.first; });
        if (it == bounds_.begin())
            return false;
        --it;
        hint_ = size_t(it - bounds_.begin());
        return to <= it->second;
    }

private:
    std::vector<outline_edge> edges_;  // by low
    size_t next_ = 0;
    std::vector<size_t> active_;
    std::vector<double> above_, below_;
    std::vector<std::pair<double, double>> spans_;  // merged, in order
    // The whole numbers of each span, to the slack.
    std::vector<std::pair<qint64, qint64>> bounds_;
    bool started_ = false;
    qint32 line_ = 0;
    qint64 same_until_ = 0;  // the first line whose spans may differ
    size_t hint_ = 0;        // the span the last stretch lay in

    void take_line(qint32 line)
    {
        while (next_ < edges_.size() && edges_[next_].low <= line)
            active_.push_back(next_++);
        active_.erase(std::remove_if(active_.begin(), active_.end(), [&](size_t i) { return edges_[i].high < line; }),
                      active_.end());
        above_.clear();
        below_.clear();
        spans_.clear();
        qint64 until = next_ < edges_.size() ? qint64(edges_[next_].low) : std::numeric_limits<qint64>::max();
        for (const size_t i : active_) {
            const outline_edge &e = edges_[i];
            if (e.low == e.high) {
                spans_.emplace_back(std::min(e.a1, e.a2), std::max(e.a1, e.a2));
                until = std::min(until, qint64(line) + 1);
                continue;
            }
            if (e.a1 != e.a2 || line == e.low)
                until = std::min(until, qint64(line) + 1);
            until = std::min(until, qint64(e.high));
            const double a1 = e.a1, c1 = e.c1, a2 = e.a2, c2 = e.c2;
            const double at = a1 + (a2 - a1) * ((double(line) - c1) / (c2 - c1));
            if (line < e.high)
                above_.push_back(at);
            if (line > e.low)
                below_.push_back(at);
        }
        same_until_ = until;
        hint_ = 0;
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
        bounds_.clear();
        for (const auto &span : spans_)
            bounds_.emplace_back(qint64(std::ceil(span.first - hatch_slack)),
                                 qint64(std::floor(span.second + hatch_slack)));
    }

    void add_pairs(std::vector<double> &crossings)
    {
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            spans_.emplace_back(crossings[i], crossings[i + 1]);
    }
};

// A segment along a row or, turned, a column; false for one along neither.
bool segment_run(const QPoint &p, const QPoint &q, bool &turned, hatch_run &run)
{
    turned = p.y() != q.y();
    if (turned && p.x() != q.x())
        return false;
    if (turned)
        run = {p.x(), std::min(p.y(), q.y()), std::max(p.y(), q.y())};
    else
        run = {p.y(), std::min(p.x(), q.x()), std::max(p.x(), q.x())};
    return true;
}

// The segments of one direction taken again in the order of their lines
// (their ends at 2 k and 2 k + 1, k in the low half of each key), the sweep
// started again.
bool sorted_segments_within(const QPoint *ends, std::vector<quint64> &keys, hatch_line_sweep &sweep)
{
    std::sort(keys.begin(), keys.end());
    sweep.restart();
    bool turned = false;
    hatch_run run{0, 0, 0};
    for (const quint64 key : keys) {
        const quint32 k = quint32(key);
        segment_run(ends[2 * k], ends[2 * k + 1], turned, run);
        sweep.reach(run.line);
        if (!sweep.covered(run.from, run.to))
            return false;
    }
    return true;
}

// The key of segment k on the line, in the order of the lines.
quint64 line_key(qint32 line, int k)
{
    return (quint64(quint32(line) ^ 0x80000000u) << 32) | quint32(k);
}

}  // namespace

bool hatch_within_outline(const QPolygon &outline, const QVector<QPoint> &lines)
{
    if (lines.isEmpty())
        return true;
    if (outline.size() < 3)
        return false;
    // The fill writes its rows in order, then its columns: one sweep each,
    // as the segments come. Segments out of order are sorted first.
    std::unique_ptr<hatch_line_sweep> sweeps[2];
    bool turned = false;
    hatch_run run{0, 0, 0};
    const QPoint *ends = lines.constData();
    const int count = lines.size();
    // An outline of many corners: the sweeps leave out the edges that
    // reach no line of the hatch.
    hatch_lines reached[2];
    if (outline.size() > 64) {
        reached[0] = reached[1] = {std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min()};
        for (int k = 0; k + 1 < count; k += 2) {
            if (!segment_run(ends[k], ends[k + 1], turned, run))
                return false;
            reached[turned].first = std::min(reached[turned].first, run.line);
            reached[turned].last = std::max(reached[turned].last, run.line);
        }
    }
    int i = 0;
    hatch_line_sweep *sweep = nullptr;
    bool sweep_turned = false;
    for (; i + 1 < count; i += 2) {
        if (!segment_run(ends[i], ends[i + 1], turned, run))
            return false;
        if (!sweep || turned != sweep_turned) {
            std::unique_ptr<hatch_line_sweep> &kept = sweeps[turned];
            if (!kept)
                kept = std::make_unique<hatch_line_sweep>(outline, turned, reached[turned]);
            sweep = kept.get();
            sweep_turned = turned;
        }
        if (!sweep->reach(run.line))
            break;
        // Where the line holds one span, the segments that follow on the
        // line lie in it when their extent does.
        if (sweep->one_span()) {
            for (; i + 3 < count; i += 2) {
                const QPoint &a = ends[i + 2], &b = ends[i + 3];
                const qint32 a_across = turned ? a.x() : a.y(), b_across = turned ? b.x() : b.y();
                if (a_across != run.line || b_across != run.line)
                    break;
                const qint32 a_along = turned ? a.y() : a.x(), b_along = turned ? b.y() : b.x();
                run.from = std::min(run.from, std::min(a_along, b_along));
                run.to = std::max(run.to, std::max(a_along, b_along));
            }
        }
        if (!sweep->covered(run.from, run.to))
            return false;
    }
    if (i + 1 >= count)
        return true;
    // Segments out of order: each direction's taken by their lines. A
    // segment of no length is a row's.
    for (const bool along_columns : {false, true}) {
        std::vector<quint64> keys;
        keys.reserve(size_t(count / 2));
        for (int k = 0; 2 * k + 1 < count; ++k) {
            if (!segment_run(ends[2 * k], ends[2 * k + 1], turned, run))
                return false;
            if (turned == along_columns)
                keys.push_back(line_key(run.line, k));
        }
        if (keys.empty())
            continue;
        std::unique_ptr<hatch_line_sweep> &kept = sweeps[along_columns];
        if (!kept)
            kept = std::make_unique<hatch_line_sweep>(outline, along_columns, reached[along_columns]);
        if (!sorted_segments_within(ends, keys, *kept))
            return false;
    }
    return true;
}
