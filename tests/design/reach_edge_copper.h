#pragma once
// Copper placed at the edge of its reach from a probe on a grid, for the
// checks of the plane fill against the pair test.

#include <QPoint>
#include <QtGlobal>

#include "board_fixture.h"

class QRandomGenerator;

// `count` objects of net 2 around the grid of `points` x `points`
// points `step` apart from `origin`, each placed so that the edge of its
// reach from a probe of this width (the pair clearance at working
// clearances 0) passes within a dozen units of a grid point or line: round
// and rectangular pads and vias, rounded rectangles, tracks along the grid
// and slanted, and oval pads, texts and tracks of negative width that only
// the pair test measures. Without negative widths those tracks are slanted
// ones of positive width. The board's geometry is refreshed.
void add_reach_edge_copper(test_board &b, QRandomGenerator &random, const QPoint &origin, qint32 step, int points,
                           double probe_width, int count = 14, bool negative_widths = true);
