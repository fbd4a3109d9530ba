#pragma once
// Walks along the connections of the current document that the selection,
// the hit list and the removal of footprints share: runs of tracks through
// plain corners, and the merging of the selection's nodes with the nodes
// they landed on.

#include <QRect>

struct object_data;

// Marks (highlight byte) the track and every track chained to it through
// free nodes with exactly two tracks; rect becomes the run's extent.
void mark_track_chain(object_data *track, QRect &rect);

// Merges every node of the current view's selection nodes with one other
// node at the same point (join_coincident_nodes), skipping nodes that an
// earlier join of the same pass has already taken out.
void join_selected_nodes();
