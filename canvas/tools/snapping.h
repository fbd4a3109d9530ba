#pragma once
// Snapping of the cursor to the grid and to nodes, the corner constraints of
// drawing and routing, and the program-wide click and cursor points that the
// tools work on (internal units).

#include <QPoint>

struct node_data;
struct view_data;

// The cursor after the tool's constraint and snapping, and the node there.
extern QPoint cursor_point;
extern node_data *cursor_node;
// The last left click of the running operation, and the one before it.
extern QPoint press_point;
extern node_data *press_node;
extern QPoint previous_press_point;
extern node_data *previous_press_node;
// The cursor at the last left release.
extern QPoint release_point;
extern node_data *release_node;
// Left clicks since the tool was chosen or its operation ended.
extern int click_count;
// First leg of the orthogonal corner: '?' undecided, 'T', 'B', 'L', 'R'.
extern char bend_direction;
// The scene point of the last right press.
extern QPoint context_point;
// Where the dotted guide of a schematic wire starts.
extern QPoint wire_guide_point;

// Grid step of the view for its current tool, always positive.
double snap_step(const view_data *view);
// 'G' grid, 'I' nodes and grid, 'N' none.
char snap_mode(const view_data *view);
// The nearest grid point (rounded).
QPoint snap_to_grid(const view_data *view, qint32 x, qint32 y);
// Each coordinate on its nearer grid line; ties go away from zero.
QPoint snap_to_nearest_grid_line(const view_data *view, qint32 x, qint32 y);

// End of a horizontal, vertical or 45-degree leg from (x0, y0) toward (x1, y1).
QPoint corner_45(qint32 x0, qint32 y0, qint32 x1, qint32 y1);
// Corner of a square from (x0, y0) toward (x1, y1).
QPoint corner_diagonal(qint32 x0, qint32 y0, qint32 x1, qint32 y1);
// End of the first leg of an orthogonal route; keeps bend_direction.
QPoint corner_orthogonal(qint32 x0, qint32 y0, qint32 x1, qint32 y1);
