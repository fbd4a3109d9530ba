#pragma once
// One connection point of a document, owned by the document's node list.

#include <QList>
#include <QPoint>

struct object_data;

struct node_data {
    qint32 net = 0;
    QPoint point;
    object_data *owner = nullptr;    // pin, port, power, pad or via; none for a junction
    QList<object_data *> connected;  // wires and tracks that end here
    quint8 highlight = 0;
    quint8 moving = 0;
    // The node's place in its document's list while a file is written (the
    // writer sets it; anything else may be left from an earlier save).
    qint32 write_index = -1;
    node_data *copy = nullptr;  // the node's copy while a selection is copied
    qint32 list_position = -1;  // its place in its document's node list when the nets were last found
};

// No owner and no wire ends here.
bool node_is_free(const node_data *node);
// Lowest and highest layer the node is on.
qint8 node_first_layer(const node_data *node);
qint8 node_last_layer(const node_data *node);
// The node's layer range overlaps [from, to].
bool node_on_layers(const node_data *node, qint8 from, qint8 to);
