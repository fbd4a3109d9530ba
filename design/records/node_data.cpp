/*
 * Answers layer questions about a node from one shared rule: the owner decides if there is one,
 * then the first connected wire, and a free node counts as layer 0.
 */
#include "design/records/node_data.h"

#include "design/records/object_data.h"

bool node_is_free(const node_data *node)
{
    return !node->owner && node->connected.isEmpty();
}

static void node_layers(const node_data *node, qint8 &first, qint8 &last)
{
    if (const object_data *owner = node->owner) {
        if (owner->kind == kind_pad || owner->kind == kind_via) {
            first = qint8(owner->layer);
            last = qint8(owner->layerto);
        } else {
            first = last = layer_wire;  // pins, ports and power symbols
        }
        return;
    }
    if (!node->connected.isEmpty()) {
        // Only the first wire is consulted; the layers of the others do not widen the range.
        first = last = qint8(node->connected.first()->layer);
        return;
    }
    first = last = 0;
}

qint8 node_first_layer(const node_data *node)
{
    qint8 first, last;
    node_layers(node, first, last);
    return first;
}

qint8 node_last_layer(const node_data *node)
{
    qint8 first, last;
    node_layers(node, first, last);
    return last;
}

bool node_on_layers(const node_data *node, qint8 from, qint8 to)
{
    qint8 first, last;
    node_layers(node, first, last);
    // The ranges overlap when the later start is not past the other's end: a node on 7 to 8 meets
    // [8, 9] because 8 <= 8.
    if (first > from)
        return first <= to;
    return from <= last;
}
