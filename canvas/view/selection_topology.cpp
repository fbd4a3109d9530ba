/*
 * Walks from track to track through shared nodes, and merges selected nodes with those at the same
 * point. The highlight byte doubles as the visited mark, so a walk stops at any track already
 * highlighted and leftovers from before cut it short.
 */
#include "canvas/view/selection_topology.h"

#include "canvas/commands/command_support.h"
#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/geometry.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

static QRect span_of(const object_data *track)
{
    const QPoint a = track->node1 ? track->node1->point : track->point1;
    const QPoint b = track->node2 ? track->node2->point : track->point2;
    return rect_from_corners(a.x(), a.y(), b.x(), b.y());
}

// Follows the run from one end of a marked track through plain corners. A
// run that closes on itself stops at the first track marked already.
static void walk_run(object_data *track, node_data *node, QRect &rect)
{
    object_data *last = track;
    while (node && !node->owner && node->connected.size() == 2) {
        object_data *next = node->connected.at(0) == last ? node->connected.at(1) : node->connected.at(0);
        // The first test catches a track listed twice at one node, the second a closed run.
        if (next == last || next->highlight)
            return;
        next->highlight = 1;
        rect = rect.united(span_of(next));
        node = next->node1 == node ? next->node2 : next->node1;
        last = next;
    }
}

void mark_track_chain(object_data *track, QRect &rect)
{
    rect = span_of(track);
    track->highlight = 1;
    walk_run(track, track->node1, rect);
    // On a ring of A, B and C the first walk marks B and C and stops at A; this one then stops at
    // once.
    walk_run(track, track->node2, rect);
}

void join_selected_nodes()
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    address_set present = record_set(view->nodes);
    const QList<node_data *> nodes = view->selection_nodes;
    for (node_data *node : nodes) {
        // A node removed by an earlier join is recognised by address alone and not dereferenced.
        if (!present.contains(node))
            continue;
        if (node_data *gone = view->join_coincident_nodes(node))
            present.remove(gone);
    }
}
