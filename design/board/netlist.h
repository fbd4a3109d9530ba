#pragma once
// The schematic netlist: which component pins belong together. Nodes joined
// by wires form one net on a sheet; ports and power symbols name their net;
// nets of one name are one net across the sheets; ungated pins join the net
// they name. Each pin entry also records the pad of the same number on the
// component's board footprint, from which the netlist update gives the pads
// their nets. Rebuilt whenever it is needed, never stored.

#include <QList>
#include <QString>
#include <QVector>

class myComponent;
struct node_data;
struct object_data;
struct view_data;

struct netlist_entry {
    QString name;                      // the net's name; empty for a pin entry
    myComponent *component = nullptr;  // none for a port or power symbol
    qint32 pin = 0;                    // 0 for a port or power symbol
    qint32 net = 0;
    object_data *pad = nullptr;  // the footprint's pad of the pin's number, or none
};

extern QVector<netlist_entry> netlist_entries;

// Appends the node and every node joined to it over wires, depth first
// (a wire's node1 before its node2), each once.
void flood_schematic_net(QList<node_data *> &list, node_data *node);

// The netlist of the sheets, in order; numbers the sheets' nodes (the net
// each node was collected into). Pads are looked up on the components'
// counterparts, and only on footprints of the board's component list, so
// that a link to a footprint no longer on the board is never followed.
QVector<netlist_entry> build_netlist(const QList<view_data *> &sheets, const view_data *board);
// The same for the open project's sheets and board, into netlist_entries.
void build_netlist();

// Gives every entry that shares a name one net, that of the first entry
// carrying the name when it is reached; a net that carried two names keeps
// the first (the entries' own order decides). Exposed for its tests.
void merge_netlist_names(QVector<netlist_entry> &entries);

// The "Report NC" text for one sheet after build_netlist: "All pins
// connected." or "Not connected pins:" followed by one line per component
// with pins that share their net with no other component pin (entries of
// one idstamp and one pin number are one pin, whichever part adds them), as
// ident + " (" + the pin numbers joined by "," + ")", sorted.
QString not_connected_report(const view_data *sheet, const QVector<netlist_entry> &entries);
