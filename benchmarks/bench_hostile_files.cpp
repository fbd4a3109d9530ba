// Files that once stalled the program, each kind generated at 1, 4 and 16
// times a base size and opened through the program's own path, so that a
// cost that grows faster than the file shows: the step of a kind at 16
// times its base should take about 16 times as long as at 1.
//
// Kinds (see --list): Info documents of many line breaks, of many list
// items, with a cell of huge spans, a flat table and one long paragraph
// (shown, and behind a sheet); many Info documents, more than a project
// holds (refused), and many of one large table (opened, then each tab
// shown for the first time); a long element name; many sheets (opened,
// closed, and opened again over the same project open); many long texts on
// a sheet and on the board's copper (where every pair of them is tested
// for touching); many tracks meeting at one point, many crossing at one
// point without ending there, long tracks stacked one unit apart, vias
// piled at seven points and many large copper polygons all overlapping
// (where every two touch, or nearly); the flood that shows Clean Up's
// group over tracks meeting at one point; symbols and footprints
// at one place; one symbol of many pins; a ground plane of many corners
// refilled by Update Netlist and one of a long stored hatch; a large file
// that is not a stored file, on its own and in
// the symbol library the library browser lists; the XML editor on a large
// text of comments and on one long line. Then: many free nodes on a sheet
// (dropped after the read), alone and with nodes added after; one element of many attributes whose names are
// alike; the first switch to the last of many sheets; the XML editor on a
// small file of millions of short lines; a symbol library of many files
// that cannot be read (too large); a project whose text is one long
// comment; a small block of zero bytes that claims far less than it holds.
//
// Every size is measured in a process of its own (this program again, with
// --child), stopped once it has taken longer than the cap; the larger sizes
// of that kind are then skipped, since they would only take longer.
//   --kinds A,B,...  only these kinds (default: all)
//   --scales 1,4,16  the multiples of the base size (default 1,4,16)
//   --cap S          seconds one size may take, all its runs together
//                    (default 120)
//   --list           prints the kinds with their base sizes and stops
//   --runs N         timed runs of every size (default 5)
//   --after-open     for the kinds opened from File > Open, then also the
//                    steps on the opened project: the insulation check and
//                    the Gerber and drill files of its board and Update
//                    Netlist (where it has one), edits of its board (its
//                    last object on a node moved aside and back, then a via
//                    added apart from all else moved so, the nets and
//                    groups found after each move) and a save (steps
//                    <kind>_x<scale>_check, _gerber, _netlist, _edit,
//                    _edit_apart and _save)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>

#include "bench_support.h"
#include "canvas/commands/add_node.h"
#include "canvas/edits/update_netlist.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_connectivity.h"
#include "design/board/clearance.h"
#include "design/board/clearance_state.h"
#include "design/program/program_state.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_writer_deflate.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_add_component.h"
#include "editors/win_xml_editor.h"
#include "shell/win_main.h"
#include "support/info_html_fixtures.h"

namespace {

// How a kind's file reaches the program.
enum class way {
    open,               // File > Open of the stored file, until the window has painted
    close,              // closing all documents of the stored file, opened before
    reopen,             // File > Open of the stored file over the same file open
    browse,             // the library browser on a symbol library holding the file
    xml_edit,           // the XML editor opening the stored file
    switch_to_last,     // the first switch to the last tab of the stored file, opened before
    add_nodes,          // 1000 nodes added as one undo step to the sheet of the stored file, opened before
    browse_unreadable,  // the library browser on a symbol library of count files that cannot be read
    netlist,            // Update Netlist on the board of the stored file, opened before
    tabs,               // File > Open, then the first switch to each tab in turn
    flood_in_list       // the flood Clean Up shows a group by, over the board of the stored file, opened before
};

struct kind {
    const char *name;
    const char *what;  // what count means
    int base;          // count at 1 times
    way how;
    bool packed;  // the text is packed into the container; else the bytes as they are
    std::function<QByteArray(int count)> make;
};

const QByteArray project_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                                "<ardvinproject version=\"1.4.5\">\n";
const QByteArray project_tail = "</ardvinproject>\n";

QByteArray sheet_head(const QByteArray &name)
{
    return "  <document name=\"" + name
           + "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" title=\"\" "
             "docnum=\"\" rev=\"\" date=\"\">\n";
}

// A project of one Info document holding html.
QByteArray info_project(const QString &html)
{
    return project_head + "  <document name=\"Info 1\" type=\"txt\" html=\"" + html.toHtmlEscaped().toUtf8() + "\" />\n"
           + project_tail;
}

QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray text;
    text.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// One paragraph of about n KiB of words.
QString long_paragraph(int n)
{
    const QString words = QStringLiteral("a paragraph of words that never ends, ");
    return "<p>" + words.repeated(n * 1024 / words.size()) + "</p>";
}

// A project of one document (its start tag given) holding n texts of the
// longest length a text may have, one over the other, or each a unit right
// of the one before.
QByteArray long_texts(const QByteArray &document, const QByteArray &layer, int n, bool aside = false)
{
    const auto line = [&layer](int x) {
        return "    <text layer=\"" + layer + "\" point1=\"" + QByteArray::number(x) + ",0\" text=\""
               + QByteArray(4000, 'W')
               + "\" height=\"10\" bold=\"N\" italic=\"N\" textposition=\"R\" textmirror=\"N\" />\n";
    };
    QByteArray texts;
    if (aside) {
        for (int i = 0; i < n; ++i)
            texts += line(i);
    } else {
        texts = repeated(line(0), n);
    }
    return project_head + document + texts + "  </document>\n" + project_tail;
}

// Bytes that are no stored file: no block header, nothing that unpacks.
QByteArray not_a_stored_file(int mib)
{
    QByteArray line = "This is a plain text and no stored file of the program. 0123456789\n";
    QByteArray bytes;
    bytes.reserve(mib * 1024 * 1024 + line.size());
    while (bytes.size() < mib * 1024 * 1024)
        bytes += line;
    bytes.truncate(mib * 1024 * 1024);
    return bytes;
}

const QByteArray board_head = "  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n";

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

// A sheet of n nodes that nothing uses.
QByteArray free_nodes(int n)
{
    QByteArray text = project_head + sheet_head("Schematic 1");
    text.reserve(text.size() + n * 48);
    for (int i = 0; i < n; ++i)
        text += "    <node index=\"" + QByteArray::number(i) + "\" point=\"" + QByteArray::number(i % 1000 * 1000) + ','
                + QByteArray::number(i / 1000 * 1000) + "\" />\n";
    return text + "  </document>\n" + project_tail;
}

// A node of n attributes more, whose names have one length and one first letter.
QByteArray many_attributes(int n)
{
    QByteArray node = "    <node index=\"0\" point=\"0,0\"";
    node.reserve(node.size() + n * 14);
    for (int i = 0; i < n; ++i)
        node += " a" + QByteArray::number(1000000 + i) + "=\"1\"";
    return project_head + sheet_head("Schematic 1") + node + " />\n  </document>\n" + project_tail;
}

// A project of a sheet, shown first, and n Info documents, each holding html.
QByteArray info_documents(const QString &html, int n)
{
    QByteArray text = project_head + sheet_head("Schematic 1") + "  </document>\n";
    const QByteArray quoted = html.toHtmlEscaped().toUtf8();
    for (int i = 1; i <= n; ++i)
        text += "  <document name=\"Info " + QByteArray::number(i) + "\" type=\"txt\" html=\"" + quoted + "\" />\n";
    return text + project_tail;
}

// A paragraph of n spans of a word, each of its own colour.
QString spans_html(int n)
{
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < n; ++i)
        html += QStringLiteral("<span style=\"color:#%1;\">w%2</span> ").arg(i, 6, 16, QLatin1Char('0')).arg(i);
    return html + QStringLiteral("</p>");
}

// A paragraph of a word whose span's style attribute holds about n KiB of
// declarations.
QString long_style_html(int n)
{
    const QString declaration = QStringLiteral("color:#102030; ");
    return "<p><span style=\"" + declaration.repeated(n * 1024 / declaration.size()) + "\">a note</span></p>";
}

QByteArray many_sheets(int n)
{
    QByteArray text = project_head;
    for (int i = 1; i <= n; ++i)
        text += sheet_head("Schematic " + QByteArray::number(i)) + "  </document>\n";
    return text + project_tail;
}

// A sheet of n symbols one over the other, each of a rectangle, a pin, an
// ident and a value, or a board of n footprints one over the other, each of
// a pad, a silk line, an ident and a value.
QByteArray parts_at_one_place(int n, bool on_board)
{
    QByteArray sheet = sheet_head("Schematic 1");
    QByteArray board = "  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray at = QByteArray::number(i);
        sheet += "    <node index=\"" + at + "\" point=\"-20000,0\" />\n";
        board += "    <node index=\"" + at + "\" point=\"0,0\" />\n";
    }
    for (int i = 0; i < n; ++i) {
        const QByteArray at = QByteArray::number(i), id = QByteArray::number(i + 1);
        sheet += "    <symbol  idstamp=\"" + id + "\" partcount=\"1\" part=\"1\" alias=\"U\" name=\"U" + id
                 + "\" value=\"LM358\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" "
                   "footprintlink=\"\" anchorpoint=\"0,0\">\n"
                   "      <rectangle layer=\"Normal\" point1=\"-15000,-10000\" width=\"30000\" height=\"20000\" "
                   "fillpolygon=\"N\" penwidth=\"Normal\" />\n"
                   "      <pin layer=\"Wire\" node1=\""
                 + at
                 + "\" number=\"1\" name=\"IN\" textposition=\"L\" shape=\"L\" />\n"
                   "      <ident layer=\"Normal\" point1=\"-15000,-14000\" textposition=\"R\" />\n"
                   "      <value layer=\"Normal\" point1=\"-15000,14000\" textposition=\"R\" />\n"
                   "    </symbol>\n";
        board += "    <footprint  idstamp=\"-" + id + "\" alias=\"R\" name=\"R" + id
                 + "\" value=\"10k\" footprintlink=\"\" anchorpoint=\"0,0\">\n"
                   "      <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\""
                 + at
                 + "\" number=\"1\" net=\"0\" shape=\"R\" width=\"5511\" height=\"7000\" drill=\"3149\" />\n"
                   "      <polyline layer=\"SilkTop\" points=\"-15000,-5000,15000,-5000\" penwidth=\"500\" />\n"
                   "      <ident layer=\"SilkTop\" point1=\"-5000,-8000\" height=\"8\" bold=\"N\" italic=\"N\" "
                   "textposition=\"R\" />\n"
                   "      <value layer=\"SilkTop\" point1=\"-5000,8000\" height=\"8\" bold=\"N\" italic=\"N\" "
                   "textposition=\"R\" />\n"
                   "    </footprint>\n";
    }
    return project_head + (on_board ? board : sheet) + "  </document>\n" + project_tail;
}

// A board of n footprints of one pad each, all on net 1, spread at random
// (seeded) over a square of ten inches: one net of n pads far apart.
QByteArray footprints_on_one_net(int n)
{
    QRandomGenerator random(11);
    QByteArray nodes, footprints;
    for (int i = 0; i < n; ++i) {
        const QByteArray at = QByteArray::number(i), id = QByteArray::number(i + 1);
        nodes += "    <node index=\"" + at + "\" point=\"" + QByteArray::number(random.bounded(1000000)) + ","
                 + QByteArray::number(random.bounded(1000000)) + "\" />\n";
        footprints += "    <footprint  idstamp=\"-" + id + "\" alias=\"R\" name=\"R" + id
                      + "\" value=\"10k\" footprintlink=\"\" anchorpoint=\"0,0\">\n"
                        "      <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\""
                      + at
                      + "\" number=\"1\" net=\"1\" shape=\"R\" width=\"5511\" height=\"7000\" drill=\"3149\" />\n"
                        "    </footprint>\n";
    }
    return project_head + board_head + nodes + footprints + "  </document>\n" + project_tail;
}

// The same footprints, each linked to a symbol of one pin on a sheet, so
// that their pads keep their net and the board's connectivity and ratsnest
// take the one net of n pads.
QByteArray footprints_on_one_linked_net(int n)
{
    QByteArray text = footprints_on_one_net(n);
    text.chop(project_tail.size());
    QByteArray sheet = sheet_head("Schematic 1");
    for (int i = 0; i < n; ++i) {
        const QByteArray at = QByteArray::number(i), id = QByteArray::number(i + 1);
        sheet += "    <node index=\"" + at + "\" point=\"" + QByteArray::number((i % 200) * 20000) + ","
                 + QByteArray::number((i / 200) * 20000) + "\" />\n";
    }
    for (int i = 0; i < n; ++i) {
        const QByteArray at = QByteArray::number(i), id = QByteArray::number(i + 1);
        sheet += "    <symbol  idstamp=\"-" + id + "\" partcount=\"1\" part=\"1\" alias=\"R\" name=\"R" + id
                 + "\" value=\"10k\" pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" "
                   "footprintlink=\"\" anchorpoint=\"0,0\">\n      <pin layer=\"Wire\" node1=\""
                 + at + "\" number=\"1\" name=\"A\" textposition=\"L\" shape=\"L\" />\n    </symbol>\n";
    }
    return text + sheet + "  </document>\n" + project_tail;
}

// A symbol file of one symbol with n pins on a square grid.
QByteArray symbol_of_pins(int n)
{
    const int side = int(std::ceil(std::sqrt(double(n))));
    QByteArray nodes, pins;
    for (int i = 0; i < n; ++i) {
        const QByteArray at = QByteArray::number(i);
        nodes += "    <node index=\"" + at + "\" point=\"" + QByteArray::number((i % side) * 40000) + ","
                 + QByteArray::number((i / side) * 10000) + "\" />\n";
        pins += "    <pin layer=\"Wire\" node1=\"" + at + "\" number=\"" + QByteArray::number(i + 1) + "\" name=\"P"
                + QByteArray::number(i + 1) + "\" textposition=\"R\" shape=\"L\" />\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinschsymbol>\n"
           "<ardvinschsymbol version=\"1.4.5\">\n"
           "  <symbol  idstamp=\"0\" partcount=\"1\" alias=\"U\" name=\"U***\" value=\"Value\" "
           "pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" devices=\"\">\n"
           + nodes + pins
           + "    <ident layer=\"Normal\" point1=\"0,-18000\" textposition=\"R\" />\n"
             "    <value layer=\"Normal\" point1=\"0,-30000\" textposition=\"R\" />\n"
             "  </symbol>\n</ardvinschsymbol>\n";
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

// A project whose text is one comment of n MiB on one line, the documents
// after it.
QByteArray project_of_one_comment(int mib)
{
    QByteArray text = project_head + sheet_head("Schematic 1") + "  </document>\n<!-- ";
    const qint64 size = qint64(mib) * 1024 * 1024;
    text.reserve(int(size + 1024));
    while (text.size() < size)
        text += "a comment of letters and blanks that never ends ";
    return text + "-->\n" + project_tail;
}

// A project whose text is a comment of n MiB of line feeds.
QByteArray project_of_line_feeds_comment(int mib)
{
    QByteArray text = project_head + sheet_head("Schematic 1") + "  </document>\n<!-- ";
    const int size = int(qint64(mib) * 1024 * 1024);
    text.reserve(text.size() + size + 1024);
    text.append(size, '\n');
    text += "-->\n";
    return text + project_tail;
}

// The file bytes of a block holding n MiB of zero bytes while it claims a
// text of a kilobyte, deflated a piece at a time.
QByteArray zero_bomb_file(int mib)
{
    stored_text_deflater deflater;
    const QByteArray piece(1 << 20, '\0');
    bool ok = true;
    for (int i = 0; ok && i < mib; ++i)
        ok = deflater.feed(piece);
    QByteArray block;
    if (!ok || !deflater.finish(block))
        return QByteArray();  // opened as an empty file: refused, and the note says so
    const quint32 claim = 1024;
    for (int i = 0; i < 4; ++i)
        block[i] = char(claim >> (24 - 8 * i));
    return encode_stored_block(block);
}

const QList<kind> &kinds()
{
    static const QList<kind> table = {
        {"info_line_breaks", "line breaks", 2000, way::open, true,
         [](int n) { return info_project("<p>" + QString(QStringLiteral("a<br>")).repeated(n) + "</p>"); }},
        {"info_list_items", "list items", 2000, way::open, true,
         [](int n) { return info_project("<ul>" + QString(QStringLiteral("<li>a</li>")).repeated(n) + "</ul>"); }},
        {"info_cell_spans", "rows and columns spanned by one cell", 2000, way::open, true,
         [](int n) {
             return info_project(
                 QStringLiteral("<table><tr><td rowspan=\"%1\" colspan=\"%1\">a</td></tr></table>").arg(n));
         }},
        {"info_flat_table", "cells of a square table", 1600, way::open, true,
         [](int n) {
             const int side = int(std::lround(std::sqrt(double(n))));
             const QString row = "<tr>" + QString(QStringLiteral("<td>a</td>")).repeated(side) + "</tr>";
             return info_project("<table>" + row.repeated(side) + "</table>");
         }},
        {"info_long_paragraph", "KiB of words in one paragraph", 120, way::open, true,
         [](int n) { return info_project(long_paragraph(n)); }},
        {"info_long_paragraph_behind", "KiB of words in one paragraph, behind a sheet", 120, way::open, true,
         [](int n) {
             QByteArray text = info_project(long_paragraph(n));
             return text.insert(project_head.size(), sheet_head("Schematic 1") + "  </document>\n");
         }},
        {"many_info_documents", "Info documents", 255, way::open, true,
         [](int n) { return info_documents(QStringLiteral("<p>Notes</p>"), n); }},
        {"too_many_documents", "Info documents, one more than a project holds at 1 times (refused)",
         project_documents_max + 1, way::open, true,
         [](int n) { return info_documents(QStringLiteral("<p>Notes</p>"), n); }},
        {"info_table_documents", "Info documents of a table of 1,000 cells, each tab shown", 19, way::tabs, true,
         [](int n) { return info_documents(html_table_of(40, 25), n); }},
        {"info_span_documents", "Info documents of a paragraph of 3,990 spans", 13, way::open, true,
         [](int n) { return info_documents(spans_html(3990), n); }},
        {"info_long_style", "KiB of one style attribute in an Info document", 120, way::open, true,
         [](int n) { return info_project(long_style_html(n)); }},
        {"info_largest_table", "Info documents of a table of 10,000 cells, each tab shown", 1, way::tabs, true,
         [](int n) { return info_documents(html_table_of(100, 100), n); }},
        {"long_element_name", "characters of an element name", 16384, way::open, true,
         [](int n) {
             return project_head + sheet_head("Schematic 1") + "    <" + QByteArray(n, 'a') + " />\n  </document>\n"
                    + project_tail;
         }},
        {"many_sheets", "sheets", 200, way::open, true, many_sheets},
        {"many_sheets_close", "sheets closed", 200, way::close, true, many_sheets},
        {"many_sheets_reopen", "sheets closed and opened again", 200, way::reopen, true, many_sheets},
        {"long_texts", "texts of 4000 characters on a sheet", 125, way::open, true,
         [](int n) { return long_texts(sheet_head("Schematic 1"), "Normal", n); }},
        {"long_copper_texts", "texts of 4000 characters on the board's copper", 125, way::open, true,
         [](int n) {
             return long_texts("  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n", "CopperTop", n);
         }},
        {"long_copper_texts_aside", "texts of 4000 characters on the board's copper, each a unit aside", 125, way::open,
         true,
         [](int n) {
             return long_texts("  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n", "CopperTop", n, true);
         }},
        {"tracks_at_one_point", "tracks on the board meeting at one point", 6250, way::open, true, tracks_at_one_point},
        {"tracks_crossing_at_one_point", "tracks on the board crossing at one point, none ending there", 2000,
         way::open, true, tracks_crossing_at_one_point},
        {"tracks_crossing_two_nets", "tracks crossing at one point where two nets meet", 2000, way::open, true,
         [](int n) { return with_two_nets(tracks_crossing_at_one_point(n), 2 * n); }},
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
        {"symbols_at_one_place", "symbols at one place on a sheet", 6250, way::open, true,
         [](int n) { return parts_at_one_place(n, false); }},
        {"footprints_at_one_place", "footprints at one place on a board", 6250, way::open, true,
         [](int n) { return parts_at_one_place(n, true); }},
        {"footprints_on_one_net", "one-pad footprints on one net, spread at random", 5000, way::open, true,
         footprints_on_one_net},
        {"footprints_on_one_linked_net", "one-pad footprints on one net spread at random, linked to symbols", 5000,
         way::open, true, footprints_on_one_linked_net},
        {"symbol_of_many_pins", "pins of one symbol", 6250, way::open, true, symbol_of_pins},
        {"plane_corners_netlist", "corners of a ground plane, refilled by Update Netlist", 62500, way::netlist, true,
         plane_of_corners},
        {"plane_stored_hatch", "points of a ground plane's stored hatch", 187500, way::open, true, plane_of_hatch},
        {"plane_corners_and_hatch", "corners of a ground plane holding a stored hatch of three times the points", 62500,
         way::open, true, plane_of_corners_and_hatch},
        {"not_stored_file", "MiB of plain text", 4, way::open, false, not_a_stored_file},
        {"library_folder", "MiB of plain text in a symbol file", 4, way::browse, false, not_a_stored_file},
        {"xml_editor_comments", "KiB of comment lines", 1024, way::xml_edit, true,
         [](int n) {
             const QByteArray line = "<!-- a comment line of sixty-four characters, kept as it is -->\n";
             return project_head + repeated(line, n * 1024 / line.size()) + project_tail;
         }},
        {"free_nodes", "free nodes on a sheet", 62500, way::open, true, free_nodes},
        {"free_nodes_add", "free nodes on a sheet, then 1000 nodes added", 62500, way::add_nodes, true, free_nodes},
        {"many_attributes", "attributes of one element, their names alike", 12500, way::open, true, many_attributes},
        {"many_sheets_switch", "sheets, the last one first shown", 200, way::switch_to_last, true, many_sheets},
        {"xml_editor_short_lines", "lines of one letter", 625000, way::xml_edit, true,
         [](int n) {
             // Ten million of them at 16 times: a file of some 60 KB.
             return project_head + repeated("a\n", n) + project_tail;
         }},
        {"library_unreadable", "symbol files too large to be read", 13, way::browse_unreadable, false,
         [](int) { return QByteArray(); }},
        {"one_long_comment", "MiB of one comment on one line in a project", 15, way::open, true,
         project_of_one_comment},
        {"comment_of_line_feeds", "MiB of line feeds in one comment of a project", 15, way::open, true,
         project_of_line_feeds_comment},
        {"one_long_comment_not_canonical",
         "MiB of one comment on one line in a project whose last line is not in the writer's form", 15, way::open, true,
         [](int n) {
             // A tab after the root's end: well-formed, but the whole text
             // goes to the XML parser once the writer's form is seen to fail
             // at its very end.
             return project_of_one_comment(n) + "\t\n";
         }},
        {"zero_bomb_lying_claim", "MiB of zero bytes in a block that claims a kilobyte", 64, way::open, false,
         zero_bomb_file},
        {"xml_editor_long_line", "KiB on one line", 256, way::xml_edit, true,
         [](int n) {
             const QByteArray node = "<node index=\"0\" point=\"0,0\" />";
             QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ardvinproject version=\"1.4.5\">"
                               + sheet_head("Schematic 1").trimmed();
             text += repeated(node, n * 1024 / node.size());
             return text + "</document></ardvinproject>\n";
         }},
    };
    return table;
}

const kind *find_kind(const QString &name)
{
    for (const kind &k : kinds())
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

// The processor time this process has taken, in milliseconds.
double cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Times a step as time_step does, and notes the processor time of its runs
// beside: on a busy machine the time that passes says little of a step
// pinned to one core.
void time_cpu_step(const QString &name, int runs, const std::function<void()> &step,
                   const std::function<void()> &before = {}, const std::function<void()> &after = {})
{
    QVector<double> cpu;
    cpu.reserve(runs);
    time_step(
        name, runs,
        [&] {
            const double from = cpu_ms();
            step();
            cpu.append(cpu_ms() - from);
        },
        before, after);
    if (cpu.isEmpty())
        return;
    // The first run apart: it alone takes its memory from the system, as
    // the first open in a session does.
    const double first = cpu.first();
    std::sort(cpu.begin(), cpu.end());
    print_note(QStringLiteral("%1 processor median_ms %2 min_ms %3 first_ms %4")
                   .arg(name)
                   .arg(cpu.at(cpu.size() / 2), 0, 'f', 1)
                   .arg(cpu.first(), 0, 'f', 1)
                   .arg(first, 0, 'f', 1));
}

[[noreturn]] void fail(const QString &text)
{
    std::fprintf(stderr, "bench_hostile_files: %s\n", qPrintable(text));
    std::exit(2);
}

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// The report of Update Netlist, not shown.
struct quiet_report : netlist_report_sink {
    void add_message(const QString &, char) override {}
};

// Update Netlist on the board, undone after each run.
void time_netlist(const QString &step, int runs, myGraphicsView *board)
{
    time_cpu_step(
        step, runs,
        [] {
            quiet_report report;
            update_netlist(report, QStringLiteral("Update Netlist"));
        },
        {},
        [board] {
            board->undo_stack.undo();
            board->undo_stack.clear();
        });
}

// A move of a node by ten units, aside on one run and back on the next,
// and the nets and groups found after it, as the program finds them after
// an edit.
void time_move(const QString &step, int runs, node_data *moved)
{
    update_board_connectivity();
    number_copper_groups();
    int direction = 10;
    time_step(step, runs, [moved, &direction] {
        moved->point.rx() += direction;
        direction = -direction;
        if (moved->owner)
            moved->owner->update_geometry();
        for (object_data *track : qAsConst(moved->connected))
            track->update_geometry();
        update_board_connectivity();
        number_copper_groups();
    });
}

// Edits of the board: its last object on a node moved (_edit), and a via
// added far from all else, then moved (_edit_apart).
void time_edits(const QString &step, int runs, myGraphicsView *board)
{
    node_data *last = nullptr;
    for (int i = board->scene->object_list.size() - 1; i >= 0 && !last; --i)
        last = board->scene->object_list.at(i)->node1;
    if (!last)
        return;
    time_move(step + QStringLiteral("_edit"), runs, last);
    const QPoint apart(3000000, 3000000);
    add_board_pad(kind_via, apart.x(), apart.y(), 2000, 2000, pad_round, layer_copper_top, layer_copper_bottom);
    for (object_data *o : qAsConst(board->scene->object_list)) {
        if (o->kind == kind_via && o->node1 && o->node1->point == apart) {
            time_move(step + QStringLiteral("_edit_apart"), runs, o->node1);
            break;
        }
    }
}

// The steps on a project opened from a hostile file that the program runs
// on what it opened: the insulation check and the fab files of its board,
// then a save.
void time_after_open(bench_window &bench, const QString &step, int runs, bool &ok)
{
    if (myGraphicsView *board = board_view) {
        const current_document_guard on_board(board, board->scene);
        // 0.2 mm for all three clearances.
        const qint32 clearance = qRound(0.2 * 100000 / 25.4);
        time_cpu_step(step + QStringLiteral("_check"), runs, [clearance] {
            const working_clearance_scope clearances(clearance, clearance, clearance);
            update_board_connectivity();
            insulation_check_all();
        });
        const QString folder = bench.temp_path(QStringLiteral("outputs"));
        QDir().mkpath(folder);
        QString error;
        qint64 bytes = 0;
        time_cpu_step(step + QStringLiteral("_gerber"), runs, [&] {
            bytes = 0;
            for (const output_file &f : bench_gerber_files(board->scene->object_list, folder, error)
                                            + bench_drill_files(board->scene->object_list, folder, error))
                bytes += f.bytes.size();
        });
        print_note(QStringLiteral("%1: Gerber and drill files of %2 bytes").arg(step).arg(bytes));
        ok = error.isEmpty() && ok;
        time_netlist(step + QStringLiteral("_netlist"), runs, board);
        time_edits(step, runs, board);
    }
    const QString saved = bench.temp_path(QStringLiteral("saved.tvn"));
    time_cpu_step(step + QStringLiteral("_save"), runs, [&] { ok = bench.window()->save_to_file(saved) && ok; });
}

// Writes the file, opens it and shows its board; fails the run where it
// cannot.
myGraphicsView *open_board(bench_window &bench, const QString &path, const QByteArray &bytes, bool &ok)
{
    if (!write_bytes(path, bytes))
        fail(QStringLiteral("cannot write ") + path);
    ok = bench.open(path) && bench.show_board();
    QCoreApplication::processEvents();
    if (!ok)
        fail(QStringLiteral("the board did not open"));
    return board_view;
}

// One size of one kind, in this process.
int run_child(const kind &k, int scale, int runs, bool after_open)
{
    bench_window bench;
    const int count = k.base * scale;
    const QByteArray content = k.make(count);
    const QByteArray bytes = k.packed ? pack_stored_text(content) : content;
    const QString step = QStringLiteral("%1_x%2").arg(QLatin1String(k.name)).arg(scale);
    QString path = bench.temp_path(QStringLiteral("hostile.tvn"));
    bool ok = true;
    // The stored file opened before a timed run and shown, and closed after.
    const auto open_shown = [&] {
        ok = bench.open(path) && ok;
        QCoreApplication::processEvents();
    };
    const auto close_all = [&] { bench.close(); };
    // Insert Component on a sheet lists the symbols with their devices.
    const auto time_browser = [&] {
        bench.window()->file_new_prj();
        time_cpu_step(step, runs, [&] {
            win_add_component browser(bench.window(), standard_dialog_flags(), 0);
            ok = browser.symbol_mode != 0;
        });
    };
    switch (k.how) {
    case way::open: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        time_cpu_step(
            step, runs,
            [&] {
                ok = bench.open(path);
                QCoreApplication::processEvents();
            },
            [&] { bench.close(); });
        if (after_open && ok) {
            ok = bench.open(path);
            QCoreApplication::processEvents();
            if (ok)
                time_after_open(bench, step, runs, ok);
        }
        break;
    }
    case way::tabs: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        // The processor time of a switch too: on a busy machine the time
        // that passes says little of one switch.
        double slowest = 0;
        double slowest_cpu = 0;
        time_cpu_step(
            step, runs,
            [&] {
                ok = bench.open(path);
                QCoreApplication::processEvents();
                QTabWidget *tabs = bench.window()->tab_widget;
                for (int i = 1; ok && tabs && i < tabs->count(); ++i) {
                    QElapsedTimer one;
                    one.start();
                    const double cpu_before = cpu_ms();
                    tabs->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
                    slowest_cpu = std::max(slowest_cpu, cpu_ms() - cpu_before);
                }
            },
            [&] {}, [&] { bench.close(); });
        print_note(QStringLiteral("%1 x%2: slowest first switch to a tab %3 ms (processor %4 ms)")
                       .arg(QLatin1String(k.name))
                       .arg(scale)
                       .arg(slowest, 0, 'f', 1)
                       .arg(slowest_cpu, 0, 'f', 1));
        break;
    }
    case way::close:
    case way::reopen: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        time_cpu_step(
            step, runs,
            [&] {
                if (k.how == way::close)
                    bench.close();
                else
                    open_shown();
                QCoreApplication::processEvents();
            },
            open_shown, close_all);
        break;
    }
    case way::netlist: {
        myGraphicsView *board = open_board(bench, path, bytes, ok);
        const current_document_guard on_board(board, board->scene);
        time_netlist(step, runs, board);
        break;
    }
    case way::flood_in_list: {
        myGraphicsView *board = open_board(bench, path, bytes, ok);
        const current_document_guard on_board(board, board->scene);
        const QList<object_data *> objects = board->scene->object_list;
        time_cpu_step(step, runs, [&objects] {
            for (object_data *o : objects)
                o->group = -1;
            objects.first()->group = 10;
            flood_group_in_list(objects, objects.first());
        });
        break;
    }
    case way::browse: {
        const QString library = bench.temp_path(QStringLiteral("SDT"));
        QDir().mkpath(library);
        path = library + QStringLiteral("/large.ssf");
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        symbol_library_dir = library;
        time_browser();
        break;
    }
    case way::switch_to_last: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        time_cpu_step(
            step, runs,
            [&] {
                QTabWidget *tabs = bench.window()->tab_widget;
                tabs->setCurrentIndex(tabs->count() - 1);
                tabs->currentWidget()->repaint();
                QCoreApplication::processEvents();
            },
            open_shown, close_all);
        break;
    }
    case way::add_nodes: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        time_cpu_step(
            step, runs,
            [&] {
                myGraphicsView *sheet = current_view;
                sheet->undo_stack.beginMacro(QStringLiteral("Add"));
                for (int i = 0; i < 1000; ++i) {
                    auto *node = new node_data;
                    node->point = QPoint(i * 1000, -1000);
                    sheet->undo_stack.push(new add_node(node));
                }
                sheet->undo_stack.endMacro();
            },
            open_shown, close_all);
        break;
    }
    case way::browse_unreadable: {
        const QString library = bench.temp_path(QStringLiteral("SDT"));
        QDir().mkpath(library);
        // Sparse files too large to be symbol files: the reader cannot open them.
        for (int i = 0; i < count; ++i) {
            QFile large(library + QStringLiteral("/large%1.ssf").arg(i));
            if (!large.open(QIODevice::WriteOnly) || !large.resize(stored_file_size_limit() + 1))
                fail(QStringLiteral("cannot make a large file in ") + library);
        }
        symbol_library_dir = library;
        time_browser();
        break;
    }
    case way::xml_edit: {
        if (!write_bytes(path, bytes))
            fail(QStringLiteral("cannot write ") + path);
        std::unique_ptr<win_xml_editor> editor;
        time_cpu_step(
            step, runs,
            [&] {
                ok = editor->open_path(path, 1);
                QCoreApplication::processEvents();
            },
            [&] {
                editor = std::make_unique<win_xml_editor>(nullptr, standard_dialog_flags());
                editor->resize(1200, 900);
                // Not modal here: the box watch closes any modal window.
                editor->setModal(false);
                editor->setAttribute(Qt::WA_DontShowOnScreen);
                editor->show();
                QCoreApplication::processEvents();
            },
            [&] {
                editor->edit->document()->setModified(false);
                editor.reset();
            });
        break;
    }
    }
    print_note(QStringLiteral("%1 x%2: %3 %4, file of %5 bytes (%6 bytes of text); %7, boxes answered %8")
                   .arg(QLatin1String(k.name))
                   .arg(scale)
                   .arg(count)
                   .arg(QLatin1String(k.what))
                   .arg(bytes.size())
                   .arg(content.size())
                   .arg(ok ? QStringLiteral("read") : QStringLiteral("refused"))
                   .arg(bench.boxes_answered()));
    print_peak_rss();
    return 0;
}

QList<int> parse_scales(const QString &text)
{
    QList<int> scales;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int s = part.toInt(&ok);
        if (!ok || s < 1 || s > 1024)
            fail(QStringLiteral("--scales takes multiples from 1 to 1024, as in 1,4,16"));
        scales.append(s);
    }
    if (scales.isEmpty())
        fail(QStringLiteral("--scales names no multiple"));
    return scales;
}

QString value_after(const QStringList &args, const QString &flag)
{
    const int at = args.indexOf(flag);
    if (at < 0)
        return QString();
    if (at + 1 >= args.size())
        fail(flag + QStringLiteral(" needs a value"));
    return args.at(at + 1);
}

// The median of the step line a child printed; negative when there is none.
double median_of(const QByteArray &output)
{
    static const QRegularExpression line(QStringLiteral("^step \\S+ median_ms ([0-9.]+) "),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(output));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

}  // namespace

int main(int argc, char *argv[])
{
    const bench_options options = parse_bench_options(argc, argv);
    use_offscreen_platform_by_default();
    QApplication app(argc, argv);
    const QStringList &args = options.extra;

    if (args.contains(QStringLiteral("--list"))) {
        for (const kind &k : kinds())
            std::printf("%-22s base %d %s\n", k.name, k.base, k.what);
        return 0;
    }
    const int child = args.indexOf(QStringLiteral("--child"));
    if (child >= 0) {
        const kind *k = find_kind(args.value(child + 1));
        const int scale = args.value(child + 2).toInt();
        if (!k || scale < 1)
            fail(QStringLiteral("--child takes a kind and a multiple"));
        return run_child(*k, scale, options.runs, args.contains(QStringLiteral("--after-open")));
    }

    QList<const kind *> chosen;
    const QString named = value_after(args, QStringLiteral("--kinds"));
    if (named.isEmpty()) {
        for (const kind &k : kinds())
            chosen.append(&k);
    } else {
        for (const QString &name : named.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const kind *k = find_kind(name);
            if (!k)
                fail(QStringLiteral("no kind ") + name + QStringLiteral(" (see --list)"));
            chosen.append(k);
        }
    }
    const QString scales_text = value_after(args, QStringLiteral("--scales"));
    const QList<int> scales = parse_scales(scales_text.isEmpty() ? QStringLiteral("1,4,16") : scales_text);
    const QString cap_text = value_after(args, QStringLiteral("--cap"));
    bool cap_ok = true;
    const double cap_s = cap_text.isEmpty() ? 120 : cap_text.toDouble(&cap_ok);
    if (!cap_ok || !(cap_s > 0))
        fail(QStringLiteral("--cap takes a number of seconds above 0"));

    const bool after_open = args.contains(QStringLiteral("--after-open"));
    int status = 0;
    for (const kind *k : chosen) {
        QList<QPair<int, double>> medians;
        for (int scale : scales) {
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList child_args = {QStringLiteral("--child"), QLatin1String(k->name), QString::number(scale),
                                      QStringLiteral("--runs"), QString::number(options.runs)};
            if (after_open)
                child_args.append(QStringLiteral("--after-open"));
            process.start(QCoreApplication::applicationFilePath(), child_args);
            QElapsedTimer clock;
            clock.start();
            const bool finished = process.waitForFinished(int(cap_s * 1000));
            if (!finished) {
                process.kill();
                process.waitForFinished(-1);
                std::printf("# %s x%d: stopped after the cap of %g s; larger sizes skipped\n", k->name, scale, cap_s);
                std::fflush(stdout);
                status = 1;
                break;
            }
            const QByteArray output = process.readAllStandardOutput();
            std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
            std::fflush(stdout);
            if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
                std::printf("# %s x%d: the measurement failed (exit %d)\n", k->name, scale, process.exitCode());
                status = 1;
                break;
            }
            medians.append({scale, median_of(output)});
        }
        // Each size against the first: linear growth gives the ratio of the sizes.
        if (medians.size() > 1 && medians.first().second > 0) {
            QString growth;
            for (int i = 1; i < medians.size(); ++i)
                growth += QStringLiteral(" x%1/x%2 %3 (linear %4)")
                              .arg(medians[i].first)
                              .arg(medians.first().first)
                              .arg(medians[i].second / medians.first().second, 0, 'f', 1)
                              .arg(double(medians[i].first) / medians.first().first, 0, 'g', 3);
            print_note(QLatin1String(k->name) + QStringLiteral(" growth:") + growth);
        }
    }
    return status;
}
