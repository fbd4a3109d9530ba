// Sheets and parts: many sheets, long texts on a sheet and on the copper,
// symbols and footprints at one place, one net of many footprints, one
// symbol of many pins, free nodes, one element of many attributes and a
// long element name.

#include <QRandomGenerator>
#include <cmath>

#include "hostile_kinds.h"

namespace hostile {
namespace {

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

}  // namespace

QList<kind> parts_kinds()
{
    return {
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
        {"symbols_at_one_place", "symbols at one place on a sheet", 6250, way::open, true,
         [](int n) { return parts_at_one_place(n, false); }},
        {"footprints_at_one_place", "footprints at one place on a board", 6250, way::open, true,
         [](int n) { return parts_at_one_place(n, true); }},
        {"footprints_on_one_net", "one-pad footprints on one net, spread at random", 5000, way::open, true,
         footprints_on_one_net},
        {"footprints_on_one_linked_net", "one-pad footprints on one net spread at random, linked to symbols", 5000,
         way::open, true, footprints_on_one_linked_net},
        {"symbol_of_many_pins", "pins of one symbol", 6250, way::open, true, symbol_of_pins},
        {"free_nodes", "free nodes on a sheet", 62500, way::open, true, free_nodes},
        {"free_nodes_add", "free nodes on a sheet, then 1000 nodes added", 62500, way::add_nodes, true, free_nodes},
        {"many_attributes", "attributes of one element, their names alike", 12500, way::open, true, many_attributes},
        {"many_sheets_switch", "sheets, the last one first shown", 200, way::switch_to_last, true, many_sheets},
    };
}

}  // namespace hostile
