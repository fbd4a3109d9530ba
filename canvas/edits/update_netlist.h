#pragma once
// Update Netlist: the board is brought in line with the project's sheets in
// one undo macro. Footprints whose component is gone or names another
// footprint file leave; changed idents and values are pushed; the
// footprints of new components are loaded from the footprint library and
// placed in rows above the board's content; every pad gets the net of its
// netlist entry; connectivity and ground planes are recomputed, free copper
// left in conflict is removed and footprints in conflict are reported; the
// ratsnest is rebuilt. Every finding is one line of the report.

#include <QString>

// Where the update writes its findings: kind 'W' a warning, 'E' an error.
class netlist_report_sink {
public:
    virtual ~netlist_report_sink() = default;
    virtual void add_message(const QString &text, char kind) = 0;
};

// The whole update on the project's board, which must be the current view
// (nothing happens otherwise); the macro is named by macro_text.
void update_netlist(netlist_report_sink &report, const QString &macro_text);

// Pushes the commands that give every pad node of the current view the net
// of its entry in netlist_entries: first every pad node with a net to 0,
// and every other node's mark to 0 (as commands, since connectivity
// recomputes those marks afterwards and undo must give them back as they
// were), then one command per entry that names a pad.
void assign_pad_net_ids();
