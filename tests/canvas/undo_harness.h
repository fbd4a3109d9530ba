#pragma once
// The undo round trip: a snapshot before an edit and after it, then undo,
// redo, undo, redo, each time comparing the document with the snapshot it
// must equal and checking its invariants.

#include <functional>

class myGraphicsView;
class myGraphicsScene;

// push makes the edit (one or more pushes, or a macro); after_redo and
// after_undo check what the snapshot cannot show (they may be empty).
void undo_round_trip(myGraphicsView *view, myGraphicsScene *scene, const std::function<void()> &push,
                     const std::function<void()> &after_redo = {}, const std::function<void()> &after_undo = {});

// The four refresh flags as bits (ratsnest 1, selection rectangle 2,
// ground-plane sketch 4, selection nodes 8), and clearing them.
int refresh_flag_bits(const myGraphicsView *view);
void clear_refresh_flags(myGraphicsView *view);
