/*
 * Turns raw mouse positions into the points the tools work with, and defines the click and cursor
 * points they share. A move goes through update_cursor_point, which bends the position to the
 * directions the tool allows as seen from press_point, then hands it to snap_point for the grid or
 * a node. A click goes through register_click, which from the second click on takes over
 * cursor_point, so a move must be handled before the click that ends there. The orthogonal corner
 * also carries bend_direction from one call to the next.
 */
#include "canvas/tools/snapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/geometry.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"

QPoint cursor_point;
node_data *cursor_node = nullptr;
QPoint press_point;
node_data *press_node = nullptr;
QPoint previous_press_point;
node_data *previous_press_node = nullptr;
QPoint release_point;
node_data *release_node = nullptr;
int click_count = 0;
char bend_direction = '?';
QPoint context_point;
QPoint wire_guide_point;

// Factory grids, used when a working grid is not a usable step: a step
// below one unit (zero, negative, not a number) would reach a division.
static constexpr double schematic_grid = 10000.0;
static constexpr double factory_artistic_grid = 2500.0;
static constexpr double factory_board_grid_thou = 50.0;

static bool usable_step(double s)
{
    // The finite test turns away infinity, which would pass the comparison alone.
    return std::isfinite(s) && s >= 1.0;
}

double snap_step(const view_data *view)
{
    if (!view)
        return schematic_grid;
    if (view->is_schematic) {
        double step = schematic_grid;
        switch (view->tool) {
        case tool_polyline:
        case tool_polygon:
        case tool_circle:
        case tool_rectangle:
        case tool_text:
        case tool_edit_component:
            step = sch_artistic_grid;
            break;
        case tool_edit_node:
            // A hovered wire is edited on the fixed schematic grid, anything else on the
            // adjustable artistic one.
            step = view->hover_wire ? schematic_grid : sch_artistic_grid;
            break;
        default:
            break;
        }
        return usable_step(step) ? step : factory_artistic_grid;
    }
    // A thou is 100 units and a millimetre 3937.007874, so a size of 50 in thou gives a step of
    // 5000, and 0.5 in millimetres about 1968.5. The step can be fractional, which is why the
    // snapping functions go back to whole units after multiplying.
    const double step = pcb_grid_thou ? double(pcb_grid_size) * 100.0 : double(pcb_grid_size) * 3937.007874;
    return usable_step(step) ? step : factory_board_grid_thou * 100.0;
}

char snap_mode(const view_data *view)
{
    if (!view || view->is_schematic)
        return 'G';
    char letter = char(pcb_grid_snap);
    if (letter != 'N' && letter != 'G' && letter != 'I')
        letter = 'I';  // the factory snap
    switch (view->tool) {
    case tool_edit_node:
    case tool_connection:
    case tool_padvia:
    case tool_set_origin:
    case tool_ruler:
        return letter;
    default:
        // For the remaining tools 'I' falls back to the plain grid, while 'N' still switches the
        // grid off.
        return letter == 'I' ? 'G' : letter;
    }
}

// The toolkit's rounding (halves toward positive infinity), without the
// undefined conversion of values beyond the integer range.
static qint32 round_half_up(double v)
{
    return saturate_to_int(std::floor(v + 0.5));
}

QPoint snap_to_grid(const view_data *view, qint32 x, qint32 y)
{
    const double s = snap_step(view);
    auto snap = [s](qint32 v) {
        // The grid index is rounded first, then the product, because the step may be fractional.
        // With a step of 5000, 7500 gives index 2 and 10000, while -7500 gives index -1 and -5000.
        const qint32 n = round_half_up(v / s);
        return round_half_up(n * s);
    };
    return QPoint(snap(x), snap(y));
}

QPoint snap_to_nearest_grid_line(const view_data *view, qint32 x, qint32 y)
{
    const double s = snap_step(view);
    auto snap = [s](qint32 v) {
        // Truncation makes a the line on the side of zero and b the next one outward. With a step
        // of 5000, 7500 lies equally far from 5000 and 10000, and the <= below picks b; -7500 goes
        // to -10000 in the same way. Zero stays zero, since its distance to a is 0.
        const double k = std::trunc(v / s);
        const qint64 a = saturate_to_int(k * s);
        const qint64 b = saturate_to_int((v > 0 ? k + 1 : k - 1) * s);
        return qint32(std::llabs(b - v) <= std::llabs(v - a) ? b : a);
    };
    return QPoint(snap(x), snap(y));
}

static qint32 clamp64(qint64 v)
{
    return saturate_to_int(double(v));
}

QPoint corner_45(qint32 x0, qint32 y0, qint32 x1, qint32 y1)
{
    const qint64 dx = qint64(x1) - x0;
    const qint64 dy = qint64(y1) - y0;
    // Both zero cases leave before the ratio is formed, so it never divides by zero. A cursor on
    // the start point itself returns that point.
    if (dx == 0)
        return QPoint(x0, y1);
    if (dy == 0)
        return QPoint(x1, y0);
    // The limits are the tangents of 22.5 and 67.5 degrees, so each of the eight directions owns
    // an equal sector of 45 degrees.
    const float r = float(std::fabs(double(dx) / double(dy)));
    if (r < 0.4142)
        return QPoint(x0, y1);
    if (r > 2.4142)
        return QPoint(x1, y0);
    // The diagonal keeps the cursor's distance from the start, not its larger component. For dx
    // 3000 and dy 4000 the distance is 5000, and both axes advance by 3535. Squaring in double
    // keeps long distances from overflowing an integer.
    const qint64 l = qint64(std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy) / 1.4142));
    return QPoint(clamp64(x0 + (dx > 0 ? l : -l)), clamp64(y0 + (dy > 0 ? l : -l)));
}

QPoint corner_diagonal(qint32 x0, qint32 y0, qint32 x1, qint32 y1)
{
    const qint64 dx = qint64(x1) - x0;
    const qint64 dy = qint64(y1) - y0;
    // The larger component gives the side, so the square reaches at least as far as the cursor:
    // from (0, 0) toward (3000, -7000) the corner is (7000, -7000).
    const qint64 m = std::max(std::llabs(dx), std::llabs(dy));
    qint64 sx, sy;
    if (dy == 0) {
        sy = 1;
        sx = dx > 0 ? 1 : -1;
    } else if (dx == 0) {
        sy = 1;
        sx = dy > 0 ? 1 : -1;
    } else {
        sx = dx > 0 ? 1 : -1;
        sy = dy > 0 ? 1 : -1;
    }
    return QPoint(clamp64(x0 + sx * m), clamp64(y0 + sy * m));
}

QPoint corner_orthogonal(qint32 x0, qint32 y0, qint32 x1, qint32 y1)
{
    // The direction is judged from the snapped cursor, but the returned corner uses the raw
    // coordinates, which update_cursor_point snaps afterwards. The grid is that of
    // current_view_data, not of a view passed in.
    const QPoint g = snap_to_nearest_grid_line(current_view_data, x1, y1);
    const qint64 gdx = qint64(g.x()) - x0;
    const qint64 gdy = qint64(g.y()) - y0;
    bool vertical;
    bool choose = true;
    const bool larger_is_vertical = std::llabs(gdx) < std::llabs(gdy);
    // Within 10000 units of the start on both axes, the first leg is chosen afresh at each call,
    // so moving back to the start lets the user pick another direction. Equal components give a
    // horizontal leg.
    if (std::llabs(gdx) <= 10000 && std::llabs(gdy) <= 10000) {
        vertical = larger_is_vertical;
    } else {
        // A decided first leg stays while the cursor is on its side of the
        // start; otherwise the route turns to the other orientation.
        bool keep = false;
        bool turn = true;
        switch (bend_direction) {
        case 'B':
            keep = gdy < 0;
            vertical = true;
            break;
        case 'T':
            keep = gdy > 0;
            vertical = true;
            break;
        case 'L':
            keep = gdx < 0;
            vertical = false;
            break;
        case 'R':
            keep = gdx > 0;
            vertical = false;
            break;
        default:  // undecided: the larger component, as near the start
            vertical = larger_is_vertical;
            turn = false;
            break;
        }
        // A kept leg leaves bend_direction alone; a turned one gets its new letter below. With 'R'
        // decided and the cursor at gdx -20000, gdy 30000, the leg turns vertical and the letter
        // becomes 'T'.
        if (keep)
            choose = false;
        else if (turn)
            vertical = !vertical;
    }
    if (vertical) {
        if (choose)
            bend_direction = gdy < 0 ? 'B' : 'T';
        return QPoint(x0, y1);
    }
    if (choose)
        bend_direction = gdx < 0 ? 'L' : 'R';
    return QPoint(x1, y0);
}

namespace {
// The three stages of the scan in snap_point run 48, 32 and 16 positions ahead, each using what
// the one before it asked for. The value affects speed, not the result.
constexpr int node_ahead = 48;

void ask_for_lines(const object_data *o, const char *last_field_end)
{
    // The fields read by the scan may straddle cache lines, so the line of the object's start and
    // that of the last needed byte are both requested. A prefetch is a hint and does not fault on
    // a bad address.
    __builtin_prefetch(o);
    __builtin_prefetch(last_field_end - 1);
}

// The owner of an arrived node and the array of its wires: the list holds
// one pointer to its array (the layout of Qt 5's QList), taken without
// reading the array itself, which has not arrived yet.
void ask_for_owner_and_wires(const node_data *n)
{
    if (const object_data *owner = n->owner)
        ask_for_lines(owner, reinterpret_cast<const char *>(&owner->height + 1));
    // The copy below reads the list's raw bytes, so a list type of another size must stop the
    // build here instead of yielding a wrong address.
    static_assert(sizeof n->connected == sizeof(void *), "a list is one pointer to its array");
    const void *array;
    std::memcpy(&array, &n->connected, sizeof array);
    __builtin_prefetch(array);
}

// The first two wires of a node whose array has arrived.
void ask_for_wires(const node_data *n)
{
    const QList<object_data *> &wires = n->connected;
    // Reading the size and the pointers touches the array, so this stage has to follow
    // ask_for_owner_and_wires. Wires after the second are still examined by the scan, just without
    // a hint.
    for (int k = 0; k < std::min(2, wires.size()); ++k) {
        const object_data *wire = wires.at(k);
        ask_for_lines(wire, reinterpret_cast<const char *>(&wire->penwidth + 1));
    }
}
}  // namespace

void myGraphicsView::snap_point(qint32 x, qint32 y, QPoint &point, node_data *&node) const
{
    // The two layers limit which nodes and wires can catch the cursor in mode 'I'; on a sheet both
    // are the wire layer.
    qint8 a = layer_wire;
    qint8 b = layer_wire;
    if (!is_schematic) {
        switch (tool) {
        case tool_padvia:
        case tool_set_origin:
        case tool_ruler:
        case tool_edit_component:
            a = layer_copper_top;
            b = layer_copper_bottom;
            break;
        case tool_edit_node:
            if (node_edit_all_layers) {
                a = layer_copper_top;
                b = layer_copper_bottom;
            } else {
                a = b = qint8(active_layer);
            }
            break;
        default:
            a = b = qint8(active_layer);
            break;
        }
    }
    auto node_exactly_at = [this](const QPoint &p) -> node_data * {
        for (node_data *n : nodes) {
            if (n->point == p)
                return n;
        }
        return nullptr;
    };
    const char mode = snap_mode(this);
    if (mode == 'I') {
        // The nodes, their owners and their wires lie apart in memory, and a
        // large board's do not fit the caches: each node is asked for
        // node_ahead positions early, and once it has arrived, its owner and
        // the array of its wires, then their first lines.
        const int count = nodes.size();
        for (int i = 0; i < count; ++i) {
            if (i + node_ahead < count)
                __builtin_prefetch(nodes.at(i + node_ahead));
            if (i + node_ahead * 2 / 3 < count)
                ask_for_owner_and_wires(nodes.at(i + node_ahead * 2 / 3));
            if (i + node_ahead / 3 < count)
                ask_for_wires(nodes.at(i + node_ahead / 3));
            node_data *n = nodes.at(i);
            if (!node_on_layers(n, a, b))
                continue;
            // The catch radius starts at half the owner's shorter side and grows to half the
            // widest connected wire on the chosen layers. A 6000 by 8000 pad catches within 3000
            // units; a free end of a wire 1000 wide within 500.
            qint64 r = n->owner ? std::min(n->owner->width, n->owner->height) / 2 : 0;
            for (const object_data *wire : qAsConst(n->connected)) {
                if (!wire->on_layers(a, b))
                    continue;
                const qint64 half = qint64(std::trunc(wire->penwidth / 2));
                if (half > r)
                    r = half;
            }
            const qint64 dx = qint64(x) - n->point.x();
            const qint64 dy = qint64(y) - n->point.y();
            // Squares are compared, which saves a root per node. The first node in list order that
            // covers the cursor wins, even if a later one is nearer.
            if (dx * dx + dy * dy <= r * r) {
                point = n->point;
                node = n;
                return;
            }
        }
        point = snap_to_nearest_grid_line(this, x, y);
        node = nullptr;
        return;
    }
    if (mode == 'G')
        point = snap_to_nearest_grid_line(this, x, y);
    else
        point = QPoint(x, y);
    // In the other modes a node counts only if it lies exactly on the resulting point, so this
    // lookup must come after the snapping.
    node = node_exactly_at(point);
}

void myGraphicsView::register_click(qint32 x, qint32 y)
{
    click_count += 1;
    previous_press_point = press_point;
    previous_press_node = press_node;
    // The first click has no leg behind it and is snapped from its own position. Later clicks take
    // the constrained cursor point, so the leg ends where the preview showed it, and x and y are
    // not used.
    if (click_count == 1) {
        snap_point(x, y, press_point, press_node);
    } else {
        press_point = cursor_point;
        press_node = cursor_node;
    }
}

void myGraphicsView::update_cursor_point(qint32 x, qint32 y)
{
    const bool ctrl = ctrl_pressed;
    const qint32 px = press_point.x();
    const qint32 py = press_point.y();
    QPoint corner(x, y);
    switch (tool) {
    case tool_select:
    case tool_edit_node:
    case tool_zoom:
    case tool_hand:
        // These tools work on the raw position; edit_node_hover, for one, measures its pixel
        // distances from it.
        cursor_point = QPoint(x, y);
        cursor_node = nullptr;
        return;
    case tool_connection:
        // Ctrl lifts the direction constraint here and for the drawing tools below, but snapping
        // still applies.
        if (ctrl) {
            snap_point(x, y, cursor_point, cursor_node);
            if (is_schematic)
                wire_guide_point = cursor_point;
            return;
        }
        if (is_schematic) {
            // The guide starts at the snapped cursor itself, while the corner is only the end of
            // the first leg toward it.
            wire_guide_point = snap_to_nearest_grid_line(this, x, y);
            corner = corner_orthogonal(px, py, x, y);
        } else {
            corner = corner_45(px, py, x, y);
        }
        break;
    case tool_polyline:
    case tool_polygon:
    case tool_ground_plane:
        if (!ctrl)
            corner = corner_45(px, py, x, y);
        break;
    case tool_circle:
    case tool_rectangle:
        if (!ctrl)
            corner = corner_diagonal(px, py, x, y);
        break;
    default:
        break;
    }
    // Snapping comes last so that the result lies on the grid or a node even after the constraint.
    // A caught node therefore overrides the exact direction of the leg.
    snap_point(corner.x(), corner.y(), cursor_point, cursor_node);
}
