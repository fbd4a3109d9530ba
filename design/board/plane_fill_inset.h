#pragma once
// The cells of a plane's hatch lines (see plane_fill_rows.h: point k is
// cell 2 k, the gap after it cell 2 k + 1) where a hatch line's copper would
// reach beyond the plane's outline. A hatch line is drawn with a round pen
// of the hatch width, so the copper of a segment is every point within half
// that width of it. A grid point is near the outline when it lies closer
// than half the hatch width to one of the outline's edges, and so is a gap
// when some point between its two grid points does: a segment whose points
// and gaps are all clear of the outline, and whose first point lies inside
// it, keeps all its copper inside, touching the outline at most.

#include <QPolygon>
#include <QtGlobal>

#include <vector>

struct plane_fill_grid;

class plane_fill_inset {
public:
    plane_fill_inset(const QPolygon &outline, qint32 hatch_width);

    // Starts a pass over the grid; its lines are then asked for in order.
    void start(const plane_fill_grid &grid);
    // The line's cells, 2 points - 1 of them: non-zero where near the
    // outline. Valid until the next call.
    const quint8 *cells(int line);

private:
    // An edge with its ends along and across the lines of the pass.
    struct edge {
        QPoint a, b;
        qint64 across_lo, across_hi;  // the lines it can come near
    };
    QPolygon outline_;
    qint32 width_;
    qint64 reach_ = 0;  // how far across the lines an edge can come near one
    const plane_fill_grid *grid_ = nullptr;
    std::vector<edge> edges_;  // by across_lo
    size_t next_ = 0;
    std::vector<size_t> active_;
    std::vector<quint8> cells_;
    // An edge across the lines (a.x == b.x along them) is near the same
    // cells of every line that passes farther than the reach from both its
    // ends: those cells are found on the first such line and kept, their
    // count first, in line_cells_ from kept_[edge] on (-1 while not yet
    // found; kept_ is made at the first such line of the pass).
    std::vector<int> kept_;
    std::vector<int> line_cells_;

    void mark_kept(size_t i, qint64 across);
    // Calls near(c) for each cell c the edge is near on the line, except
    // those already marked where skip_marked.
    template <bool skip_marked, class Near>
    void each_near_cell(const edge &e, qint64 across, Near &&near) const;
};

// Whether the point lies closer than half of width to the segment from a to
// b, exactly.
bool point_near_segment_exact(const QPoint &p, const QPoint &a, const QPoint &b, qint32 width);
// Whether some point of the segment from p to q lies closer than half of
// width to the segment from a to b, exactly.
bool segment_near_segment_exact(const QPoint &p, const QPoint &q, const QPoint &a, const QPoint &b, qint32 width);
