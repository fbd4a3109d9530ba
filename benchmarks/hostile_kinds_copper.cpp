// Copper crowds: tracks meeting or crossing at one point, stacked tracks,
// piled vias, overlapping polygons, each also where two nets meet, and
// ground planes of many corners or a long stored hatch.

#include <QPoint>
#include <QRandomGenerator>
#include <cmath>
#include <utility>

#include "hostile_kinds.h"

namespace hostile {
namespace {

// n tracks on the top copper from one node to nodes on a circle around it:
// every two of them touch.
QByteArray tracks_at_one_point(int n)
{
    QByteArray text = project_head + board_head + "    <node index=\"0\" point=\"0,0\" />\n";
    for (int i = 1; i <= n; ++i) {
        const double angle = 6.283185307179586 * i / n;
        text += "    <node index=\"" + QByteArray::number(i) + "\" point=\""
                + QByteArray::number(qRound(200000 * std::cos(angle))) + ","
                + QByteArray::number(qRound(200000 * std::sin(angle))) + "\" />\n";
    }
    for (int i = 1; i <= n; ++i)
        text +=
            "    <wire layer=\"CopperTop\" node1=\"0\" node2=\"" + QByteArray::number(i) + "\" penwidth=\"1000\" />\n";
    return text + "  </document>\n" + project_tail;
}

// A board of n tracks on the top copper of one pen, track i from the first
// point ends gives it to the second.
QByteArray board_of_tracks(int n, int pen, const std::function<std::pair<QPoint, QPoint>(int)> &ends)
{
    QByteArray text = project_head + board_head;
    QByteArray wires;
    const auto node = [](int index, const QPoint &p) {
        return "    <node index=\"" + QByteArray::number(index) + "\" point=\"" + QByteArray::number(p.x()) + ","
               + QByteArray::number(p.y()) + "\" />\n";
    };
    for (int i = 0; i < n; ++i) {
        const std::pair<QPoint, QPoint> track = ends(i);
        text += node(2 * i, track.first) + node(2 * i + 1, track.second);
        wires += "    <wire layer=\"CopperTop\" node1=\"" + QByteArray::number(2 * i) + "\" node2=\""
                 + QByteArray::number(2 * i + 1) + "\" penwidth=\"" + QByteArray::number(pen) + "\" />\n";
    }
    return text + wires + "  </document>\n" + project_tail;
}

// n tracks on the top copper through one point at random angles (seeded),
// from 1,000 to 300,000 units out on either side, none ending there: every
// two of them cross.
QByteArray tracks_crossing_at_one_point(int n)
{
    QRandomGenerator random(5);
    return board_of_tracks(n, 100, [&random](int) {
        const double angle = random.bounded(6.283185307179586);
        const double from = 1000 + random.bounded(299000.0), to = 1000 + random.bounded(299000.0);
        return std::make_pair(QPoint(qRound(-from * std::cos(angle)), qRound(-from * std::sin(angle))),
                              QPoint(qRound(to * std::cos(angle)), qRound(to * std::sin(angle))));
    });
}

// n tracks crossing each other in a band around the origin (seeded): across
// it, from random points of its lower edge to random points of its upper one
// 10,000 units above, 40,000 units wide; or along it, 300,000 units long from
// random points of its left edge to random points of its right one, 10,000
// units apart. Most two of them cross, at points spread over the band.
QByteArray tracks_crossing_in_a_band(int n, bool along)
{
    QRandomGenerator random(11);
    return board_of_tracks(n, 100, [&random, along](int) {
        if (along)
            return std::make_pair(QPoint(-150000, random.bounded(-5000, 5000)),
                                  QPoint(150000, random.bounded(-5000, 5000)));
        return std::make_pair(QPoint(random.bounded(-20000, 20000), -5000),
                              QPoint(random.bounded(-20000, 20000), 5000));
    });
}

// A project of one board with two one-pad footprints of two nets added at
// the board's origin, each pad linked to a symbol of a sheet, their nodes
// numbered from free_node on: where copper crowds there, the two nets meet
// in the crowd.
QByteArray with_two_nets(QByteArray text, int free_node)
{
    text.chop(project_tail.size() + QByteArray("  </document>\n").size());
    QByteArray sheet = sheet_head("Schematic 1");
    for (int i = 0; i < 2; ++i) {
        const QByteArray at = QByteArray::number(free_node + i), id = QByteArray::number(i + 1);
        text += "    <node index=\"" + at + "\" point=\"" + QByteArray::number(i * 3000)
                + ",0\" />\n"
                  "    <footprint  idstamp=\""
                + id + "\" alias=\"R\" name=\"R" + id
                + "\" value=\"10k\" footprintlink=\"\" anchorpoint=\"0,0\">\n"
                  "      <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\""
                + at + "\" number=\"1\" net=\"" + id
                + "\" shape=\"R\" width=\"5511\" height=\"7000\" drill=\"3149\" />\n    </footprint>\n";
        sheet += "    <node index=\"" + QByteArray::number(i) + "\" point=\"" + QByteArray::number(i * 100000)
                 + ",0\" />\n"
                   "    <symbol  idstamp=\""
                 + id + "\" partcount=\"1\" part=\"1\" alias=\"R\" name=\"R" + id
                 + "\" value=\"10k\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" "
                   "footprintlink=\"\" anchorpoint=\"0,0\">\n"
                   "      <pin layer=\"Wire\" node1=\""
                 + QByteArray::number(i)
                 + "\" number=\"1\" name=\"A\" textposition=\"L\" shape=\"L\" />\n    </symbol>\n";
    }
    return text + "  </document>\n" + sheet + "  </document>\n" + project_tail;
}

// n tracks 200,000 long on the top copper, stacked one unit apart, of pen
// 1000: each touches the thousand on either side.
QByteArray tracks_stacked(int n)
{
    return board_of_tracks(n, 1000, [](int i) { return std::make_pair(QPoint(0, i), QPoint(200000, i)); });
}

// n through vias at seven points one unit apart, the via i of width
// 5,511 + i: every two of them overlap, no two alike.
QByteArray vias_at_seven_points(int n)
{
    QByteArray text = project_head + board_head;
    QByteArray vias;
    for (int i = 0; i < n; ++i) {
        const QByteArray size = QByteArray::number(5511 + i);
        text += "    <node index=\"" + QByteArray::number(i) + "\" point=\"" + QByteArray::number(i % 7) + ",0\" />\n";
        vias += "    <via layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"" + QByteArray::number(i)
                + "\" width=\"" + size + "\" height=\"" + size + "\" drill=\"2000\" />\n";
    }
    return text + vias + "  </document>\n" + project_tail;
}

// n filled copper polygons of 1000 corners on the top copper, circles
// around one centre one inside the other: every two of them overlap.
QByteArray overlapping_polygons(int n)
{
    QByteArray text = project_head + board_head;
    for (int i = 0; i < n; ++i) {
        const double radius = 100000 + 100.0 * i;
        QByteArray points;
        for (int k = 0; k < 1000; ++k) {
            const double angle = 6.283185307179586 * k / 1000;
            if (k)
                points += ",";
            points += QByteArray::number(qRound(radius * std::cos(angle))) + ","
                      + QByteArray::number(qRound(radius * std::sin(angle)));
        }
        text += "    <polygon layer=\"CopperTop\" points=\"" + points + "\" fillpolygon=\"Y\" penwidth=\"0\" />\n";
    }
    return text + "  </document>\n" + project_tail;
}

// A project of a board holding one ground plane, with its outline and its
// stored hatch given, after a sheet or alone.
QByteArray board_of_plane(const QByteArray &points, const QByteArray &lines, bool with_sheet)
{
    return project_head + (with_sheet ? sheet_head("Schematic 1") + "  </document>\n" : QByteArray())
           + "  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n"
             "    <groundplane layer=\"CopperBottom\" points=\""
           + points + "\" net=\"GND\" spacing=\"1000\" grid=\"2500\" style=\"0\" lines=\"" + lines
           + "\" />\n  </document>\n" + project_tail;
}

// The corners of a circle of n corners, 10 inches across.
QByteArray circle_points(int n)
{
    QByteArray points;
    points.reserve(n * 16);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        if (i)
            points += ',';
        points +=
            QByteArray::number(qRound(500000 * std::cos(t))) + ',' + QByteArray::number(qRound(500000 * std::sin(t)));
    }
    return points;
}

// A hatch of n points: rows across a square of an inch, one unit apart and
// over one another, far more than the pixels at any zoom that shows it, each
// many pixels wide.
QByteArray hatch_rows(int n)
{
    QByteArray lines;
    lines.reserve(n * 10);
    for (int i = 0; i + 1 < n; i += 2) {
        const QByteArray y = QByteArray::number(-50000 + (i / 2) % 100000);
        if (i)
            lines += ',';
        lines += "-50000," + y + ",50000," + y;
    }
    return lines;
}

// A plane whose outline is a circle of n corners.
QByteArray plane_of_corners(int n)
{
    return board_of_plane(circle_points(n), QByteArray(), true);
}

// A square plane of an inch with a stored hatch of n points.
QByteArray plane_of_hatch(int n)
{
    // The board alone: it is what the open shows.
    return board_of_plane("-50000,-50000,50000,-50000,50000,50000,-50000,50000", hatch_rows(n), false);
}

// A plane of n corners holding a stored hatch of 3n points.
QByteArray plane_of_corners_and_hatch(int n)
{
    return board_of_plane(circle_points(n), hatch_rows(3 * n), false);
}

}  // namespace

QList<kind> copper_kinds()
{
    return {
        {"tracks_at_one_point", "tracks on the board meeting at one point", 6250, way::open, true, tracks_at_one_point},
        {"tracks_crossing_at_one_point", "tracks on the board crossing at one point, none ending there", 2000,
         way::open, true, tracks_crossing_at_one_point},
        {"tracks_crossing_two_nets", "tracks crossing at one point where two nets meet", 2000, way::open, true,
         [](int n) { return with_two_nets(tracks_crossing_at_one_point(n), 2 * n); }},
        {"tracks_across_a_band_two_nets", "tracks crossing each other across a band where two nets meet", 750,
         way::open, true, [](int n) { return with_two_nets(tracks_crossing_in_a_band(n, false), 2 * n); }},
        {"tracks_along_a_band_two_nets", "tracks crossing each other along a band where two nets meet", 750, way::open,
         true, [](int n) { return with_two_nets(tracks_crossing_in_a_band(n, true), 2 * n); }},
        {"tracks_stacked_two_nets", "long tracks stacked one unit apart where two nets meet", 500, way::open, true,
         [](int n) { return with_two_nets(tracks_stacked(n), 2 * n); }},
        {"vias_two_nets", "vias at seven points where two nets meet", 2000, way::open, true,
         [](int n) { return with_two_nets(vias_at_seven_points(n), n); }},
        {"tracks_at_one_point_two_nets", "tracks meeting at one point where two nets meet", 6250, way::open, true,
         [](int n) { return with_two_nets(tracks_at_one_point(n), n + 1); }},
        {"tracks_stacked", "long tracks on the board stacked one unit apart", 500, way::open, true, tracks_stacked},
        {"vias_at_seven_points", "vias on the board at seven points, no two alike", 2000, way::open, true,
         vias_at_seven_points},
        {"flood_at_one_point", "tracks meeting at one point, flooded as Clean Up shows a group", 1000,
         way::flood_in_list, true, tracks_at_one_point},
        {"overlapping_polygons", "copper polygons of 1000 corners, all overlapping", 25, way::open, true,
         overlapping_polygons},
        {"plane_corners_netlist", "corners of a ground plane, refilled by Update Netlist", 62500, way::netlist, true,
         plane_of_corners},
        {"plane_stored_hatch", "points of a ground plane's stored hatch", 187500, way::open, true, plane_of_hatch},
        {"plane_corners_and_hatch", "corners of a ground plane holding a stored hatch of three times the points", 62500,
         way::open, true, plane_of_corners_and_hatch},
    };
}

}  // namespace hostile
