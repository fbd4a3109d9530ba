#pragma once
// What a move, a removal or a transform of the current selection first
// does to the connections the selection leaves behind. Both push their
// commands on the current view's stack (inside the caller's macro) and
// set move_prepared.

// Schematic: every pin, port or power symbol of the selection nodes that
// has a wire whose selection differs from its own gets disconnect_pin, so
// a symbol leaves its unselected wires behind on free nodes and a selected
// wire comes off an unselected pin.
void disconnect_moved_pins();

// Board: the track runs hanging on selected pads (up to the next junction,
// pad, via or loose end) are marked and removed by one delete_clean_up.
void prepare_board_delete();
