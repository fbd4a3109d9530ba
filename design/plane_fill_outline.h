#pragma once
// Which grid points of one row a ground plane's outline holds.

#include <QtGlobal>

class QPolygon;

// For the points from + k step (k below count) on row y, out[k] becomes 1
// where outline.containsPoint answers true with the odd-even rule, else 2.
// The answer can change along the row only where an edge crosses it or a
// corner lies on it: within two units of those the outline is asked point
// by point, and once for each stretch between them.
void outline_row(const QPolygon &outline, qint64 y, qint64 from, qint64 step, int count, quint8 *out);
