#pragma once
// The launchers of the settings and options dialogs: the settings dialog in
// a mode on the open file (or the general defaults), and what an accepted
// page then changes in the open documents.

#include <QtGlobal>

class win_main;

// Ends the running canvas operation, runs the settings dialog in the mode
// (win_settings::page_mode) and, when a document page was accepted, carries
// it into the documents: the wire width into every schematic wire (mode
// 4), the ident height into every footprint of the board shown (mode 8),
// the status bar's tooltips and a repaint. A document mode without a
// current graphic document does nothing. True when accepted.
bool run_settings_dialog(win_main *window, quint8 mode);

// The settings mode of a schematic page on a schematic view (the symbol
// editor's too) and of the board page otherwise.
quint8 settings_mode_for_view(quint8 schematic_mode, quint8 board_mode);

// The "Options" dialog.
void run_options_dialog(win_main *window);
