#pragma once
// Which grid points of one row a ground plane's outline holds.

#include <QtGlobal>

#include <vector>

class QPolygon;

// For the points from + k step (k below count) on row y, out[k] becomes 1
// where outline.containsPoint answers true with the odd-even rule, else 2.
void outline_row(const QPolygon &outline, qint64 y, qint64 from, qint64 step, int count, quint8 *out);

// The same for many rows of one outline. containsPoint counts the edges
// that a row meets left of or at the point, by the toolkit's own rule and
// arithmetic, going through every edge for every point; here only the
// edges the row meets are taken, found by sweeping the rows upward (a row
// below the last one starts the sweep again), and counted along the row
// once.
class plane_outline_rows {
public:
    explicit plane_outline_rows(const QPolygon &outline);
    void row(qint64 y, qint64 from, qint64 step, int count, quint8 *out);

private:
    // An edge from its lower end (y1 < y2) up, as containsPoint orders it.
    struct edge {
        qint32 x1, y1, x2, y2;
    };
    std::vector<edge> edges_;  // by y1
    size_t next_ = 0;
    std::vector<size_t> active_;
    std::vector<double> crossings_;
    qint64 last_y_ = 0;
    bool started_ = false;
};
