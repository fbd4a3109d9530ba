#pragma once
// The rows (or columns) of a ground plane's hatch grid as the copper of
// other nets leaves them, for the probe of the fill: a hatch line widened
// by the spacing on each side, run from one grid point to a later one on
// the same line.
//
// Each line is cut into cells: its grid points and the open gaps between
// neighbouring points. A probe from grid point s to grid point v covers the
// cells from point s to point v. A cell is blocked when some point in it
// lies well within the pair clearance of an object, so far within that the
// pair test finds every probe covering it too close. Near the edge of that
// reach the pair test's rounding decides: there the object is named as a
// doubt over the cells its reach may cover, and the pair test is run for
// it. Objects whose shape is not measured here are doubts over their whole
// reach. So a probe that covers no blocked cell and no doubt passes the
// pair test with every object, and one that covers a blocked cell fails it
// with some object.

#include <QList>
#include <QVector>
#include <QtGlobal>

#include <vector>

struct object_data;

// One pass over the grid: lines at across_from + i step for i below lines,
// each with points at along_from + k step for k below points.
struct plane_fill_grid {
    bool horizontal = true;
    qint64 along_from = 0, across_from = 0, step = 1;
    int points = 0, lines = 0;
};

// The positions x, from lo to hi, of the points (x, y) within rho of the
// segment from (x1, y1) to (x2, y2), worked out in doubles; false where
// none is.
bool stretch_near_segment(double x1, double y1, double x2, double y2, double y, double rho, double &lo, double &hi);

// An object the pair test decides on cells first_cell to last_cell of a
// line: point k is cell 2 k, the gap after it cell 2 k + 1.
struct plane_fill_doubt {
    int first_cell, last_cell;
    int object;
};

class plane_fill_rows {
public:
    // The copper the probe is measured against, read as it is now, and the
    // probe, whose width and kind give each object's pair clearance.
    plane_fill_rows(const QList<object_data *> &objects, const object_data *probe);
    ~plane_fill_rows();
    plane_fill_rows(const plane_fill_rows &) = delete;
    plane_fill_rows &operator=(const plane_fill_rows &) = delete;

    // Finds the blocked cells and the doubts of every line of the pass.
    void build(const plane_fill_grid &grid);
    // Frees what build found, until the next pass.
    void release();

    // The line's cells, 2 points - 1 of them: non-zero where blocked.
    const quint8 *cells(int line) const { return blocked.constData() + qint64(line) * stride; }
    // The line's doubts, by their first cell.
    const plane_fill_doubt *doubts_begin(int line) const { return doubts.constData() + doubt_starts.at(line); }
    const plane_fill_doubt *doubts_end(int line) const { return doubts.constData() + doubt_starts.at(line + 1); }

    // How many objects are measured here, and how many left to the pair
    // test throughout.
    int measured_count() const;

private:
    struct form;
    std::vector<form> forms;  // one per object
    plane_fill_grid grid;
    qint64 stride = 0;
    QVector<quint8> blocked;
    QVector<plane_fill_doubt> doubts;
    QVector<int> doubt_starts;
    struct line_doubt {
        int line;
        plane_fill_doubt doubt;
    };
    std::vector<line_doubt> found;

    void add_doubt(int line, int first, int last, int object);
};
