#pragma once
// The "Report" of Update Netlist: every finding of the update as a row with
// its error or warning icon, then a summary of the updated board (pads,
// vias, nets, wired and active ratsnests) and the counts of errors and
// warnings. It only shows: the update's changes are on the board's undo
// stack already.

#include <QDialog>

#include "canvas/edits/update_netlist.h"

class QLabel;
class QListWidget;

class win_report : public QDialog, public netlist_report_sink {
    Q_OBJECT

public:
    win_report(QWidget *parent, Qt::WindowFlags flags);

    QListWidget *message_list = nullptr;
    QLabel *board_label = nullptr;
    QLabel *ratsnest_label = nullptr;
    int pad_count = 0;
    int via_count = 0;
    int wired_ratsnest_count = 0;
    int active_ratsnest_count = 0;
    int error_count = 0;
    int warning_count = 0;

    // Appends a row with the kind's icon ('E' error, 'W' warning) and the
    // text as it stands, and counts it.
    void add_message(const QString &text, char kind) override;
    // The summary of the current document (the board just updated); also
    // ends the wait cursor of the update.
    void show_summary();
};
